#include "media/VideoBitstreamSizes.h"

#include <optional>

namespace {

// Reads bits from the most significant end of each byte, and zeros past the
// end: the decoder reads on past a record into the zeros that follow it in
// the bitstream buffer, so a header cut short means what it means there.
class TBitReader {
public:
    TBitReader(const uint8_t* data, size_t length) : data_(data), bits_(length * 8) {}

    uint32_t Read(int count)
    {
        uint32_t value = 0;
        for (int i = 0; i < count; ++i) {
            uint32_t bit = 0;
            if (position_ < bits_)
                bit = (data_[position_ / 8] >> (7 - position_ % 8)) & 1;
            ++position_;
            value = value << 1 | bit;
        }
        return value;
    }
    void Skip(int count) { Read(count); }

private:
    const uint8_t* data_;
    size_t bits_;
    size_t position_ = 0;
};

constexpr uint32_t kExtendedAspectRatio = 15;
constexpr uint32_t kRectangular = 0;
constexpr uint32_t kGrayscale = 3;

// Bits that hold a number below resolution: at least one.
int TimeIncrementBits(uint32_t resolution)
{
    int bits = 0;
    for (uint32_t value = resolution > 0 ? resolution - 1 : 0; value != 0; value >>= 1)
        ++bits;
    return bits > 0 ? bits : 1;
}

// The video object layer header that follows a start code.
std::optional<TiBitstreamFrameSize> ReadLayerHeader(TBitReader& bits)
{
    bits.Skip(1); // random accessible
    bits.Skip(8); // object type
    uint32_t version = 1;
    if (bits.Read(1)) { // object layer identifier
        version = bits.Read(4);
        bits.Skip(3); // priority
    }
    if (bits.Read(4) == kExtendedAspectRatio)
        bits.Skip(16); // pixel aspect width and height
    if (bits.Read(1)) { // control parameters
        bits.Skip(2 + 1); // chroma format, low delay
        if (bits.Read(1))  // buffer verifier parameters, with their marker bits
            bits.Skip(15 + 1 + 15 + 1 + 15 + 1 + 3 + 11 + 1 + 15 + 1);
    }
    const uint32_t shape = bits.Read(2);
    if (shape == kGrayscale && version != 1)
        bits.Skip(4);
    bits.Skip(1); // marker
    const int incrementBits = TimeIncrementBits(bits.Read(16));
    bits.Skip(1); // marker
    if (bits.Read(1)) // fixed rate
        bits.Skip(incrementBits);
    if (shape != kRectangular)
        return std::nullopt;
    bits.Skip(1); // marker
    TiBitstreamFrameSize size;
    size.Width = static_cast<int32_t>(bits.Read(13));
    bits.Skip(1); // marker
    size.Height = static_cast<int32_t>(bits.Read(13));
    return size;
}

} // namespace

std::vector<TiBitstreamFrameSize> BitstreamFrameSizes(const uint8_t* data, size_t length)
{
    std::vector<TiBitstreamFrameSize> sizes;
    for (size_t i = 0; i + 4 <= length; ++i) {
        const bool layerStart = data[i] == 0 && data[i + 1] == 0 && data[i + 2] == 1 && (data[i + 3] & 0xF0) == 0x20;
        if (!layerStart)
            continue;
        TBitReader bits(data + i + 4, length - i - 4);
        if (const auto size = ReadLayerHeader(bits))
            sizes.push_back(*size);
    }
    return sizes;
}
