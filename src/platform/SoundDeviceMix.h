#pragma once
// The mixing behind every sound device: the voices that play, their
// conversion to the output format and their sum.
//
// Each voice reads frames of its own format, converts them to 16-bit stereo,
// steps through them at its rate relative to the output's 44100 Hz (linear
// interpolation between neighbouring frames when the rates differ), scales
// them by its volume and adds them to the output, which is clipped to 16 bits.
// The arithmetic is integer only, so the same input always mixes to the same
// samples.
//
// An output device may pull from another thread; every voice is touched only
// under the core's mutex (the buffer handles take it).

#include "platform/SoundDevice.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

// 65536 times the linear gain of a volume in hundredths of a decibel
// (10^(volume / 2000)); the minimum volume is silence.
int64_t SoundVolumeGain(int volume);

class TSoundVoice {
public:
    explicit TSoundVoice(const TSoundFormat& format);
    virtual ~TSoundVoice() = default;

    // Adds the next frames of this voice to acc (interleaved left, right).
    void MixInto(int32_t* acc, int frames);

    const TSoundFormat& Format() const { return format_; }
    bool Playing() const { return playing_; }
    void SetPlaying(bool playing) { playing_ = playing; }
    int Volume() const { return volume_; }
    void SetVolume(int volume);

protected:
    // Whether the frame offset frames after the current one can be read.
    virtual bool HasFrame(int64_t offset) const = 0;
    // The bytes of that frame.
    virtual const uint8_t* FrameBytes(int64_t offset) const = 0;
    // Moves the current frame forward.
    virtual void Advance(int64_t frames) = 0;
    // Called when the current frame cannot be read.
    virtual void OnEmpty() = 0;
    // Forgets the part of a frame stepped past, so the next frame plays from its start.
    void ResetFraction() { fraction_ = 0; }

private:
    void ReadFrame(int64_t offset, int32_t& left, int32_t& right) const;

    TSoundFormat format_;
    uint64_t step_;          // source frames per output frame, 32.32 fixed point
    uint64_t fraction_ = 0;  // how far between the current frame and the next
    bool playing_ = false;
    int volume_ = 0;
    int64_t gain_ = 65536;
};

// A whole sound in memory; duplicates share the data.
class TSoundBufferVoice : public TSoundVoice {
public:
    TSoundBufferVoice(const TSoundFormat& format, std::shared_ptr<const std::vector<uint8_t>> data);

    std::shared_ptr<const std::vector<uint8_t>> Data() const { return data_; }
    int64_t FrameCount() const { return frameCount_; }
    bool Looping() const { return looping_; }
    void SetLooping(bool looping) { looping_ = looping; }
    int64_t Frame() const { return frame_; }
    void SetFrame(int64_t frame);

protected:
    bool HasFrame(int64_t offset) const override;
    const uint8_t* FrameBytes(int64_t offset) const override;
    void Advance(int64_t frames) override;
    void OnEmpty() override;

private:
    // Back at the start, stopped: how a non-looping buffer ends.
    void Finish();

    std::shared_ptr<const std::vector<uint8_t>> data_;
    int64_t frameCount_;
    int64_t frame_ = 0;
    bool looping_ = false;
};

// A first-in first-out ring of whole frames; it plays silence while empty.
class TSoundStreamVoice : public TSoundVoice {
public:
    TSoundStreamVoice(const TSoundFormat& format, int64_t capacity);

    int64_t Capacity() const { return capacity_; }
    int64_t Queued() const { return queued_; }
    int64_t Consumed() const { return consumed_; }
    int64_t Write(const uint8_t* data, int64_t bytes);
    void Clear();

protected:
    bool HasFrame(int64_t offset) const override;
    const uint8_t* FrameBytes(int64_t offset) const override;
    void Advance(int64_t frames) override;
    void OnEmpty() override {}

private:
    std::vector<uint8_t> ring_; // allocated on the first write
    int64_t capacity_;
    int64_t read_ = 0;
    int64_t queued_ = 0;
    int64_t consumed_ = 0;
};

class TSoundMixCore {
public:
    std::mutex& Mutex() { return mutex_; }
    // Both take the mutex themselves.
    void Add(std::shared_ptr<TSoundVoice> voice);
    void Remove(const TSoundVoice* voice);
    void Mix(int16_t* out, int frames);

private:
    std::mutex mutex_;
    std::vector<std::shared_ptr<TSoundVoice>> voices_;
    std::vector<int32_t> acc_;
};
