// The title started from its data folder: the starter counts down, loads the
// main window while its progress bar fills, and hands over to the main
// window's first page.
#include "TitleFixtures.h"
#include "support/ScopedHooks.h"

#include "app/FormaTitle.h"

#include "core/CodePages.h"
#include "pages/iEffectTexts.h"
#include "platform/SystemVersion.h"
#include "platform/Timers.h"
#include "platform/Widgets.h"
#include "imaging/iGraphics.h"
#include "scenes/iDirectors.h"
#include "scenes/iDisplays.h"
#include "scenes/iScenes.h"
#include "support/TempFolder.h"

#include <functional>
#include <vector>

using namespace title_test;

namespace {

// Adds a reader for the starter's effect texts. Their text is in code-page bytes, so it is turned
// into UTF-8 before it is compared with the literals below.
class StartUpTest : public TitleTest {
protected:
    std::string Utf8Text(const TComponent& owner, const std::string& name)
    {
        return CodePageToUtf8(Part<TiEffectText>(owner, name)->Text());
    }
};

} // namespace

TEST_F(StartUpTest, PressingStartLoadsTheMainWindowAndHandsOverToItsFirstPage)
{
    TiStarter* starter = StartStarter();
    // Edition 2 in Lithuanian: the second design with the building guide's
    // picture, its group moved to 88, 230, counting down from 20.
    auto* pages = Part<TiPages>(*starter, "iPages");
    // Before any press the starter shows its text page.
    EXPECT_EQ(pages->ActivePage()->Name(), "starter_teksty");
    EXPECT_EQ(Part<TControl>(*starter, "button2_grupa")->BoundsRect(), MakeRect(88, 230, 225, 60));
    EXPECT_EQ(Utf8Text(*starter, "text2"), "Vadovas atsidarys pats po 20 s");
    // The snapshot is kept for inspection. Near then checks one pixel within a tolerance rather
    // than for an exact colour.
    const QImage before = Snapshot(starter);
    KeepSnapshot(before, "starter");
    EXPECT_TRUE(Near(Pixel(before, 200, 3), 0xB4553A)) << std::hex << Pixel(before, 200, 3); // the brick band

    // The program is made active before the press so that the end of loading leads to the
    // hand-over. The inactive case, where the starter waits with its start button, is tested
    // further down.
    Application().ActivationChanged(true);
    PressStart(starter);

    // Loading has finished: the total progress is 1.0, the second bar has its full 217-pixel width
    // and both percent texts read 100.
    EXPECT_DOUBLE_EQ(starter->Progress().Value(), 1.0);
    EXPECT_EQ(Part<TControl>(*starter, "progress2_1_grupa")->Width(), 217);
    EXPECT_EQ(Utf8Text(*starter, "progress2_1_percent"), "Įkeliama 100 %");
    EXPECT_EQ(Utf8Text(*starter, "progress_0_percent"), "100 %");
    ASSERT_NE(MainWindow(), nullptr);
    // ASSERT because every check below needs the main window's first page to be shown.
    ASSERT_TRUE(WaitForPage("budowa_start"));
    EXPECT_EQ(ScreenCursor(), crDefault);
    EXPECT_FALSE(starter->Visible());
    EXPECT_TRUE(MainWindow()->Showing());

    const QImage page = Snapshot(MainWindow()->MainPages());
    KeepSnapshot(page, "budowa_start");
    EXPECT_TRUE(Near(Pixel(page, 400, 20), 0x46535F)) << std::hex << Pixel(page, 400, 20); // the header's bar

    // The scene engine runs behind its hidden display: the start scene and
    // its header scene drawn from their pictures into the frame buffer.
    auto* director = Part<TiDirector>(*MainWindow(), "iDirectorNew");
    // The director must be prepared before its frame buffer is read below.
    ASSERT_TRUE(director->Prepared());
    EXPECT_TRUE(Part<TiScene>(*MainWindow(), "budowa_start_scene")->Shown());
    EXPECT_FALSE(Part<TiDisplay>(*MainWindow(), "iDisplay")->Visible());
    // The alpha byte is masked off, so the frame buffer's pixel at 400, 20 is compared with the
    // same header colour as the on-screen snapshot.
    const uint32_t header = director->FrameGraphic()->Image()->GetPixel(400, 20) & 0xFFFFFF;
    EXPECT_TRUE(Near(header, 0x46535F)) << std::hex << header;
    // The film director must also have a display attached, although only the new director is
    // checked for a shown scene.
    EXPECT_TRUE(Part<TiDirector>(*MainWindow(), "iDirectorFilm")->Display() != nullptr);
}

