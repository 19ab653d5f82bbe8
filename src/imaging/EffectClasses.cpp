#include "imaging/EffectClasses.h"

#include "imaging/iEffects.h"
#include "platform/ClassRegistry.h"

void RegisterEffectClasses()
{
    RegisterClasses<TiEffect, TiEffectBitmap, TiEffectMask, TiEffectFX>();
    FXPrototypes();
}
