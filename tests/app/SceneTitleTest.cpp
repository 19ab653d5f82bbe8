// The scene director's page of the demo title, started for real offscreen:
// the start scene with its panels, animation and gallery buttons shows over
// the page area, a button press (real mouse events) cross-fades to the plot
// scene and back, and the home button leaves the page and the scene pauses.
#include "TitleFixtures.h"

#include "app/FormaTitle.h"
#include "media/iMixers.h"
#include "pages/iEffectButtons.h"
#include "scenes/iAnimations.h"
#include "scenes/iButtonFills.h"
#include "scenes/iDirectors.h"
#include "scenes/iDisplays.h"
#include "scenes/iGalleries.h"
#include "scenes/iItems.h"
#include "scenes/iScenes.h"

using namespace title_test;

namespace {

constexpr uint32_t kOffwhite = 0xFAF7F1;
constexpr uint32_t kSkyLight = 0xEEF4F5;
constexpr uint32_t kLeafLight = 0xA8C88A;

class SceneTitleTest : public TitleTest {
protected:
    void SetUp() override
    {
        TitleTest::SetUp();
        pages = StartTitle();
        ASSERT_NE(pages, nullptr);
        window = MainWindow();
        director = Part<TiDirector>(*window, "iDirectorNew");
        display = Part<TiDisplay>(*window, "iDisplay");
        start = Part<TiScene>(*window, "budowa_start_scene");
        plot = Part<TiScene>(*window, "budowa_plan_scene");
        auto* press = Part<TiMixerSound>(*window, "button_press");
        press->OnPlay = TNotifyEvent([this](TObject*) { ++presses; });
    }

    // A real click on the scene display (frame coordinates).
    void ClickScene(int x, int y)
    {
        MouseMove(display, x, y);
        MousePress(display, x, y);
        MouseRelease(display, x, y);
    }

    uint32_t Shown(int x, int y) { return Pixel(Snapshot(display), x, y); }

    TiPages* pages = nullptr;
    TiForma* window = nullptr;
    TiDirector* director = nullptr;
    TiDisplay* display = nullptr;
    TiScene* start = nullptr;
    TiScene* plot = nullptr;
    int presses = 0;
};

} // namespace

TEST_F(SceneTitleTest, TheStartSceneShowsOnItsPageAndAButtonCrossFadesToThePlotAndBack)
{
    EXPECT_FALSE(display->Visible()) << "hidden until a page shows the scene";
    EXPECT_FALSE(plot->Shown());
    EXPECT_TRUE(Part<TiItem>(*window, "budowa_plan_dzialka")->Prepared()) << "the starter preloads the plot scene";
    MouseClick(pages, 525 + 115, 562 + 15);
    ASSERT_TRUE(WaitForPage("budowa_scena"));
    ASSERT_TRUE(director->Prepared());
    EXPECT_TRUE(display->Visible());
    EXPECT_EQ(display->Width(), 800);
    EXPECT_TRUE(director->FramePlay());
    EXPECT_TRUE(start->Shown());

    // The card, the house rising in its frame, the buttons from the
    // gallery's one strip.
    auto* strip = Part<TiGalleryGraphic>(*window, "budowa_scena_przyciski");
    EXPECT_TRUE(strip->Prepared());
    EXPECT_EQ(strip->UserCount(), 8)
        << "next, pause, the plot's back and the header's home, help, music, screen and exit share the strip";
    auto* house = Part<TiAnimation>(*window, "budowa_start_dom");
    EXPECT_EQ(house->FramesInPicture(), 12);
    ASSERT_TRUE(RunUntil([&] { return house->FrameActive() >= 2; }, kPatience)) << "the house rises";
    ASSERT_TRUE(RunUntil([&] { return Near(Shown(346, 322), kOffwhite, 4); }, kPatience));
    EXPECT_TRUE(Near(Shown(435, 211), kSkyLight, 4));
    KeepSnapshot(Snapshot(display), "scene_start");

    // Pause stops the house; pressing again lets it go on.
    presses = 0;
    ClickScene(230, 390);
    EXPECT_FALSE(house->FramePlay());
    ClickScene(230, 390);
    EXPECT_TRUE(house->FramePlay());
    EXPECT_EQ(presses, 2);

    // Next: the plot scene, cross-faded in ten steps.
    const uint32_t before = Shown(410, 480);
    auto* next = Part<TiButtonFill>(*window, "budowa_start_dalej");
    MouseMove(display, 70, 390);
    EXPECT_EQ(next->ButtonState(), TiButtonState::ibEnabledHovered);
    MousePress(display, 70, 390);
    EXPECT_EQ(next->ButtonState(), TiButtonState::ibPressedHovered);
    MouseRelease(display, 70, 390);
    EXPECT_EQ(presses, 3);
    ASSERT_TRUE(RunUntil([&] { return director->TransitionRunning() && director->TransitionStep() >= 4; }, kPatience));
    EXPECT_EQ(director->TransitionSteps(), 10);
    const uint32_t between = Shown(410, 480);
    EXPECT_FALSE(Near(between, before, 2)) << std::hex << between;
    EXPECT_FALSE(Near(between, kLeafLight, 2)) << std::hex << between;
    ASSERT_TRUE(RunUntil([&] { return !director->TransitionRunning() && plot->Shown(); }, kPatience));
    EXPECT_FALSE(start->Shown());
    ASSERT_TRUE(RunUntil([&] { return Near(Shown(410, 480), kLeafLight, 4); }, kPatience));
    KeepSnapshot(Snapshot(display), "scene_plot");

    // Back, then home: the page goes and the scene pauses behind it.
    MouseMove(display, 400, 300);
    ClickScene(624, 216);
    ASSERT_TRUE(RunUntil([&] { return !director->TransitionRunning() && start->Shown(); }, kPatience));
    ClickScene(40, 130);
    ASSERT_TRUE(WaitForPage("budowa_start"));
    EXPECT_FALSE(display->Visible());
    EXPECT_FALSE(director->FramePlay());
}

