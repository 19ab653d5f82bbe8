/*
 * Registers the four effect-layer classes, then builds the filter prototype table.
 */
#include "imaging/EffectClasses.h"

#include "imaging/iEffects.h"
#include "components/ClassRegistry.h"

void RegisterEffectClasses()
{
    RegisterClasses<TiEffect, TiEffectBitmap, TiEffectMask, TiEffectFX>();
    FXPrototypes();
}