TEST_F(StartUpTest, TheCountdownCountsDownEverySecondAndAtZeroLoadsAsAfterAPress)
{
    TiStarter* starter = StartStarter();
    auto* timer = Part<TTimer>(*starter, "start_timer");
    EXPECT_TRUE(timer->Enabled());
    // One tick per second, so twenty ticks take the countdown from its start of 20 down to zero.
    EXPECT_EQ(timer->Interval(), 1000u);
    EXPECT_TRUE(Part<TControl>(*starter, "text2")->Visible());
    // Disabled so that only the explicit start_ontimer calls below move the countdown, one checked
    // step at a time.
    timer->SetEnabled(false); // the test ticks it
    Application().ActivationChanged(true);
    // Ticks one to nineteen take the count from 20 down to 1. Each tick updates both countdown
    // texts and creates no main window.
    for (int left = 19; left >= 1; --left) {
        starter->start_ontimer(timer);
        EXPECT_EQ(starter->Countdown(), left);
        EXPECT_EQ(Utf8Text(*starter, "text2"), "Vadovas atsidarys pats po " + std::to_string(left) + " s");
        EXPECT_EQ(Utf8Text(*starter, "text"), "Paleidimas po " + std::to_string(left) + " s");
        EXPECT_EQ(MainWindow(), nullptr);
    }
    // The twentieth tick reaches zero. The text changes to the loading message, the second
    // countdown text is hidden and the main window is created as after a press.
    starter->start_ontimer(timer);
    EXPECT_EQ(Utf8Text(*starter, "text"), "Įkeliama…");
    EXPECT_FALSE(Part<TControl>(*starter, "text2")->Visible());
    ASSERT_NE(MainWindow(), nullptr);
    EXPECT_TRUE(WaitForPage("budowa_start"));
}

TEST_F(StartUpTest, TheCountdownStartsTheTitleByItself)
{
    TiStarter* starter = StartStarter();
    Application().ActivationChanged(true);
    // A 5 ms interval lets the real timer run its twenty ticks quickly. RunUntil processes events
    // until the main window exists or kPatience runs out.
    Part<TTimer>(*starter, "start_timer")->SetInterval(5);
    ASSERT_TRUE(RunUntil([&] { return MainWindow() != nullptr; }, kPatience));
    EXPECT_TRUE(WaitForPage("budowa_start"));
    EXPECT_FALSE(starter->Visible());
}

TEST_F(StartUpTest, AFurtherCopyWaitsForAPressWithoutCountingDown)
{
    // A copy that is not the first instance shows neither the countdown timer nor its two texts.
    ProgramState().FirstInstance = false;
    TiStarter* starter = StartStarter();
    EXPECT_FALSE(Part<TTimer>(*starter, "start_timer")->Enabled());
    EXPECT_FALSE(Part<TControl>(*starter, "text")->Visible());
    EXPECT_FALSE(Part<TControl>(*starter, "text2")->Visible());
    // 300 ms of event processing, with no press, leave the countdown at its start and create no
    // window.
    RunFor(300);
    EXPECT_EQ(starter->Countdown(), TiStarter::CountdownStart);
    EXPECT_EQ(MainWindow(), nullptr);

    Application().ActivationChanged(true);
    PressStart(starter);
    EXPECT_TRUE(WaitForPage("budowa_start"));
}

namespace {

// A main window that lets a test look at the starter in the middle of the
// loading.
class TWatchedForma : public TiFormaTitle {
public:
    using TiFormaTitle::TiFormaTitle;
    // Called with the starter's progress before the base PrepareContent, so a test can look at the
    // starter in the middle of loading. When empty it does nothing.
    std::function<void(TiProgress&)> Preparing;
    void PrepareContent(TiProgress& progress) override
    {
        if (Preparing)
            Preparing(progress);
        TiFormaTitle::PrepareContent(progress);
    }
};

} // namespace

