#include "app/ProgramSetup.h"

#include "animation/AnimationClasses.h"
#include "app/FormaTitle.h"
#include "core/Files.h"
#include "imaging/EffectClasses.h"
#include "imaging/PageImageDecoders.h"
#include "imaging/PixelLibrary.h"
#include "imaging/SceneImageDecoders.h"
#include "media/iMixers.h"
#include "pages/EffectControlClasses.h"
#include "pages/PageClasses.h"
#include "pages/SlideShowClasses.h"
#include "pages/iTransitions.h"
#include "platform/ClassRegistry.h"
#include "platform/PlatformClasses.h"
#include "resources/ResourceClasses.h"
#include "windows/forma.h"
#include "windows/starter.h"

namespace {

void RegisterWindowClasses()
{
    RegisterClasses<TiFormOld, TiFormMixed, TiStarter, TiForma, TiFormaTitle>();
    // The main window is the title's, with its application.
    SetMainWindowFactory([] { return CreateForm<TiFormaTitle>(nullptr); });
}

// The library only makes drawing faster: without it (or with a damaged one)
// the plain routines draw the same pixels.
void LoadPixelRoutines()
{
    try {
        LoadPixelLibrary(ProgramFolder() + "i\\data2.i");
    } catch (...) {
    }
}

} // namespace

void SetUpProgram()
{
    RegisterPlatformClasses();
    RegisterResourceClasses();
    RegisterEffectClasses();
    RegisterAnimationClasses();
    RegisterPageClasses();
    RegisterTransitionClasses();
    RegisterEffectControlClasses();
    RegisterSlideShowClasses();
    RegisterMixerClasses();
    RegisterWindowClasses();
    RegisterSceneImageDecoders();
    RegisterPageImageDecoders();
    LoadPixelRoutines();
}
