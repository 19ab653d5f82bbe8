/*
 * Tests the mixer and its sounds end to end over a silent sound device, whose output the tests
 * pull frame by frame with Render. The fixture makes an enabled mixer under a plain form component
 * and reloads the MP3 library. NewSound adds a memory-backed sound as a child of the mixer and
 * loads it. PlayFor renders in 10 ms slices and calls UpdateAllMixers after each, so that streams
 * are refilled and stop events fire. Two small components give streamed text what it needs:
 * TMixerWindow offers a stop handler to name, and TPagesStub offers a published loader for the
 * mixer's Pages.
 */
#include "MediaTestSupport.h"

#include "core/Exceptions.h"
#include "core/Files.h"
#include "core/iTypes.h"
#include "media/Mp3Library.h"
#include "media/iMixers.h"
#include "components/ClassRegistry.h"
#include "components/ComponentReader.h"
#include "components/Properties.h"
#include "resources/iFilers.h"
#include "resources/iLoaders.h"
#include "stream/StreamConversions.h"
#include "support/OffscreenApplication.h"
#include "support/StreamedWindow.h"
#include "support/TempFolder.h"

#include <QAudioDevice>
#include <QMediaDevices>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// A window whose stream names a stop handler.
class TMixerWindow : public TComponent {
    HEARTH_CLASS(TMixerWindow, TComponent)
    using TComponent::TComponent;
    // DestroyComponents runs in the derived destructor, before the Stopped member is destroyed.
    ~TMixerWindow() override { DestroyComponents(); }

    std::vector<std::string> Stopped;
    // Stores the sender's component name, so a test can tell which sound's OnStop reached the
    // window.
    void lektor_sound_stop(TObject* sender) { Stopped.push_back(static_cast<TComponent*>(sender)->Name()); }
};

const TClassInfo& TMixerWindow::StaticClassInfo()
{
    // The table maps the handler name used in streamed text to the member function; the static
    // local is built once, on first use.
    static const TClassInfo info = [] {
        THandlerTable handlers;
        handlers.Add("lektor_sound_stop", &TMixerWindow::lektor_sound_stop);
        return TClassInfo::Make<TMixerWindow>("TMixerWindow", {}, std::move(handlers));
    }();
    return info;
}

// What the mixer needs of a page set: a published loader.
class TPagesStub : public TComponent {
    HEARTH_CLASS(TPagesStub, TComponent)
    using TComponent::TComponent;
    // Published as the property Loader, which lets streamed text set Loader.BaseDir.
    TiLoader Loader;
};

const TClassInfo& TPagesStub::StaticClassInfo()
{
    static const TClassInfo info = TClassInfo::Make<TPagesStub>("TPagesStub", {
        Property("Loader", &TPagesStub::Loader),
    });
    return info;
}

constexpr int FramesPerSecond = 44100;
// The mixer's timer interval in output frames.
constexpr int TickFrames = FramesPerSecond / 100;

class MixerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        UseOffscreenApplication();
        // The devices member is built with the fixture before SetUp runs, so this mixer gets a
        // silent device.
        mixer = new TiMixer(&form);
        mixer->SetEnabled(true);
        // Unloading and then loading gives each test a freshly loaded MP3 library.
        UnloadMp3Library();
        LoadMp3Library(Mp3LibraryFolder());
    }
    void TearDown() override { UnloadMp3Library(); }

    TSilentSoundDevice& Device() { return SilentDevice(*mixer); }

    // A sound of the mixer whose bytes come from memory, loaded.
    TiMixerSound* NewSound(const std::string& bytes, TiMixerSoundType type = TiMixerSoundType::isSample,
                           int volume = 0)
    {
        auto* sound = new TiMixerSound(&form);
        // Members are destroyed in reverse order, so form and the sounds it owns go before
        // sources, and the memory streams outlive the sounds that read them.
        sources.push_back(std::make_unique<TMemoryStream>(bytes));
        sound->SetSourceStream(sources.back().get());
        sound->SetSoundType(type);
        sound->SetVolume(volume);
        // Making the mixer the parent component adds the sound to it, as
        // SoundsJoinAndLeaveTheirMixer checks.
        sound->SetParentComponent(mixer);
        // Loading comes last, after source, type and mixer are set; bytes that don't decode leave
        // the sound unloaded.
        sound->SetSoundLoaded(true);
        return sound;
    }

    // Plays on for frames, running the update tick every 10 ms as the timer does.
    std::vector<int16_t> PlayFor(int frames)
    {
        std::vector<int16_t> out;
        // Each slice is at most 441 frames: 1000 frames render as 441, 441 and 118, with an update
        // after each slice.
        for (int done = 0; done < frames; done += TickFrames) {
            const auto part = Device().Render(std::min(TickFrames, frames - done));
            out.insert(out.end(), part.begin(), part.end());
            UpdateAllMixers();
        }
        return out;
    }

    static void Count(TNotifyEvent& event, int& count)
    {
        // The counter is captured by reference, so it must live as long as the sound can fire the
        // event.
        event = TNotifyEvent([&count](TObject*) { ++count; });
    }

    SilentDevices devices;
    std::vector<std::unique_ptr<TMemoryStream>> sources;
    TComponent form{nullptr};
    TiMixer* mixer = nullptr;
};

} // namespace