TEST_F(StartUpTest, TheBarsAndPercentTextsFollowTheProgress)
{
    TiStarter* starter = StartStarter();
    // One moment of the loading: the progress value, the widths of the two bars and two of the
    // percent texts.
    struct TSeen {
        double value;
        int width, width2;
        std::string percent, percent2;
    };
    std::vector<TSeen> seen;
    const auto look = [&](const TiProgress& progress) {
        seen.push_back({progress.Value(), Part<TControl>(*starter, "progress_1_grupa")->Width(),
                        Part<TControl>(*starter, "progress2_1_grupa")->Width(), Utf8Text(*starter, "progress_1_percent"),
                        Utf8Text(*starter, "progress2_0_percent")});
    };
    // The factory replaces the creation of the main window. The starter then builds a
    // TWatchedForma, whose hook records two moments of the loading.
    SetMainWindowFactory([&] {
        auto* window = CreateForm<TWatchedForma>(nullptr);
        window->Preparing = [&](TiProgress& progress) {
            look(progress); // the window exists: two stages of 0.05 closed
            // Completing the window's stage takes the total from 0.1 to 0.5, so that stage carries
            // 0.4 of the bar.
            progress.SetStagePosition(1);
            look(progress); // the window's stage done: halfway
        };
        return window;
    });
    Application().ActivationChanged(true);
    PressStart(starter);

    // Exactly two records, because the hook runs once for the single load.
    ASSERT_EQ(seen.size(), 2u);
    // Both readings of the first bar fit a full width of 360 (36 at 0.1, 180 at 0.5). The second
    // bar's 217 gives 21.7 → 22 at 0.1 and 108.5 → 108 at 0.5.
    EXPECT_DOUBLE_EQ(seen[0].value, 0.1);
    EXPECT_EQ(seen[0].width, 36);
    EXPECT_EQ(seen[0].width2, 22);
    EXPECT_EQ(seen[0].percent, "10 %");
    EXPECT_EQ(seen[1].value, 0.5);
    EXPECT_EQ(seen[1].width, 180);
    EXPECT_EQ(seen[1].width2, 108); // 108.5 rounds to even
    EXPECT_EQ(seen[1].percent, "50 %");
    EXPECT_EQ(seen[1].percent2, "Įkeliama 50 %");
    EXPECT_TRUE(WaitForPage("budowa_start"));
}

TEST_F(StartUpTest, AProgramThatIsNotActiveWhenLoadingEndsOffersTheStartButton)
{
    TiStarter* starter = StartStarter();
    // The program is inactive when loading ends, so the starter stays shown and marks itself Ready
    // instead of handing over.
    Application().ActivationChanged(false);
    PressStart(starter);

    EXPECT_TRUE(starter->Ready());
    EXPECT_FALSE(MainWindow()->Visible());
    EXPECT_TRUE(starter->Visible());
    EXPECT_FALSE(Part<TControl>(*starter, "progress2_grupa")->Visible());
    auto* button = Part<TControl>(*starter, "button2_start");
    EXPECT_TRUE(button->Visible());
    // 92 is the left of the progress area and 217 its width. With a 104-pixel button, (217 - 104)
    // / 2 = 56, so the button's left is 148.
    EXPECT_EQ(button->Left(), 92 + (217 - 104) / 2); // centred over the progress area

    // A second press while the starter is Ready hands over and clears Ready.
    PressStart(starter);
    EXPECT_FALSE(starter->Ready());
    EXPECT_TRUE(WaitForPage("budowa_start"));
    EXPECT_FALSE(starter->Visible());
}

TEST_F(StartUpTest, AProgramThatBecomesActiveAgainIsHandedOver)
{
    TiStarter* starter = StartStarter();
    Application().ActivationChanged(false);
    PressStart(starter);
    ASSERT_TRUE(starter->Ready());
    // 100 ms pass while the program is still inactive, and the main window stays hidden.
    RunFor(100);
    EXPECT_FALSE(MainWindow()->Visible());

    // Becoming active is enough for the hand-over; no press is needed.
    Application().ActivationChanged(true);
    EXPECT_FALSE(starter->Ready());
    EXPECT_TRUE(WaitForPage("budowa_start"));
}

TEST_F(StartUpTest, CancelEndsTheProgram)
{
    TiStarter* starter = StartStarter();
    auto* button = Part<TControl>(*starter, "button2_anuluj");
    // The click goes to the page control at a point 20 by 10 pixels inside the cancel button's
    // corner, so it reaches the button as a mouse click would.
    MouseClick(Part<TiPages>(*starter, "iPages"), button->Left() + 20, button->Top() + 10);
    EXPECT_TRUE(Application().Terminated());
    EXPECT_EQ(MainWindow(), nullptr);
    Application().Run(); // returns at once, ready for the next run
}

