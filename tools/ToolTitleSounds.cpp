/*
 * Synthesises a stereo sound from a short text recipe made of a length line and voice lines, each
 * voice being a waveform with an envelope, a pitch glide, optional one-pole filters and a pan.
 * SynthesizeSound parses every line first and sizes the buffer from the length. AddVoice then
 * mixes each voice into that buffer in turn, and FadeOut ramps the last few milliseconds to
 * silence.
 */
#include "ToolTitleSounds.h"

#include "ToolTitleErrors.h"
#include "ToolTitleFiles.h"

#include <cmath>
#include <numbers>

namespace {

// exp(-6.907755) is 1/1000, so the envelope is 60 dB below its peak one Decay after the attack
// ends.
constexpr double cFallBy60dB = 6.907755; // ln(1000)

enum class TWave { Sine, Triangle, Square, Noise };

// One voice in seconds, hertz and linear gain; the defaults are the ones ReadVoice passes when a
// setting is absent.
struct TVoice {
    TWave Wave = TWave::Sine;
    double Frequency = 440;
    double Target = 440;
    double Gain = 0.2;
    double Attack = 0.001;
    double Decay = 0.05;
    double Delay = 0;
    double Pan = 0;
    double Lowpass = 0;
    double Highpass = 0;
    uint32_t Seed = 1;
};

TWave WaveNamed(const std::string& name, const std::string& where)
{
    if (name == "sine")
        return TWave::Sine;
    if (name == "triangle")
        return TWave::Triangle;
    if (name == "square")
        return TWave::Square;
    if (name == "noise")
        return TWave::Noise;
    throw ETitleError(where + ": \"" + name + "\" is not a wave (sine, triangle, square, noise)");
}

TVoice ReadVoice(const std::vector<std::string>& words, const std::string& where)
{
    if (words.size() < 2)
        throw ETitleError(where + ": expected \"voice WAVE name=value...\"");
    // words[0] is "voice" and words[1] is the wave, so settings start at the third word.
    const TAudioSettings settings(std::vector<std::string>(words.begin() + 2, words.end()), where);
    TVoice voice;
    voice.Wave = WaveNamed(words[1], where);
    voice.Frequency = settings.Number("freq", 440, 20, 20000);
    voice.Target = settings.Number("to", voice.Frequency, 20, 20000);
    voice.Gain = settings.Number("gain", 0.2, 0, 1);
    voice.Attack = settings.Number("attack", 0.001, 0, 5);
    voice.Decay = settings.Number("decay", 0.05, 0.001, 10);
    voice.Delay = settings.Number("delay", 0, 0, 10);
    voice.Pan = settings.Number("pan", 0, -1, 1);
    // A corner of 0 leaves the filter off, because AddVoice applies a filter only when its corner
    // is above 0.
    voice.Lowpass = settings.Number("lowpass", 0, 0, 20000);
    voice.Highpass = settings.Number("highpass", 0, 0, 20000);
    voice.Seed = static_cast<uint32_t>(settings.Number("seed", 1, 0, 4294967295.0));
    settings.CheckAllUsed();
    return voice;
}

// phase runs over [0, 1): the triangle is -1 at 0, 1 at 0.5 and -1 again at 1; the square is 1 in
// the first half; noise ignores phase and draws from the seeded generator.
double Wave(TWave wave, double phase, TTitleRandom& random)
{
    switch (wave) {
    case TWave::Sine:
        return std::sin(2 * std::numbers::pi * phase);
    case TWave::Triangle:
        return 1 - 4 * std::fabs(phase - 0.5);
    case TWave::Square:
        return phase < 0.5 ? 1 : -1;
    case TWave::Noise:
        return random.Between(-1, 1);
    }
    return 0;
}

// One-pole filter coefficient for a corner frequency.
double PoleFor(double frequency)
{
    // Higher corners give smaller poles, and every positive frequency gives a pole between 0 and
    // 1.
    return std::exp(-2 * std::numbers::pi * frequency / cTitleSampleRate);
}

void AddVoice(const TVoice& voice, TStereoSound& sound)
{
    float left = 0;
    float right = 0;
    PanGains(voice.Pan, left, right);
    TTitleRandom random(voice.Seed);
    const double lowPole = voice.Lowpass > 0 ? PoleFor(voice.Lowpass) : 0;
    const double highPole = voice.Highpass > 0 ? PoleFor(voice.Highpass) : 0;
    double phase = 0;
    double low = 0;
    double high = 0;
    double previous = 0;
    // Frames before the delay are left untouched, and a delay past the end adds nothing.
    const size_t start = static_cast<size_t>(std::lround(voice.Delay * cTitleSampleRate));
    for (size_t i = start; i < sound.Frames(); ++i) {
        const double t = static_cast<double>(i - start) / cTitleSampleRate;
        // The level rises linearly to 1 over Attack, then falls exponentially; with an attack of 0
        // the fall starts at once.
        const double level = t < voice.Attack ? t / voice.Attack
                                              : std::exp(-cFallBy60dB * (t - voice.Attack) / voice.Decay);
        const double glide = std::min(t / voice.Decay, 1.0);
        // Pitch moves geometrically from Frequency to Target over Decay seconds: a glide from 440
        // to 880 Hz is about 622 Hz halfway.
        const double frequency = voice.Frequency * std::pow(voice.Target / voice.Frequency, glide);
        double value = Wave(voice.Wave, phase, random);
        // Accumulating phase keeps the wave continuous while the frequency changes.
        phase = std::fmod(phase + frequency / cTitleSampleRate, 1.0);
        if (voice.Lowpass > 0)
            value = low = value * (1 - lowPole) + low * lowPole;
        if (voice.Highpass > 0) {
            high = highPole * (high + value - previous);
            previous = value;
            value = high;
        }
        // Voices are summed into the buffer, so their gains add up.
        sound.Left[i] += static_cast<float>(value * level * voice.Gain * left);
        sound.Right[i] += static_cast<float>(value * level * voice.Gain * right);
    }
}

void FadeOut(TStereoSound& sound)
{
    // The ramp covers 3 ms, or the whole sound if it is shorter; the last frame is scaled by 0.
    const size_t fade = std::min(sound.Frames(), static_cast<size_t>(cTitleSampleRate * 3 / 1000));
    for (size_t i = 0; i < fade; ++i) {
        const float gain = static_cast<float>(i) / static_cast<float>(fade);
        sound.Left[sound.Frames() - 1 - i] *= gain;
        sound.Right[sound.Frames() - 1 - i] *= gain;
    }
}

} // namespace

TStereoSound SynthesizeSound(const std::string& recipe, const std::string& where)
{
    double length = 0;
    std::vector<TVoice> voices;
    const std::vector<std::string> lines = TitleLines(recipe);
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::vector<std::string> words = AudioRecipeWords(lines[i]);
        const std::string place = where + ":" + std::to_string(i + 1);
        if (words.empty())
            continue;
        // Only a length line of exactly two words is read here, and a later one replaces an
        // earlier one.
        if (words[0] == "length" && words.size() == 2)
            length = TAudioSettings({"length=" + words[1]}, place).Number("length", 0, 0.001, 30);
        else if (words[0] == "voice")
            voices.push_back(ReadVoice(words, place));
        else
            throw ETitleError(place + ": expected \"length SECONDS\" or \"voice WAVE ...\"");
    }
    // These checks come after every line has been parsed, so a malformed line is reported before a
    // missing length.
    if (length <= 0 || voices.empty())
        throw ETitleError(where + ": a sound needs a \"length\" and at least one \"voice\"");
    TStereoSound sound(static_cast<size_t>(std::lround(length * cTitleSampleRate)));
    for (const TVoice& voice : voices)
        AddVoice(voice, sound);
    FadeOut(sound);
    return sound;
}