// --- Enabling ---

TEST(MixerDevice, WithoutASoundDeviceTheMixerStaysDisabledAndNothingLoads)
{
    UseOffscreenApplication();
    // With false, every device refuses to open, so enabling the mixer cannot succeed.
    SilentDevices devices(false);
    TComponent form(nullptr);
    auto* mixer = new TiMixer(&form);
    mixer->SetEnabled(true);
    EXPECT_FALSE(mixer->Enabled());
    EXPECT_FALSE(mixer->UpdateTimerEnabled());

    TMemoryStream wav(StereoWav(Constant(100, 1000, 1000)));
    auto* sound = new TiMixerSound(&form);
    sound->SetSourceStream(&wav);
    sound->SetParentComponent(mixer);
    sound->SetSoundLoaded(true);
    // On a mixer that failed to enable, SetSoundLoaded(true) leaves the sound unloaded, and Play
    // then does not fire OnPlay.
    EXPECT_FALSE(sound->SoundLoaded());
    int plays = 0;
    sound->OnPlay = TNotifyEvent([&plays](TObject*) { ++plays; });
    sound->Play();
    EXPECT_EQ(plays, 0);
}

TEST(MixerDevice, TheDesktopOutputFailsCleanlyWhenThereIsNone)
{
    UseOffscreenApplication();
    // The test only runs where Qt lists no audio outputs; anywhere else it is skipped.
    if (!QMediaDevices::audioOutputs().isEmpty())
        GTEST_SKIP() << "this machine has an audio output";
    TiMixer mixer(nullptr); // the program's own device
    mixer.SetEnabled(true);
    EXPECT_FALSE(mixer.Enabled());
    EXPECT_FALSE(mixer.UpdateTimerEnabled());
}

TEST_F(MixerTest, EnablingRunsTheUpdateTimerExactlyWhileEnabled)
{
    EXPECT_TRUE(mixer->Enabled());
    EXPECT_TRUE(mixer->UpdateTimerEnabled());
    mixer->SetEnabled(false);
    EXPECT_FALSE(mixer->Enabled());
    EXPECT_FALSE(mixer->UpdateTimerEnabled());
    // Disabling the mixer closes the device as well as stopping the timer.
    EXPECT_FALSE(Device().Initialized());
    mixer->SetEnabled(true);
    EXPECT_TRUE(mixer->UpdateTimerEnabled());
}

// --- Samples ---

TEST_F(MixerTest, EveryPlayOfASampleStartsAFreshCopySoPressesOverlap)
{
    // 1000 frames with left 3000 and right -2000 on every frame.
    TiMixerSound* press = NewSound(StereoWav(Constant(1000, 3000, -2000)));
    ASSERT_TRUE(press->SoundLoaded());
    int plays = 0;
    Count(press->OnPlay, plays);

    press->Play();
    const auto first = Device().Render(400);
    // 400 frames in, the second copy starts from its beginning while the first is at its frame
    // 400.
    press->Play(); // the first copy is still playing
    const auto both = Device().Render(700);
    EXPECT_EQ(plays, 2);
    EXPECT_EQ(first[0], 3000);
    // The two copies add up: 3000 + 3000 and -2000 + -2000.
    EXPECT_EQ(both[0], 6000);
    EXPECT_EQ(both[1], -4000);
    // The first copy had 600 frames left, so from output frame 600 only the second copy sounds.
    EXPECT_EQ(both[2 * 599], 6000);
    EXPECT_EQ(both[2 * 600], 3000); // the first copy ended after its 1000 frames

    press->Play();
    press->Play();
    Device().Render(10);
    press->Stop(); // ends every copy
    EXPECT_EQ(Peak(Device().Render(100)), 0);
    EXPECT_FALSE(press->Playing());
}

