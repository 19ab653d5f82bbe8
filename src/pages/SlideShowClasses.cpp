/*
 * Makes the slide show, effect and frame animation classes known to component streams, including
 * TiEffectGroupTransition and TiBitmaps.
 */
#include "pages/SlideShowClasses.h"

#include "pages/iAnimationsOld.h"
#include "pages/iEffectGroups.h"
#include "pages/iEffectRulers.h"
#include "pages/iEffectScrollers.h"
#include "pages/iEffectSlideShows.h"
#include "components/ClassRegistry.h"

void RegisterSlideShowClasses()
{
    RegisterClasses<TiEffectSlideShow, TiEffectGroup, TiEffectGroupTransition, TiEffectScroller, TiEffectRuler,
                    TiAnimationOld, TiAnimationTileOld, TiBitmaps>();
}
