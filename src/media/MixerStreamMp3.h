#pragma once
// An MP3 held in memory, decoded by the external decoder library while it is
// read. The output is always 44100 Hz 16-bit stereo (4 bytes a frame, 176400
// bytes a second); up to five seconds of decoded frames wait in a buffer.

#include "media/MixerStreams.h"
#include "media/Mp3Library.h"

#include <memory>
#include <vector>

class TiMixerStreamMp3 : public TiMixerStream {
public:
    // Frames decoded ahead: five seconds.
    static constexpr int64_t BufferFrames = 220500;

    // Opens size bytes at data, which must stay valid and unchanged while
    // this stream lives, and decodes the first frames. Without a loaded
    // library it first tries "link1.i" in the program's folder. Raises
    // "MP3 decoder library not loaded", "MP3 stream is too large" (over
    // 2 GB) or "MP3 decoder cannot open the stream".
    TiMixerStreamMp3(const uint8_t* data, int64_t size);
    ~TiMixerStreamMp3() override;
    TiMixerStreamMp3(const TiMixerStreamMp3&) = delete;
    TiMixerStreamMp3& operator=(const TiMixerStreamMp3&) = delete;

    const TSoundFormat& Format() const override { return SoundOutputFormat; }
    // The bytes read so far and those waiting: the whole decoded length once
    // the decoder has reached the end.
    int64_t Size() override { return buffered_ * FrameBytes + position_; }
    int64_t Read(void* buffer, int64_t count) override;
    // From the end means the start. A target before the position restarts
    // the decoder; frames are then skipped up to the target or the end.
    int64_t Seek(int64_t offset, TSeekOrigin origin) override;

private:
    static constexpr int FrameBytes = 4;

    // One decoder call into the free room after the waiting frames.
    void Fill();
    // Drops frames from the front of the waiting ones.
    void Drop(int64_t frames);
    void Restart();

    std::shared_ptr<const TMp3Library> library_;
    int32_t handle_ = 0;
    std::vector<int16_t> ring_;  // BufferFrames stereo frames
    int64_t head_ = 0;           // first waiting frame in the ring
    int64_t buffered_ = 0;       // frames waiting
    int64_t position_ = 0;       // bytes read (or skipped) so far
    bool more_ = true;
};