TEST_F(MixerTest, VolumesAttenuateInHundredthsOfADecibel)
{
    // The gain is 10^(volume/2000): -300 gives about 0.708, so 20000 becomes 14159; -2000 gives a
    // tenth; -10000 gives 0.2, which rounds to silence.
    struct Case {
        int volume;
        int level; // of 20000 at full volume
    } cases[] = {{0, 20000}, {-300, 14159}, {-500, 11247}, {-1300, 4477}, {-2000, 2000}, {-10000, 0}};
    for (const Case& c : cases) {
        TiMixerSound* sound = NewSound(StereoWav(Constant(50, 20000, 20000)), TiMixerSoundType::isSample, c.volume);
        sound->Play();
        EXPECT_NEAR(Device().Render(1)[0], c.level, 1) << c.volume;
        sound->Stop();
        // Deleting the sound also takes it out of the mixer before the next case.
        delete sound;
    }

    // A new volume applies at once to the next press and to a playing stream.
    TiMixerSound* sample = NewSound(StereoWav(Constant(50, 20000, 20000)));
    // -600 gives 10^-0.3, about 0.501, so 20000 becomes about 10024.
    sample->SetVolume(-600);
    sample->Play();
    EXPECT_NEAR(Device().Render(1)[0], 10024, 1);
    sample->Stop();
    TiMixerSound* stream = NewSound(StereoWav(Constant(50000, 20000, 20000)), TiMixerSoundType::isStream);
    stream->Play();
    // The stream is heard through PlayFor so that the update tick runs; the sample above was
    // rendered directly.
    EXPECT_EQ(PlayFor(1)[0], 20000);
    stream->SetVolume(-2000);
    // The new volume reaches a stream that is already playing from the next frames on.
    EXPECT_NEAR(PlayFor(1)[0], 2000, 1);
}

TEST_F(MixerTest, PlayOnAnUnloadedSoundDoesNothing)
{
    // Bytes that are no wave leave the sound unloaded, so each call below does nothing.
    TiMixerSound* sound = NewSound("not a wave file");
    EXPECT_FALSE(sound->SoundLoaded());
    int plays = 0;
    Count(sound->OnPlay, plays);
    sound->Play();
    sound->Stop();
    sound->Rewind();
    EXPECT_EQ(plays, 0);
    EXPECT_EQ(sound->PositionTime(), 0);
    EXPECT_EQ(Peak(Device().Render(100)), 0);
}

TEST_F(MixerTest, SampleOfAnotherLayoutPlaysAtItsOwnSpeed)
{
    // 8-bit mono at 22050 Hz: 441 frames last 882 output frames.
    TiMixerSound* sound = NewSound(MakeWav({1, 22050, 8}, std::string(441, static_cast<char>(192))));
    sound->Play();
    const auto out = Channel(Device().Render(1000), 0);
    // The 8-bit sample 192 is 64 above the unsigned midpoint 128, and 64 scaled by 256 gives
    // 16384.
    EXPECT_EQ(out[0], 16384);
    EXPECT_EQ(out[881], 16384);
    // Output frame 882 is the first one past the 441 input frames at double length.
    EXPECT_EQ(out[882], 0);
}

// --- Streams ---

