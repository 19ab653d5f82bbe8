// The program as the end-to-end tests start it in a child process:
//
//   hearth_title_runner PROGRAM MILLISECONDS
//
// runs the title as if it were the program file PROGRAM (its data folder is
// PROGRAM's folder), answers every message box with OK and writes its text
// to standard output as "box: TEXT", and ends the message loop after
// MILLISECONDS as the title's own ending would. The exit status is the
// program's.
#include "app/ProgramSetup.h"
#include "core/Files.h"
#include "platform/Application.h"
#include "platform/MessageBoxes.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>
#include <string>

int main(int argc, char* argv[])
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: hearth_title_runner PROGRAM MILLISECONDS\n");
        return 2;
    }
    QApplication application(argc, argv);
    SetProgramFileName(TitlePath(argv[1]));
    SetMessageBoxHandler([](const TMessageBoxRequest& request) {
        std::printf("box: %s\n", request.Text.c_str());
        std::fflush(stdout);
        return IDOK;
    });
    QTimer::singleShot(std::stoi(argv[2]), [] { Application().Terminate(); });
    return RunTitle();
}
