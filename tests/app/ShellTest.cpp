// The title's frame, driven with the mouse: the menu rows and their pressed
// states, home per edition, the music, the exit question and the credits,
// dragging the window by its frame, and the rows laid out by the width of
// their pictures.
#include "ShellFixtures.h"

#include "media/iMixers.h"
#include "pages/iEffectButtonDrawing.h"
#include "pages/iEffectTextImages.h"
#include "platform/FlatEdits.h"
#include "platform/SoundDeviceSilent.h"
#include "platform/Timers.h"

#include <cmath>

using namespace title_test;

namespace {

constexpr uint32_t kPressedBar = 0xB4553A; // brick
constexpr uint32_t kNormalBar = 0xC8AE7E;  // sand_dark

} // namespace

TEST_F(ShellTest, EveryButtonOfTheFirstMenuRowReachesItsPageAndShowsItPressed)
{
    ASSERT_NO_FATAL_FAILURE(Start(2, "lt", "budowa_start"));
    struct TCase {
        const char* button;
        const char* page;
    };
    const TCase cases[] = {
        {"header_menu_poradnik", "lang_porady"},
        {"header_menu_pracownia", "lang_pl_pracownia"},
        // Lithuanian: the language's own partner page.
        {"header_menu_sponsorzy", "lang_lt_partnerzy"},
    };
    for (const TCase& c : cases) {
        Go(c.button, c.page);
        MouseMove(pages, 400, 400);
        RunFor(80);
        EXPECT_TRUE(Button(c.button)->Pressed()) << c.button;
        EXPECT_TRUE(Near(ColourOf(c.button), kPressedBar, 24)) << c.button << std::hex << " " << ColourOf(c.button);
        for (const TCase& other : cases) {
            if (other.button != c.button) {
                EXPECT_FALSE(Button(other.button)->Pressed()) << other.button << " on " << c.page;
            }
        }
    }
    // The designs' button lists all designs on the catalogue's first list page.
    Go("header_menu_projekty", "spis_A1");
    EXPECT_TRUE(Button("header_menu_projekty")->Pressed());
    Go("header_menu_home", "budowa_start");
    EXPECT_FALSE(Button("header_menu_sponsorzy")->Pressed());
    EXPECT_TRUE(Near(ColourOf("header_menu_sponsorzy"), kNormalBar, 24));
}

TEST_F(ShellTest, TheSecondMenuRowGoesByTagStringAndPressesTheButtonOfThePagesCategory)
{
    // Editions 5 and 6 keep the second row under the header.
    ASSERT_NO_FATAL_FAILURE(Start(5, "en", "budowa_start"));
    struct TCase {
        const char* button;
        const char* page;
    };
    const TCase cases[] = {
        {"header_menu_kredytowanie", "kredyt_1"}, {"header_menu_wzory", "wzory_pisma"},
        {"header_menu_adresy", "adresy"},         {"header_menu_przepisy", "przepisy_ustawy"},
        {"header_menu_slownik", "slownik_1"},
    };
    for (const TCase& c : cases) {
        Go(c.button, c.page);
        MouseMove(pages, 400, 400);
        RunFor(80);
        for (const TCase& other : cases)
            EXPECT_EQ(Button(other.button)->Pressed(), other.button == c.button) << other.button << " on " << c.page;
        EXPECT_TRUE(Near(ColourOf(c.button), kPressedBar, 24)) << c.button;
    }
    // The page on screen again: nothing happens.
    Click("header_menu_slownik");
    RunFor(200);
    EXPECT_FALSE(pages->InTransition());
    EXPECT_EQ(pages->ActivePage()->Name(), "slownik_1");
    // A sub-page of the dictionary keeps its button pressed.
    Go("slownik_1_sub3", "slownik_3");
    EXPECT_TRUE(Button("header_menu_slownik")->Pressed());
}

