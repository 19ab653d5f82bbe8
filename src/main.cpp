// The program: the toolkit's application, then the title.
#include "app/ProgramSetup.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    return RunTitle();
}
