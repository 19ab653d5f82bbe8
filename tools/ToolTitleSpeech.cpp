/*
 * Turns a text into the title's narration sound. SynthesizeSpeech checks the voice with
 * SpeechVoiceName and hands an espeak-ng argument list, with the text as input, to ProgramOutput.
 * It parses the WAV bytes that come back with SynthesizerWavSamples and brings the samples to
 * cTitleSampleRate with ResampledToTitleRate. It then scales them so their peak is cPeak and puts
 * the same signal in both channels. The parse hands the source rate back through an out parameter,
 * and the resampler needs that rate, so the two calls go in that order. SpeechSynthesizerName
 * returns the synthesiser's version line with its line ends cut.
 */
#include "ToolTitleSpeech.h"

#include "ToolTitleErrors.h"
#include "ToolTitlePrograms.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <numeric>

namespace {

const char* const cSynthesizer = "espeak-ng";
const char* const cInstallHint = "scripts/install-deps.sh installs it";

// Every voice peaks here: as loud as the button sounds' loudest, with room
// left for the MP3 encoder's ripple.
constexpr float cPeak = 0.7f;

// The filter's reach, in zero crossings of the sinc on each side.
constexpr int cFilterHalfWidth = 16;

// Reads size bytes starting at at as a little-endian unsigned number, building it from the last
// byte down: the bytes 0x10 0x27 give 0x2710, that is 10000. Callers keep at + size within bytes.
uint32_t Little(const std::string& bytes, size_t at, int size)
{
    uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<size_t>(i)]);
    return value;
}

// sin(πx)/(πx), with its limit 1 at x = 0, where the division would be 0/0.
double Sinc(double x)
{
    return x == 0 ? 1.0 : std::sin(std::numbers::pi * x) / (std::numbers::pi * x);
}

// It is 1 at x = 0 and falls to 0 at x = ±1 (0.42 − 0.5 + 0.08), tapering the sinc's tails so that
// the filter ends at reach without a sharp edge.
double Blackman(double x) // x in [−1, 1]
{
    return 0.42 + 0.5 * std::cos(std::numbers::pi * x) + 0.08 * std::cos(2 * std::numbers::pi * x);
}

} // namespace

std::vector<float> SynthesizerWavSamples(const std::string& wav, int& rate, const std::string& where)
{
    const auto fault = [&](const std::string& what) { return ETitleError(where + ": " + cSynthesizer + " gave " + what); };
    // Only the twelve header bytes are checked; the size the RIFF header declares is not used.
    if (wav.size() < 12 || wav.compare(0, 4, "RIFF") != 0 || wav.compare(8, 4, "WAVE") != 0)
        throw fault("no WAV sound");
    int channels = 0;
    // Walks the chunks after the header, each with a four-byte id and a four-byte little-endian
    // size; chunks other than fmt and data are skipped.
    for (size_t at = 12; at + 8 <= wav.size();) {
        const std::string id = wav.substr(at, 4);
        const size_t size = Little(wav, at + 4, 4);
        const size_t body = at + 8;
        // Format tag 1 is integer PCM, and bits per sample sit at offset 14 of the fmt body; only
        // 16-bit mono or stereo at 8000 to 192000 Hz passes.
        if (id == "fmt " && body + 16 <= wav.size()) {
            channels = static_cast<int>(Little(wav, body + 2, 2));
            rate = static_cast<int>(Little(wav, body + 4, 4));
            if (Little(wav, body, 2) != 1 || Little(wav, body + 14, 2) != 16 || channels < 1 || channels > 2 ||
                rate < 8000 || rate > 192000)
                throw fault("a sound that is not 16-bit PCM");
        } else if (id == "data") {
            // The frame size depends on the channel count, so fmt must come before data.
            if (channels == 0)
                throw fault("sound data before its format");
            // The data chunk's size field is ignored: frames run to the end of the string, whole
            // frames only. For stereo, 10 bytes after body give 2 frames, and the last 2 bytes are
            // dropped.
            const size_t frames = (wav.size() - body) / (2u * static_cast<size_t>(channels));
            std::vector<float> samples(frames);
            for (size_t i = 0; i < frames; ++i) {
                float sum = 0;
                for (int c = 0; c < channels; ++c)
                    sum += static_cast<int16_t>(Little(wav, body + (i * static_cast<size_t>(channels) + static_cast<size_t>(c)) * 2, 2));
                // Channels are averaged, and dividing by 32768 maps −32768..32767 onto −1 to just
                // under 1.
                samples[i] = sum / static_cast<float>(channels) / 32768.0f;
            }
            return samples;
        }
        // Chunk bodies are padded to an even length, so an odd size skips one byte more.
        at = body + size + (size & 1);
    }
    throw fault("a WAV sound without data");
}

std::string SpeechSynthesizerName(const std::string& where)
{
    std::string version = ProgramOutput({cSynthesizer, "--version"}, "", where, cInstallHint);
    // Trailing line ends are cut, so the returned name holds no "\n" or "\r" at its end.
    while (!version.empty() && (version.back() == '\n' || version.back() == '\r'))
        version.pop_back();
    return version;
}

