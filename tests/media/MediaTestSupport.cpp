/*
 * Builds in-memory inputs for the media tests. Little-endian encoders feed Chunk, and MakeWav uses
 * Chunk to assemble a RIFF WAVE file from a format and raw PCM bytes. The sample helpers make
 * interleaved 16-bit stereo signals and turn them into bytes through Pcm16. Channel and Peak pull
 * one channel back out of rendered output and measure its level. SilentDevices installs a global
 * sound device factory for as long as it lives, so each mixer made in that span gets a
 * TSilentSoundDevice, which SilentDevice recovers by cast.
 */
#include "MediaTestSupport.h"

#include "core/Files.h"
#include "media/iMixers.h"
#include "support/SourceFolder.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

std::string Le16(int value)
{
    // Low byte first, then the next one; for example 0x1234 gives the bytes 0x34, 0x12, and
    // anything above bit 15 is dropped.
    return std::string{static_cast<char>(value & 0xFF), static_cast<char>((value >> 8) & 0xFF)};
}

std::string Le32(uint32_t value)
{
    // Low half first, so 0x00010002 becomes the bytes 02 00 01 00.
    return Le16(static_cast<int>(value & 0xFFFF)) + Le16(static_cast<int>(value >> 16));
}

} // namespace

std::string Chunk(const std::string& id, const std::string& body)
{
    // The header is the four-character id and the body size, and that size counts only the body,
    // never the pad byte.
    std::string chunk = id + Le32(static_cast<uint32_t>(body.size())) + body;
    // RIFF chunks keep even lengths, so an odd body such as "odd" gets one zero pad byte: 4 + 4 +
    // 3 + 1 = 12 bytes in all.
    if (body.size() % 2)
        chunk += '\0';
    return chunk;
}

std::string MakeWav(const TSoundFormat& format, const std::string& data, const std::string& chunksBefore)
{
    // The 16-byte PCM format body: format tag 1, channel count, sample rate, byte rate, block
    // align and bits per sample.
    const std::string fmt = Le16(1) + Le16(format.Channels) + Le32(static_cast<uint32_t>(format.SamplesPerSec)) +
                            Le32(static_cast<uint32_t>(format.BytesPerSec())) + Le16(format.BlockAlign()) +
                            Le16(format.BitsPerSample);
    // Any extra chunks go between the format and data chunks, which lets tests check that a reader
    // skips them.
    const std::string body = "WAVE" + Chunk("fmt ", fmt) + chunksBefore + Chunk("data", data);
    // The RIFF size counts everything after the size field, starting with the WAVE tag.
    return "RIFF" + Le32(static_cast<uint32_t>(body.size())) + body;
}

std::string Pcm16(const std::vector<int16_t>& samples)
{
    std::string bytes;
    // A negative sample keeps its two's-complement bytes through the masks in Le16, so -1 becomes
    // FF FF.
    for (int16_t sample : samples)
        bytes += Le16(sample);
    return bytes;
}

std::vector<int16_t> Constant(int frames, int16_t left, int16_t right)
{
    std::vector<int16_t> samples;
    for (int i = 0; i < frames; ++i) {
        samples.push_back(left);
        samples.push_back(right);
    }
    return samples;
}

std::vector<int16_t> Ramp(int frames)
{
    std::vector<int16_t> samples;
    for (int i = 0; i < frames; ++i) {
        // Values wrap at 32768 so the ramp stays in the positive int16 range; frame 32768 holds 0
        // again.
        samples.push_back(static_cast<int16_t>(i % 32768));
        samples.push_back(static_cast<int16_t>(i % 32768));
    }
    return samples;
}

std::string StereoWav(const std::vector<int16_t>& samples)
{
    return MakeWav(SoundOutputFormat, Pcm16(samples));
}

std::string MediaTestFile(const std::string& name)
{
    // The path starts from the source folder rather than the working folder, and a file that
    // cannot be opened yields an empty string.
    const auto path = SourceFolder() / "tests" / "media" / "data" / name;
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

std::string Mp3LibraryFolder()
{
    // The build writes the program's data folder "title" beside "tests".
    return ExtractFilePath(ProgramFileName()) + "..\\title\\";
}

std::vector<int16_t> Channel(const std::vector<int16_t>& stereo, int channel)
{
    std::vector<int16_t> samples;
    // Starting at the channel index and stepping by two picks every left (0) or right (1) sample
    // of interleaved frames.
    for (size_t i = static_cast<size_t>(channel); i < stereo.size(); i += 2)
        samples.push_back(stereo[i]);
    return samples;
}

int Peak(const std::vector<int16_t>& samples)
{
    int peak = 0;
    for (int16_t sample : samples)
        peak = std::max(peak, std::abs(static_cast<int>(sample)));
    return peak;
}

SilentDevices::SilentDevices(bool canInitialize)
{
    // The flag is captured by value, and each device the factory makes is built with that same
    // flag.
    SetSoundDeviceFactory([canInitialize] { return std::make_unique<TSilentSoundDevice>(canInitialize); });
}

SilentDevices::~SilentDevices()
{
    // The factory is replaced by an empty one when this object goes, which ends the span begun in
    // the constructor.
    SetSoundDeviceFactory({});
}

TSilentSoundDevice& SilentDevice(TiMixer& mixer)
{
    // A reference dynamic_cast throws std::bad_cast if the mixer's device is not a
    // TSilentSoundDevice.
    return dynamic_cast<TSilentSoundDevice&>(mixer.Device());
}
