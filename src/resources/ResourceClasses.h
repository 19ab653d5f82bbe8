#pragma once
// Registers the resource classes that component streams create by name:
// archives, the loader and the filers.

void RegisterResourceClasses();
