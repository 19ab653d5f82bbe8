/*
 * Registers the eight effect control classes for component streams, after calling
 * RegisterEffectClasses for the effect classes they own.
 */
#include "pages/EffectControlClasses.h"

#include "imaging/EffectClasses.h"
#include "pages/iEffectButtonDrawing.h"
#include "pages/iEffectImages.h"
#include "pages/iEffectMaps.h"
#include "pages/iEffectTextImages.h"
#include "components/ClassRegistry.h"

void RegisterEffectControlClasses()
{
    RegisterEffectClasses();
    RegisterClasses<TiEffectImage, TiEffectText, TiEffectTextImage, TiEffectButton, TiEffectButtonPro,
                    TiEffectButtonTile, TiEffectButtonColor, TiEffectMap>();
}
