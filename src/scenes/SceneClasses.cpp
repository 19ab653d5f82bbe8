/*
 * Registers the scene engine's component classes with the class registry in two groups: first the
 * director, scene structure, display and galleries, then the item classes.
 */
#include "scenes/SceneClasses.h"

#include "components/ClassRegistry.h"
#include "scenes/iAnimations.h"
#include "scenes/iButtonColors.h"
#include "scenes/iButtonFills.h"
#include "scenes/iDirectors.h"
#include "scenes/iDisplays.h"
#include "scenes/iFills.h"
#include "scenes/iGalleries.h"
#include "scenes/iItemImages.h"
#include "scenes/iItems.h"
#include "scenes/iPanels.h"
#include "scenes/iScenes.h"

void RegisterSceneClasses()
{
    RegisterClasses<TiDirector, TiScene, TiLayer, TiItem, TiDisplay, TiGallery, TiGalleryGraphic>();
    // The item classes, in the order of the program's list of items.
    RegisterClasses<TiItemFill, TiAnimation, TiItemPanel, TiItemImages, TiButtonColor, TiButtonFill>();
}