TEST_F(ShellTest, ThePolishFamilyEditionOpensWithItsIntroAndItsLogoLeadsHome)
{
    ASSERT_NO_FATAL_FAILURE(Start(0, "pl", "start_intro"));
    const QImage intro = Snapshot(pages);
    KeepSnapshot(intro, "intro_pl");
    // The welcome from the language table on the intro's card.
    EXPECT_EQ(Part<TiEffectTextImage>(*window, "start_intro_tytul")->Text(), "Witamy w domu");
    EXPECT_FALSE(window->HintsEnabled()) << "the hints wait for the start page";
    Go("start_intro_wejdz", "start");
    EXPECT_TRUE(window->HintsEnabled());

    // The logo hangs from the header's bar at the left; the first menu row
    // starts after it.
    auto* logo = Part<TControl>(*window, "header_logo_przycisk");
    EXPECT_EQ(logo->BoundsRect(), MakeRect(20, 0, 175, 58));
    auto* home = Part<TControl>(*window, "header_menu_home");
    EXPECT_EQ(home->Left(), 195);
    // The hint balloons that point at the row's buttons moved with them (the
    // stream has the guide's balloon 160 right of and 40 below its button).
    EXPECT_EQ(Part<TControl>(*window, "pomoc_projekt_home")->Left(), 195);
    auto* guide = Part<TControl>(*window, "header_menu_poradnik");
    EXPECT_NE(guide->Left(), 140);
    EXPECT_EQ(Part<TControl>(*window, "pomoc_start_poradnik")->Left(), guide->Left() + 160);
    EXPECT_EQ(Part<TControl>(*window, "pomoc_start_poradnik")->Top(), 150);
    const QImage start = Snapshot(pages);
    KeepSnapshot(start, "start_pl");
    EXPECT_TRUE(Near(Pixel(start, 30, 50), kPressedBar, 24)) << std::hex << Pixel(start, 30, 50);
    Go("start_kategoria_slownik", "slownik_1");
    Go("header_logo_przycisk", "start");
}

TEST_F(ShellTest, Edition4HasItsOwnMenuRowAndStartPage)
{
    ASSERT_NO_FATAL_FAILURE(Start(4, "en", "fenwary_start"));
    EXPECT_EQ(window->HomePage()->Name(), "fenwary_start");
    EXPECT_TRUE(window->Started());
    // Its flying group came in with the page.
    auto* group = Part<TControl>(*window, "fenwary_start_grupa");
    ASSERT_TRUE(RunUntil([&] { return group->Visible(); }, kPatience));
    MouseMove(pages, 400, 400);
    RunFor(300);
    KeepSnapshot(Snapshot(pages), "fenwary_start");
    // The edition's row lies under the header, edge to edge from its home
    // button, which is pressed on the start page.
    EXPECT_TRUE(Button("fenwary_menu_start")->Pressed());
    EXPECT_TRUE(Near(ColourOf("fenwary_menu_start"), kPressedBar, 24)) << std::hex << ColourOf("fenwary_menu_start");
    auto* home = Part<TControl>(*window, "fenwary_menu_start");
    EXPECT_EQ(Part<TControl>(*window, "fenwary_menu_projekty")->Left(), home->Left() + home->Width());
    EXPECT_FALSE(Part<TControl>(*window, "fenwary_menu_pomoc")->Visible());

    const struct {
        const char* button;
        const char* page;
    } cases[] = {{"fenwary_menu_adresy", "adresy"}, {"fenwary_menu_wzory", "wzory_pisma"},
                 {"fenwary_menu_partnerzy", "budowa_partnerzy"}};
    for (const auto& c : cases) {
        Go(c.button, c.page);
        EXPECT_TRUE(Button(c.button)->Pressed()) << c.button;
        EXPECT_FALSE(Button("fenwary_menu_start")->Pressed()) << c.page;
    }
    // The designs: the help button comes with them.
    Go("fenwary_menu_projekty", "budowa_galeria");
    EXPECT_TRUE(Button("fenwary_menu_projekty")->Pressed());
    EXPECT_TRUE(Part<TControl>(*window, "fenwary_menu_pomoc")->Visible());
    Go("fenwary_menu_start", "fenwary_start");
    EXPECT_FALSE(Part<TControl>(*window, "fenwary_menu_pomoc")->Visible());
    EXPECT_TRUE(Button("fenwary_menu_start")->Pressed());
}

TEST_F(ShellTest, HomeIsTheStartPageOfEdition0AndTheGuidesStartInEdition2)
{
    struct TCase {
        int edition;
        const char* home;
    };
    for (const TCase c : {TCase{0, "start"}, TCase{2, "budowa_start"}}) {
        ASSERT_NO_FATAL_FAILURE(Start(c.edition, "en", c.home));
        EXPECT_EQ(window->HomePage()->Name(), c.home);
        // Home on the home page does nothing.
        Click("header_menu_home");
        RunFor(200);
        EXPECT_FALSE(pages->InTransition());
        Go("header_menu_poradnik", "lang_porady");
        Go("header_menu_home", c.home);
        TearDown();
        SetUp();
    }
}

