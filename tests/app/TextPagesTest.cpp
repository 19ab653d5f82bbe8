// The guide's text pages in their shared frame, the advice section's icons
// and the pages turned with numbered buttons, driven with the mouse.
#include "ShellFixtures.h"

#include "core/LanguageTables.h"
#include "pages/iEffectButtonDrawing.h"
#include "pages/iEffectGroups.h"
#include "pages/iEffectSlideShows.h"
#include "pages/iEffectTexts.h"

using namespace title_test;

namespace {

// Whether the area holds drawn text: dark pixels on the light card.
bool HasInk(const QImage& image, const TRect& r)
{
    // Scans the rectangle row by row and returns at the first pixel whose grey level is under 120,
    // so one dark pixel is enough; the rectangle must lie inside the image. For MakeRect(50, 172,
    // 300, 38) it looks at x 50 to 349 and y 172 to 209.
    for (int y = r.Top; y < r.Top + r.Height; ++y)
        for (int x = r.Left; x < r.Left + r.Width; ++x)
            if (qGray(image.pixel(x, y)) < 120)
                return true;
    // A rectangle of zero width or height never enters the loops, so it counts as holding no ink.
    return false;
}

} // namespace

TEST_F(ShellTest, ATextPageMovesItsControlsIntoTheFrameAndTakesItsTitleFromTheLanguageTable)
{
    // ASSERT_NO_FATAL_FAILURE ends the test here if starting fails, since every later lookup of a
    // part needs the window up.
    ASSERT_NO_FATAL_FAILURE(Start(2, "lt", "budowa_start"));
    Go("budowa_start_krok1", "budowa_krok1");
    // The stage links to its text page.
    Go("budowa_krok1_wiecej", "przepisy_plan");
    auto* title = Part<TiEffectText>(*window, "przepisy_plan_tytul");
    auto* body = Part<TiEffectText>(*window, "przepisy_plan_tekst");
    auto* scroll = Part<TiGroup>(*window, "teksty_scroll_grupa");
    EXPECT_EQ(title->Text(), LanguageText("przepisy_plan_tytul"));
    EXPECT_EQ(body->Text(), LanguageText("przepisy_plan_tekst"));
    // The body is put into the shared scroll group at that group's top-left corner, while the
    // title goes into the body group, so the two are laid out apart.
    EXPECT_EQ(body->Group(), scroll);
    EXPECT_EQ(body->Left(), scroll->Left());
    EXPECT_EQ(body->Top(), scroll->Top());
    EXPECT_EQ(title->Group(), Part<TiGroup>(*window, "teksty_body_grupa"));
    // The link to the page shown is off, its neighbours' are on.
    EXPECT_FALSE(Button("przepisy_plan_sub2")->Enabled());
    for (const char* other : {"przepisy_plan_sub1", "przepisy_plan_sub3", "przepisy_plan_sub5"})
        EXPECT_TRUE(Button(other)->Enabled()) << other;
    // The title flies in over the frame; the text is on the card.
    ASSERT_TRUE(RunUntil([&] { return !Part<TiEffectGroup>(*window, "teksty_body_grupa")->Transition()->Running(); },
                         kPatience));
    RunFor(100);
    const QImage page = Snapshot(pages);
    KeepSnapshot(page, "text_page");
    // Two bands, one above the other, for the title and for the text; a single dark pixel in each
    // is enough to pass.
    EXPECT_TRUE(HasInk(page, MakeRect(50, 172, 300, 38)));
    EXPECT_TRUE(HasInk(page, MakeRect(50, 225, 400, 40)));
    EXPECT_EQ(Part<TiEffectSlideShow>(*window, "film_bg")->FileActive(), 0); // the page's Tag 1

    // To a neighbour: the old text leaves the frame.
    Go("przepisy_plan_sub1", "przepisy_ustawy");
    // Leaving the page takes its body out of the frame (no group), and the new page's body takes
    // that group in its place.
    EXPECT_EQ(body->Group(), nullptr);
    EXPECT_EQ(Part<TiEffectText>(*window, "przepisy_ustawy_tekst")->Group(), scroll);
    EXPECT_FALSE(Button("przepisy_ustawy_sub1")->Enabled());
    EXPECT_TRUE(Button("przepisy_ustawy_sub2")->Enabled());
    // The last text page follows the page just shown, not the first one opened.
    EXPECT_EQ(window->LastTextPage()->Name(), "przepisy_ustawy");
}

