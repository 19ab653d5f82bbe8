/*
 * Decodes an in-memory MP3 through the loaded library into a ring of stereo frames. The
 * constructor opens a handle and decodes ahead; Read copies waiting frames out and refills; Seek
 * either skips forward through decoded frames or restarts the decoder first. head_ and buffered_
 * describe the waiting frames, and position_ counts the bytes handed out or skipped.
 */
#include "media/MixerStreamMp3.h"

#include "core/Exceptions.h"
#include "core/Files.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

TiMixerStreamMp3::TiMixerStreamMp3(const uint8_t* data, int64_t size)
{
    if (!Mp3Library())
        LoadMp3Library(ProgramFolder());
    library_ = Mp3Library();
    if (!library_)
        throw Exception("MP3 decoder library not loaded");
    // The library's open call takes a 32-bit size.
    if (size > INT32_MAX)
        throw Exception("MP3 stream is too large");
    handle_ = library_->Open(data, static_cast<int32_t>(size));
    if (handle_ == 0)
        throw Exception("MP3 decoder cannot open the stream");
    // Two int16 samples per stereo frame.
    ring_.resize(static_cast<size_t>(BufferFrames) * 2);
    Fill();
}

TiMixerStreamMp3::~TiMixerStreamMp3()
{
    library_->Close(handle_);
}

void TiMixerStreamMp3::Fill()
{
    if (buffered_ >= BufferFrames || !more_)
        return;
    const int64_t tail = (head_ + buffered_) % BufferFrames;
    // Room runs only up to the ring's end, so one decoder call never wraps. With head_ 220000 and
    // buffered_ 400, tail is 220400 and room is 100; the next Fill starts at index 0.
    const int64_t room = std::min(BufferFrames - buffered_, BufferFrames - tail);
    uint8_t more = 1;
    const int32_t written =
        library_->Decode(handle_, ring_.data() + tail * 2, static_cast<int32_t>(room * 2), &more);
    more_ = more != 0;
    // The decoder counts samples, and two make a frame; a count outside 0..room*2 is clamped.
    buffered_ += std::clamp<int64_t>(written, 0, room * 2) / 2;
}

void TiMixerStreamMp3::Drop(int64_t frames)
{
    head_ = (head_ + frames) % BufferFrames;
    buffered_ -= frames;
}

int64_t TiMixerStreamMp3::Read(void* buffer, int64_t count)
{
    Fill();
    const int64_t frames = std::clamp<int64_t>(count / FrameBytes, 0, buffered_);
    if (frames == 0)
        return 0;
    // Frames up to the ring's end come first, then the rest from index 0.
    const int64_t first = std::min(frames, BufferFrames - head_);
    auto* out = static_cast<uint8_t*>(buffer);
    std::memcpy(out, ring_.data() + head_ * 2, static_cast<size_t>(first * FrameBytes));
    if (frames > first)
        std::memcpy(out + first * FrameBytes, ring_.data(), static_cast<size_t>((frames - first) * FrameBytes));
    Drop(frames);
    position_ += frames * FrameBytes;
    Fill();
    return frames * FrameBytes;
}

void TiMixerStreamMp3::Restart()
{
    head_ = 0;
    buffered_ = 0;
    more_ = true;
    library_->Reset(handle_);
    Fill();
    position_ = 0;
}

int64_t TiMixerStreamMp3::Seek(int64_t offset, TSeekOrigin origin)
{
    int64_t target = offset;
    if (origin == TSeekOrigin::soCurrent)
        target += position_;
    else if (origin == TSeekOrigin::soEnd)
        target = 0;
    target = std::max<int64_t>(target, 0);
    target -= target % FrameBytes;
    // Dropped frames cannot be recovered, so going back decodes again from the start.
    if (target < position_)
        Restart();
    while (position_ < target) {
        if (buffered_ == 0) {
            Fill();
            if (buffered_ == 0)
                break;
        }
        const int64_t frames = std::min(buffered_, (target - position_) / FrameBytes);
        Drop(frames);
        position_ += frames * FrameBytes;
    }
    Fill();
    return position_;
}
