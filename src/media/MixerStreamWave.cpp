/*
 * Parses a RIFF WAVE header and serves the PCM data chunk as a seekable stream. Open walks the
 * chunks from the stream's current position. It takes the format from the fmt chunk and the start
 * and length from the data chunk, then trims the length to whole frames. Read seeks the underlying
 * stream to the data start plus position_ before every read, so the underlying position between
 * calls does not matter.
 */
#include "media/MixerStreamWave.h"

#include "core/Exceptions.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

constexpr uint16_t WaveFormatPcm = 1;
constexpr uint16_t WaveFormatExtensible = 0xFFFE;

// Little-endian: the bytes 0x34 0x12 give 0x1234.
uint16_t Word(const uint8_t* bytes)
{
    return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
}

uint32_t Long(const uint8_t* bytes)
{
    return static_cast<uint32_t>(Word(bytes)) | (static_cast<uint32_t>(Word(bytes + 2)) << 16);
}

bool HasId(const uint8_t* bytes, const char* id)
{
    return std::memcmp(bytes, id, 4) == 0;
}

} // namespace

void TiMixerStreamWave::Open(TStream& stream)
{
    if (stream_)
        throw Exception("Stream is already open");
    uint8_t header[12];
    if (stream.Read(header, 12) != 12 || !HasId(header, "RIFF") || !HasId(header + 8, "WAVE"))
        throw Exception("Wave is invalid");

    const int64_t streamSize = stream.Size();
    uint8_t chunk[8];
    // A short read or a chunk with a zero identifier ends the walk.
    while (stream.Read(chunk, 8) == 8 && Long(chunk) != 0) {
        const uint32_t size = Long(chunk + 4);
        const int64_t start = stream.Position();
        if (HasId(chunk, "fmt ")) {
            ReadFormatChunk(stream, size);
        } else if (HasId(chunk, "data")) {
            dataStart_ = start;
            // A data chunk that claims more than the stream holds is cut to what remains.
            dataSize_ = std::clamp<int64_t>(streamSize - start, 0, size);
        }
        // Chunks are padded to an even length.
        const int64_t next = start + size + (size & 1);
        if (next >= streamSize)
            break;
        stream.Seek(next, TSeekOrigin::soBeginning);
    }
    if (format_.BlockAlign() > 0)
        dataSize_ -= dataSize_ % format_.BlockAlign();
    stream_ = &stream;
}

void TiMixerStreamWave::ReadFormatChunk(TStream& stream, uint32_t size)
{
    // WAVEFORMATEX, and the sub-format of WAVEFORMATEXTENSIBLE.
    uint8_t fields[26] = {};
    // Bytes past the first 26 are left unread; Open seeks over them to the next chunk.
    const int64_t wanted = std::min<int64_t>(size, sizeof(fields));
    if (size < 16 || stream.Read(fields, wanted) != wanted)
        throw Exception("Wave is invalid");
    uint16_t tag = Word(fields);
    // WAVE_FORMAT_EXTENSIBLE keeps the real format tag in the first two bytes of its sub-format,
    // at offset 24.
    if (tag == WaveFormatExtensible && size >= 26)
        tag = Word(fields + 24);
    if (tag != WaveFormatPcm)
        throw Exception("Unsupported sound format");
    // WAVEFORMATEX offsets: channels at 2, sample rate at 4, bits per sample at 14. The rate is
    // capped to fit an int.
    format_.Channels = Word(fields + 2);
    format_.SamplesPerSec = static_cast<int>(std::min<uint32_t>(Long(fields + 4), INT32_MAX));
    format_.BitsPerSample = Word(fields + 14);
}

int64_t TiMixerStreamWave::Read(void* buffer, int64_t count)
{
    if (!stream_)
        throw Exception("Stream not opened");
    // Reads never go past the data's end, and a negative count reads nothing.
    count = std::clamp<int64_t>(count, 0, dataSize_ - position_);
    if (count == 0)
        return 0;
    stream_->Seek(dataStart_ + position_, TSeekOrigin::soBeginning);
    const int64_t read = std::max<int64_t>(stream_->Read(buffer, count), 0);
    position_ += read;
    return read;
}

int64_t TiMixerStreamWave::Seek(int64_t offset, TSeekOrigin origin)
{
    int64_t target = offset;
    if (origin == TSeekOrigin::soCurrent)
        target += position_;
    else if (origin == TSeekOrigin::soEnd)
        target += dataSize_;
    target = std::clamp<int64_t>(target, 0, dataSize_);
    if (format_.BlockAlign() > 0)
        target -= target % format_.BlockAlign();
    position_ = target;
    return position_;
}

std::vector<uint8_t> TiMixerStreamWave::ReadAll()
{
    std::vector<uint8_t> data(static_cast<size_t>(dataSize_));
    Seek(0, TSeekOrigin::soBeginning);
    data.resize(static_cast<size_t>(Read(data.data(), dataSize_)));
    return data;
}
