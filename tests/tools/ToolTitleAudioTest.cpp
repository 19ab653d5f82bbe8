/*
 * Tests the title's audio pieces on their own: sound recipes, music scores, MP3 encoding, speech
 * resampling and voice names. Synthesis gives a TStereoSound with a float sample list for each
 * channel. Pcm16 turns it into 16-bit samples and refuses sound that clips, and WavFile and
 * EncodeMp3 wrap those samples. TiMixerStreamWave and DecodedByTheRuntime then read the results
 * back. Faults arrive as ETitleError, which ErrorOf turns into text so each case can compare the
 * exact message, and Frequency estimates pitch from zero crossings.
 */
#include "DecodedByTheRuntime.h"
#include "ToolTitleAudio.h"
#include "ToolTitleErrors.h"
#include "ToolTitleMp3.h"
#include "ToolTitleMusic.h"
#include "ToolTitleSounds.h"
#include "ToolTitleSpeech.h"
#include "core/Files.h"
#include "core/Streams.h"
#include "media/MixerStreamWave.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <cstring>

namespace {

// Returns what() of an ETitleError, or "no error" if the action returns normally. Any other
// exception propagates and fails the test.
std::string ErrorOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const ETitleError& error) {
        return error.what();
    }
    return "no error";
}

// Zero crossings from below per second: the frequency of a plain tone.
double Frequency(const std::vector<float>& samples, size_t from, size_t to)
{
    // Counts steps from a negative sample to one at or above zero, which happens once per cycle of
    // a plain tone. For example, 100 crossings in 4410 frames at 44100 a second give 1000 Hz.
    int crossings = 0;
    for (size_t i = from + 1; i < to; ++i)
        crossings += samples[i - 1] < 0 && samples[i] >= 0;
    return crossings * static_cast<double>(cTitleSampleRate) / static_cast<double>(to - from);
}

// Two bars of four beats at tempo 120. The track rests 3 beats, plays A4 for 1, then rests 4,
// which makes 8 beats and fills the loop. "peak 0.5" sets the loudest sample.
const std::string cScore = "tempo 120\n"
                           "meter 4\n"
                           "bars 2\n"
                           "seed 3\n"
                           "peak 0.5\n"
                           "instrument tone harmonics=1 attack=0.01 decay=5 sustain=1 release=0.2 gain=0.3\n"
                           "track tone | r 3 A4 1 | r 4 |   # one note ringing over the loop's end\n";

} // namespace

TEST(ToolTitleSoundsTest, SoundsAreTheRecipesToneLengthAndFadeEveryTime)
{
    const std::string recipe = "# a tone\nlength 0.1\nvoice sine freq=1000 gain=0.5 attack=0.001 decay=10 pan=-1\n";
    const TStereoSound sound = SynthesizeSound(recipe, "sounds/t.txt");
    // 0.1 seconds at 44100 frames a second is 4410 frames.
    ASSERT_EQ(sound.Frames(), 4410u);
    EXPECT_NEAR(Frequency(sound.Left, 0, sound.Frames()), 1000, 20);
    // Frame 2000 is well inside the tone; pan=-1 leaves the right channel silent.
    EXPECT_LT(std::fabs(sound.Right[2000]), 1e-6f) << "panned fully left";
    EXPECT_EQ(sound.Left.back(), 0.0f) << "faded out at the end";
    EXPECT_EQ(SynthesizeSound(recipe, "sounds/t.txt").Left, sound.Left);

    // Noise follows its seed.
    const auto noise = [](const char* seed) {
        return SynthesizeSound(std::string("length 0.01\nvoice noise gain=0.2 seed=") + seed + "\n", "sounds/n.txt").Left;
    };
    // Noise is repeatable: the same seed gives the same samples, and another seed gives others.
    EXPECT_EQ(noise("4"), noise("4"));
    EXPECT_NE(noise("4"), noise("5"));
}

TEST(ToolTitleSoundsTest, WavFileIsTheMixersFormatAndOpensInTheRuntime)
{
    const TStereoSound sound = SynthesizeSound("length 0.05\nvoice sine freq=440 gain=0.4\n", "sounds/t.txt");
    const std::vector<int16_t> samples = Pcm16(sound, "sounds/t.txt");
    const std::string wav = WavFile(samples);
    // A 44-byte header, then 2 bytes for each 16-bit sample.
    ASSERT_EQ(wav.size(), 44u + samples.size() * 2);
    // The chunk tags sit at offsets 0, 8 to 15, and 36.
    EXPECT_EQ(wav.substr(0, 4) + wav.substr(8, 8) + wav.substr(36, 4), "RIFFWAVEfmt data");

    TMemoryStream stream(wav);
    TiMixerStreamWave reader(stream);
    EXPECT_EQ(reader.Format(), (TSoundFormat{2, 44100, 16}));
    EXPECT_EQ(reader.Size(), static_cast<int64_t>(samples.size() * 2));
    const std::vector<uint8_t> data = reader.ReadAll();
    // The data the mixer reads is the sample memory byte for byte.
    EXPECT_EQ(std::memcmp(data.data(), samples.data(), data.size()), 0);
}

