// The scene director's page of the demo title, started for real offscreen:
// the start scene with its panels, animation and gallery buttons shows over
// the page area, a button press (real mouse events) cross-fades to the plot
// scene and back, and the home button leaves the page and the scene pauses.
#include "TitleFixtures.h"

#include "app/FormaTitle.h"
#include "media/iMixers.h"
#include "imaging/iBitmapsOld.h"
#include "imaging/iEffectBitmaps.h"
#include "pages/iEffectButtons.h"
#include "pages/iEffectImages.h"
#include "scenes/iAnimations.h"
#include "scenes/iButtonFills.h"
#include "scenes/iDirectors.h"
#include "scenes/iDisplays.h"
#include "scenes/iGalleries.h"
#include "scenes/iItems.h"
#include "scenes/iScenes.h"
#include "scenes/iVideoItems.h"
#include "imaging/iBitmaps.h"
#include "platform/SoundDeviceSilent.h"

#include <chrono>
#include <cstdlib>
#include <functional>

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
    // The still under the scene page holds the start scene before the
    // first way into it: the card of the start scene.
    auto* still = Part<TiEffectImage>(*window, "system_director_image");
    TiBitmap24* picture = still->Effect()->Bitmap()->ProgramPicture(800, 600);
    ASSERT_NE(picture, nullptr);
    const uint8_t* card = picture->ScanLine(322) + 3 * 346;
    EXPECT_TRUE(Near(uint32_t(card[2]) << 16 | uint32_t(card[1]) << 8 | card[0], kOffwhite, 4));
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
    EXPECT_EQ(strip->UserCount(), 11) << "next, pause, the estate, interviews and film buttons, the plot's back "
                                         "and the header's home, help, music, screen and exit share the strip";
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

namespace {

// The estate and the interviews are scenes of the scene page, reached from
// the start scene's buttons.
class SceneMediaTest : public SceneTitleTest {
protected:
    void OpenScenePage()
    {
        MouseClick(pages, 525 + 115, 562 + 15);
        ASSERT_TRUE(WaitForPage("budowa_scena"));
        ASSERT_TRUE(RunUntil([&] { return !director->TransitionRunning() && start->Shown(); }, kPatience));
    }

    void GoToScene(int x, int y, TiScene* scene)
    {
        ClickScene(x, y);
        ASSERT_TRUE(RunUntil([&] { return !director->TransitionRunning() && scene->Shown(); }, kPatience));
    }

    // The silent device plays the mix as fast as the clock goes; the
    // loudest sample it played.
    int PlayMixUntil(const std::function<bool()>& done)
    {
        auto& device = dynamic_cast<TSilentSoundDevice&>(Part<TiMixer>(*window, "iMixer")->Device());
        const auto begin = std::chrono::steady_clock::now();
        int64_t played = 0;
        int loudest = 0;
        EXPECT_TRUE(RunUntil(
            [&] {
                const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
                for (; played < int64_t(seconds * 44100) - 441; played += 441) {
                    for (const int16_t sample : device.Render(441))
                        loudest = std::max(loudest, std::abs(int(sample)));
                }
                return done();
            },
            kPatience));
        return loudest;
    }
};

} // namespace

