#pragma once
// The sound device: one output of 44.1 kHz 16-bit stereo into which every
// playing buffer is mixed. Two kinds of buffer play on it:
//
//   TSoundBuffer        a whole sound in memory with a play position; it plays
//                       once or loops, and duplicates share its data, so one
//                       sound can be started again before it has finished;
//   TSoundStreamBuffer  a first-in first-out ring that its owner keeps filled
//                       while it plays (music, narration, sound tracks).
//
// Buffers may have any PCM layout of 8 or 16 bits, one or two channels; they
// are converted to the output while mixing. Volumes are attenuations in
// hundredths of a decibel, from -10000 (silent) to 0 (full).
//
// The device is only a seam: TQtSoundDevice plays through the desktop's audio
// output; TSilentSoundDevice mixes into memory for tests.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

struct TSoundFormat {
    int Channels = 0;
    int SamplesPerSec = 0;
    int BitsPerSample = 0;

    int BlockAlign() const { return Channels * (BitsPerSample / 8); }
    int64_t BytesPerSec() const { return static_cast<int64_t>(BlockAlign()) * SamplesPerSec; }
    bool operator==(const TSoundFormat&) const = default;
};

// What every device plays: 44100 frames a second of two 16-bit channels,
// 176400 bytes a second.
inline constexpr TSoundFormat SoundOutputFormat{2, 44100, 16};

// Whether devices play this layout: PCM of 8 or 16 bits, one or two
// channels, 100 to 200000 frames a second.
bool SoundFormatPlayable(const TSoundFormat& format);

// Volume limits in hundredths of a decibel.
inline constexpr int SoundVolumeMin = -10000;
inline constexpr int SoundVolumeMax = 0;

class TSoundMixCore;
class TSoundBufferVoice;
class TSoundStreamVoice;

// A whole sound held in memory.
class TSoundBuffer {
public:
    TSoundBuffer(std::shared_ptr<TSoundMixCore> core, std::shared_ptr<TSoundBufferVoice> voice);
    ~TSoundBuffer();
    TSoundBuffer(const TSoundBuffer&) = delete;
    TSoundBuffer& operator=(const TSoundBuffer&) = delete;

    // A new buffer over the same data, stopped at position 0, with this one's volume.
    std::unique_ptr<TSoundBuffer> Duplicate() const;

    // Starts from the current position; a non-looping buffer stops at its end
    // and goes back to position 0.
    void Play(bool looping);
    // Stops where it is.
    void Stop();
    bool Playing() const;
    bool Looping() const;
    // The play position in bytes of the buffer's own format.
    int64_t Position() const;
    void SetPosition(int64_t bytes);
    int Volume() const;
    void SetVolume(int volume);

    const TSoundFormat& Format() const;
    int64_t Size() const;

private:
    std::shared_ptr<TSoundMixCore> core_;
    std::shared_ptr<TSoundBufferVoice> voice_;
};

// A ring that plays what was written into it, oldest first. When it runs
// empty while playing it plays silence and waits for more.
class TSoundStreamBuffer {
public:
    TSoundStreamBuffer(std::shared_ptr<TSoundMixCore> core, std::shared_ptr<TSoundStreamVoice> voice);
    ~TSoundStreamBuffer();
    TSoundStreamBuffer(const TSoundStreamBuffer&) = delete;
    TSoundStreamBuffer& operator=(const TSoundStreamBuffer&) = delete;

    int64_t Capacity() const;
    // Bytes written and not yet played.
    int64_t Queued() const;
    int64_t FreeSpace() const { return Capacity() - Queued(); }
    // Appends up to FreeSpace() bytes; returns how many were taken.
    int64_t Write(const void* data, int64_t bytes);
    // Drops everything queued (the played count stays).
    void Clear();
    // Bytes played since the buffer was made.
    int64_t Consumed() const;

    void Play();
    void Stop();
    bool Playing() const;
    void SetVolume(int volume);

    const TSoundFormat& Format() const;

private:
    std::shared_ptr<TSoundMixCore> core_;
    std::shared_ptr<TSoundStreamVoice> voice_;
};

class TSoundDevice {
public:
    TSoundDevice();
    virtual ~TSoundDevice();
    TSoundDevice(const TSoundDevice&) = delete;
    TSoundDevice& operator=(const TSoundDevice&) = delete;

    // Opens the output. Raises an Exception with a clear text when no output
    // can be opened; the device then stays closed.
    virtual void Initialize() = 0;
    // Closes the output; buffers stay valid but nothing plays.
    virtual void Release() = 0;
    virtual bool Initialized() const = 0;

    // Both raise "Sound device not initialized" on a closed device,
    // "Unsupported sound format" for a layout the device cannot play and
    // "Sound buffer is empty" for a buffer without a whole frame.
    std::unique_ptr<TSoundBuffer> CreateBuffer(const TSoundFormat& format, std::vector<uint8_t> data);
    std::unique_ptr<TSoundStreamBuffer> CreateStreamBuffer(const TSoundFormat& format, int64_t bytes);

protected:
    // Mixes the next frames of every playing buffer into out (interleaved
    // left, right), advancing them.
    void Mix(int16_t* out, int frames);
    const std::shared_ptr<TSoundMixCore>& Core() const { return core_; }

private:
    void CheckCanCreate(const TSoundFormat& format) const;
    std::shared_ptr<TSoundMixCore> core_;
};

// The device a new mixer gets. The program's default opens the desktop's
// audio output; tests install a factory for silent devices.
using TSoundDeviceFactory = std::function<std::unique_ptr<TSoundDevice>()>;
std::unique_ptr<TSoundDevice> CreateSoundDevice();
// An empty factory restores the default.
void SetSoundDeviceFactory(TSoundDeviceFactory factory);