TEST(ToolTitleSoundsTest, RecipesThatCannotBeMadeAreRefused)
{
    const struct {
        std::string Recipe;
        std::string Error;
    } cases[] = {
        {"voice sine\n", "sounds/t.txt: a sound needs a \"length\" and at least one \"voice\""},
        {"length 0.1\nvoice hum\n", "sounds/t.txt:2: \"hum\" is not a wave (sine, triangle, square, noise)"},
        {"length 0.1\nvoice sine freq=1000 volume=1\n", "sounds/t.txt:2: there is no setting \"volume\" here"},
        {"length 0.1\nvoice sine freq=5\n", "sounds/t.txt:2: freq must be a number from 20 to 20000, not \"5\""},
        {"length 0.1\nbeep\n", "sounds/t.txt:2: expected \"length SECONDS\" or \"voice WAVE ...\""},
    };
    for (const auto& item : cases) {
        // Pcm16 runs too, so faults found only in conversion also reach ErrorOf.
        EXPECT_EQ(ErrorOf([&] { Pcm16(SynthesizeSound(item.Recipe, "sounds/t.txt"), "sounds/t.txt"); }), item.Error)
            << item.Recipe;
    }
    // Two full squares on one side add up to nearly twice full scale.
    const std::string loud = "length 0.1\nvoice square gain=1 pan=-1\nvoice square gain=1 pan=-1\n";
    EXPECT_THAT(ErrorOf([&] { Pcm16(SynthesizeSound(loud, "sounds/t.txt"), "sounds/t.txt"); }),
                ::testing::MatchesRegex("sounds/t.txt: the sound clips \\(its peak is 1\\.99[0-9]* of full scale\\); "
                                        "lower its gains"));
}

TEST(ToolTitleMusicTest, TheLoopIsExactlyItsBarsLongAndWrapsRoundItsEnd)
{
    const TStereoSound loop = SynthesizeMusic(cScore, "music/t.txt");
    // 8 beats at 120 a minute: 4 seconds.
    ASSERT_EQ(loop.Frames(), 4u * 44100);
    float peak = 0;
    for (size_t i = 0; i < loop.Frames(); ++i)
        peak = std::max(peak, std::fabs(loop.Left[i]));
    EXPECT_NEAR(peak, 0.5f, 1e-4);
    // The A4 of beat 4 is silent before it starts, and it rings on into the
    // next bar; the note that begins on the loop's last beat sounds again at
    // its start.
    const TStereoSound ending = SynthesizeMusic(
        "tempo 120\nbars 1\nmeter 4\ninstrument tone harmonics=1 decay=5 sustain=1 release=0.3\ntrack tone | r 3 A4 1 |\n",
        "music/t.txt");
    // Beat 4 runs from 3 × 22050 = 66150 to 88200 frames.
    EXPECT_NEAR(Frequency(ending.Left, 66150, 88200), 440, 10);
    EXPECT_NEAR(Frequency(ending.Left, 0, 4410), 440, 30) << "the release wraps round to the loop's start";
    // Frame 30000 lies in beat 2, after the wrapped 0.3 s release (13230 frames) has ended and
    // before A4 starts.
    EXPECT_LT(std::fabs(ending.Left[30000]), 1e-6f);
    EXPECT_EQ(SynthesizeMusic(cScore, "music/t.txt").Left, loop.Left);
}

TEST(ToolTitleMusicTest, ScoresThatDoNotAddUpAreRefused)
{
    const std::string head = "tempo 100\nbars 2\ninstrument i\n";
    const struct {
        std::string Score;
        std::string Error;
    } cases[] = {
        {"bars 2\n", "music/t.txt: a score needs a \"tempo\" and \"bars\""},
        {head + "track j | C4 8 |\n", "music/t.txt:4: no instrument \"j\""},
        {head + "track i | C4 3 | C4 5 |\n", "music/t.txt:4: a bar line after 3 beats, which is not the end of a bar"},
        {"tempo 100\nbars 3\ninstrument i\ntrack i | C4 4 | C4 4 |\n",
         "music/t.txt:4: the track is 8 beats long, which does not divide the loop of 12 beats"},
        {head + "track i | H4 8 |\n", "music/t.txt:4: \"H4\" is not a pitch (C4, F#3, Bb2; \"r\" for a rest)"},
        {head + "track i | C4 |\n", "music/t.txt:4: \"C4\" has no length in beats"},
        {head + "tune\n", "music/t.txt:4: expected tempo, meter, bars, seed, peak, reverb, instrument or track"},
    };
    for (const auto& item : cases)
        EXPECT_EQ(ErrorOf([&] { SynthesizeMusic(item.Score, "music/t.txt"); }), item.Error) << item.Score;
}

