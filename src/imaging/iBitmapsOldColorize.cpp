// DrawColorized: a gray picture recoloured by the bands of a mask (the colour
// visualisation paints walls, roofs and joinery this way).
//
// The mask is n picture heights tall (n = mask visible height div picture
// visible height); band t is its t-th picture-sized slice from the top, with
// colour t of the list (white without one). Per pixel and channel, with the
// picture byte s, the band bytes m_t, S = sum of m_t, W = sum of colour_t * m_t:
//   S = 0:        d := s
//   S < 256:      d := floor(((255 - S) * s + floor(s * W / 256)) / 256)
//   S >= 256:     d := trunc(s * W / (S * 256))

#include "imaging/PixelLibrary.h"
#include "imaging/iBitmapsOld.h"
#include "imaging/iBitmapsOldClipping.h"

#include <algorithm>
#include <vector>

namespace {

// The colour of every band as stored bytes (blue, green, red); bands beyond
// the list are white.
std::vector<uint8_t> BandColorBytes(const TiColors& colors, int32_t bands)
{
    std::vector<uint8_t> bytes(3 * size_t(bands), 255);
    for (size_t t = 0; t < size_t(bands) && t < colors.size(); ++t) {
        const auto rgb = static_cast<uint32_t>(ColorToRGB(colors[t]));
        bytes[3 * t] = uint8_t(rgb >> 16 & 0xFF);
        bytes[3 * t + 1] = uint8_t(rgb >> 8 & 0xFF);
        bytes[3 * t + 2] = uint8_t(rgb & 0xFF);
    }
    return bytes;
}

} // namespace

void TiBitmap24::DrawColorized(const TiBitmap24& source, const TiBitmap8& bands, int32_t x,
                               int32_t y, const TRect& sourceRect, const TiColors& colors)
{
    const int32_t pictureHeight = source.VisibleHeight();
    if (bands.IsEmpty() || pictureHeight < 1)
        return;
    TiBlit blit;
    if (!ClipBlit(source, sourceRect, *this, x, y, blit))
        return;
    const int32_t n = bands.VisibleHeight() / pictureHeight;

    // Mask position of a picture pixel: the same place relative to the two
    // views, plus t picture heights for band t. The blit keeps to what the
    // mask holds.
    const int32_t columnShift = bands.View().Left - source.View().Left;
    const int32_t rowShift = bands.View().Top - source.View().Top;
    if (n > 0) {
        const int64_t firstColumn = std::max<int64_t>(blit.SourceLeft, -int64_t(columnShift));
        const int64_t endColumn = std::min<int64_t>(int64_t(blit.SourceLeft) + blit.Width,
                                                    int64_t(bands.Width()) - columnShift);
        const int64_t lastBandTop = int64_t(rowShift) + int64_t(n - 1) * pictureHeight;
        const int64_t firstRow = std::max<int64_t>(blit.SourceTop, -int64_t(rowShift));
        const int64_t endRow = std::min<int64_t>(int64_t(blit.SourceTop) + blit.Height,
                                                 int64_t(bands.Height()) - lastBandTop);
        if (endColumn - firstColumn < 1 || endRow - firstRow < 1)
            return;
        blit.DestLeft += int32_t(firstColumn - blit.SourceLeft);
        blit.DestTop += int32_t(firstRow - blit.SourceTop);
        blit.SourceLeft = int32_t(firstColumn);
        blit.SourceTop = int32_t(firstRow);
        blit.Width = int32_t(endColumn - firstColumn);
        blit.Height = int32_t(endRow - firstRow);
    }

    // Rows in memory order; band t lies t picture heights below band 0,
    // which in bottom-up memory is that many rows back.
    const TiRowRun from = RowRunOf(source, blit.SourceLeft, blit.SourceTop, blit.Height);
    const TiRowRun to = RowRunOf(*this, blit.DestLeft, blit.DestTop, blit.Height);
    const TiRowRun band = n > 0 ? RowRunOf(bands, blit.SourceLeft + columnShift,
                                           blit.SourceTop + rowShift, blit.Height)
                                : TiRowRun();
    const int32_t bandDistance = -pictureHeight * bands.RowBytes();
    const std::vector<uint8_t> colorBytes = BandColorBytes(colors, n);
    const TColorizeProc entry = PixelRoutines().ColorizeMMX;
    SplitRowBlocks(blit.Width, entry && blit.Width > 7,
                   [&](int32_t first, int32_t processed, int32_t count, bool block) {
                       (block ? entry : TColorizeProc(&PlainColorize))(
                           from.First + int64_t(first) * 3, to.First + int64_t(first) * 3,
                           band.First ? band.First + first : nullptr,
                           from.Stride - processed * 3, to.Stride - processed * 3,
                           band.Stride - processed, count, blit.Height, n, bandDistance,
                           colorBytes.data());
                   });
}