TEST_F(ShellTest, TheAdviceIconsFlyTheirGroupsInAndTheOthersOut)
{
    ASSERT_NO_FATAL_FAILURE(Start(2, "lt", "budowa_start"));
    Go("header_menu_poradnik", "lang_porady");
    EXPECT_TRUE(Part<TControl>(*window, "porady_tekst")->Visible());
    EXPECT_FALSE(Part<TControl>(*window, "strona_porady_slide")->Visible());
    Go("lang_porady_ikona_1", "porady");
    // Pressing the icon link on the language page selects icon 1 on the advice page it leads to.
    EXPECT_EQ(window->SelectedIcon(), 1);
    EXPECT_TRUE(Button("porady_ikona_1")->Pressed());
    auto* group11 = Part<TiEffectGroup>(*window, "porady_grupa_11");
    auto* group21 = Part<TiEffectGroup>(*window, "porady_grupa_21");
    auto* group22 = Part<TiEffectGroup>(*window, "porady_grupa_22");
    EXPECT_EQ(group11->Left(), 13);
    // Group 21 is checked only once group 11 has settled, so its being hidden is not just a
    // transition that has not started yet.
    ASSERT_TRUE(RunUntil([&] { return group11->Visible() && !group11->Transition()->Running(); }, kPatience));
    EXPECT_FALSE(group21->Visible());

    Click("porady_ikona_2");
    // After icon 1: 4 + the group's own delay + 3.
    EXPECT_EQ(group21->TransitionEject()->Delay(), 4 + 0 + 3);
    EXPECT_EQ(group22->TransitionEject()->Delay(), 4 + 3 + 3);
    EXPECT_EQ(group11->TransitionHide()->Delay(), 0);
    // Both waits are needed: icon 1's group must be gone and icon 2's last group must be settled
    // before the buttons and the picture are checked.
    ASSERT_TRUE(RunUntil([&] { return !group11->Visible(); }, kPatience));
    ASSERT_TRUE(RunUntil([&] { return group22->Visible() && !group22->Transition()->Running(); }, kPatience));
    EXPECT_TRUE(Button("porady_ikona_2")->Pressed());
    EXPECT_FALSE(Button("porady_ikona_1")->Pressed());
    RunFor(100);
    KeepSnapshot(Snapshot(pages), "advice_icon2");

    // An advice page, and back: its button is marked as the one last read.
    Go("porady_button_22", "porady_22");
    Go("porady_22_wroc", "porady");
    // After going back, the tile of the page just read is selected and its neighbour is not, and
    // the section is still on icon 2.
    EXPECT_TRUE(Part<TiEffectButtonTile>(*window, "porady_button_22")->Selected());
    EXPECT_FALSE(Part<TiEffectButtonTile>(*window, "porady_button_21")->Selected());
    EXPECT_EQ(window->SelectedIcon(), 2);
}

TEST_F(ShellTest, APagedPageTurnsByItsNumberedButtons)
{
    ASSERT_NO_FATAL_FAILURE(Start(0, "en", "start"));
    auto* group = Part<TiEffectGroup>(*window, "start_grupa3");
    // The category button is pressed only once the start page's group has settled.
    ASSERT_TRUE(RunUntil([&] { return group->Visible() && !group->Transition()->Running(); }, kPatience));
    Go("start_kategoria_strony", "etapy_strony");
    auto* slides = Part<TiEffectSlideShow>(*window, "etapy_strony_slide");
    EXPECT_EQ(slides->FileActive(), 0);
    // Buttons 1 to 4 show and 5 stays hidden. This matches the four pictures, 0 to 3, that the
    // clicks below reach.
    for (int k = 1; k <= 5; ++k)
        EXPECT_EQ(Button("etapy_strony_strona_" + std::to_string(k))->Visible(), k <= 4) << k;
    EXPECT_TRUE(Button("etapy_strony_strona_1")->Pressed());
    EXPECT_FALSE(Button("etapy_strony_prev")->Enabled());
    EXPECT_TRUE(Button("etapy_strony_next")->Enabled());
    EXPECT_TRUE(Part<TControl>(*window, "etapy_strony_opis_1")->Visible());
    EXPECT_FALSE(Part<TControl>(*window, "etapy_strony_opis_2")->Visible());
    // This region is kept so that it can be compared after the turn; a changed picture proves that
    // the slide was redrawn.
    const QImage first = Snapshot(pages).copy(430, 200, 320, 240);

    // Button k shows picture k − 1, so button 3 gives index 2; prev becomes enabled because the
    // first picture is no longer shown.
    Click("etapy_strony_strona_3");
    RunFor(600);
    EXPECT_EQ(slides->FileActive(), 2);
    EXPECT_TRUE(Button("etapy_strony_strona_3")->Pressed());
    EXPECT_FALSE(Button("etapy_strony_strona_1")->Pressed());
    EXPECT_TRUE(Part<TControl>(*window, "etapy_strony_opis_3")->Visible());
    EXPECT_FALSE(Part<TControl>(*window, "etapy_strony_opis_1")->Visible());
    EXPECT_TRUE(Button("etapy_strony_prev")->Enabled());
    EXPECT_NE(Snapshot(pages).copy(430, 200, 320, 240), first);

    Click("etapy_strony_next");
    RunFor(600);
    // Next steps from picture 2 to 3, the last one, which disables next.
    EXPECT_EQ(slides->FileActive(), 3);
    EXPECT_FALSE(Button("etapy_strony_next")->Enabled());
    // A click on the disabled next must change nothing; the shorter run is only to let a turn
    // start if it wrongly did.
    Click("etapy_strony_next"); // disabled: stays on the last picture
    RunFor(300);
    EXPECT_EQ(slides->FileActive(), 3);
    KeepSnapshot(Snapshot(pages), "paged_page");
}

