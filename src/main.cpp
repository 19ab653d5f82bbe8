// The program: the platform set up, the title's classes registered, then the
// runtime's entry with the starter window.
#include "app/ProgramSetup.h"
#include "platform/Shell.h"
#include "windows/ProgramEntry.h"
#include "windows/starter.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    InstallDesktopShell();
    SetUpProgram();
    return RunProgram({[] { return CreateForm<TiStarter>(nullptr); }, {}});
}
