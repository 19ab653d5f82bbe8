#include "scenes/SceneClasses.h"

#include "components/ClassRegistry.h"
#include "scenes/iDirectors.h"
#include "scenes/iDisplays.h"
#include "scenes/iFills.h"
#include "scenes/iItems.h"
#include "scenes/iScenes.h"
#include "scenes/iMaps.h"
#include "scenes/iRulers.h"
#include "scenes/iScrollers.h"
#include "scenes/iTexts.h"
#include "scenes/iVideoItems.h"

void RegisterSceneClasses()
{
    RegisterClasses<TiDirector, TiScene, TiLayer, TiItem, TiItemFill, TiDisplay, TiText, TiScroller, TiRuler, TiMap, TiVideo>();
}