TEST_F(ShellTest, TheCzechAdvicePageIsABookletOfTwoPictures)
{
    ASSERT_NO_FATAL_FAILURE(Start(2, "cz", "budowa_start"));
    Go("header_menu_poradnik", "lang_porady");
    auto* slides = Part<TiEffectSlideShow>(*window, "strona_porady_slide");
    EXPECT_FALSE(Part<TControl>(*window, "porady_tekst")->Visible());
    EXPECT_TRUE(slides->Visible());
    EXPECT_TRUE(Part<TControl>(*window, "porady_strony_grupa")->Visible());
    // With two pictures, only the first two numbered buttons show.
    ASSERT_EQ(slides->FileCount(), 2);
    for (int k = 1; k <= 5; ++k)
        EXPECT_EQ(Button("porady_strona_" + std::to_string(k))->Visible(), k <= 2) << k;
    EXPECT_TRUE(Button("porady_strona_1")->Pressed());
    EXPECT_FALSE(Button("porady_strony_prev")->Enabled());
    EXPECT_TRUE(Button("porady_strony_next")->Enabled());
    // The first page's number badge is green, the second's brick.
    const auto badge = [&] { return Pixel(Snapshot(pages), slides->Left() + 36, slides->Top() + 30); };
    EXPECT_TRUE(Near(badge(), 0x6F9B4C, 24)) << std::hex << badge();

    Click("porady_strona_2");
    RunFor(600);
    EXPECT_EQ(slides->FileActive(), 1);
    EXPECT_TRUE(Button("porady_strona_2")->Pressed());
    EXPECT_FALSE(Button("porady_strony_next")->Enabled());
    EXPECT_TRUE(Near(badge(), 0xB4553A, 24)) << std::hex << badge();
    KeepSnapshot(Snapshot(pages), "advice_cz");
    Click("porady_strony_prev");
    RunFor(600);
    // Prev from the second picture goes back to index 0.
    EXPECT_EQ(slides->FileActive(), 0);
}

TEST_F(ShellTest, ALongTextScrollsInTheFrameAndAShortOneDoesNot)
{
    ASSERT_NO_FATAL_FAILURE(Start(0, "en", "start"));
    auto* group = Part<TiEffectGroup>(*window, "start_grupa2");
    ASSERT_TRUE(RunUntil([&] { return group->Visible() && !group->Transition()->Running(); }, kPatience));
    Go("start_kategoria_slownik", "slownik_1");
    auto* scroll = Part<TiGroup>(*window, "teksty_scroll_grupa");
    const char* scrolling[] = {"teksty_scroller", "teksty_scroller_up", "teksty_scroller_down"};
    // On the first, short entry, the scroller and both arrows are disabled.
    for (const char* name : scrolling)
        EXPECT_FALSE(Part<TControl>(*window, name)->Enabled()) << name << " with a short text";

    Go("slownik_1_sub2", "slownik_2");
    auto* body = Part<TiEffectText>(*window, "slownik_2_tekst");
    // The body keeps its full height, taller than the frame, which is what enables the scroll
    // controls.
    EXPECT_GT(body->Height(), scroll->Height()) << "the text takes its own height";
    for (const char* name : scrolling)
        EXPECT_TRUE(Part<TControl>(*window, name)->Enabled()) << name << " with a long text";
    EXPECT_TRUE(scroll->Enabled());
    ASSERT_TRUE(RunUntil([&] { return !Part<TiEffectGroup>(*window, "teksty_body_grupa")->Transition()->Running(); },
                         kPatience));
    RunFor(100);
    // The top is read after the transition and a short run more, so that the scroll is measured
    // from the settled position.
    const int top = body->Top();
    const QImage before = Snapshot(pages).copy(50, 225, 620, 315);

    // The arrow scrolls the text up under the frame.
    for (int i = 0; i < 6; ++i) {
        // Six clicks on the down arrow, each with a short run, move the body's top upward, above
        // where it started.
        Click("teksty_scroller_down");
        RunFor(150);
    }
    EXPECT_LT(body->Top(), top);
    const QImage scrolled = Snapshot(pages);
    KeepSnapshot(scrolled, "text_scrolled");
    EXPECT_NE(scrolled.copy(50, 225, 620, 315), before);
    // Back to a short text: nothing to scroll, and it starts at the top.
    Go("slownik_2_sub1", "slownik_1");
    for (const char* name : scrolling)
        EXPECT_FALSE(Part<TControl>(*window, name)->Enabled()) << name << " back on a short text";
    // A short text starts at the frame's top again, not at the offset the long text was scrolled
    // to.
    EXPECT_EQ(Part<TiEffectText>(*window, "slownik_1_tekst")->Top(), scroll->Top());
}