TEST_F(MixerTest, AStreamPlaysThroughItsRingAndStopsOnceAtItsEnd)
{
    // 3.5 s is 154350 frames.
    const int frames = FramesPerSecond * 7 / 2; // longer than the ring
    TiMixerSound* music = NewSound(StereoWav(Ramp(frames)), TiMixerSoundType::isStream);
    int stops = 0;
    Count(music->OnStop, stops);
    EXPECT_EQ(music->PositionTime(), 0);
    music->Play();
    EXPECT_TRUE(music->Playing());

    const auto left = Channel(PlayFor(3 * FramesPerSecond), 0);
    EXPECT_DOUBLE_EQ(music->PositionTime(), 3.0); // 529200 bytes of 176400 a second
    for (int i = 0; i < 3 * FramesPerSecond; ++i)
        ASSERT_EQ(left[i], i % 32768) << i;
    EXPECT_EQ(stops, 0);

    const auto rest = Channel(PlayFor(FramesPerSecond), 0);
    // rest begins at frame 132300, so its index 22049 is the stream's last frame, 154349, and
    // index 22050 is the first silent one.
    EXPECT_EQ(rest[frames - 3 * FramesPerSecond - 1], (frames - 1) % 32768);
    EXPECT_EQ(rest[frames - 3 * FramesPerSecond], 0);
    EXPECT_EQ(stops, 1);
    EXPECT_FALSE(music->Playing());
    // After the end, the position stays at the full length, 3.5 s.
    EXPECT_DOUBLE_EQ(music->PositionTime(), 3.5);
    PlayFor(TickFrames * 5);
    // Further ticks after the end do not fire OnStop again.
    EXPECT_EQ(stops, 1);

    // Played again after its end, it starts from the beginning.
    music->Play();
    EXPECT_EQ(Channel(PlayFor(3), 0), (std::vector<int16_t>{0, 1, 2}));
}

TEST_F(MixerTest, ALoopingStreamGoesOnWithoutAGapAndNeverStops)
{
    TiMixerSound* loop = NewSound(StereoWav(Ramp(1000)), TiMixerSoundType::isStream);
    loop->SetLoop(true);
    int stops = 0;
    Count(loop->OnStop, stops);
    loop->Play();
    const auto left = Channel(PlayFor(FramesPerSecond * 2), 0);
    for (size_t i = 0; i < left.size(); ++i)
        ASSERT_EQ(left[i], static_cast<int16_t>(i % 1000)) << i;
    EXPECT_EQ(stops, 0);
    EXPECT_TRUE(loop->Playing());
    // 88200 frames were played and 88200 mod 1000 is 200, so the position is 200/44100 s into the
    // current pass.
    EXPECT_NEAR(loop->PositionTime(), (FramesPerSecond * 2 % 1000) / 44100.0, 1e-9);
}

TEST_F(MixerTest, StopKeepsTheStreamsPlaceAndRewindGoesBackToTheStart)
{
    TiMixerSound* narration = NewSound(StereoWav(Ramp(20000)), TiMixerSoundType::isStream);
    int stops = 0;
    Count(narration->OnStop, stops);
    narration->Stop(); // not playing: nothing stops
    EXPECT_EQ(stops, 0);
    narration->Play();
    // Ten ticks of 441 frames make 4410 frames played before the stop.
    PlayFor(TickFrames * 10);
    narration->Stop();
    EXPECT_EQ(stops, 1);
    EXPECT_FALSE(narration->Playing());
    EXPECT_EQ(Peak(PlayFor(TickFrames)), 0);
    narration->Play(); // on from where it stood
    // The next frames are 4410 and 4411, right after those already heard.
    EXPECT_EQ(Channel(PlayFor(2), 0), (std::vector<int16_t>{4410, 4411}));

    narration->Rewind(); // and it goes on playing
    EXPECT_TRUE(narration->Playing());
    EXPECT_EQ(Channel(PlayFor(2), 0), (std::vector<int16_t>{0, 1}));
    // Two frames after the rewind, the position is 2/44100 s.
    EXPECT_NEAR(narration->PositionTime(), 2 / 44100.0, 1e-12);
}

TEST_F(MixerTest, ReleaseStreamFreesThePlayerButTheSoundStaysLoaded)
{
    TiMixerSound* music = NewSound(StereoWav(Ramp(20000)), TiMixerSoundType::isStream);
    TiMixerSound* click = NewSound(StereoWav(Constant(5000, 100, 100)));
    int stops = 0;
    Count(music->OnStop, stops);
    music->Play();
    click->Play();
    PlayFor(TickFrames);
    // ReleaseAll drops the stream's player without firing OnStop and resets its position to 0.
    mixer->ReleaseAll();
    EXPECT_TRUE(music->SoundLoaded());
    EXPECT_FALSE(music->Playing());
    EXPECT_EQ(music->PositionTime(), 0);
    EXPECT_EQ(stops, 0);
    EXPECT_EQ(Peak(PlayFor(TickFrames)), 0);
    // The stream has no player now, so its Play adds nothing, and the click alone gives 100 on the
    // next frame.
    music->Play(); // no player any more
    click->Play(); // a sample still plays
    EXPECT_EQ(PlayFor(1)[0], 100);
}

