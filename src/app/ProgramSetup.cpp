#include "app/ProgramSetup.h"

#include "animation/AnimationClasses.h"
#include "app/FormaTitle.h"
#include "app/iChromesOld.h"
#include "app/FurnitureOldItem.h"
#include "app/FurnitureOldMaster.h"
#include "core/Files.h"
#include "core/ProblemReports.h"
#include "imaging/EffectClasses.h"
#include "imaging/PageImageDecoders.h"
#include "imaging/PixelLibrary.h"
#include "imaging/SceneImageDecoders.h"
#include "media/iMixers.h"
#include "pages/EffectControlClasses.h"
#include "pages/PageClasses.h"
#include "pages/SlideShowClasses.h"
#include "pages/iTransitions.h"
#include "components/ClassRegistry.h"
#include "platform/PlatformClasses.h"
#include "platform/Shell.h"
#include "resources/ResourceClasses.h"
#include "scenes/SceneClasses.h"
#include "windows/ProgramEntry.h"
#include "windows/forma.h"
#include "windows/starter.h"

namespace {

void RegisterWindowClasses()
{
    RegisterClasses<TiFormOld, TiFormMixed, TiStarter, TiForma, TiFormaTitle>();
    RegisterClasses<TiChromeOld>();
    RegisterClasses<TiFurnitureOldMaster, TiFurnitureOldItem>();
    // The main window is the title's, with its application.
    SetMainWindowFactory([] { return CreateForm<TiFormaTitle>(nullptr); });
}

// The library only makes drawing faster: without it (or with a damaged one)
// the plain routines draw the same pixels. A library that is there but
// cannot serve is worth a line on standard error.
void LoadPixelRoutines()
{
    const std::string fileName = ProgramFolder() + "i\\data2.i";
    try {
        LoadPixelLibrary(fileName);
    } catch (const std::exception& error) {
        if (FileExists(fileName))
            ReportError(error);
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
    RegisterSceneClasses();
    RegisterWindowClasses();
    RegisterSceneImageDecoders();
    RegisterPageImageDecoders();
    LoadPixelRoutines();
}

int RunTitle()
{
    InstallDesktopShell();
    SetUpProgram();
    return RunProgram({[] { return CreateForm<TiStarter>(nullptr); }, {}});
}
