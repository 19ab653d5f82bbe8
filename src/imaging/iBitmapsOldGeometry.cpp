// Whole-buffer geometry of the page-engine buffers (turning, reducing) and
// the operations that look at single pixels.

#include "imaging/iBitmapsOld.h"
#include "imaging/iBitmapsOldClipping.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// The truncated mean of n x n blocks of source memory (blocks counted from
// the bottom-left corner) into every pixel of dest.
void DownsampleRows(const TiBitmapAbstract& source, TiBitmapAbstract& dest, int n)
{
    // Rows() is indexed in memory order, so dest row r takes source memory rows r*n through
    // r*n+n-1. The pointer s runs straight along each source row over Width*n pixels, so source
    // columns or rows past that are never read.
    const int bytesPerPixel = dest.BytesPerPixel();
    const uint64_t count = uint64_t(n) * uint64_t(n);
    std::vector<uint64_t> sums(size_t(dest.Width()) * bytesPerPixel);
    for (int32_t row = 0; row < dest.Height(); ++row) {
        std::fill(sums.begin(), sums.end(), 0);
        for (int k = 0; k < n; ++k) {
            const uint8_t* s = source.Rows()[int64_t(row) * n + k];
            for (int32_t x = 0; x < dest.Width(); ++x) {
                for (int i = 0; i < n; ++i) {
                    for (int b = 0; b < bytesPerPixel; ++b)
                        sums[size_t(x) * bytesPerPixel + b] += *s++;
                }
            }
        }
        uint8_t* d = dest.Rows()[row];
        for (size_t i = 0; i < sums.size(); ++i)
            d[i] = static_cast<uint8_t>(sums[i] / count);
    }
}

bool Inside(const TiBitmapAbstract& buffer, int32_t x, int32_t y)
{
    return x >= 0 && y >= 0 && x < buffer.Width() && y < buffer.Height();
}

// Calls pixel(x, y) for the points of a line from (x1, y1) towards (x2, y2),
// the end point left out (so lines joined end to start invert their shared
// point once).
template<class Pixel>
void LinePoints(int64_t x1, int64_t y1, int64_t x2, int64_t y2, Pixel pixel)
{
    // dy is kept negative and error starts at dx + dy, so both coordinates may step in one pass
    // and diagonal moves come out.
    const int64_t dx = std::abs(x2 - x1);
    const int64_t dy = -std::abs(y2 - y1);
    const int sx = x1 < x2 ? 1 : -1;
    const int sy = y1 < y2 ? 1 : -1;
    int64_t error = dx + dy;
    // Trace from (0,0) to (3,1): dx 3, dy -1, error 2; the loop visits (0,0), (1,0) and (2,1),
    // then stops on reaching (3,1) without visiting it.
    while (x1 != x2 || y1 != y2) {
        pixel(x1, y1);
        const int64_t twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x1 += sx;
        }
        if (twice <= dx) {
            error += dx;
            y1 += sy;
        }
    }
}

} // namespace

void TiBitmap24::Downsample(const TiBitmap24& source, int n)
{
    if (IsEmpty() || source.IsEmpty() || n < 1 || &source == this)
        return;
    // The source need only be at least n times as large; for example a 101-wide source with n = 2
    // serves a 50-wide buffer, and its last column is ignored.
    if (source.Width() / n < Width() || source.Height() / n < Height())
        return;
    DownsampleRows(source, *this, n);
}

void TiBitmap8::Downsample(const TiBitmap8& source, int n)
{
    if (IsEmpty() || source.IsEmpty() || n < 1 || &source == this)
        return;
    // The 8-bit version asks for exact multiples instead, so a 101-wide source never reduces with
    // n = 2.
    if (int64_t(Width()) * n != source.Width() || int64_t(Height()) * n != source.Height())
        return;
    DownsampleRows(source, *this, n);
}

void TiBitmap24::PixelAt(int32_t x, int32_t y, TiPixel24& result) const
{
    // Outside the buffer the result is left as the caller had it.
    if (!Inside(*this, x, y))
        return;
    const uint8_t* p = ScanLine(y) + int64_t(x) * 3;
    result = {p[0], p[1], p[2]};
}

