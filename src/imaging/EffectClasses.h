#pragma once
// The effect layers' classes for component streams, and the filter classes
// that filter chains name.

// Registers TiEffect, TiEffectBitmap, TiEffectMask and TiEffectFX, and builds
// the table of filter prototypes. Called once at start-up by whoever reads
// streams.
void RegisterEffectClasses();
