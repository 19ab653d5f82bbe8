#include "imaging/iBitmapsGIF.h"

#include "core/Exceptions.h"
#include "core/Streams.h"
#include "core/iColors.h"
#include "imaging/ImageDecoding.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

namespace {

// What one file's frames may hold in all (each frame counted as at least
// MinFramePixels, so a flood of tiny frames is bounded too).
constexpr int64_t MaxFilePixels = 4 * MaxImagePixels;
constexpr int64_t MinFramePixels = 4096;

constexpr int Introducer = '!';
constexpr int ImageSeparator = ',';

// --- Bytes from the stream; the end of the data reads as -1 ---

int ReadByte(TStream& stream)
{
    uint8_t byte = 0;
    return stream.Read(&byte, 1) == 1 ? byte : -1;
}

int PeekByte(TStream& stream)
{
    const int byte = ReadByte(stream);
    if (byte >= 0)
        stream.Seek(-1, TSeekOrigin::soCurrent);
    return byte;
}

// Reads up to count bytes (fewer at the end of the data); the rest of buffer
// stays as it was.
int ReadSome(TStream& stream, uint8_t* buffer, int count)
{
    return int(std::max<int64_t>(0, stream.Read(buffer, count)));
}

uint16_t Get16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

// One data sub-block into block (255 bytes): its length, 0 at the terminator
// or the end of the data; a block running past the end is shortened.
int ReadSubBlock(TStream& stream, uint8_t* block)
{
    const int size = ReadByte(stream);
    return size <= 0 ? 0 : ReadSome(stream, block, size);
}

void SkipSubBlocks(TStream& stream)
{
    uint8_t block[255];
    while (ReadSubBlock(stream, block) > 0) {
    }
}

// --- LZW ---

constexpr int MaxCodes = 4096;
constexpr int MaxCodeSizeBits = 12;

// Codes packed least significant bit first into data sub-blocks. The last two
// bytes of a block stay in front of the next one, so a code may straddle
// blocks (a code is at most 12 bits, so two bytes always hold what is left).
class TCodeInput {
public:
    explicit TCodeInput(TStream& stream) : stream_(stream) {}

    // The next code of width bits, or -1 when the data ended before it.
    int Next(int width)
    {
        while (bit_ + width > bytes_ * 8) {
            if (ended_)
                return -1;
            Refill();
        }
        const int index = bit_ >> 3;
        if (index > 256)
            throw Exception("iGIFDecompress - index_start too large");
        const uint32_t window = buffer_[index] | buffer_[index + 1] << 8 | uint32_t(buffer_[index + 2]) << 16;
        bit_ += width;
        return int(window >> ((bit_ - width) & 7) & ((1u << width) - 1));
    }

    // Skips the sub-blocks left up to the terminator.
    void SkipRest()
    {
        if (!ended_)
            SkipSubBlocks(stream_);
        ended_ = true;
    }

private:
    void Refill()
    {
        buffer_[0] = buffer_[bytes_ - 2];
        buffer_[1] = buffer_[bytes_ - 1];
        bit_ -= (bytes_ - 2) * 8;
        const int got = ReadSubBlock(stream_, buffer_ + 2);
        ended_ = got == 0;
        bytes_ = 2 + got;
    }

    TStream& stream_;
    // Two carried bytes, a sub-block of up to 255, and slack for the window.
    uint8_t buffer_[2 + 255 + 3] = {};
    int bytes_ = 2;
    int bit_ = 16;
    bool ended_ = false;
};

// Pixels in the order they are decoded: row by row, left to right; the rows
// of an interlaced frame in four passes (0, 8, 16, ...; 4, 12, ...; 2, 6,
// ...; 1, 3, 5, ...).
class TPixelOutput {
public:
    TPixelOutput(TiBitmap& bitmap, bool interlaced)
        : bitmap_(bitmap), width_(bitmap.Width()), height_(bitmap.Height()), interlaced_(interlaced)
    {
        row_ = bitmap_.ScanLine(0);
    }