TEST_F(SceneTitleTest, TheScenesHeaderSwitchesTheMusicWithItsTwinAndItsExitPausesTheSceneUntilCancel)
{
    MouseClick(pages, 525 + 115, 562 + 15);
    ASSERT_TRUE(WaitForPage("budowa_scena"));
    auto* music = Part<TiMixerSound>(*window, "muzyka");
    auto* header = Part<TiEffectButtonAbstract>(*window, "header_music");
    auto* twin = Part<TiButtonAbstract>(*window, "system_header_music");
    ASSERT_TRUE(twin->ButtonEnabled()) << "enabled with the mixer, as the header's button";
    EXPECT_TRUE(twin->ButtonPressed());
    EXPECT_TRUE(music->Playing());

    // The scene's music button: both twins released, the music stops; again:
    // both pressed, the music plays.
    ClickScene(680, 130);
    EXPECT_FALSE(twin->ButtonPressed());
    EXPECT_FALSE(header->Pressed());
    EXPECT_FALSE(music->Playing());
    ClickScene(680, 130);
    EXPECT_TRUE(twin->ButtonPressed());
    EXPECT_TRUE(header->Pressed());
    EXPECT_TRUE(music->Playing());
    // The header's own button keeps the scene's in step.
    header->SetPressed(false);
    dynamic_cast<TiFormaTitle&>(*window).header_music_click(header);
    EXPECT_FALSE(twin->ButtonPressed());

    // The scene's exit button: the scene pauses behind the exit question,
    // which darkens the scene's last frame round its panel.
    // (Card and grass away from the question's panel.)
    ASSERT_TRUE(RunUntil([&] { return Near(Shown(100, 430), kOffwhite, 4); }, kPatience));
    const uint32_t card = Shown(100, 430), grass = Shown(600, 430);
    ClickScene(760, 130);
    RunFor(100);
    auto* question = Part<TControl>(*window, "finish_okno_grupa");
    EXPECT_TRUE(question->Visible());
    EXPECT_FALSE(display->Visible());
    EXPECT_FALSE(director->FramePlay());
    const QImage asked = Snapshot(pages);
    KeepSnapshot(asked, "scene_exit_question");
    const uint32_t darkCard = Pixel(asked, 100, 430), darkGrass = Pixel(asked, 600, 430);
    EXPECT_LT(darkCard & 0xFF, (card & 0xFF) - 40) << std::hex << darkCard;
    EXPECT_LT(darkGrass & 0xFF00, (grass & 0xFF00) - 0x2000) << std::hex << darkGrass;
    // The scene's picture under the shade, not a blank page: the grass
    // stays greener than the card.
    EXPECT_GT(int((darkGrass >> 8) & 0xFF) - int(darkGrass & 0xFF), 18) << std::hex << darkGrass;
    EXPECT_LT(int((darkCard >> 8) & 0xFF) - int(darkCard & 0xFF), 12) << std::hex << darkCard;
    // Cancel: the scene goes on where it was.
    auto* cancel = Part<TControl>(*window, "finish_okno_anuluj");
    MouseClick(pages, cancel->Left() + cancel->Width() / 2, cancel->Top() + cancel->Height() / 2);
    RunFor(100);
    EXPECT_FALSE(question->Visible());
    EXPECT_TRUE(display->Visible());
    EXPECT_TRUE(director->FramePlay());
    EXPECT_TRUE(start->Shown());
}