TEST_F(StartUpTest, AMissingMainArchiveStopsTheLoadingWithItsErrorAndLeavesCancel)
{
    // The data folder without "i\data4.i".
    TempFolder data;
    const std::filesystem::path source = NativePath(DataFolder());
    // Directories are recreated and every file except data4.i is linked into the temporary folder.
    // The starter then finds all of its data except the main archive.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(source)) {
        const std::filesystem::path target = data.Path() / std::filesystem::relative(entry.path(), source);
        if (entry.is_directory())
            std::filesystem::create_directories(target);
        else if (entry.path().filename() != "data4.i")
            std::filesystem::create_symlink(entry.path(), target);
    }
    // For this scope the program file points into the copied folder, so the title reads its data
    // from there.
    TScopedProgramFile program(TitlePath((data.Path() / "hearth").string()));
    // ExpectMessages lets the fixture collect the message request that is checked below.
    ExpectMessages = true;
    TiStarter* starter = StartStarter();
    // Standard error is captured only around the press, so problems holds nothing but the output
    // of the loading.
    testing::internal::CaptureStderr();
    PressStart(starter);
    const std::string problems = testing::internal::GetCapturedStderr();

    // The real file in the system's form, in a box over the starter; the
    // same line on standard error says which stream named it.
    const std::string archive = (data.Path() / "i" / "data4.i").string();
    ASSERT_EQ(Messages.Requests.size(), 1u);
    EXPECT_EQ(Messages.Requests[0].Text, "Can't open iStorage file '" + archive + "'");
    EXPECT_EQ(Messages.Requests[0].Owner, starter->Handle());
    EXPECT_NE(problems.find("hearth: Can't open iStorage file '" + archive + "' (reading '" +
                            (data.Path() / "tiforma.dfm").string() + "')\n"),
              std::string::npos)
        << problems;
    EXPECT_EQ(MainWindow(), nullptr);
    // A failed load leaves the starter not Ready, unlike the inactive case, which has its own
    // button.
    EXPECT_FALSE(starter->Ready());
    // The bar gives way to the cancel button, centred where the bar was.
    auto* bar = Part<TControl>(*starter, "progress2_grupa");
    EXPECT_FALSE(bar->Visible());
    EXPECT_FALSE(Part<TControl>(*starter, "button2_start")->Visible());
    auto* cancel = Part<TControl>(*starter, "button2_anuluj");
    EXPECT_TRUE(cancel->Visible());
    // The cancel button is centred by the same rule as the start button, using the bar's own left
    // and width.
    EXPECT_EQ(cancel->Left(), bar->Left() + (bar->Width() - cancel->Width()) / 2);
    EXPECT_EQ(ScreenCursor(), crDefault);

    MouseClick(Part<TiPages>(*starter, "iPages"), cancel->Left() + 20, cancel->Top() + 10);
    EXPECT_TRUE(Application().Terminated());
    Application().Run(); // returns at once, ready for the next run
}

TEST_F(StartUpTest, TheStarterCastsAShadowFromNt51OnWithEachVersionNumberTestedByItself)
{
    // Only 5.1 and 6.1 with the first field set get a shadow. 6.0, 10.0, 4.10 and 5.1 with that
    // field cleared get none, so no minimum version covers the cases.
    const struct {
        TSystemVersion Version;
        bool Shadow;
    } cases[] = {
        {{true, 5, 1}, true}, {{true, 6, 1}, true}, {{true, 6, 0}, false}, {{true, 10, 0}, false},
        {{true, 4, 10}, false}, {{false, 5, 1}, false},
    };
    // The system version is set for each case in the loop and put back when systemVersion leaves
    // scope.
    TScopedSystemVersion systemVersion({});
    for (const auto& item : cases) {
        systemVersion.Set(item.Version);
        auto* starter = CreateForm<TiStarter>(nullptr);
        const std::string version = std::to_string(item.Version.Major) + "." + std::to_string(item.Version.Minor);
        // The window class style and the widget's shadow flag must both agree with the case's
        // expected shadow.
        EXPECT_EQ((starter->WindowClassStyle() & CS_DROPSHADOW) != 0, item.Shadow) << version;
        EXPECT_EQ(WidgetOf(starter)->windowFlags().testFlag(Qt::NoDropShadowWindowHint), !item.Shadow) << version;
        // Each starter is freed inside the loop, so every case builds a new form under its own
        // version.
        starter->Free();
    }
}
