#pragma once
// The effect controls' classes for component streams.

// Registers TiEffectImage, TiEffectText, TiEffectTextImage, TiEffectButton,
// TiEffectButtonPro, TiEffectButtonTile, TiEffectButtonColor and TiEffectMap,
// with the effect classes they own. Called once at start-up by whoever reads
// streams.
void RegisterEffectControlClasses();
