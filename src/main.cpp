// The program: the platform set up, then the runtime's entry with its
// starter window.
#include "animation/iDirectorsOld.h"
#include "platform/PlatformClasses.h"
#include "platform/Shell.h"
#include "windows/ProgramEntry.h"

#include <QApplication>

namespace {

// Until the title's starter window exists: a plain window of the title's size.
TCustomForm* CreateStarter()
{
    auto* window = new TForm(nullptr);
    window->SetCaption("Hearth");
    window->SetBounds(0, 0, 850, 650);
    window->SetPosition(TPosition::poScreenCenter);
    return window;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    InstallDesktopShell();
    RegisterPlatformClasses();
    RegisterDirectorsOldClasses();
    return RunProgram({&CreateStarter, {}});
}
