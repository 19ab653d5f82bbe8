/*
 * Sums voices into one 16-bit stereo stream. MixInto is the shared loop: it reads the current
 * frame, blends toward the next by a 32.32 fixed-point fraction, applies the gain and advances
 * whole frames through hooks that the memory and ring voices each implement. The core adds every
 * playing voice into a 32-bit accumulator and then clips it to 16 bits. Core methods lock the
 * mutex themselves, while voice methods take no lock and rely on the handles' locking.
 */
#include "platform/SoundDeviceMix.h"

#include <algorithm>
#include <cmath>
#include <cstring>

int64_t SoundVolumeGain(int volume)
{
    // Out-of-range volumes are clamped first, so +500 counts as 0.
    volume = std::clamp(volume, SoundVolumeMin, SoundVolumeMax);
    if (volume == SoundVolumeMin)
        return 0;
    // For example 0 gives 65536, and -2000 gives 65536 × 0.1, rounded to 6554.
    return std::llround(65536.0 * std::pow(10.0, volume / 2000.0));
}

// --- TSoundVoice ---

TSoundVoice::TSoundVoice(const TSoundFormat& format)
    : format_(format),
      step_((static_cast<uint64_t>(format.SamplesPerSec) << 32) /
            static_cast<uint64_t>(SoundOutputFormat.SamplesPerSec))
{
}

void TSoundVoice::SetVolume(int volume)
{
    volume_ = volume;
    gain_ = SoundVolumeGain(volume);
}

void TSoundVoice::ReadFrame(int64_t offset, int32_t& left, int32_t& right) const
{
    const uint8_t* bytes = FrameBytes(offset);
    if (format_.BitsPerSample == 8) {
        // Unsigned 8-bit centred on 128 and scaled by 256: byte 255 gives 32512, byte 0 gives
        // -32768.
        left = (static_cast<int32_t>(bytes[0]) - 128) * 256;
        // A mono sample goes to both channels.
        right = format_.Channels == 2 ? (static_cast<int32_t>(bytes[1]) - 128) * 256 : left;
    } else {
        // 16-bit samples are read as signed little-endian.
        left = static_cast<int16_t>(bytes[0] | (bytes[1] << 8));
        right = format_.Channels == 2 ? static_cast<int16_t>(bytes[2] | (bytes[3] << 8)) : left;
    }
}

void TSoundVoice::MixInto(int32_t* acc, int frames)
{
    // The loop also stops when a hook ends playback mid-block; the rest of acc then gets nothing
    // from this voice.
    for (int n = 0; n < frames && playing_; ++n) {
        if (!HasFrame(0)) {
            // A memory voice finishes here; a ring voice does nothing, so an empty ring adds
            // silence for the rest of the block without moving.
            OnEmpty();
            return;
        }
        int32_t left = 0;
        int32_t right = 0;
        ReadFrame(0, left, right);
        // Blends only between frames and when a next frame exists; at the last frame of a
        // non-looping buffer the frame is held unblended.
        if (fraction_ != 0 && HasFrame(1)) {
            int32_t nextLeft = 0;
            int32_t nextRight = 0;
            ReadFrame(1, nextLeft, nextRight);
            // The weight is the fraction's top 16 bits: halfway, 2^31, gives 32768, so 1000 toward
            // 2000 yields 1500.
            const int64_t weight = static_cast<int64_t>(fraction_ >> 16); // 0 .. 65535
            left += static_cast<int32_t>((static_cast<int64_t>(nextLeft - left) * weight) >> 16);
            right += static_cast<int32_t>((static_cast<int64_t>(nextRight - right) * weight) >> 16);
        }
        // The sample times the 64-bit gain is formed in 64 bits before the shift; gain 65536
        // passes the sample unchanged and 32768 halves it.
        acc[2 * n] += static_cast<int32_t>((left * gain_) >> 16);
        acc[2 * n + 1] += static_cast<int32_t>((right * gain_) >> 16);

        // At 22050 Hz the step is 2^31, so one source frame is passed every two output frames; at
        // 88200 Hz the step is 2^33, passing two each time.
        fraction_ += step_;
        const int64_t whole = static_cast<int64_t>(fraction_ >> 32);
        fraction_ &= 0xFFFFFFFFu;
        if (whole > 0)
            Advance(whole);
    }
}

// --- TSoundBufferVoice ---

TSoundBufferVoice::TSoundBufferVoice(const TSoundFormat& format,
                                     std::shared_ptr<const std::vector<uint8_t>> data)
    : TSoundVoice(format),
      data_(std::move(data)),
      frameCount_(static_cast<int64_t>(data_->size()) / format.BlockAlign())
{
}