std::string SpeechVoiceName(const TSpeechVoice& voice, const std::string& where)
{
    static const std::map<std::string, std::string> voices = {
        {"pl", "pl"}, {"en", "en-gb"}, {"de", "de"}, {"cz", "cs"}, {"lt", "lt"}, {"lv", "lv"}, {"ru", "ru"}};
    if (voice.Speed < 80 || voice.Speed > 450 || voice.Pitch < 0 || voice.Pitch > 99)
        throw ETitleError(where + ": speed must be 80 to 450 words a minute and pitch 0 to 99");
    const auto found = voices.find(voice.Language);
    if (found == voices.end())
        throw ETitleError(where + ": no voice for the language \"" + voice.Language + "\"");
    // A variant follows a "+": Language "cz" with Variant "f3" gives "cs+f3", and without a
    // variant just "cs".
    return voice.Variant.empty() ? found->second : found->second + "+" + voice.Variant;
}

std::vector<float> ResampledToTitleRate(const std::vector<float>& samples, int rate)
{
    // At the title's rate the samples are returned as they are, unfiltered.
    if (rate == cTitleSampleRate)
        return samples;
    // Output sample i lies at source position i * rate / 44100: its whole part
    // and one of "phases" fractions, whose filter weights are worked out once.
    const long common = std::gcd(static_cast<long>(rate), static_cast<long>(cTitleSampleRate));
    const long phases = cTitleSampleRate / common;
    const double cutoff = std::min(1.0, static_cast<double>(cTitleSampleRate) / rate); // nothing folds back
    // A lower cutoff stretches the sinc, so reach grows to keep cFilterHalfWidth of its zero
    // crossings on each side.
    const int reach = static_cast<int>(std::ceil(cFilterHalfWidth / cutoff));
    // Worked out on first use: a short sound at an odd rate uses few of them.
    std::vector<std::vector<float>> weights(static_cast<size_t>(phases));
    const auto weightsOf = [&](long phase) -> const std::vector<float>& {
        std::vector<float>& weight = weights[static_cast<size_t>(phase)];
        if (weight.empty()) {
            const double fraction = static_cast<double>(phase) / static_cast<double>(phases);
            for (int k = -reach; k <= reach; ++k) {
                // The distance from the output position (whole + fraction) to source sample whole
                // + k. Weights are scaled by cutoff, so a narrowed sinc keeps a steady signal near
                // its level.
                const double distance = k - fraction;
                const double window = std::fabs(distance) < reach ? Blackman(distance / reach) : 0.0;
                weight.push_back(static_cast<float>(cutoff * Sinc(distance * cutoff) * window));
            }
        }
        return weight;
    };
    const long count = static_cast<long>(samples.size());
    // Rounds count × 44100 / rate up: 100 samples at 22050 give 200 frames.
    const size_t frames = static_cast<size_t>((count * cTitleSampleRate + rate - 1) / rate);
    std::vector<float> result(frames);
    for (size_t i = 0; i < frames; ++i) {
        const long position = static_cast<long>(i) * rate;
        const long whole = position / cTitleSampleRate;
        const std::vector<float>& weight = weightsOf((position % cTitleSampleRate) / common);
        float sum = 0;
        for (int k = -reach; k <= reach; ++k) {
            const long at = whole + k;
            // Taps before the first or after the last source sample count as silence.
            if (at >= 0 && at < count)
                sum += samples[static_cast<size_t>(at)] * weight[static_cast<size_t>(k + reach)];
        }
        result[i] = sum;
    }
    return result;
}

TStereoSound SynthesizeSpeech(const std::string& text, const TSpeechVoice& voice, const std::string& where)
{
    // "-b 1" reads the input text as UTF-8, and "--stdout" asks for the WAV on standard output.
    const std::vector<std::string> arguments = {
        cSynthesizer, "-v", SpeechVoiceName(voice, where), "-s", std::to_string(voice.Speed), "-p",
        std::to_string(voice.Pitch), "-b", "1", "--stdin", "--stdout"};
    int rate = 0;
    const std::vector<float> source = SynthesizerWavSamples(ProgramOutput(arguments, text, where, cInstallHint), rate, where);
    const std::vector<float> spoken = ResampledToTitleRate(source, rate);
    float peak = 0;
    for (const float sample : spoken)
        peak = std::max(peak, std::fabs(sample));
    // Near-silence is refused here; it also keeps the gain cPeak / peak from growing huge.
    if (peak < 1e-3f)
        throw ETitleError(where + ": " + cSynthesizer + " said nothing (is the text empty?)");
    TStereoSound sound(spoken.size());
    for (size_t i = 0; i < spoken.size(); ++i)
        sound.Left[i] = sound.Right[i] = spoken[i] * (cPeak / peak);
    return sound;
}
