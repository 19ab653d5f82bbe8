// The demo title's first pages, driven with the mouse as a user would: the
// stage pages and their tip, the timeline's scroller, the gallery's slide
// show, the header's menu row, and the sounds of the buttons.
#include "TitleFixtures.h"

#include "media/iMixers.h"
#include "pages/iEffectGroups.h"
#include "pages/iEffectSlideShows.h"

using namespace title_test;

namespace {

class DemoPagesTest : public TitleTest {
protected:
    void SetUp() override
    {
        TitleTest::SetUp();
        pages = StartTitle();
        ASSERT_NE(pages, nullptr);
        window = MainWindow();
        auto* press = Part<TiMixerSound>(*window, "button_press");
        ASSERT_TRUE(press->SoundLoaded());
        press->OnPlay = TNotifyEvent([this](TObject*) { ++presses; });
    }

    // Clicks the middle of a control of the page on screen.
    void Click(const std::string& name)
    {
        auto* control = Part<TControl>(*window, name);
        MouseClick(pages, control->Left() + control->Width() / 2, control->Top() + control->Height() / 2);
    }

    // Clicks a button and waits for the page it leads to.
    void Go(const std::string& button, const std::string& page)
    {
        const int before = presses;
        Click(button);
        ASSERT_TRUE(WaitForPage(page)) << button << " should lead to " << page;
        EXPECT_EQ(presses, before + 1) << button << " clicks";
        KeepSnapshot(Snapshot(pages), page);
    }

    TiPages* pages = nullptr;
    TiForma* window = nullptr;
    int presses = 0;
};

} // namespace

TEST_F(DemoPagesTest, TheStagesLeadOneToTheNextWithTheirPicturesAndBack)
{
    Go("budowa_start_krok1", "budowa_krok1");
    const QImage first = Snapshot(pages);
    Go("budowa_krok1_dalej", "budowa_krok2");
    Go("budowa_krok2_dalej", "budowa_krok3");
    Go("budowa_krok3_wstecz", "budowa_krok2");
    Go("budowa_krok2_start", "budowa_start");
    Go("budowa_start_krok4", "budowa_krok4");
    const QImage last = Snapshot(pages);
    // Each stage shows its own picture in the frame, under the header.
    EXPECT_TRUE(Near(Pixel(first, 400, 20), 0x46535F));
    EXPECT_NE(first.copy(430, 200, 320, 240), last.copy(430, 200, 320, 240));
    Go("budowa_krok4_dalej", "budowa_harmonogram");
}

TEST_F(DemoPagesTest, TheTipSlidesInWhileTheMouseIsOnItsButton)
{
    Go("budowa_start_krok2", "budowa_krok2");
    auto* tip = Part<TiEffectGroup>(*window, "porada_grupa");
    auto* button = Part<TControl>(*window, "porada_przycisk");
    EXPECT_EQ(tip->Top(), 600); // out of sight

    MouseMove(pages, button->Left() + 20, button->Top() + 10);
    ASSERT_TRUE(RunUntil([&] { return tip->Top() == 190; }, kPatience));
    RunFor(100);
    const QImage shown = Snapshot(pages);
    KeepSnapshot(shown, "porada");
    EXPECT_TRUE(Near(Pixel(shown, 404 + 200, 190 + 18), 0x6F9B4C, 30)) << std::hex << Pixel(shown, 604, 208);

    MouseMove(pages, 200, 400);
    ASSERT_TRUE(RunUntil([&] { return tip->Top() == 600; }, kPatience));
}

TEST_F(DemoPagesTest, TheTipCoversItselfInAndOut)
{
    Go("budowa_start_krok1", "budowa_krok1");
    auto* tip = Part<TiEffectGroup>(*window, "porada_grupa");
    tip->SetBounds(404, 190, 360, 220);
    tip->EjectGroup();
    EXPECT_TRUE(tip->GroupClip()); // covered while it runs
    ASSERT_TRUE(RunUntil([&] { return !tip->Transition()->Running(); }, kPatience));
    EXPECT_FALSE(tip->GroupClip());
    RunFor(100);
    EXPECT_TRUE(Near(Pixel(Snapshot(pages), 604, 208), 0x6F9B4C, 30));

    tip->HideGroup();
    ASSERT_TRUE(RunUntil([&] { return !tip->Visible(); }, kPatience));
}

TEST_F(DemoPagesTest, TheTimelineScrollsWithItsButtonsAndItsScroller)
{
    Go("budowa_start_harmonogram", "budowa_harmonogram");
    auto* timeline = Part<TControl>(*window, "harmonogram_obraz");
    auto* scroller = Part<TControl>(*window, "harmonogram_scroller");
    const int top = timeline->Top();
    // The first month's dot.
    EXPECT_TRUE(Near(Pixel(Snapshot(pages), 78, 274), 0xB4553A)) << std::hex << Pixel(Snapshot(pages), 78, 274);

    Click("harmonogram_dol");
    ASSERT_TRUE(RunUntil([&] { return timeline->Top() < top; }, kPatience));
    const int afterButton = timeline->Top();
    // Dragging the thumb down moves the picture further up.
    MousePress(pages, scroller->Left() + 6, scroller->Top() + 30);
    MouseMove(pages, scroller->Left() + 6, scroller->Top() + 90, Qt::LeftButton);
    MouseRelease(pages, scroller->Left() + 6, scroller->Top() + 90);
    EXPECT_LT(timeline->Top(), afterButton);
    EXPECT_GE(timeline->Top() + timeline->Height(), 232 + 290); // never past its end
    RunFor(200); // the next frames show it
    const QImage scrolled = Snapshot(pages);
    KeepSnapshot(scrolled, "harmonogram_scrolled");
    EXPECT_FALSE(Near(Pixel(scrolled, 78, 274), 0xB4553A));
}

TEST_F(DemoPagesTest, TheGalleryTurnsItsPicturesByItself)
{
    Go("budowa_start_galeria", "budowa_galeria");
    auto* show = Part<TiEffectSlideShow>(*window, "galeria_pokaz");
    EXPECT_EQ(show->FileActive(), 0);
    const QImage first = Snapshot(pages).copy(160, 222, 480, 300);
    show->SetShowInterval(50);
    ASSERT_TRUE(RunUntil([&] { return show->FileActive() == 1; }, kPatience));
    show->SetShowAuto(false);
    RunFor(1000); // the slide's transition ends
    EXPECT_NE(Snapshot(pages).copy(160, 222, 480, 300), first);
    Go("galeria_start", "budowa_start");
}

TEST_F(DemoPagesTest, TheMenuRowReachesTheGuide)
{
    Go("header_menu_poradnik", "lang_porady");
    Go("header_menu_home", "budowa_start");
}