TEST_F(MixerTest, Mp3StreamsAreDecodedWhilePlaying)
{
    // -600 is about -6 dB, a gain near 0.501, which the expected peaks below apply to the tone's
    // 16000 and 8000.
    TiMixerSound* voice = NewSound(MediaTestFile("tone_44k_stereo.mp3"), TiMixerSoundType::isStream, -600);
    ASSERT_TRUE(voice->SoundLoaded());
    int stops = 0;
    Count(voice->OnStop, stops);
    voice->Play();
    // One second plus three ticks, enough for the stream to end and for a tick to notice it.
    const auto out = PlayFor(FramesPerSecond + TickFrames * 3);
    EXPECT_EQ(stops, 1);
    EXPECT_DOUBLE_EQ(voice->PositionTime(), 1.0);
    const auto left = Channel(out, 0);
    const auto right = Channel(out, 1);
    const std::vector<int16_t> heard(left.begin(), left.begin() + FramesPerSecond);
    EXPECT_NEAR(Peak(heard), 16000 * 0.501, 700); // -6 dB
    EXPECT_NEAR(Peak(right), 8000 * 0.501, 350);
    // After the decoded second the left channel is silent.
    EXPECT_EQ(Peak(std::vector<int16_t>(left.begin() + FramesPerSecond, left.end())), 0);
}

TEST_F(MixerTest, TheFirstTwelveBytesChooseTheDecoder)
{
    const std::string wav = StereoWav(Constant(1000, 500, 500));
    std::string notWave = wav;
    // With the WAVE tag spoiled, the first twelve bytes are no RIFF WAVE header, so the stream
    // goes to the MP3 decoder.
    notWave.replace(8, 4, "WAVX");
    TiMixerSound* asWave = NewSound(wav, TiMixerSoundType::isStream);
    TiMixerSound* asMp3 = NewSound(notWave, TiMixerSoundType::isStream);
    ASSERT_TRUE(asWave->SoundLoaded());
    ASSERT_TRUE(asMp3->SoundLoaded()); // the MP3 decoder finds nothing to play in it
    int stops = 0;
    Count(asMp3->OnStop, stops);
    asMp3->Play();
    EXPECT_EQ(Peak(PlayFor(TickFrames * 2)), 0);
    // The stream that decodes to nothing ends by the next tick and fires OnStop once.
    EXPECT_EQ(stops, 1);
    asWave->Play();
    EXPECT_EQ(PlayFor(1)[0], 500);

    // Without the decoder library an MP3 stream cannot load.
    UnloadMp3Library();
    // With no library loaded, the MP3 sound stays unloaded and no exception reaches the test.
    EXPECT_FALSE(NewSound(MediaTestFile("tone_44k_stereo.mp3"), TiMixerSoundType::isStream)->SoundLoaded());
}

TEST_F(MixerTest, TheUpdateTimerTicksOnlyWhileAStreamNeedsIt)
{
    EXPECT_EQ(mixer->UpdateSpacing(), 0); // enabled, nothing playing: asleep
    TiMixerSound* click = NewSound(StereoWav(Ramp(300)));
    click->Play();
    EXPECT_EQ(mixer->UpdateSpacing(), 0); // a sample plays by itself

    // Ten seconds of music: decoded ahead into the five-second ring.
    TiMixerSound* music = NewSound(StereoWav(Ramp(10 * FramesPerSecond)), TiMixerSoundType::isStream);
    int stops = 0;
    Count(music->OnStop, stops);
    music->Play();
    // While data remains to be decoded, the tick runs every StreamingTickMs.
    EXPECT_EQ(mixer->UpdateSpacing(), TiMixer::StreamingTickMs);
    PlayFor(6 * FramesPerSecond); // the rest is in the ring now: its end is watched closely
    // After six seconds the remaining four fit in the ring, so the spacing drops to 10 ms to catch
    // the end.
    EXPECT_EQ(mixer->UpdateSpacing(), 10);
    PlayFor(5 * FramesPerSecond);
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(mixer->UpdateSpacing(), 0); // played out: asleep again
    // The timer stays enabled; only its spacing has dropped to zero.
    EXPECT_TRUE(mixer->UpdateTimerEnabled());

    music->Play(); // a new start wakes it
    EXPECT_EQ(mixer->UpdateSpacing(), TiMixer::StreamingTickMs);
    mixer->SetEnabled(false);
    EXPECT_EQ(mixer->UpdateSpacing(), 0);
}

