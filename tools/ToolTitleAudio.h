#pragma once
// What the title's synthesised sounds share: the sound format the mixer
// plays (44.1 kHz, 16-bit, stereo), a seeded random source that gives the
// same numbers on every machine, the reading of "name=value" settings in
// the sound recipes, and the WAV file.

#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

constexpr int cTitleSampleRate = 44100;

struct TStereoSound {
    std::vector<float> Left;
    std::vector<float> Right;

    explicit TStereoSound(size_t frames = 0) : Left(frames), Right(frames) {}
    size_t Frames() const { return Left.size(); }
};

// Interleaved 16-bit samples. ETitleError naming where when the sound would
// clip (a peak at or above full scale): the recipe's gains are too high.
std::vector<int16_t> Pcm16(const TStereoSound& sound, const std::string& where);

// A RIFF WAVE file: PCM, 2 channels, 44100 Hz, 16 bits.
std::string WavFile(const std::vector<int16_t>& interleaved);

// Equal-power panning: −1 left, 0 centre, 1 right.
void PanGains(double pan, float& left, float& right);

// The Mersenne twister's numbers are fixed by the standard; the standard
// library's distributions are not, so the conversion is ours.
class TTitleRandom {
public:
    explicit TTitleRandom(uint32_t seed) : engine_(seed) {}
    double Next() { return engine_() / 4294967296.0; } // [0, 1)
    double Between(double low, double high) { return low + (high - low) * Next(); }

private:
    std::mt19937 engine_;
};

// The "name=value" words of one recipe line, read as numbers.
class TAudioSettings {
public:
    // ETitleError naming where for a word that is not "name=value".
    TAudioSettings(const std::vector<std::string>& words, const std::string& where);
    // The value, or fallback when it is not given; ETitleError when it is not
    // a number within [low, high].
    double Number(const std::string& name, double fallback, double low, double high) const;
    std::vector<double> Numbers(const std::string& name, const std::vector<double>& fallback) const;
    // ETitleError for a setting none of the calls asked for.
    void CheckAllUsed() const;

private:
    std::map<std::string, std::string> values_;
    mutable std::map<std::string, bool> used_;
    std::string where_;
};

// Splits a recipe line into words; a word starting with "#" starts a comment.
std::vector<std::string> AudioRecipeWords(const std::string& line);
