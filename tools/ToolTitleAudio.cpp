/*
 * Holds helpers shared by the sound makers: float stereo to interleaved 16-bit PCM with a clipping
 * check, a WAV wrapper, equal-power pan gains and reading a recipe line's "name=value" settings.
 * Each setting must be read by Number or Numbers before CheckAllUsed, or it counts as unknown.
 */
#include "ToolTitleAudio.h"

#include "ToolTitleErrors.h"
#include "ToolTitleExpressions.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <sstream>

std::vector<int16_t> Pcm16(const TStereoSound& sound, const std::string& where)
{
    std::vector<int16_t> samples;
    samples.reserve(sound.Frames() * 2);
    float peak = 0;
    for (size_t i = 0; i < sound.Frames(); ++i) {
        for (const float value : {sound.Left[i], sound.Right[i]}) {
            peak = std::max(peak, std::fabs(value));
            // Scaling by 32767 maps full scale onto the int16 range: 0.5 gives lround(16383.5) =
            // 16384. Left comes before right in each frame.
            samples.push_back(static_cast<int16_t>(std::lround(std::clamp(value, -1.0f, 1.0f) * 32767.0f)));
        }
    }
    // The peak covers both channels of the whole sound, and exactly 1.0 already fails.
    if (peak >= 1.0f)
        throw ETitleError(where + ": the sound clips (its peak is " + NumberText(peak) +
                          " of full scale); lower its gains");
    return samples;
}

namespace {

// Appends value as size bytes, lowest byte first, as RIFF requires; 16 with size 4 gives 10 00 00
// 00.
void Put(std::string& bytes, uint32_t value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
}

} // namespace

std::string WavFile(const std::vector<int16_t>& interleaved)
{
    const uint32_t data = static_cast<uint32_t>(interleaved.size() * 2);
    std::string bytes = "RIFF";
    // The RIFF size counts everything after these eight bytes: 36 header bytes plus the sample
    // data.
    Put(bytes, 36 + data, 4);
    bytes += "WAVEfmt ";
    Put(bytes, 16, 4);
    Put(bytes, 1, 2); // PCM
    Put(bytes, 2, 2);
    Put(bytes, cTitleSampleRate, 4);
    // The byte rate is 44100 frames × 2 channels × 2 bytes = 176400; the block align below is 4
    // bytes per frame.
    Put(bytes, cTitleSampleRate * 4, 4);
    Put(bytes, 4, 2);
    Put(bytes, 16, 2);
    bytes += "data";
    Put(bytes, data, 4);
    for (const int16_t sample : interleaved)
        Put(bytes, static_cast<uint16_t>(sample), 2);
    return bytes;
}

void PanGains(double pan, float& left, float& right)
{
    // Maps pan −1…1 onto an angle 0…π/2. A pan of −1 gives left 1 and right 0; a pan of 0 gives
    // both ≈ 0.707, so left² + right² stays 1.
    const double angle = (std::clamp(pan, -1.0, 1.0) + 1) * std::numbers::pi / 4;
    left = static_cast<float>(std::cos(angle));
    right = static_cast<float>(std::sin(angle));
}

TAudioSettings::TAudioSettings(const std::vector<std::string>& words, const std::string& where) : where_(where)
{
    for (const std::string& word : words) {
        const size_t equals = word.find('=');
        // "=5" (empty name) and "gain" (no "=") are rejected here. An empty value such as "gain="
        // passes here and fails when it is read.
        if (equals == std::string::npos || equals == 0)
            throw ETitleError(where + ": expected \"name=value\", got \"" + word + "\"");
        if (!values_.emplace(word.substr(0, equals), word.substr(equals + 1)).second)
            throw ETitleError(where + ": \"" + word.substr(0, equals) + "\" is given twice");
    }
}

double TAudioSettings::Number(const std::string& name, double fallback, double low, double high) const
{
    const auto found = values_.find(name);
    if (found == values_.end())
        return fallback;
    used_[name] = true;
    char* end = nullptr;
    const double value = std::strtod(found->second.c_str(), &end);
    // The whole text must parse, so end must reach '\0'. The range test is negated so that NaN
    // fails as well.
    if (found->second.empty() || *end != '\0' || !(value >= low && value <= high))
        throw ETitleError(where_ + ": " + name + " must be a number from " + NumberText(low) + " to " + NumberText(high) +
                          ", not \"" + found->second + "\"");
    return value;
}

std::vector<double> TAudioSettings::Numbers(const std::string& name, const std::vector<double>& fallback) const
{
    const auto found = values_.find(name);
    if (found == values_.end())
        return fallback;
    used_[name] = true;
    std::vector<double> numbers;
    std::stringstream list(found->second);
    std::string item;
    // Items are separated by commas, each a number from 0 to 10. "1,,2" fails on its empty item,
    // and an empty value yields no items, which is caught below.
    while (std::getline(list, item, ',')) {
        char* end = nullptr;
        const double value = std::strtod(item.c_str(), &end);
        if (item.empty() || *end != '\0' || !(value >= 0 && value <= 10))
            throw ETitleError(where_ + ": " + name + " must be numbers from 0 to 10 separated by \",\"");
        numbers.push_back(value);
    }
    if (numbers.empty())
        throw ETitleError(where_ + ": " + name + " is empty");
    return numbers;
}

void TAudioSettings::CheckAllUsed() const
{
    // Call this after every read for the line, so that a misspelt setting is reported instead of
    // being ignored.
    for (const auto& [name, value] : values_) {
        if (!used_.count(name))
            throw ETitleError(where_ + ": there is no setting \"" + name + "\" here");
    }
}

std::vector<std::string> AudioRecipeWords(const std::string& line)
{
    std::vector<std::string> words;
    std::stringstream stream(line);
    std::string word;
    // A comment is a word starting with "#"; a sharp (F#3) is inside one.
    while (stream >> word && word[0] != '#')
        words.push_back(word);
    return words;
}