TEST_F(MixerTest, ADisabledMixerDoesNotRefillItsStreams)
{
    TiMixerSound* jingle = NewSound(StereoWav(Ramp(300)), TiMixerSoundType::isStream);
    int stops = 0;
    Count(jingle->OnStop, stops);
    jingle->Play();
    Device().Render(400); // played out; the tick has not yet noticed
    mixer->SetEnabled(false);
    EXPECT_FALSE(mixer->UpdateTimerEnabled());
    // The update passes over a disabled mixer, so the stream that has played out is still reported
    // as playing.
    UpdateAllMixers();
    EXPECT_EQ(stops, 0);
    EXPECT_TRUE(jingle->Playing());
    mixer->SetEnabled(true);
    // Once the mixer is enabled again, the next update notices the end and fires OnStop.
    UpdateAllMixers();
    EXPECT_EQ(stops, 1);
}

TEST_F(MixerTest, TheUpdateTimerKeepsTheRingFilled)
{
    TiMixerSound* music = NewSound(StereoWav(Ramp(FramesPerSecond * 7)), TiMixerSoundType::isStream);
    music->Play(); // fills the five-second ring
    // Two seconds are used up, leaving three in the ring.
    Device().Render(FramesPerSecond * 2);
    RunFor(TiMixer::StreamingTickMs + 50); // the message loop runs the mixer's timer
    // Without a refill the ring would run dry after five seconds.
    const auto left = Channel(Device().Render(FramesPerSecond * 4), 0);
    // The render covers 2 s to 6 s, and left index at - 88200 - 1 is stream frame 264599, beyond
    // the first five seconds, so it can only come from a refill.
    const int at = FramesPerSecond * 6;
    EXPECT_EQ(left[at - FramesPerSecond * 2 - 1], (at - 1) % 32768);
}

// --- Loading ---

TEST_F(MixerTest, SoundsComeFromFilersThenTheLoaderThenTheFile)
{
    TempFolder folder;
    const std::string base = TitlePath(folder.Path().string());
    // The loader's file sits under i/sound/lt, the language set below.
    std::filesystem::create_directories(folder.Path() / "i" / "sound" / "lt");
    std::filesystem::create_directories(folder.Path() / "filer");
    folder.Write("i/sound/lt/click.wav", StereoWav(Constant(10, 200, 200)));
    folder.Write("filer/click.wav", StereoWav(Constant(10, 100, 100)));
    folder.Write("plain.wav", StereoWav(Constant(10, 300, 300)));

    auto* pages = new TPagesStub(&form);
    pages->Loader.SetBaseDir(base);
    pages->Loader.SetLanguage("lt");
    mixer->SetPages(pages);
    TiDirectorFiler filer;
    filer.SetPath(base + "\\filer");
    // Each lookup makes a new sound, plays it and reads the left level of one frame; the three
    // files differ only in level, which shows the source used.
    const auto levelOf = [this](const std::string& fileName) {
        auto* sound = new TiMixerSound(&form);
        sound->SetFileName(fileName);
        mixer->AddSound(sound);
        sound->SetSoundLoaded(true);
        sound->Play();
        const int level = Device().Render(1)[0];
        delete sound;
        return level;
    };

    EXPECT_EQ(levelOf("i\\sound\\~\\click.wav"), 200); // the loader, language put in
    EXPECT_EQ(levelOf(base + "\\plain.wav"), 300);     // a file of that name
    // A name found by no source leaves the sound unloaded, so the level is 0.
    EXPECT_EQ(levelOf("i\\sound\\~\\missing.wav"), 0);
    mixer->AddFiler(&filer);
    EXPECT_EQ(levelOf("click.wav"), 100);                // a filer before the rest
    EXPECT_EQ(levelOf("i\\sound\\~\\click.wav"), 200);   // the filer lacks it
    EXPECT_EQ(filer.Count(), 0);                         // its items were given back
    mixer->RemoveFiler(&filer);
    // With the filer removed, click.wav is found neither by the loader nor as a file.
    EXPECT_EQ(levelOf("click.wav"), 0);
}

