/*
 * Registers the old directors' classes first, then the four action classes and the two menu
 * classes.
 */
#include "animation/AnimationClasses.h"

#include "animation/iActionsControls.h"
#include "animation/iDirectorsOld.h"
#include "animation/iMenus.h"
#include "components/ClassRegistry.h"

void RegisterAnimationClasses()
{
    RegisterDirectorsOldClasses();
    RegisterClasses<TiActionPosition, TiActionSize, TiActionScroll, TiActionAlpha, TiMenu, TiMenuItem>();
}