void TSoundBufferVoice::SetFrame(int64_t frame)
{
    // A position past the end starts at the final frame; CreateBuffer ensures there is at least
    // one frame.
    frame_ = std::clamp<int64_t>(frame, 0, frameCount_ - 1);
    ResetFraction();
}

bool TSoundBufferVoice::HasFrame(int64_t offset) const
{
    // When looping every offset can be read because FrameBytes wraps, so at the last frame the
    // loop blends into frame 0.
    return looping_ ? frameCount_ > 0 : frame_ + offset < frameCount_;
}

const uint8_t* TSoundBufferVoice::FrameBytes(int64_t offset) const
{
    const int64_t frame = (frame_ + offset) % frameCount_;
    return data_->data() + frame * Format().BlockAlign();
}

void TSoundBufferVoice::Advance(int64_t frames)
{
    frame_ += frames;
    // When looping it wraps around: with 100 frames, frame 99 advanced by 2 becomes 1.
    if (frame_ < frameCount_)
        return;
    if (looping_)
        frame_ %= frameCount_;
    else
        Finish();
}

void TSoundBufferVoice::OnEmpty()
{
    Finish();
}

void TSoundBufferVoice::Finish()
{
    SetPlaying(false);
    frame_ = 0;
    ResetFraction();
}

// --- TSoundStreamVoice ---

TSoundStreamVoice::TSoundStreamVoice(const TSoundFormat& format, int64_t capacity)
    : TSoundVoice(format), capacity_(capacity - capacity % format.BlockAlign())
{
}

int64_t TSoundStreamVoice::Write(const uint8_t* data, int64_t bytes)
{
    // Taken count is limited to the free space; a negative count takes nothing.
    const int64_t count = std::clamp<int64_t>(bytes, 0, capacity_ - queued_);
    if (count == 0)
        return 0;
    // The ring is allocated on the first write that takes bytes.
    if (ring_.empty())
        ring_.resize(static_cast<size_t>(capacity_));
    // Writing goes after the queued bytes and wraps: capacity 8, read 6 and queued 1 start at 7,
    // so 4 bytes put 1 at 7 and 3 at 0.
    const int64_t start = (read_ + queued_) % capacity_;
    const int64_t first = std::min(count, capacity_ - start);
    std::memcpy(ring_.data() + start, data, static_cast<size_t>(first));
    std::memcpy(ring_.data(), data + first, static_cast<size_t>(count - first));
    queued_ += count;
    return count;
}

void TSoundStreamVoice::Clear()
{
    queued_ = 0;
    ResetFraction();
}

bool TSoundStreamVoice::HasFrame(int64_t offset) const
{
    // Offset counts frames: offset 1 at 4 bytes a frame needs 8 queued bytes.
    return (offset + 1) * Format().BlockAlign() <= queued_;
}

const uint8_t* TSoundStreamVoice::FrameBytes(int64_t offset) const
{
    return ring_.data() + (read_ + offset * Format().BlockAlign()) % capacity_;
}

void TSoundStreamVoice::Advance(int64_t frames)
{
    // Never consumes more than is queued, so queued stays at or above zero.
    const int64_t bytes = std::min(frames * Format().BlockAlign(), queued_);
    read_ = (read_ + bytes) % capacity_;
    queued_ -= bytes;
    consumed_ += bytes;
}

// --- TSoundMixCore ---

void TSoundMixCore::Add(std::shared_ptr<TSoundVoice> voice)
{
    std::lock_guard lock(mutex_);
    voices_.push_back(std::move(voice));
}

void TSoundMixCore::Remove(const TSoundVoice* voice)
{
    std::lock_guard lock(mutex_);
    // Every entry with that address is removed.
    std::erase_if(voices_, [voice](const auto& entry) { return entry.get() == voice; });
}

void TSoundMixCore::Mix(int16_t* out, int frames)
{
    std::lock_guard lock(mutex_);
    // Reset to zero on each call; the member keeps its storage between calls.
    acc_.assign(static_cast<size_t>(frames) * 2, 0);
    for (const auto& voice : voices_) {
        // Stopped voices are skipped, so their positions stay where they are.
        if (voice->Playing())
            voice->MixInto(acc_.data(), frames);
    }
    for (size_t i = 0; i < acc_.size(); ++i)
        out[i] = static_cast<int16_t>(std::clamp<int32_t>(acc_[i], INT16_MIN, INT16_MAX));
}