TEST(ToolTitleMusicTest, Mp3GivesBackEverySampleThroughTheRuntimesDecoder)
{
    const TStereoSound loop = SynthesizeMusic(cScore, "music/t.txt");
    const std::vector<int16_t> samples = Pcm16(loop, "music/t.txt");
    const std::string mp3 = EncodeMp3(samples, 128, "music/t.txt");
    EXPECT_EQ(mp3.substr(0, 2), "\xFF\xFB") << "an MPEG-1 layer III frame first, no ID3 tag";
    // Encoding twice gives the same bytes.
    EXPECT_EQ(EncodeMp3(samples, 128, "music/t.txt"), mp3);

    const std::vector<int16_t> decoded = DecodedByTheRuntime(mp3);
    // Gapless: exactly the loop's samples, so it meets itself without a pause.
    ASSERT_EQ(decoded.size(), samples.size());
    double difference = 0;
    double signal = 0;
    for (size_t i = 0; i < samples.size(); ++i) {
        difference += std::pow(decoded[i] - samples[i], 2.0);
        signal += std::pow(static_cast<double>(samples[i]), 2.0);
    }
    // The energy of the error must stay under 1% of the signal's energy.
    EXPECT_LT(difference / signal, 0.01) << "the decoded sound is the encoded one";
}

TEST(ToolTitleSpeechTest, ResamplingKeepsATonesPitchAndLevel)
{
    // The synthesiser speaks at 22050 Hz; the mixer plays 44100.
    for (const double frequency : {300.0, 1000.0, 5000.0}) {
        // One second of tone at 22050 Hz; resampling to 44100 must double its length.
        std::vector<float> tone(22050);
        for (size_t i = 0; i < tone.size(); ++i)
            tone[i] = static_cast<float>(0.5 * std::sin(2 * std::numbers::pi * frequency * static_cast<double>(i) / 22050));
        const std::vector<float> resampled = ResampledToTitleRate(tone, 22050);
        ASSERT_EQ(resampled.size(), 44100u);
        // The first and last thousand frames are skipped so the resampler's edges do not count.
        EXPECT_NEAR(Frequency(resampled, 1000, 43000), frequency, frequency / 100) << frequency;
        float peak = 0;
        for (size_t i = 1000; i < 43000; ++i)
            peak = std::max(peak, std::fabs(resampled[i]));
        EXPECT_NEAR(peak, 0.5f, 0.01f) << frequency;
    }
    const std::vector<float> same = {0.1f, -0.2f, 0.3f};
    // A sound already at 44100 comes back unchanged.
    EXPECT_EQ(ResampledToTitleRate(same, 44100), same);
}

TEST(ToolTitleSpeechTest, ATextIsSpokenInItsLanguagesVoiceTheSameEveryTimeAndPlaysInTheRuntime)
{
    TSpeechVoice voice;
    voice.Language = "lt";
    voice.Variant = "f3";
    // The voice name joins the language and the variant with "+".
    EXPECT_EQ(SpeechVoiceName(voice, "t"), "lt+f3");
    const TStereoSound spoken = SynthesizeSpeech("Sveiki atvykę į namų statybos vadovą.", voice, "t");
    EXPECT_GT(spoken.Frames(), 44100u) << "a sentence takes more than a second";
    // Both channels are identical.
    EXPECT_EQ(spoken.Left, spoken.Right) << "the voice in the middle";
    float peak = 0;
    for (const float sample : spoken.Left)
        peak = std::max(peak, std::fabs(sample));
    EXPECT_NEAR(peak, 0.7f, 1e-4f) << "every voice peaks at the same level";
    EXPECT_EQ(SynthesizeSpeech("Sveiki atvykę į namų statybos vadovą.", voice, "t").Left, spoken.Left);

    voice.Language = "cz";
    // The language "cz" gives the voice language "cs".
    EXPECT_EQ(SpeechVoiceName(voice, "t"), "cs+f3");
    voice.Language = "xx";
    // An unknown language raises an ETitleError that starts with the place given as the second
    // argument.
    EXPECT_EQ(ErrorOf([&] { SpeechVoiceName(voice, "lektor.txt:3"); }), "lektor.txt:3: no voice for the language \"xx\"");

    const std::vector<int16_t> samples = Pcm16(spoken, "t");
    // A 64 instead of 128 also decodes to exactly the PCM length.
    EXPECT_EQ(DecodedByTheRuntime(EncodeMp3(samples, 64, "t")).size(), samples.size());
}
