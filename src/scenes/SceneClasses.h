#pragma once
// The scene engine's classes for component streams.

// Registers the director, scenes, layers, the display, galleries and every
// item class. Called once at start-up by whoever reads streams.
void RegisterSceneClasses();