// The estate turns left and right between its five houses: the film of the
// direction plays from the frame of the house in front and stops at the
// next one's, and what the display shows is the film's picture on the way.
TEST_F(SceneMediaTest, TheEstateTurnsBetweenItsFiveHousesWithTheFilmsFramesInStep)
{
    OpenScenePage();
    auto* estate = Part<TiScene>(*window, "osiedle_scene");
    GoToScene(70, 510, estate);
    auto& title = dynamic_cast<TiFormaTitle&>(*window);
    auto* right = Part<TiVideo>(*window, "osiedle_video_right");
    auto* left = Part<TiVideo>(*window, "osiedle_video_left");
    ASSERT_TRUE(right->Prepared() && left->Prepared());
    EXPECT_EQ(right->Decoder().VideoFrameCount(), 500);
    const auto layerShown = [&](int p) { return Part<TiLayer>(*window, "osiedle_layer_" + std::to_string(p))->Visible(); };
    const auto atPosition = [&](int p) {
        SCOPED_TRACE("position " + std::to_string(p));
        EXPECT_EQ(title.EstatePosition(), p);
        for (int other = 1; other <= 5; ++other)
            EXPECT_EQ(layerShown(other), other == p) << other;
        EXPECT_FALSE(right->Visible() || left->Visible());
        EXPECT_EQ(right->Decoder().VideoFrame(), 100 * (p - 1));
        EXPECT_EQ(left->Decoder().VideoFrame(), 100 * ((6 - p) % 5));
    };
    atPosition(1);
    ASSERT_TRUE(RunUntil([&] { return Near(Shown(100, 450), 0x6F9B4C, 12); }, kPatience)) << "the green of the estate";
    KeepSnapshot(Snapshot(display), "estate_1");

    // The arrows bob while nothing moves.
    auto* arrow = Part<TiItem>(*window, "navi_2_ani");
    const double height = arrow->ViewPositionY();
    ASSERT_TRUE(RunUntil([&] { return std::abs(arrow->ViewPositionY() - height) > 0.5; }, kPatience));

    // Turns: right 1 -> 2, left 2 -> 1, left 1 -> 5, right 5 -> 1 (from
    // frame 400 to the end of the film).
    const struct {
        int X;
        TiVideo* Film;
        int From, Stop, To;
    } turns[] = {{750, right, 0, 100, 2}, {50, left, 400, 500, 1}, {50, left, 0, 100, 5}, {750, right, 400, 500, 1}};
    for (const auto& turn : turns) {
        SCOPED_TRACE("to " + std::to_string(turn.To));
        ClickScene(turn.X, 350);
        ASSERT_TRUE(title.EstateMoving());
        EXPECT_TRUE(turn.Film->Visible() && turn.Film->VideoPlay());
        EXPECT_FALSE(Part<TiLayer>(*window, "osiedle_navi_layer")->Visible());
        // Halfway, the display shows the film's picture of the moment.
        ASSERT_TRUE(RunUntil([&] { return turn.Film->Decoder().VideoFrame() >= turn.From + 50; }, kPatience));
        director->SetFramePlay(false);
        const int frame = turn.Film->Decoder().VideoFrame();
        EXPECT_LT(frame, turn.Stop);
        // One frame of the scene moves the film on by one frame.
        director->FrameInvalidateAll(false);
        const TiBitmap* picture = turn.Film->Decoder().CurrentPicture();
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(turn.Film->Decoder().VideoFrame(), frame + 1);
        for (const TPoint point : {TPoint{400, 300}, TPoint{120, 420}, TPoint{700, 250}})
            EXPECT_EQ(Shown(point.X, point.Y), picture->GetPixel(point.X, point.Y) & 0xFFFFFF) << point.X;
        director->SetFramePlay(true);
        ASSERT_TRUE(RunUntil([&] { return !title.EstateMoving(); }, kPatience));
        atPosition(turn.To);
    }

    // The hotspot over the house in front names its collection while the
    // mouse is over it, and opens it in the catalogue.
    auto* caption = Part<TiItem>(*window, "point_1_title");
    ASSERT_TRUE(RunUntil([&] { return Near(Shown(736, 350), 0x46535F, 40); }, kPatience)) << "the arrows are back";
    EXPECT_FALSE(caption->Visible());
    // Pixels under the house that differ from the still without the caption.
    const QImage still = Snapshot(display);
    const auto captionInk = [&] {
        int changed = 0;
        const QImage shown = Snapshot(display);
        for (int y = 440; y < 470; ++y)
            for (int x = 250; x < 550; x += 2)
                changed += !Near(Pixel(shown, x, y), Pixel(still, x, y), 60);
        return changed;
    };
    MouseMove(display, 400, 300);
    EXPECT_TRUE(caption->Visible());
    ASSERT_TRUE(RunUntil([&] { return captionInk() > 20; }, kPatience)) << "the collection's name under the house";
    KeepSnapshot(Snapshot(display), "estate_hotspot");
    MouseMove(display, 400, 560);
    EXPECT_FALSE(caption->Visible());
    ClickScene(400, 300);
    ASSERT_TRUE(RunUntil([&] { return pages->ActivePage() && pages->ActivePage()->Name().rfind("spis_", 0) == 0; }, kPatience));
    EXPECT_FALSE(display->Visible());
}