TEST_F(ShellTest, TheMusicButtonSwitchesTheMusicAndTheCreditsLowerIt)
{
    ASSERT_NO_FATAL_FAILURE(Start(2, "lt", "budowa_start"));
    auto* mixer = Part<TiMixer>(*window, "iMixer");
    auto* music = Part<TiMixerSound>(*window, "muzyka");
    ASSERT_TRUE(Button("header_music")->Enabled());
    EXPECT_TRUE(Button("header_music")->Pressed());
    EXPECT_TRUE(music->Playing());
    EXPECT_EQ(music->Volume(), -500);
    // The same stretch of music at both volumes.
    auto measure = [&] {
        music->Rewind();
        Loudness(*mixer, 8820); // what the device held already
        return Loudness(*mixer);
    };
    const double normal = measure();
    EXPECT_GT(normal, 50);

    Click("header_music");
    EXPECT_FALSE(Button("header_music")->Pressed());
    EXPECT_FALSE(music->Playing());
    Loudness(*mixer, 8820);
    EXPECT_LT(Loudness(*mixer), 1);

    Click("header_music");
    EXPECT_TRUE(music->Playing());
    window->MusicVolume(false);
    const double quiet = measure();
    // -1300 against -500: 8 dB quieter.
    EXPECT_NEAR(quiet / normal, std::pow(10.0, -8.0 / 20), 0.12);
    // A narration's end sets the music back to normal.
    window->lektor_sound_stop(nullptr);
    EXPECT_EQ(music->Volume(), -500);
}

TEST_F(ShellTest, TheExitQuestionHidesTheEditBoxesBehindItAndCancelShowsThemAgain)
{
    ASSERT_NO_FATAL_FAILURE(Start(2, "lt", "budowa_start"));
    Go("budowa_start_krok1", "budowa_krok1");
    auto* page = pages->ActivePage();
    // A page with an edit box (as the calculators have).
    auto* edit = new TFlatEdit(window);
    edit->SetParent(page);
    edit->SetBounds(430, 470, 200, 24);
    edit->Show();
    const QImage before = Snapshot(pages);

    Click("header_exit");
    RunFor(100);
    EXPECT_TRUE(Part<TControl>(*window, "finish_okno_grupa")->Visible());
    EXPECT_FALSE(edit->Visible());
    const QImage asked = Snapshot(pages);
    KeepSnapshot(asked, "exit_question");
    // The page is darkened round the panel; the panel is light.
    const uint32_t behind = Pixel(before, 100, 300), darkened = Pixel(asked, 100, 300);
    EXPECT_LT(darkened & 0xFF, (behind & 0xFF) - 40) << std::hex << behind << " " << darkened;
    EXPECT_TRUE(Near(Pixel(asked, 400, 260), 0xFAF7F1, 16));

    // Twice in a row: still remembered once.
    Click("header_exit");
    RunFor(50);
    // Closing the other windows leaves the question; closing them all closes
    // it as Cancel does.
    window->CloseWindows(false);
    EXPECT_TRUE(Part<TControl>(*window, "finish_okno_grupa")->Visible());
    window->CloseWindows();
    EXPECT_FALSE(Part<TControl>(*window, "finish_okno_grupa")->Visible());
    EXPECT_TRUE(edit->Visible());
    Click("header_exit");
    RunFor(50);
    EXPECT_FALSE(edit->Visible());
    Click("finish_okno_anuluj");
    RunFor(100);
    EXPECT_FALSE(Part<TControl>(*window, "finish_okno_grupa")->Visible());
    EXPECT_TRUE(edit->Visible());
    EXPECT_TRUE(Near(Pixel(Snapshot(pages), 100, 300), behind, 6));
}

TEST_F(ShellTest, AcceptingTheExitQuestionShowsTheCreditsAndTheProgramEndsAfterTheirTimer)
{
    ASSERT_NO_FATAL_FAILURE(Start(2, "lt", "budowa_start"));
    auto* timer = Part<TTimer>(*window, "vexo_timer");
    EXPECT_EQ(timer->Interval(), 10000u);
    timer->SetInterval(1500); // the test waits less than ten seconds
    Click("header_exit");
    RunFor(50);
    Go("finish_okno_ok", "finish_vexo");
    EXPECT_EQ(Part<TiMixerSound>(*window, "muzyka")->Volume(), -1300);
    // The narrator thanks the user over the quiet music: without the music
    // the voice is heard.
    EXPECT_TRUE(Part<TiMixerSound>(*window, "lektor_vexo")->Playing());
    auto* mixer = Part<TiMixer>(*window, "iMixer");
    Part<TiMixerSound>(*window, "muzyka")->Stop();
    Loudness(*mixer, 8820);
    EXPECT_GT(Loudness(*mixer, 22050), 300);
    EXPECT_FALSE(Button("header_music")->Pressed());
    // The credits fly in one after the other.
    auto* thanks = Part<TControl>(*window, "finish_korvel_tekst");
    ASSERT_TRUE(RunUntil([&] { return thanks->Top() < 600; }, kPatience));
    const QImage credits = Snapshot(pages);
    KeepSnapshot(credits, "credits");
    EXPECT_TRUE(Near(Pixel(credits, 5, 5), 0xFFFFFF, 4));
    EXPECT_EQ(Part<TControl>(*window, "finish_vexo_tytul")->Top(), 190);
    EXPECT_FALSE(Application().Terminated());
    ASSERT_TRUE(RunUntil([&] { return Application().Terminated(); }, kPatience));
    EXPECT_FALSE(timer->Enabled());
}

