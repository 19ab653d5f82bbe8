// TiBitmap's whole-bitmap effects: negative, upside-down, mirror.

#include "imaging/iBitmaps.h"

#include "core/Exceptions.h"
#include "imaging/iBitmapsRows.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace {

// Each byte with its bits in reverse order / its two nibbles exchanged.
constexpr std::array<uint8_t, 256> MakeReversedBits()
{
    std::array<uint8_t, 256> table {};
    for (int v = 0; v < 256; ++v) {
        int r = 0;
        for (int bit = 0; bit < 8; ++bit)
            r |= (v >> bit & 1) << (7 - bit);
        table[v] = uint8_t(r);
    }
    return table;
}

constexpr std::array<uint8_t, 256> MakeSwappedNibbles()
{
    std::array<uint8_t, 256> table {};
    for (int v = 0; v < 256; ++v)
        table[v] = uint8_t((v & 15) << 4 | v >> 4);
    return table;
}

constexpr std::array<uint8_t, 256> reversedBits = MakeReversedBits();
constexpr std::array<uint8_t, 256> swappedNibbles = MakeSwappedNibbles();

// Moves the bits of a run of bytes towards the start by shift (1 to 7) bits;
// the last bits become 0.
void ShiftBitsLeft(uint8_t* bytes, size_t count, int shift)
{
    for (size_t i = 0; i < count; ++i) {
        const int next = i + 1 < count ? bytes[i + 1] : 0;
        bytes[i] = uint8_t(bytes[i] << shift | next >> (8 - shift));
    }
}

// Reverses the order of the pixels of a row of 1- or 4-bit pixels: the
// bytes in reverse order, each byte's pixels reversed by table, then the
// row moved back by the bits the last byte held beyond the width.
void MirrorPackedRow(uint8_t* row, int32_t width, int bitsPerPixel, const std::array<uint8_t, 256>& reverse)
{
    const int perByte = 8 / bitsPerPixel;
    const size_t bytes = size_t((width + perByte - 1) / perByte);
    std::reverse(row, row + bytes);
    for (size_t i = 0; i < bytes; ++i)
        row[i] = reverse[row[i]];
    const int unused = int(bytes) * perByte - width;
    if (unused > 0)
        ShiftBitsLeft(row, bytes, unused * bitsPerPixel);
}

// Reverses the order of width pixels of Size bytes each.
template<int Size>
void MirrorRow(uint8_t* row, int32_t width)
{
    uint8_t pixel[Size];
    for (int32_t left = 0, right = width - 1; left < right; ++left, --right) {
        uint8_t* a = row + int64_t(left) * Size;
        uint8_t* b = row + int64_t(right) * Size;
        std::memcpy(pixel, a, Size);
        std::memcpy(a, b, Size);
        std::memcpy(b, pixel, Size);
    }
}

// Flips the bits of mask in every 16-bit pixel of a row.
void XorPixels16(uint8_t* row, int32_t width, uint16_t mask)
{
    for (int32_t x = 0; x < width; ++x) {
        uint16_t v;
        std::memcpy(&v, row + 2 * x, 2);
        v ^= mask;
        std::memcpy(row + 2 * x, &v, 2);
    }
}

} // namespace

void TiBitmap::Invert()
{
    if (!prepared_)
        throw Exception("can't invert not prepared bitmap");
    if (paletted_) {
        for (int i = 0; i < colorCount_; ++i)
            info_->Colors[i] ^= 0xFFFFFF;
        if (dib_)
            dib_->SetColorTable(0, colorCount_, info_->Colors);
        return;
    }
    const size_t rowPixelBytes = size_t((int64_t(width_) * bitsPerPixel_ + 7) / 8);
    for (int32_t y = 0; y < height_; ++y) {
        uint8_t* row = ScanLine(y);
        switch (style_) {
        case ibColor15:
            XorPixels16(row, width_, 0x7FFF);
            break;
        case ibColor16:
            XorPixels16(row, width_, 0xFFFF);
            break;
        case ibColor32:
            for (int32_t x = 0; x < width_; ++x)
                StorePixel32(row + 4 * x, LoadPixel32(row + 4 * x) ^ 0xFFFFFF);
            break;
        default:
            // Gray styles and 24-bit colour: every byte of the pixels.
            for (size_t i = 0; i < rowPixelBytes; ++i)
                row[i] = uint8_t(~row[i]);
            break;
        }
    }
}

void TiBitmap::FlipVert()
{
    if (!prepared_)
        throw Exception("can't flip not prepared bitmap");
    std::vector<uint8_t> spare(static_cast<size_t>(rowBytes_));
    for (int32_t top = 0, bottom = height_ - 1; top < bottom; ++top, --bottom) {
        std::memcpy(spare.data(), ScanLine(top), spare.size());
        std::memcpy(ScanLine(top), ScanLine(bottom), spare.size());
        std::memcpy(ScanLine(bottom), spare.data(), spare.size());
    }
}

void TiBitmap::FlipHorz()
{
    if (!prepared_)
        throw Exception("can't flip not prepared bitmap");
    for (int32_t y = 0; y < height_; ++y) {
        uint8_t* row = ScanLine(y);
        switch (bitsPerPixel_) {
        case 1:
            MirrorPackedRow(row, width_, 1, reversedBits);
            break;
        case 4:
            MirrorPackedRow(row, width_, 4, swappedNibbles);
            break;
        case 8:
            MirrorRow<1>(row, width_);
            break;
        case 16:
            MirrorRow<2>(row, width_);
            break;
        case 24:
            MirrorRow<3>(row, width_);
            break;
        case 32:
            MirrorRow<4>(row, width_);
            break;
        default:
            throw Exception("that style bitmap flip is not supported");
        }
    }
}