uint8_t TiBitmap8::PixelAt(int32_t x, int32_t y) const
{
    // Outside the buffer a pixel reads as 0.
    return Inside(*this, x, y) ? ScanLine(y)[x] : 0;
}

int32_t TiBitmap8::NeighbourSum(int32_t x, int32_t y) const
{
    // The centre weighs 8 and each neighbour inside the buffer 1; a full interior neighbourhood of
    // 255 gives 16 * 255 = 4080, while a corner pixel drops its five missing neighbours.
    int32_t sum = 0;
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            const int64_t px = int64_t(x) + dx;
            const int64_t py = int64_t(y) + dy;
            if (px < 0 || py < 0 || px >= Width() || py >= Height())
                continue;
            sum += (dx == 0 && dy == 0 ? 8 : 1) * ScanLine(int32_t(py))[px];
        }
    }
    return sum;
}

TRect TiBitmap8::ContentBounds(uint8_t background) const
{
    const auto rowHasContent = [&](int32_t y) {
        const uint8_t* row = ScanLine(y);
        return std::any_of(row, row + Width(), [background](uint8_t v) { return v != background; });
    };
    int32_t top = 0;
    while (top < Height() && !rowHasContent(top))
        ++top;
    // An all-background buffer returns the empty rect. Past this point some row holds content,
    // which lets the bottom, left and right loops stop without bound checks.
    if (top == Height())
        return TRect();
    int32_t bottom = Height() - 1;
    while (!rowHasContent(bottom))
        --bottom;
    const auto columnHasContent = [&](int32_t x) {
        for (int32_t y = top; y <= bottom; ++y) {
            if (ScanLine(y)[x] != background)
                return true;
        }
        return false;
    };
    int32_t left = 0;
    while (!columnHasContent(left))
        ++left;
    int32_t right = Width() - 1;
    while (!columnHasContent(right))
        --right;
    return MakeRect(left, top, right - left + 1, bottom - top + 1);
}

void TiBitmap8::Rotate180()
{
    const int32_t height = Height();
    for (int32_t row = 0; row < (height + 1) / 2; ++row) {
        uint8_t* low = Rows()[row];
        uint8_t* high = Rows()[height - 1 - row];
        // For an odd height the middle row meets itself and is only reversed; height 5 pairs rows
        // 0 with 4 and 1 with 3, then reverses row 2.
        if (low == high) {
            std::reverse(low, low + Width());
            break;
        }
        std::reverse(low, low + Width());
        std::reverse(high, high + Width());
        std::swap_ranges(low, low + Width(), high);
    }
}

void TiBitmap8::RotateLeft(const TiBitmap8& source)
{
    if (source.IsEmpty())
        return;
    // A buffer turned into itself works from a copy, because SetSize below reshapes the buffer
    // being read.
    if (&source == this) {
        TiBitmap8 copy;
        copy.SetSize(Width(), Height());
        std::memcpy(copy.Bits(), Bits(), size_t(DataSize()));
        RotateLeft(copy);
        return;
    }
    // Turning counter-clockwise takes source pixel (x, y) to (y, width - 1 - x).
    SetSize(source.Height(), source.Width());
    for (int32_t y = 0; y < source.Height(); ++y) {
        const uint8_t* s = source.ScanLine(y);
        for (int32_t x = 0; x < source.Width(); ++x)
            ScanLine(source.Width() - 1 - x)[y] = s[x];
    }
}

void TiBitmap24::DrawInvertLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    // Points are tested against the clip area cut to the buffer, so the line may start or end
    // outside it. Inverting a pixel twice restores it, so drawing the same line again erases it.
    const TRect area = RectIntersect(ClipArea(), MakeRect(0, 0, Width(), Height()));
    if (IsEmpty() || RectEmpty(area))
        return;
    const int64_t right = int64_t(area.Left) + area.Width;
    const int64_t bottom = int64_t(area.Top) + area.Height;
    LinePoints(x1, y1, x2, y2, [&](int64_t x, int64_t y) {
        if (x < area.Left || y < area.Top || x >= right || y >= bottom)
            return;
        uint8_t* p = ScanLine(int32_t(y)) + x * 3;
        p[0] = uint8_t(255 - p[0]);
        p[1] = uint8_t(255 - p[1]);
        p[2] = uint8_t(255 - p[2]);
    });
}