    bool Full() const { return y_ >= height_; }

    void Put(uint8_t index)
    {
        if (Full())
            return;
        row_[x_] = index;
        if (++x_ == width_) {
            x_ = 0;
            NextRow();
        }
    }

private:
    void NextRow()
    {
        static constexpr int starts[] = {0, 4, 2, 1};
        static constexpr int steps[] = {8, 8, 4, 2};
        if (!interlaced_) {
            ++y_;
        } else {
            y_ += steps[pass_];
            while (y_ >= height_ && pass_ < 3)
                y_ = starts[++pass_];
        }
        if (!Full())
            row_ = bitmap_.ScanLine(y_);
    }

    TiBitmap& bitmap_;
    int32_t width_, height_;
    bool interlaced_;
    int32_t x_ = 0, y_ = 0;
    int pass_ = 0;
    uint8_t* row_;
};

class TLzwDecoder {
public:
    TLzwDecoder(int minimumCodeSize, TStream& stream, TPixelOutput& output)
        : clear_(1 << minimumCodeSize), end_(clear_ + 1), minimumCodeSize_(minimumCodeSize), input_(stream),
          output_(output)
    {
        Reset();
    }

    void Run()
    {
        while (!output_.Full()) {
            const int code = input_.Next(width_);
            if (code < 0 || code == end_)
                break;
            if (code == clear_)
                Reset();
            else if (previous_ < 0)
                First(code);
            else
                Step(code);
        }
        input_.SkipRest();
    }

private:
    void Reset()
    {
        for (int code = 0; code < MaxCodes; ++code) {
            prefix_[code] = 0;
            suffix_[code] = code < clear_ ? uint16_t(code) : 0;
        }
        width_ = minimumCodeSize_ + 1;
        limit_ = 2 * clear_;
        next_ = clear_ + 2;
        previous_ = -1;
    }

    // The first code after a clear code stands for itself.
    void First(int code)
    {
        first_ = uint16_t(code);
        previous_ = code;
        output_.Put(uint8_t(code));
    }

    void Step(int code)
    {
        const int incoming = code;
        int top = 0;
        if (code >= next_) {
            // Not in the table yet: the previous string plus its own first value.
            stack_[top++] = first_;
            code = previous_;
        }
        while (code >= clear_) {
            if (code > MaxCodes - 1)
                throw Exception("TiGIFItem.Decompress - code too large");
            if (prefix_[code] == code || top >= MaxCodes)
                throw Exception("TiGIFItem.Decompress - circular decoder table entry");
            stack_[top++] = suffix_[code];
            code = prefix_[code];
        }
        first_ = suffix_[code];
        stack_[top++] = first_;
        if (next_ <= MaxCodes - 1) {
            prefix_[next_] = uint16_t(previous_);
            suffix_[next_] = first_;
            if (++next_ >= limit_ && limit_ <= MaxCodes - 1) {
                limit_ *= 2;
                ++width_;
            }
        }
        previous_ = incoming;
        while (top > 0)
            output_.Put(uint8_t(stack_[--top]));
    }

    const int clear_;
    const int end_;
    const int minimumCodeSize_;
    TCodeInput input_;
    TPixelOutput& output_;
    uint16_t prefix_[MaxCodes];
    uint16_t suffix_[MaxCodes];
    uint16_t stack_[MaxCodes + 1];
    int width_ = 0;
    int limit_ = 0;
    int next_ = 0;
    int previous_ = -1;
    uint16_t first_ = 0;
};

} // namespace

// --- TiGIFPalette ---

void TiGIFPalette::Clear()
{
    triples_.fill(0);
    count_ = 0;
    bits_ = 0;
}

void TiGIFPalette::SetBits(int bits)
{
    bits_ = std::clamp(bits, 0, 8);
    count_ = 1 << bits_;
}