TEST_F(MixerTest, ASourceStreamIsReadFromItsStart)
{
    TMemoryStream source(StereoWav(Constant(10, 700, 700)));
    // The source is left at its end, so a correct level shows that loading starts from position 0.
    source.Seek(0, TSeekOrigin::soEnd);
    auto* sound = new TiMixerSound(&form);
    sound->SetSourceStream(&source);
    sound->SetSoundType(TiMixerSoundType::isStream);
    // The set source stream wins over FileName.
    sound->SetFileName("ignored.wav");
    mixer->AddSound(sound);
    sound->SetSoundLoaded(true);
    ASSERT_TRUE(sound->SoundLoaded());
    source.Clear(); // the sound keeps its own copy
    sound->Play();
    EXPECT_EQ(PlayFor(1)[0], 700);
}

TEST_F(MixerTest, LoadAllLoadsInOrderWithSubProgress)
{
    std::vector<TiMixerSound*> sounds = {NewSound(""), NewSound(""), NewSound(""), NewSound("")};
    // Sound 1 has no stream and names a file that exists nowhere, so it fails to load.
    sounds[1]->SetSourceStream(nullptr);
    sounds[1]->SetFileName("missing.wav");
    TMemoryStream wav(StereoWav(Constant(5, 1, 1)));
    for (size_t i : {0, 2, 3})
        sources[i]->LoadFromStream(wav);
    TiProgress progress;
    progress.BeginStage(0.5);
    progress.BeginStage(0.25);
    std::vector<double> values;
    progress.OnChange = TiProgressMethod{[](void* data, TiProgress* p) {
                                             static_cast<std::vector<double>*>(data)->push_back(p->Value());
                                         },
                                         &values};
    mixer->LoadAll(&progress);
    // LoadAll splits the inner stage's quarter into four steps of 0.0625, one per sound and the
    // failing one included, starting from 0.5.
    EXPECT_EQ(values, (std::vector<double>{0.5625, 0.625, 0.6875, 0.75}));
    EXPECT_TRUE(sounds[0]->SoundLoaded());
    EXPECT_FALSE(sounds[1]->SoundLoaded());
    EXPECT_TRUE(sounds[3]->SoundLoaded());
    // LoadAll also accepts a null progress.
    mixer->LoadAll(nullptr);
    sounds[0]->SetSoundLoaded(false);
    EXPECT_FALSE(sounds[0]->SoundLoaded());
}

// --- The mixer's sounds ---

TEST_F(MixerTest, SoundsJoinAndLeaveTheirMixer)
{
    TiMixerSound* a = NewSound("");
    TiMixerSound* b = NewSound("");
    EXPECT_EQ(mixer->SoundCount(), 2);
    EXPECT_EQ(mixer->Sound(1), b);
    // Indexes out of range give nullptr rather than throwing.
    EXPECT_EQ(mixer->Sound(2), nullptr);
    EXPECT_EQ(mixer->Sound(-1), nullptr);
    EXPECT_EQ(a->Mixer(), mixer);
    EXPECT_EQ(a->GetParentComponent(), mixer);
    std::vector<TComponent*> children;
    mixer->GetChildren(children);
    EXPECT_EQ(children, (std::vector<TComponent*>{a, b}));

    try {
        // RemoveSound throws EListError with the index in the message instead.
        mixer->RemoveSound(5);
        FAIL() << "removed a sound that is not there";
    } catch (const EListError& error) {
        EXPECT_STREQ(error.what(), "List index out of bounds (5)");
    }
    // Removing by index also clears the sound's Mixer and shifts b down to index 0.
    mixer->RemoveSound(0);
    EXPECT_EQ(a->Mixer(), nullptr);
    EXPECT_EQ(mixer->Sound(0), b);

    // Another mixer takes a sound over.
    auto* other = new TiMixer(&form);
    // Adding to another mixer first takes the sound out of its old one.
    other->AddSound(b);
    EXPECT_EQ(mixer->SoundCount(), 0);
    EXPECT_EQ(b->Mixer(), other);

    // A destroyed sound tells its subscribers and leaves its mixer.
    int told = 0;
    // The counter's address travels as the method's data pointer, and the callback increments it.
    b->Notifies().Add(mixer, TiNotifyMethod{[](void* data, TObject*) { ++*static_cast<int*>(data); }, &told});
    delete b;
    EXPECT_EQ(told, 1);
    EXPECT_EQ(other->SoundCount(), 0);

    // A destroyed mixer destroys its sounds.
    TComponentRef<TiMixerSound> kept = NewSound("");
    delete mixer;
    // The fixture's pointer is cleared because that mixer is gone.
    mixer = nullptr;
    // The component reference reads null once the mixer has destroyed the sound.
    EXPECT_EQ(kept.Get(), nullptr);
}

