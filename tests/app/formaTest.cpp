// The main window made from the title's stream: its creation, its window
// modes and the layout of the page area, its keys and its help clock.
#include "TitleFixtures.h"

#include "app/FormaTitle.h"

#include "core/CodePages.h"
#include "media/iMixers.h"
#include "platform/Screens.h"
#include "platform/Timers.h"
#include "resources/iStorages.h"
#include "windows/ProgramLanguage.h"

using namespace title_test;

namespace {

// A main window that notes the application's key commands.
class TKeyedForma : public TiFormaTitle {
public:
    using TiFormaTitle::TiFormaTitle;
    // Counts the calls to CopyColourView. The key test expects one for each Ctrl+C and none for
    // any other key.
    int Copies = 0;
    // Counts the calls to ResetIdleCounter. The key test expects one for every key stroke,
    // whatever the key or its modifiers.
    int IdleResets = 0;

protected:
    void CopyColourView() override { ++Copies; }
    void ResetIdleCounter() override { ++IdleResets; }
};

// Fixture for the main window. CreateWindow builds it the way the starter does, so the language
// texts exist before the form reads its stream.
class MainWindowTest : public TitleTest {
protected:
    // The main window as the starter creates it: the language chosen and
    // the starter's texts read first.
    template<class F = TiFormaTitle>
    F* CreateWindow()
    {
        SetCurrentLanguage(TitleSettings().Language);
        TiStorage starterArchive(nullptr);
        // The archive is only named and marked opened. The loader reads the starter's language
        // file through it, and that must happen before the form is created.
        starterArchive.SetFileName("i\\data3.i");
        starterArchive.SetOpened(true);
        TiLoader loader;
        loader.SetStorage(&starterArchive);
        LoadLanguageFile(loader, "i\\starter\\language.txt");
        auto* window = CreateForm<F>(nullptr);
        // Registered as the program's main window so that Bounds, which goes through MainWindow(),
        // finds this form. Bounds is therefore usable only after CreateWindow.
        ProgramState().MainWindow = window;
        return window;
    }

    // Returns the placement of a named child control of the registered main window.
    TRect Bounds(const std::string& name) { return Part<TControl>(*MainWindow(), name)->BoundsRect(); }
};

} // namespace

TEST_F(MainWindowTest, CreationReadsTheLanguageTableAndPicksTheEditionsFirstPage)
{
    TiForma* window = CreateWindow();
    TiPages* pages = window->MainPages();
    ASSERT_NE(pages, nullptr);
    EXPECT_EQ(CodePageToUtf8(LanguageText("menu_home")), "Pradžia");
    EXPECT_EQ(pages->Loader()->Language(), "lt");
    EXPECT_EQ(pages->StartPage()->Name(), "budowa_start");
    EXPECT_EQ(pages->FontFiles().Registered().size(), 8u); // the title's fonts, installed while the stream was read
    EXPECT_FALSE(window->Visible());
    EXPECT_FALSE(window->AutoStart());
}

TEST_F(MainWindowTest, AnEditionWhosePageTheStreamLacksKeepsTheStreamsStartPage)
{
    TitleSettings().Edition = 5; // "talmoren_start"
    TiForma* window = CreateWindow();
    // The stream has no page for edition 5, so the start page stays the one used for the default
    // edition in the previous test.
    EXPECT_EQ(window->MainPages()->StartPage()->Name(), "budowa_start");
}

TEST_F(MainWindowTest, TheWindowModesAndThePageAreaFollowingTheWindowsSize)
{
    TiForma* window = CreateWindow();
    window->Show();
    window->SetWindowMode(TiWindowMode::wmWindowed);
    EXPECT_EQ(window->WindowState(), TWindowState::wsNormal);
    // 850 by 650 is the 800 by 600 page area plus a 25-pixel frame on each side. That window is
    // centred on the screen.
    EXPECT_EQ(window->BoundsRect(),
              MakeRect((Screen().Width() - 850) / 2, (Screen().Height() - 650) / 2, 850, 650));
    EXPECT_EQ(Bounds("iPages"), MakeRect(25, 25, 800, 600));
    EXPECT_EQ(Bounds("shadow_pages"), MakeRect(0, 0, 850, 650));
    EXPECT_TRUE(Part<TControl>(*window, "shadow_page")->Enabled()); // the frame drags the window
    EXPECT_TRUE(Part<TControl>(*window, "bg_page")->Enabled());

    window->SetBounds(0, 0, 1000, 700);
    // The page area is centred in the window: (1000 - 800) / 2 = 100 across and (700 - 600) / 2 =
    // 50 down. The shadow sits 25 pixels outside it, at 75, 25.
    EXPECT_EQ(Bounds("iPages"), MakeRect(100, 50, 800, 600));
    EXPECT_EQ(Bounds("shadow_pages"), MakeRect(75, 25, 850, 650));
    window->SetBounds(0, 0, 700, 650);
    // (700 - 800) / 2 gives -50, and the layout puts 0 instead. The height of 650 still centres
    // the area at 25.
    EXPECT_EQ(Bounds("iPages"), MakeRect(0, 25, 800, 600)); // narrower than the page area
    window->SetBounds(0, 0, 900, 500);
    // The same limit applies on the other axis: (500 - 600) / 2 is below zero, so the top is 0,
    // while (900 - 800) / 2 = 50 across.
    EXPECT_EQ(Bounds("iPages"), MakeRect(50, 0, 800, 600));

    window->SetWindowMode(TiWindowMode::wmFullScreen);
    EXPECT_EQ(window->WindowState(), TWindowState::wsMaximized);
    EXPECT_EQ(window->Resolution(), TiResolution::rOriginal);
    EXPECT_TRUE(Part<TControl>(*window, "bg_pages")->Visible());
    // In full screen both panels are disabled, the opposite of the windowed mode checked above.
    EXPECT_FALSE(Part<TControl>(*window, "shadow_page")->Enabled());
    EXPECT_FALSE(Part<TControl>(*window, "bg_page")->Enabled());
}

TEST_F(MainWindowTest, CtrlCAsksForACopyAndEveryKeyEndsTheIdleTime)
{
    auto* window = CreateWindow<TKeyedForma>();
    window->Show();
    KeyStroke(window, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(window->Copies, 1);
    // A plain C and a Ctrl+V don't copy, but each of the three strokes resets the idle counter.
    KeyStroke(window, Qt::Key_C);
    KeyStroke(window, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(window->Copies, 1);
    EXPECT_EQ(window->IdleResets, 3);
}

TEST_F(MainWindowTest, TheHelpClockRunsOnlyWhileTheProgramIsActiveAndSounds)
{
    TiForma* window = CreateWindow();
    auto* clock = Part<TTimer>(*window, "pomoc_timer");
    Application().ActivationChanged(true);
    EXPECT_FALSE(clock->Enabled()); // no sound yet: left alone

    TiProgress progress;
    progress.BeginStage(1);
    // PrepareContent loads the sounds and enables the mixer. Only after that does an activation
    // change start the help clock.
    window->PrepareContent(progress);
    ASSERT_TRUE(Part<TiMixer>(*window, "iMixer")->Enabled());
    EXPECT_DOUBLE_EQ(progress.Value(), 1.0); // the sounds' loading filled the stage
    EXPECT_TRUE(Part<TiMixerSound>(*window, "muzyka")->Playing());
    // Activation is sent again once the sound plays. From then on the clock follows each
    // activation change, on and off.
    Application().ActivationChanged(true);
    EXPECT_TRUE(clock->Enabled());
    Application().ActivationChanged(false);
    EXPECT_FALSE(clock->Enabled());
}