void TiGIFPalette::LoadFromStream(TStream& stream)
{
    ReadSome(stream, triples_.data(), count_ * 3);
}

void TiGIFPalette::CopyTo(TiBitmap& bitmap) const
{
    if (!bitmap.Paletted() || bitmap.Gray())
        throw Exception("TiGIFPalette.CopyTo - non-palette bitmap");
    for (int i = 0; i < count_ && i < bitmap.ColorCount(); ++i)
        bitmap.SetPaletteColor(i, ColorPack(0, Triple(i)[0], Triple(i)[1], Triple(i)[2]));
}

// --- TiGIFItem ---

TiGIFItem::TiGIFItem(TiGIFImage& image) : image_(image) {}

void TiGIFItem::Reset()
{
    bitmap_.Clear();
    Palette.Clear();
    Left = Top = 0;
    Interlaced = HasLocalPalette = false;
    Comments.Clear();
    Delay = 10;
    Transparent = false;
    TransparentIndex = 0;
    Disposal = 0;
    LoopCount = 0;
}

bool TiGIFItem::LoadFromStream(TStream& stream)
{
    Reset();
    ExtensionsGet(stream);
    if (PeekByte(stream) != ImageSeparator)
        return false;
    ImageDescriptorLoad(stream);
    Decompress(stream);
    return true;
}

void TiGIFItem::ExtensionsGet(TStream& stream)
{
    for (;;) {
        const int next = PeekByte(stream);
        if (next != Introducer)
            return; // the image, the trailer, the end of the data, or damage
        ReadByte(stream);
        switch (ReadByte(stream)) {
        case -1:
            return;
        case 0x01: { // plain text: its 13-byte header and its text
            uint8_t header[13];
            ReadSome(stream, header, sizeof header);
            SkipSubBlocks(stream);
            break;
        }
        case 0xF9:
            ExtensionGraphicControlLoad(stream);
            break;
        case 0xFE:
            ExtensionCommentLoad(stream);
            break;
        case 0xFF:
            ExtensionApplicationLoad(stream);
            break;
        default:
            throw Exception("TiGIFItem.ExtensionsGet - unknown extension type");
        }
    }
}

void TiGIFItem::ExtensionGraphicControlLoad(TStream& stream)
{
    // Block size, flags, delay, transparent index, terminator.
    uint8_t block[6] = {};
    ReadSome(stream, block, sizeof block);
    Transparent = block[1] & 1;
    Disposal = block[1] >> 2 & 7;
    Delay = Get16(block + 2);
    TransparentIndex = block[4];
}

void TiGIFItem::ExtensionCommentLoad(TStream& stream)
{
    uint8_t block[255];
    while (const int size = ReadSubBlock(stream, block))
        Comments.Add(std::string(reinterpret_cast<const char*>(block), size_t(size)));
}

void TiGIFItem::ExtensionApplicationLoad(TStream& stream)
{
    if (ReadByte(stream) != 11)
        throw Exception("TiGIFItem.ExtensionsGet - unknown application subextension format");
    char identifier[11] = {};
    ReadSome(stream, reinterpret_cast<uint8_t*>(identifier), sizeof identifier);
    const std::string name(identifier, sizeof identifier);
    if (name != "NETSCAPE2.0" && name != "ANIMEXTS1.0")
        throw Exception("TiGIFItem.ExtensionsGet - unknown application subextension type");
    ExtensionNetscapeLoad(stream);
}

// Sub-blocks whose first byte (its low 3 bits) says what they carry: 1 the
// loop count, 2 a buffer size (not used).
void TiGIFItem::ExtensionNetscapeLoad(TStream& stream)
{
    uint8_t block[255];
    while (const int size = ReadSubBlock(stream, block)) {
        const int kind = block[0] & 7;
        if ((kind == 1 && size < 3) || (kind == 2 && size < 5))
            throw Exception("TiGIFItem.ExtensionNetscapeLoad - invalid GIF data");
        if (kind == 1)
            LoopCount = Get16(block + 1);
    }
}