TEST(MixerClasses, AStreamBuildsTheMixerWithItsSounds)
{
    UseOffscreenApplication();
    SilentDevices devices;
    // Registration lets the reader create these classes from their names in the text.
    RegisterMixerClasses();
    RegisterClasses<TPagesStub, TMixerWindow>();
    TempFolder folder;
    // The file lies where the loader finds the sound's FileName relative to BaseDir.
    std::filesystem::create_directories(folder.Path() / "i" / "sound" / "przyciski");
    folder.Write("i/sound/przyciski/enter.wav", StereoWav(Constant(10, 900, 900)));

    TMixerWindow window(nullptr);
    const std::string text = "object forma: TMixerWindow\n"
                             "  object pages: TPagesStub\n"
                             "    Loader.BaseDir = '" + TitlePath(folder.Path().string()) + "'\n"
                             "  end\n"
                             "  object iMixer: TiMixer\n"
                             "    Enabled = True\n"
                             "    Pages = pages\n"
                             "    object button_enter: TiMixerSound\n"
                             "      FileName = 'i\\sound\\przyciski\\enter.wav'\n"
                             "      DefaultEvents = [isButtonEnter]\n"
                             "      Volume = -300\n"
                             "    end\n"
                             "    object lektor: TiMixerSound\n"
                             "      Tag = 101\n"
                             "      SoundType = isStream\n"
                             "      Loop = True\n"
                             "      OnStop = lektor_sound_stop\n"
                             "    end\n"
                             "  end\n"
                             "end\n";
    ReadWindowText(window, text);

    auto* mixer = StreamedPart<TiMixer>(window, "iMixer");
    ASSERT_NE(mixer, nullptr);
    EXPECT_TRUE(mixer->Enabled()); // the device was opened while reading
    EXPECT_EQ(mixer->Pages(), window.FindComponent("pages"));
    ASSERT_EQ(mixer->SoundCount(), 2);
    TiMixerSound* enter = mixer->Sound(0);
    TiMixerSound* lektor = mixer->Sound(1);
    EXPECT_EQ(enter->Name(), "button_enter");
    EXPECT_EQ(enter->Volume(), -300);
    EXPECT_EQ(enter->DefaultEvents, TiSoundEvents{TiSoundEvent::isButtonEnter});
    EXPECT_EQ(lektor->Tag(), 101);
    EXPECT_EQ(lektor->SoundType(), TiMixerSoundType::isStream);
    EXPECT_TRUE(lektor->Loop());
    EXPECT_EQ(lektor->Mixer(), mixer);
    // PositionTime is a read-only property, so streamed text cannot set it.
    EXPECT_TRUE(TiMixerSound::StaticClassInfo().FindProperty("PositionTime")->ReadOnly());

    mixer->LoadAll(nullptr);
    EXPECT_TRUE(enter->SoundLoaded()); // through the page set's loader
    enter->Play();
    // Volume -300 gives a gain near 0.708, so 900 becomes about 637.
    EXPECT_NEAR(SilentDevice(*mixer).Render(1)[0], 900 * 0.708, 1);

    TMemoryStream narration(StereoWav(Ramp(100)));
    lektor->SetSourceStream(&narration);
    lektor->SetSoundLoaded(true);
    lektor->Play();
    // Stopping a playing stream calls the handler the text named, with the sound as sender.
    lektor->Stop();
    EXPECT_EQ(window.Stopped, std::vector<std::string>{"lektor"}); // the handler the stream named
}