TEST_F(ShellTest, TheWindowIsDraggedByItsFrameByExactlyTheCursorsMovement)
{
    ASSERT_NO_FATAL_FAILURE(Start(2, "lt", "budowa_start"));
    window->SetWindowMode(TiWindowMode::wmWindowed);
    RunFor(100);
    auto* frame = Part<TWinControl>(*window, "shadow_pages");
    const int left = window->Left(), top = window->Top();
    // Screen points go through the frame wherever the window now stands.
    auto at = [&](int x, int y) { return frame->ScreenToClient(MakePoint(x, y)); };
    const TPoint start = frame->ClientToScreen(MakePoint(8, 300));
    MousePress(frame, 8, 300);
    EXPECT_EQ(ScreenCursor(), TCursor(1112));
    TPoint p = at(start.X + 30, start.Y + 20);
    MouseMove(frame, p.X, p.Y, Qt::LeftButton);
    EXPECT_EQ(window->Left(), left + 30);
    EXPECT_EQ(window->Top(), top + 20);
    // The right button does not end the drag.
    p = at(start.X + 40, start.Y + 25);
    // (The left button stays down meanwhile.)
    input_detail::SendMouse(frame, QEvent::MouseButtonPress, p.X, p.Y, Qt::RightButton, Qt::LeftButton | Qt::RightButton,
                            Qt::NoModifier);
    input_detail::SendMouse(frame, QEvent::MouseButtonRelease, p.X, p.Y, Qt::RightButton, Qt::LeftButton,
                            Qt::NoModifier);
    MouseMove(frame, p.X, p.Y, Qt::LeftButton);
    EXPECT_EQ(window->Left(), left + 40);
    EXPECT_EQ(window->Top(), top + 25);
    MouseRelease(frame, p.X, p.Y);
    EXPECT_EQ(ScreenCursor(), crDefault);
    p = at(start.X + 90, start.Y + 90);
    MouseMove(frame, p.X, p.Y);
    EXPECT_EQ(window->Left(), left + 40);
}

class RowLayoutTest : public ShellTest, public testing::WithParamInterface<const char*> {};

TEST_P(RowLayoutTest, TheMenuRowsTakeTheWidthOfTheirPicturesAndLieEdgeToEdge)
{
    ASSERT_NO_FATAL_FAILURE(Start(5, GetParam(), "budowa_start"));
    const char* row[] = {"header_menu_start2",  "header_menu_projekty2", "header_menu_kredytowanie",
                         "header_menu_wzory",   "header_menu_adresy",    "header_menu_przepisy",
                         "header_menu_slownik", "header_menu_partnerzy2"};
    int right = -1;
    int widest = 0, narrowest = 1000;
    for (const char* name : row) {
        auto* button = Part<TiEffectButtonTile>(*window, name);
        // Five tiles across the strip.
        EXPECT_EQ(button->Width() * 5, button->Effect()->Bitmap()->ImageWidth()) << name;
        if (right >= 0) {
            EXPECT_EQ(button->Left(), right) << name;
        }
        right = button->Left() + button->Width();
        widest = std::max(widest, button->Width());
        narrowest = std::min(narrowest, button->Width());
    }
    EXPECT_GT(widest, narrowest);
    // The pictures follow: the menu bar runs unbroken along the row.
    const QImage header = Snapshot(pages);
    KeepSnapshot(header, std::string("menu_row_") + GetParam());
    EXPECT_LE(right, 800);
    for (const char* name : row) {
        auto* button = Part<TControl>(*window, name);
        const uint32_t bar = Pixel(header, button->Left() + button->Width() / 2, 148);
        EXPECT_TRUE(Near(bar, kNormalBar, 30)) << name << std::hex << " " << bar;
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, RowLayoutTest, testing::Values("en", "lt"));