// An interview plays in its scene with its soundtrack in the mix, the
// music quiet meanwhile; the next follows it, and the stop button ends it.
TEST_F(SceneMediaTest, AnInterviewPlaysWithItsSoundtrackInTheMix)
{
    OpenScenePage();
    auto* interviews = Part<TiScene>(*window, "wywiad_scene");
    GoToScene(310, 510, interviews);
    auto& title = dynamic_cast<TiFormaTitle&>(*window);
    auto* video = Part<TiVideo>(*window, "wywiad_video");
    auto* music = Part<TiMixerSound>(*window, "muzyka");
    EXPECT_FALSE(Part<TiLayer>(*window, "wywiad_layer")->Visible());

    ClickScene(70, 270);
    EXPECT_EQ(title.InterviewPlaying(), 1);
    ASSERT_TRUE(video->Prepared());
    EXPECT_EQ(video->VideoFile(), "i\\budowa\\wywiad\\~\\1.iv");
    EXPECT_TRUE(Part<TiButtonAbstract>(*window, "wywiad_button_1")->ButtonPressed());
    EXPECT_FALSE(Part<TiButtonAbstract>(*window, "wywiad_button_2")->ButtonPressed());
    ASSERT_NE(video->Sound(), nullptr);
    EXPECT_EQ(music->Volume(), -1300);
    // Music off: what the mix holds is the interview's voice.
    ClickScene(680, 130);
    const int loudest = PlayMixUntil([&] { return video->Decoder().VideoFrame() >= 24; });
    EXPECT_GT(loudest, 2000) << "the narrator speaks";
    const uint32_t face = Shown(350 + 150, 220 + 150);
    EXPECT_TRUE(Near(face, 0xF0CFAF, 24)) << std::hex << face;
    KeepSnapshot(Snapshot(display), "interview");

    // The end of the first (the event the film fires at its end) starts
    // the second.
    video->OnVideoEnd(video);
    EXPECT_FALSE(video->VideoPlay());
    ASSERT_TRUE(RunUntil([&] { return title.InterviewPlaying() == 2; }, kPatience));
    EXPECT_TRUE(Part<TiButtonAbstract>(*window, "wywiad_button_2")->ButtonPressed());
    ClickScene(70, 390);
    EXPECT_EQ(title.InterviewPlaying(), 0);
    EXPECT_FALSE(video->VideoPlay());
    EXPECT_EQ(music->Volume(), -500);
    EXPECT_FALSE(Part<TiLayer>(*window, "wywiad_layer")->Visible());
}

// The start scene's film button plays the building film over the scene;
// its end opens the guide's page for it.
TEST_F(SceneMediaTest, TheBuildingFilmPlaysOverTheStartSceneAndLeadsToItsPage)
{
    OpenScenePage();
    auto* video = Part<TiVideo>(*window, "budowa_video1");
    auto* layer = Part<TiLayer>(*window, "budowa_video_layer");
    EXPECT_FALSE(layer->Visible());
    ClickScene(550, 510);
    ASSERT_TRUE(video->Prepared());
    EXPECT_TRUE(layer->Visible());
    EXPECT_TRUE(video->VideoPlay());
    EXPECT_EQ(Part<TiMixerSound>(*window, "muzyka")->Volume(), -1300);
    // The film follows its soundtrack, which the silent device plays.
    EXPECT_GT(PlayMixUntil([&] { return video->Decoder().VideoFrame() >= 10; }), 0);
    // What the display shows in the film's place is the film's picture.
    director->SetFramePlay(false);
    director->FrameInvalidateAll(false);
    const TiBitmap* picture = video->Decoder().CurrentPicture();
    ASSERT_NE(picture, nullptr);
    for (const TPoint point : {TPoint{20, 20}, TPoint{264, 100}, TPoint{500, 200}})
        EXPECT_EQ(Shown(136 + point.X, 206 + point.Y), picture->GetPixel(point.X, point.Y) & 0xFFFFFF) << point.X;
    KeepSnapshot(Snapshot(display), "building_film");
    director->SetFramePlay(true);
    video->OnVideoEnd(video);
    ASSERT_TRUE(WaitForPage("budowa_krok1"));
    EXPECT_FALSE(video->VideoPlay());
    EXPECT_FALSE(layer->Visible());
    EXPECT_EQ(Part<TiMixerSound>(*window, "muzyka")->Volume(), -500);
    EXPECT_FALSE(display->Visible());
}
