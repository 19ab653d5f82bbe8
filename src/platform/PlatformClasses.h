#pragma once
// Registers the toolkit classes that component streams name: TTimer,
// TPrinterSetupDialog and the flat edit controls.

void RegisterPlatformClasses();
