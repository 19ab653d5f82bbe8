/*
 * Decodes a BMP file from a stream into a TiBitmap. LoadBMP notes where the file starts, then
 * ReadHeader parses and checks the file and info headers, and StyleOf turns the bit depth into a
 * bitmap style used to size the bitmap. For paletted styles, ReadPalette seeks to the colour table
 * behind the info header. ReadPixels then seeks to the data offset and either reads the rows as
 * stored or runs TRunLengthDecoder. Every seek is relative to that start, so a file embedded
 * mid-stream still loads, and bottom-first files are flipped at the end.
 */
#include "imaging/iBitmapsBMP.h"

#include "core/Exceptions.h"
#include "core/Streams.h"
#include "core/iColors.h"
#include "imaging/ImageDecoding.h"
#include "imaging/iBitmaps.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr const char* HeaderFailed = "bmp - gbm_read_header failed";
constexpr const char* DataFailed = "bmp - read_data failed";

constexpr uint32_t FileHeaderSize = 14;
constexpr uint32_t CoreHeaderSize = 12; // OS/2 1.x: 16-bit sizes, 3-byte palette entries
constexpr uint32_t RLE8 = 1, RLE4 = 2, BitFields = 3;

uint16_t Get16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
// Little-endian; the top byte is widened first so shifting it into bit 31 does not overflow int.
uint32_t Get32(const uint8_t* p) { return uint32_t(p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24); }

struct TBmpHeader {
    uint32_t DataOffset = 0;
    uint32_t InfoSize = 0;
    int32_t Width = 0;
    int32_t Height = 0;  // negative: rows stored top first
    uint16_t BitsPerPixel = 0;
    uint32_t Compression = 0;
    uint32_t ColorsUsed = 0;
    bool TopDown() const { return Height < 0; }
    int32_t Rows() const { return std::abs(Height); }
};

void ReadExactly(TStream& stream, void* buffer, int64_t count, const char* failure)
{
    if (stream.Read(buffer, count) != count)
        throw Exception(failure);
}

bool CompressionFits(uint32_t compression, uint16_t bitsPerPixel)
{
    switch (compression) {
    case 0: return true;
    case RLE8: return bitsPerPixel == 8;
    case RLE4: return bitsPerPixel == 4;
    case BitFields: return bitsPerPixel == 16 || bitsPerPixel == 32;
    }
    return false;
}

TBmpHeader ReadHeader(TStream& stream)
{
    uint8_t file[FileHeaderSize];
    if (stream.Read(file, 2) != 2 || file[0] != 'B' || file[1] != 'M')
        throw Exception("bmp - gbm_guess_filetype failed");
    ReadExactly(stream, file + 2, FileHeaderSize - 2, HeaderFailed);
    TBmpHeader header;
    // The offset of the pixel data, counted from the file's first byte.
    header.DataOffset = Get32(file + 10);

    // Only the 40-byte core of the longer info headers is parsed; the rest is skipped because the
    // palette and pixels are reached by seeking.
    uint8_t info[40] = {};
    ReadExactly(stream, info, 4, HeaderFailed);
    header.InfoSize = Get32(info);
    // OS/2 header: 16-bit width at 4, height at 6 and bit depth at 10, with no compression or
    // colour count. Since these are unsigned, such files are never top-down.
    if (header.InfoSize == CoreHeaderSize) {
        ReadExactly(stream, info + 4, CoreHeaderSize - 4, HeaderFailed);
        header.Width = Get16(info + 4);
        header.Height = Get16(info + 6);
        header.BitsPerPixel = Get16(info + 10);
    } else if (header.InfoSize >= 40 && header.InfoSize <= 124) {
        ReadExactly(stream, info + 4, 36, HeaderFailed);
        header.Width = int32_t(Get32(info + 4));
        header.Height = int32_t(Get32(info + 8));
        header.BitsPerPixel = Get16(info + 14);
        header.Compression = Get32(info + 16);
        header.ColorsUsed = Get32(info + 32);
    } else {
        throw Exception(HeaderFailed);
    }
    // INT32_MIN is refused because Rows() would overflow in std::abs; top-down files may not be
    // run-length encoded.
    if (header.Width <= 0 || header.Height == 0 || header.Height == INT32_MIN ||
        !CompressionFits(header.Compression, header.BitsPerPixel) ||
        (header.Height < 0 && (header.Compression == RLE8 || header.Compression == RLE4)))
        throw Exception(HeaderFailed);
    CheckImageSize("bmp - ", header.Width, header.Rows());
    return header;
}

TiBitmapStyle StyleOf(uint16_t bitsPerPixel)
{
    // 16- and 32-bit files pass CompressionFits, but they end here with an exception.
    switch (bitsPerPixel) {
    case 1: return ibPalette1;
    case 4: return ibPalette4;
    case 8: return ibPalette8;
    case 24: return ibColor24;
    }
    throw Exception("bmp - bpp unknown, file format invalid");
}

