#pragma once
// Shared helpers of the media tests: WAV files built in memory, test signals,
// the test MP3 files, silent sound devices for new mixers.

#include "platform/SoundDevice.h"
#include "platform/SoundDeviceSilent.h"

#include <cstdint>
#include <string>
#include <vector>

class TiMixer;

// A RIFF WAVE file: a format chunk, the chunks given, then the data chunk.
std::string MakeWav(const TSoundFormat& format, const std::string& data, const std::string& chunksBefore = "");
// One chunk with its header (and the pad byte of an odd size).
std::string Chunk(const std::string& id, const std::string& body);
// 16-bit samples as little-endian bytes.
std::string Pcm16(const std::vector<int16_t>& samples);
// Stereo frames that all hold the same left and right levels.
std::vector<int16_t> Constant(int frames, int16_t left, int16_t right);
// Stereo frames counting up: frame i holds i on both channels.
std::vector<int16_t> Ramp(int frames);
// A 44.1 kHz 16-bit stereo WAV of the samples.
std::string StereoWav(const std::vector<int16_t>& samples);

// The bytes of a file in tests/media/data.
std::string MediaTestFile(const std::string& name);
// The folder (title form, ending in "\") where the build puts "link1.i".
std::string Mp3LibraryFolder();

// The left or right samples of interleaved stereo output.
std::vector<int16_t> Channel(const std::vector<int16_t>& stereo, int channel);
// The largest absolute sample.
int Peak(const std::vector<int16_t>& samples);

// While it lives, every new mixer gets a silent device (one that can or
// cannot be opened).
class SilentDevices {
public:
    explicit SilentDevices(bool canInitialize = true);
    ~SilentDevices();
};
// The silent device of a mixer made while SilentDevices lived.
TSilentSoundDevice& SilentDevice(TiMixer& mixer);
