// The program: the toolkit's application, then the title, or a scripted
// tour of it ("--tour FILE --shots DIR").
#include "app/ProgramSetup.h"
#include "app/TourProgram.h"
#include "platform/TourInput.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    const TTourOptions tour = ReadTourOptions(argc, argv);
    if (tour.Wanted)
        UseOffscreenWindowSystem();
    QApplication application(argc, argv);
    return tour.Wanted ? RunTour(tour) : RunTitle();
}