void TiGIFItem::ImageDescriptorLoad(TStream& stream)
{
    // ",", left, top, width, height, flags.
    uint8_t descriptor[10] = {};
    ReadSome(stream, descriptor, sizeof descriptor);
    Left = Get16(descriptor + 1);
    Top = Get16(descriptor + 3);
    const uint16_t width = Get16(descriptor + 5);
    const uint16_t height = Get16(descriptor + 7);
    Interlaced = descriptor[9] & 0x40;
    HasLocalPalette = descriptor[9] & 0x80;
    if (width == 0 || height == 0)
        throw Exception("TiGIFItem.LoadFromStream - image width and height must be greater then zero");
    CheckImageSize("TiGIFItem.LoadFromStream - ", width, height);
    image_.ClaimPixels(width, height);
    bitmap_.SetStyle(ibPalette8);
    bitmap_.SetSize(width, height);
    if (HasLocalPalette) {
        Palette.SetBits((descriptor[9] & 7) + 1);
        Palette.LoadFromStream(stream);
        Palette.CopyTo(bitmap_);
    } else {
        image_.GlobalPalette.CopyTo(bitmap_);
    }
}

void TiGIFItem::Decompress(TStream& stream)
{
    std::memset(bitmap_.Bits(), 0, size_t(bitmap_.DataSize()));
    const int minimumCodeSize = ReadByte(stream);
    if (minimumCodeSize < 0)
        return;
    // The clear code 2^size must leave room in the 4096-entry table.
    if (minimumCodeSize >= MaxCodeSizeBits)
        throw Exception("TiGIFItem.Decompress - code_clear too large");
    TPixelOutput output(bitmap_, Interlaced);
    auto decoder = std::make_unique<TLzwDecoder>(minimumCodeSize, stream, output);
    decoder->Run();
}

// --- TiGIFImage ---

void TiGIFImage::LoadFromStream(TStream& stream)
{
    uint8_t header[13] = {};
    ReadSome(stream, header, sizeof header);
    if (std::toupper(header[0]) != 'G' || std::toupper(header[1]) != 'I' || std::toupper(header[2]) != 'F')
        throw Exception("TiGIFHeader.LoadFromStream - invalid GIF signature");
    Width = Get16(header + 6);
    Height = Get16(header + 8);
    BackgroundIndex = header[11];
    HasGlobalPalette = header[10] & 0x80;
    GlobalPalette.Clear();
    if (HasGlobalPalette) {
        GlobalPalette.SetBits((header[10] & 7) + 1);
        GlobalPalette.LoadFromStream(stream);
    }
    ItemsLoad(stream);
}

void TiGIFImage::ItemsLoad(TStream& stream)
{
    items_.clear();
    pixelsClaimed_ = 0;
    for (;;) {
        int block = ReadByte(stream);
        while (block == 0)
            block = ReadByte(stream);
        if (block != Introducer && block != ImageSeparator)
            return; // the trailer, the end of the data, or a block we do not know
        stream.Seek(-1, TSeekOrigin::soCurrent);
        auto item = std::make_unique<TiGIFItem>(*this);
        if (!item->LoadFromStream(stream))
            return;
        items_.push_back(std::move(item));
    }
}

void TiGIFImage::ClaimPixels(int64_t width, int64_t height)
{
    pixelsClaimed_ += std::max(width * height, MinFramePixels);
    if (pixelsClaimed_ > MaxFilePixels)
        throw Exception("TiGIFItem.LoadFromStream - image too large");
}

void LoadGIF(TiBitmap& bitmap, TStream& stream, int32_t number)
{
    TiGIFImage image;
    image.LoadFromStream(stream);
    if (image.Count() == 0)
        return;
    bitmap.Swap(image.Items(std::clamp(number, 0, image.Count() - 1)).Bitmap());
}