// The palette follows the info header: blue, green, red and (except in OS/2
// files) a spare byte per entry. Entries the file does not hold are black.
void ReadPalette(TStream& stream, int64_t origin, const TBmpHeader& header, TiBitmap& bitmap)
{
    const int entrySize = header.InfoSize == CoreHeaderSize ? 3 : 4;
    const int capacity = bitmap.ColorCount();
    // For example, an 8-bit file with ColorsUsed 16 reads 16 entries (64 bytes, or 48 for OS/2),
    // and entries 16 to 255 become 0. A count above the capacity is capped at it.
    const int count = header.ColorsUsed == 0 ? capacity : int(std::min<uint32_t>(header.ColorsUsed, uint32_t(capacity)));
    std::vector<uint8_t> entries(size_t(count) * size_t(entrySize));
    // The table starts right after the info header, whatever its size.
    stream.SetPosition(origin + FileHeaderSize + header.InfoSize);
    ReadExactly(stream, entries.data(), int64_t(entries.size()), HeaderFailed);
    for (int i = 0; i < capacity; ++i) {
        const uint8_t* e = &entries[size_t(i) * size_t(entrySize)];
        bitmap.SetPaletteColor(i, i < count ? ColorPack(0, e[2], e[1], e[0]) : 0);
    }
}

// Run-length encoded pixels (8 or 4 bits), rows bottom first as stored. A
// run or a copy that passes the right edge or the last row is cut off; data
// that ends between two instructions ends the picture.
class TRunLengthDecoder {
public:
    // Takes everything from the stream's current position, so the stream must already be at the
    // pixel data.
    TRunLengthDecoder(TiBitmap& bitmap, TStream& stream, bool fourBits)
        : bitmap_(bitmap), data_(stream.ReadRest()), fourBits_(fourBits)
    {
    }

    void Decode()
    {
        while (position_ < data_.size()) {
            // Encoded run: in 4-bit mode the two nibbles alternate, so count 5 with value 0x12
            // gives 1,2,1,2,1.
            const uint8_t count = Next(), value = Next();
            if (count > 0) {
                for (int i = 0; i < count; ++i)
                    Put(fourBits_ ? (i & 1 ? value & 15 : value >> 4) : value);
            } else if (value == 0) {
                // End of line: back to the left edge of the next stored row.
                x_ = 0;
                ++row_;
            } else if (value == 1) {
                // End of bitmap; any bytes after it are ignored.
                return;
            } else if (value == 2) {
                // Delta: right by the first byte and down by the second in stored order, so up in
                // the picture before the final flip.
                x_ += Next();
                row_ += Next();
            } else {
                // Absolute mode: value (3 to 255) literal pixels follow.
                CopyAbsolute(value);
            }
        }
    }

private:
    uint8_t Next()
    {
        // An instruction cut off partway through is an error, unlike data that ends between two
        // instructions.
        if (position_ >= data_.size())
            throw Exception(DataFailed);
        return uint8_t(data_[position_++]);
    }

    void CopyAbsolute(int count)
    {
        uint8_t byte = 0;
        for (int i = 0; i < count; ++i) {
            // In 4-bit mode a new byte is read only at even pixel indices.
            if (!fourBits_ || !(i & 1))
                byte = Next();
            Put(fourBits_ ? (i & 1 ? byte & 15 : byte >> 4) : byte);
        }
        // Each copy fills whole 16-bit words.
        const int bytes = fourBits_ ? (count + 1) / 2 : count;
        // For example, 5 pixels in 4-bit mode take 3 bytes, so one pad byte is skipped.
        if (bytes & 1)
            Next();
    }

    void Put(uint8_t value)
    {
        // Clipped pixels are dropped, but x_ still advances so that later pixels in the row stay
        // in place.
        if (x_ < bitmap_.Width() && row_ < bitmap_.Height()) {
            uint8_t* line = bitmap_.ScanLine(int32_t(row_));
            if (fourBits_)
                line[x_ >> 1] = uint8_t(x_ & 1 ? (line[x_ >> 1] & 0xF0) | value : (line[x_ >> 1] & 0x0F) | value << 4);
            else
                line[x_] = value;
        }
        ++x_;
    }

    TiBitmap& bitmap_;
    std::string data_;
    size_t position_ = 0;
    bool fourBits_;
    // 64-bit, so repeated deltas or long runs cannot overflow before the bounds check in Put.
    int64_t x_ = 0;
    int64_t row_ = 0;
};

void ReadPixels(TStream& stream, int64_t origin, const TBmpHeader& header, TiBitmap& bitmap)
{
    // A seek that does not land on the data offset, for example one past the end, raises
    // DataFailed.
    if (stream.Seek(origin + header.DataOffset, TSeekOrigin::soBeginning) != origin + header.DataOffset)
        throw Exception(DataFailed);
    if (header.Compression == RLE8 || header.Compression == RLE4)
        TRunLengthDecoder(bitmap, stream, header.Compression == RLE4).Decode();
    else
        ReadExactly(stream, bitmap.Bits(), bitmap.DataSize(), DataFailed);
}

} // namespace

void LoadBMP(TiBitmap& bitmap, TStream& stream)
{
    bitmap.Clear();
    // The base for the palette and data offsets.
    const int64_t origin = stream.Position();
    const TBmpHeader header = ReadHeader(stream);
    ResetBitmap(bitmap, StyleOf(header.BitsPerPixel), header.Width, header.Rows());
    // 24-bit files have no colour table to read.
    if (bitmap.Paletted())
        ReadPalette(stream, origin, header, bitmap);
    ReadPixels(stream, origin, header, bitmap);
    // BMP rows are stored bottom-first unless the height is negative.
    if (!header.TopDown())
        bitmap.FlipVert();
}
