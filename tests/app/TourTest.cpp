// Scripted tours: the title's own tours run from start-up to their last
// shot, the same tour gives the same pictures byte for byte, and a step
// that cannot be done ends the run naming the step and its line. The
// program runs as a child process, as an author runs it.
#include "TitleFixtures.h"

#include "app/TourScripts.h"
#include "support/SourceFolder.h"
#include "support/TempFolder.h"

#include <QImage>
#include <QProcess>

#include <filesystem>

using namespace title_test;
namespace fs = std::filesystem;

namespace {

struct TTourRun {
    int Status = -1;
    std::string Err;
};

TTourRun RunTourProgram(const fs::path& tour, const fs::path& shots)
{
    QProcess process;
    process.start(QString::fromStdString(NativePath(DataFolder()) + "hearth"),
                  {"--tour", QString::fromStdString(tour.string()), "--shots", QString::fromStdString(shots.string())});
    TTourRun run;
    if (!process.waitForFinished(240000)) {
        process.kill();
        process.waitForFinished();
        run.Err = "did not end";
        return run;
    }
    run.Status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.Err = process.readAllStandardError().toStdString();
    return run;
}

std::string FileBytes(const fs::path& file)
{
    return TempFolder::Read(file.string());
}

fs::path Tours()
{
    return SourceFolder() / "title" / "tours";
}

} // namespace

// Every tour of the title runs to its end; its shots are the page area, drawn.
// Two of them run again and give the same files byte for byte (a cross-fade
// and an animation in the one, a typed search in the other).
TEST(TourTest, TheTitlesToursRunAndGiveTheSamePicturesTwice)
{
    TempFolder first;
    std::vector<fs::path> tours;
    for (const fs::directory_entry& entry : fs::directory_iterator(Tours()))
        if (entry.path().extension() == ".txt")
            tours.push_back(entry.path());
    ASSERT_GE(tours.size(), 6u);
    for (const fs::path& tour : tours) {
        const TTourRun run = RunTourProgram(tour, first.Path());
        EXPECT_EQ(run.Status, 0) << tour << "\n" << run.Err;
    }
    const QImage scene(QString::fromStdString((first.Path() / "scene_plot.png").string()));
    ASSERT_FALSE(scene.isNull());
    EXPECT_EQ(scene.size(), QSize(800, 600));
    EXPECT_NE(Pixel(scene, 400, 20), Pixel(scene, 400, 300)) << "the header band and the scene's card";

    TempFolder second;
    for (const char* tour : {"scene.txt", "catalogue.txt"})
        ASSERT_EQ(RunTourProgram(Tours() / tour, second.Path()).Status, 0) << tour;
    int compared = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(second.Path())) {
        EXPECT_EQ(FileBytes(entry.path()), FileBytes(first.Path() / entry.path().filename())) << entry.path().filename();
        ++compared;
    }
    EXPECT_GE(compared, 5);
}

// A step that cannot be done stops the tour with its line; what came before
// it was done.
TEST(TourTest, AStepThatCannotBeDoneNamesItsLineAndFails)
{
    TempFolder folder;
    struct TCase {
        const char* Tour;
        const char* Error;
    };
    const TCase cases[] = {
        {"press button2_start\npage budowa_start 800\nshot before\n\n# a misspelt control\npress header_menu_projektyy\n",
         ":6: press header_menu_projektyy: no control named 'header_menu_projektyy' on the window"},
        {"press button2_start\npage budowa_nie_ma 20\n",
         ":2: page budowa_nie_ma 20: the page did not show within 20 frames (showing "},
        {"prss button2_start\n", ":1: prss button2_start: no such step"},
    };
    for (const TCase& test : cases) {
        const std::string tour = folder.Write("tour.txt", test.Tour);
        const TTourRun run = RunTourProgram(tour, folder.Path());
        EXPECT_EQ(run.Status, 1) << test.Tour;
        EXPECT_NE(run.Err.find(tour + test.Error), std::string::npos) << run.Err;
    }
    EXPECT_TRUE(fs::exists(folder.Path() / "before.png")) << "the steps before the failing one were done";
}

TEST(TourTest, ScriptsAreReadStepByStep)
{
    const std::vector<TTourStep> steps =
        ParseTour("# a comment\r\n\n  press a\nkey Down, Return\ntype field two  words\nframes 5\n", "t");
    ASSERT_EQ(steps.size(), 4u);
    EXPECT_EQ(steps[0].Line, 3);
    EXPECT_EQ(steps[0].Words, std::vector<std::string>{"a"});
    EXPECT_EQ(steps[1].Words, (std::vector<std::string>{"Down,", "Return"}));
    EXPECT_EQ(steps[2].Rest, "two  words");

    const std::pair<const char*, const char*> faults[] = {
        {"frames -1", "t:1: frames -1: '-1' is not a count"},
        {"frames", "t:1: frames: wrong number of words"},
        {"page a b c", "t:1: page a b c: wrong number of words"},
        {"shot ../outside", "t:1: shot ../outside: a shot's name is letters, digits, '_', '-' and '.'"},
        {"answer maybe", "t:1: answer maybe: no such answer"},
        {"move 10 x", "t:1: move 10 x: 'x' is not a count"},
    };
    for (const auto& [text, error] : faults) {
        try {
            ParseTour(text, "t");
            ADD_FAILURE() << text;
        } catch (const TTourError& failure) {
            EXPECT_STREQ(failure.what(), error);
        }
    }
}
