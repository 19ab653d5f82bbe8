// The film item on an offscreen display: pictures in the frame, the two
// ways of keeping time, loops, ends, seeking, the soundtrack in the silent
// device's mix, and films that are missing or damaged.

#include "SceneFixtures.h"

#include "../media/MediaTestSupport.h"
#include "../media/VideoTestSupport.h"
#include "core/Files.h"
#include "media/VideoCodecLibrary.h"
#include "media/iMixers.h"
#include "resources/iFilers.h"
#include "scenes/iVideoItems.h"
#include "support/TempFolder.h"

#include <chrono>
#include <thread>

namespace scenes_test {
namespace {

constexpr int kFilmFrames = 30;
constexpr int kSamplesPerFrame = 44100 / 25;

// Every sample heard during film frame k has the level 1000 + 100 k.
std::string FrameLevelSoundtrack()
{
    std::vector<int16_t> samples;
    for (int k = 0; k < kFilmFrames; ++k) {
        const std::vector<int16_t> part = Constant(kSamplesPerFrame, int16_t(1000 + 100 * k), int16_t(1000 + 100 * k));
        samples.insert(samples.end(), part.begin(), part.end());
    }
    return StereoWav(samples);
}

class VideoItemTest : public SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        director->Filer()->SetPath(TitlePath(folder.Path().string()));
        TFilmPlan plan;
        plan.Frames = kFilmFrames;
        folder.Write("film.iv", MakeFilm(plan));
    }

    // A film item at (10, 10), its size taken from the film, in a started scene.
    TiVideo* StartFilm(const std::string& file, TiVideoSynchronize sync = TiVideoSynchronize::ivFrame)
    {
        TiScene* scene = Scene("film" + std::to_string(++scenes));
        auto* video = new TiVideo(form.get());
        video->SetViewPositionX(10);
        video->SetViewPositionY(10);
        video->SetViewSizeAuto(true);
        video->SetVideoSynchronize(sync);
        video->SetVideoFile(file);
        video->OnVideoEnd = TNotifyEvent([this](TObject*) { ++ends; });
        video->OnVideoLoop = TNotifyEvent([this](TObject*) { ++loops; });
        video->SetLayer(Layer(scene));
        director->SetSceneStart(scene);
        director->DirectorStart();
        return video;
    }

    // The film frame the frame buffer shows (its number is the blue byte of
    // the film's top-left pixel), checked against the decoder's picture.
    int ShownFrame(const TiVideo& video)
    {
        const uint32_t corner = Frame(10, 10);
        EXPECT_EQ(Frame(10 + 5, 10 + 3), (corner & 0xFF) | 0x030500u) << "the picture is shown 1:1";
        EXPECT_EQ(int(corner & 0xFF), video.Decoder().VideoFrame());
        return int(corner & 0xFF);
    }

    TempFolder folder;
    int scenes = 0;
    int ends = 0;
    int loops = 0;
};

TEST_F(VideoItemTest, FrameSyncShowsEveryFrameInOrderThenEndsOnce)
{
    TiVideo* video = StartFilm("film.iv");
    ASSERT_TRUE(video->Prepared());
    EXPECT_TRUE(video->VideoPlay());
    EXPECT_EQ(video->ViewSize(), MakePointReal(8, 6));
    EXPECT_EQ(director->VideoCount(), 1);
    // The director's first frame already moved the film on by one frame.
    EXPECT_EQ(ShownFrame(*video), 1);
    for (int frame = 2; frame < kFilmFrames; ++frame) {
        if (frame % 10 == 0) // a slow frame loop skips nothing
            std::this_thread::sleep_for(std::chrono::milliseconds(90));
        director->FrameStep();
        ASSERT_EQ(ShownFrame(*video), frame);
    }
    EXPECT_EQ(ends, 0);
    director->FrameStep();
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(video->VideoPlay());
    EXPECT_EQ(director->VideoCount(), 0);
    EXPECT_EQ(ShownFrame(*video), kFilmFrames - 1);
    director->FrameStep();
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(loops, 0);
}

TEST_F(VideoItemTest, TimeSyncSkipsFramesWhenTheClockRunsAhead)
{
    TiVideo* video = StartFilm("film.iv", TiVideoSynchronize::ivTime);
    int previous = ShownFrame(*video);
    for (int step = 0; step < 6; ++step) {
        // 85 ms are more than two frames of a 25 fps film.
        std::this_thread::sleep_for(std::chrono::milliseconds(85));
        director->FrameStep();
        if (!video->VideoPlay())
            break;
        const int shown = ShownFrame(*video);
        EXPECT_GE(shown - previous, 2);
        previous = shown;
    }
    EXPECT_GE(previous, 12);
}

TEST_F(VideoItemTest, LoopingStartsAgainAtTheLoopJump)
{
    TiVideo* video = StartFilm("film.iv");
    video->SetVideoLoop(true);
    video->SetVideoLoopJump(0.4); // frame 10
    for (int frame = 2; frame < kFilmFrames; ++frame)
        director->FrameStep();
    EXPECT_EQ(ShownFrame(*video), kFilmFrames - 1);
    director->FrameStep();
    EXPECT_EQ(loops, 1);
    EXPECT_EQ(ends, 0);
    EXPECT_TRUE(video->VideoPlay());
    EXPECT_EQ(ShownFrame(*video), 10);
    director->FrameStep();
    EXPECT_EQ(ShownFrame(*video), 11);
}

