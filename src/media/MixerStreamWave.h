#pragma once
// A WAV file read from a stream: the RIFF header, the format chunk and the
// data chunk; other chunks are skipped. Reading at position p reads the
// stream at the data's start + p.

#include "media/MixerStreams.h"

#include <vector>

class TiMixerStreamWave : public TiMixerStream {
public:
    TiMixerStreamWave() = default;
    // Opens the WAV at stream's current position; stream must outlive this.
    explicit TiMixerStreamWave(TStream& stream) { Open(stream); }

    // Raises "Stream is already open" when open, "Wave is invalid" when the
    // stream holds no RIFF WAVE header or a short format chunk, and
    // "Unsupported sound format" for a format other than PCM.
    void Open(TStream& stream);
    bool Opened() const { return stream_ != nullptr; }

    const TSoundFormat& Format() const override { return format_; }
    int64_t Size() override { return dataSize_; }
    // Raises "Stream not opened" when not open.
    int64_t Read(void* buffer, int64_t count) override;
    // Clamped to the data and taken down to a whole frame.
    int64_t Seek(int64_t offset, TSeekOrigin origin) override;

    // The whole data.
    std::vector<uint8_t> ReadAll();

private:
    void ReadFormatChunk(TStream& stream, uint32_t size);

    TStream* stream_ = nullptr;
    TSoundFormat format_;
    int64_t dataStart_ = 0;
    int64_t dataSize_ = 0;
    int64_t position_ = 0;
};
