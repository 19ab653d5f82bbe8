/*
 * Copies pixel rectangles between 24- and 32-bit memory views row by row. Callers first ask
 * CanCopyPixelsStraight. CopyPixels then moves each row with memmove when both sides have the same
 * pixel size, and otherwise widens or narrows it one pixel at a time.
 */
#include "platform/PixelCopies.h"

#include <cstring>
#include <utility>

namespace {

bool ColourFormat(TPixelFormat format)
{
    return format == TPixelFormat::pf24bit || format == TPixelFormat::pf32bit;
}

void ExpandRow(const uint8_t* source, uint8_t* dest, int width)
{
    // Each word is 0xFF<<24 | red<<16 | green<<8 | blue; on a little-endian machine its bytes lie
    // blue, green, red, 0xFF, as pf32bit expects.
    auto* out = reinterpret_cast<uint32_t*>(dest);
    for (int x = 0; x < width; ++x, source += 3)
        out[x] = 0xFF000000u | uint32_t(source[2]) << 16 | uint32_t(source[1]) << 8 | source[0];
}

void NarrowRow(const uint8_t* source, uint8_t* dest, int width)
{
    for (int x = 0; x < width; ++x, source += 4, dest += 3) {
        dest[0] = source[0];
        dest[1] = source[1];
        dest[2] = source[2];
    }
}

} // namespace

bool CanCopyPixelsStraight(const TPixelRows& source, const TPixelRows& dest)
{
    if (!ColourFormat(source.Format) || !ColourFormat(dest.Format) || source.Empty() || dest.Empty())
        return false;
    const auto span = [](const TPixelRows& rows) {
        // For bottom-up memory the last image row has the lowest address, so the span is taken by
        // address: Height 4, Stride -100 gives first = Row(3) = Top - 300.
        const uint8_t* first = rows.Row(rows.Stride < 0 ? rows.Height - 1 : 0);
        const uint8_t* last = rows.Row(rows.Stride < 0 ? 0 : rows.Height - 1) + int64_t(rows.Width) * rows.BytesPerPixel();
        return std::make_pair(first, last);
    };
    const auto [sourceFirst, sourceLast] = span(source);
    const auto [destFirst, destLast] = span(dest);
    // Only byte ranges that do not overlap pass; ranges that just touch still count as separate.
    return sourceLast <= destFirst || destLast <= sourceFirst;
}

void CopyPixels(const TPixelRows& source, int sx, int sy, const TPixelRows& dest, int dx, int dy, int width,
                int height)
{
    const int sourceBytes = source.BytesPerPixel();
    const int destBytes = dest.BytesPerPixel();
    for (int y = 0; y < height; ++y) {
        const uint8_t* from = source.Row(sy + y) + int64_t(sx) * sourceBytes;
        uint8_t* to = dest.Row(dy + y) + int64_t(dx) * destBytes;
        // Equal sizes copy bytes as they are, so 32 to 32 keeps the fourth byte; otherwise 3
        // source bytes means widening, and anything else narrowing from 32 to 24.
        if (sourceBytes == destBytes)
            std::memmove(to, from, size_t(width) * size_t(sourceBytes));
        else if (sourceBytes == 3)
            ExpandRow(from, to, width);
        else
            NarrowRow(from, to, width);
    }
}