TEST_F(VideoItemTest, SeekingMovesPictureAndPlaybackTogether)
{
    // Stopped, a seek shows at once (the fixture's director draws every
    // change immediately); playing again goes on from there.
    TiVideo* video = StartFilm("film.iv");
    video->SetVideoPlay(false);
    EXPECT_EQ(director->VideoCount(), 0);
    video->SetVideoTime(0.6);
    EXPECT_EQ(ShownFrame(*video), 15);
    video->SetVideoPlay(true);
    EXPECT_EQ(director->VideoCount(), 1);
    director->FrameStep();
    EXPECT_EQ(ShownFrame(*video), 16);

    video->SetVideoPlay(false);
    video->SetVideoTime(-3);
    EXPECT_EQ(video->VideoTime(), 0.0);
    EXPECT_EQ(ShownFrame(*video), 0);
    video->SetVideoTime(0.8);
    video->Rewind();
    EXPECT_EQ(ShownFrame(*video), 0);
}

TEST_F(VideoItemTest, SeekingAnXvidFilmLandsOnTheFrameAskedFor)
{
    LoadCodecLibrary(CodecLibraryFolder());
    ASSERT_TRUE(CodecLibraryLoaded());
    TFilmPlan plan;
    plan.Codec = "XVID";
    plan.Width = 32;
    plan.Height = 16;
    plan.Frames = 12;
    plan.KeyInterval = 5;
    plan.Picture = SmoothPicture;
    folder.Write("xvid.iv", MakeFilm(plan));
    TiVideo* video = StartFilm("xvid.iv");
    ASSERT_TRUE(video->Prepared());
    video->SetVideoPlay(false);
    for (int frame : {5, 7, 2, 11}) { // a key frame, after one, back, the last
        video->SetVideoTime(frame / 25.0);
        EXPECT_EQ(video->Decoder().VideoFrame(), frame);
        const std::unique_ptr<TiBitmap> expected = SmoothPicture(32, 16, frame);
        TiBitmap shown;
        shown.SetStyle(ibColor24);
        shown.SetSize(32, 16);
        shown.DrawBitmap(*director->FrameGraphic()->Image(), MakeRect(10, 10, 32, 16), TPoint{0, 0});
        EXPECT_GT(PictureSimilarity(shown, *expected, 32, 16), 30.0) << "frame " << frame;
    }
}

TEST_F(VideoItemTest, TheSoundtrackIsHeardInStepWithThePicture)
{
    SilentDevices devices;
    auto* mixer = new TiMixer(form.get());
    mixer->SetEnabled(true);
    director->SetMixer(mixer);
    TFilmPlan plan;
    plan.Frames = kFilmFrames;
    plan.Soundtrack = FrameLevelSoundtrack();
    folder.Write("talk.iv", MakeFilm(plan));

    TiVideo* video = StartFilm("talk.iv", TiVideoSynchronize::ivTime);
    ASSERT_NE(video->Sound(), nullptr);
    EXPECT_TRUE(video->Sound()->Playing());
    // The device plays 0.2 s between frames, far faster than the clock: the
    // picture follows what was heard.
    for (int step = 0; step < 5; ++step) {
        std::vector<int16_t> heard;
        for (int chunk = 0; chunk < 20; ++chunk) {
            UpdateAllMixers();
            heard = SilentDevice(*mixer).Render(441);
        }
        director->FrameStep();
        const int heardFrame = (heard.back() - 1000) / 100;
        EXPECT_NEAR(ShownFrame(*video), heardFrame + 1, 1) << "step " << step;
    }

    // Stopping the film stops its soundtrack; unpreparing frees it.
    video->SetVideoPlay(false);
    EXPECT_FALSE(video->Sound()->Playing());
    video->PreparedSet(false);
    EXPECT_EQ(video->Sound(), nullptr);
    EXPECT_EQ(mixer->SoundCount(), 0);
}

TEST_F(VideoItemTest, WithoutASoundDeviceTheFilmPlaysSilently)
{
    SilentDevices devices(false);
    auto* mixer = new TiMixer(form.get());
    mixer->SetEnabled(true);
    director->SetMixer(mixer);
    TFilmPlan plan;
    plan.Soundtrack = FrameLevelSoundtrack();
    folder.Write("talk.iv", MakeFilm(plan));

    TiVideo* video = StartFilm("talk.iv");
    ASSERT_TRUE(video->Prepared());
    EXPECT_EQ(video->Sound(), nullptr);
    director->FrameStep();
    EXPECT_EQ(ShownFrame(*video), 2);
}

TEST_F(VideoItemTest, MissingOrDamagedFilmsLeaveTheItemEmpty)
{
    TFilmPlan plan;
    std::string cut = MakeFilm(plan);
    cut.resize(cut.size() / 2);
    folder.Write("cut.iv", cut);
    folder.Write("junk.iv", "not a film at all");
    for (const std::string file : {"missing.iv", "cut.iv", "junk.iv", ""}) {
        SCOPED_TRACE(file);
        TiVideo* video = StartFilm(file);
        EXPECT_FALSE(video->Prepared());
        EXPECT_EQ(director->VideoCount(), 0);
        director->FrameStep();
        EXPECT_EQ(Frame(10, 10), 0u);
        delete video;
    }

    // A good film named later is loaded then.
    TiVideo* video = StartFilm("missing.iv");
    video->SetVideoFile("film.iv");
    EXPECT_TRUE(video->Prepared());
}

} // namespace
} // namespace scenes_test
