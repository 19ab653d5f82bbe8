// Copies, fills and blends of the page-engine buffers. The hot loops go
// through the current routine table (PixelLibrary.h): a block entry of the
// pixel library takes the whole 8-unit blocks of every row, and the plain
// routine the rest at the right end.

#include "imaging/PixelLibrary.h"
#include "imaging/iBitmapsOld.h"
#include "imaging/iBitmapsOldClipping.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Blue, green and red of a platform colour, as stored.
struct TColorBytes {
    // The field order follows the stored byte order of a 24-bit pixel, so brace-initialising from
    // BytesOf and writing Blue first keeps each pixel in memory order.
    uint8_t Blue, Green, Red;
};

TColorBytes BytesOf(TColor color)
{
    // The packed value holds red in the low byte and blue in bits 16 to 23; for example 0x00FF8040
    // yields Blue 0xFF, Green 0x80 and Red 0x40.
    const auto rgb = static_cast<uint32_t>(ColorToRGB(color));
    return {uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb)};
}

// One row of pixels of a colour.
std::vector<uint8_t> ColorRow(TColor color, int32_t pixels)
{
    const TColorBytes c = BytesOf(color);
    // Built once per call and read again for every row, so a fill allocates one row whatever its
    // height.
    std::vector<uint8_t> row(size_t(pixels) * 3);
    for (size_t i = 0; i < row.size(); i += 3) {
        row[i] = c.Blue;
        row[i + 1] = c.Green;
        row[i + 2] = c.Red;
    }
    return row;
}

// The memory of a cut copy.
struct TBlitRuns {
    TiRowRun Source, Mask, Dest;
};

TBlitRuns RunsOf(const TiBlit& blit, const TiBitmapAbstract& source, const TiBitmapAbstract* mask,
                 const TiBitmapAbstract& dest)
{
    TBlitRuns runs;
    // Each run starts at the clipped corner in its own buffer and steps by that buffer's stride,
    // so source, mask and destination may differ in width and row padding; the mask run stays
    // default when there is no mask.
    runs.Source = RowRunOf(source, blit.SourceLeft, blit.SourceTop, blit.Height);
    if (mask)
        runs.Mask = RowRunOf(*mask, blit.MaskLeft, blit.MaskTop, blit.Height);
    runs.Dest = RowRunOf(dest, blit.DestLeft, blit.DestTop, blit.Height);
    return runs;
}

// Calls row(source row, destination row) for each row of a cut copy.
template<class Row>
void EachRow(const TiRowRun& source, const TiRowRun& dest, int32_t rows, Row row)
{
    // Row pointers are First plus i strides in 64-bit arithmetic, so a stride of either sign and
    // large buffers give the right offset.
    for (int32_t i = 0; i < rows; ++i)
        row(source.First + int64_t(i) * source.Stride, dest.First + int64_t(i) * dest.Stride);
}

// Copies rows of bytes one by one.
void CopyRows(const TiRowRun& source, const TiRowRun& dest, int32_t bytes, int32_t rows)
{
    // memmove keeps a row correct when source and destination bytes overlap within it, as when a
    // buffer draws onto itself.
    EachRow(source, dest, rows,
            [bytes](const uint8_t* s, uint8_t* d) { std::memmove(d, s, size_t(bytes)); });
}

// A masked blend: entry over whole blocks of 8 pixels (rows of more than 7),
// plain over the rest; both called with (source, dest, mask, three skips,
// count, rows, extra...).
template<class Proc, class... Extra>
void MaskedRows(const TBlitRuns& runs, int32_t pixels, int32_t rows, Proc entry, Proc plain,
                Extra... extra)
{
    // The block entry is used only when it exists and a row holds more than 7 pixels. Each skip is
    // the stride less the bytes the called routine walks in a row (3 per pixel in the 24-bit runs,
    // 1 in the mask), so the routine moves from the end of its part of one row to the start of its
    // part of the next.
    SplitRowBlocks(pixels, pixels > 7 && entry,
                   [&](int32_t first, int32_t processed, int32_t count, bool block) {
                       (block ? entry : plain)(runs.Source.First + 3 * first,
                                               runs.Dest.First + 3 * first, runs.Mask.First + first,
                                               runs.Source.Stride - 3 * processed,
                                               runs.Dest.Stride - 3 * processed,
                                               runs.Mask.Stride - processed, count, rows, extra...);
                   });
}

} // namespace

// --- Copies ---

void TiBitmap24::Draw(TiBitmap24& dest, const TRect& sourceRect, int32_t x, int32_t y) const
{
    TiBlit blit;
    if (!ClipBlit(*this, sourceRect, dest, x, y, blit))
        return;
    const TBlitRuns runs = RunsOf(blit, *this, nullptr, dest);
    // Three bytes per pixel, so a 10-pixel-wide cut copies 30 bytes per row.
    CopyRows(runs.Source, runs.Dest, 3 * blit.Width, blit.Height);
}

void TiBitmap24::Draw(TiBitmap24& dest, int32_t x, int32_t y) const
{
    Draw(dest, VisibleRect(), x, y);
}

void TiBitmap24::CloneTo(TiBitmap24& dest) const
{
    if (&dest == this)
        return;
    // Resizing comes first so the memcpy finds room for DataSize bytes; an empty source leaves
    // dest resized but keeps dest's own view and clip area.
    dest.SetSize(Width(), Height());
    if (IsEmpty())
        return;
    std::memcpy(dest.Bits(), Bits(), size_t(DataSize()));
    dest.SetView(View());
    dest.SetClipAreaAsIs(ClipArea());
}

void TiBitmap8::Draw(TiBitmap8& dest, const TRect& sourceRect, int32_t x, int32_t y) const
{
    TiBlit blit;
    if (!ClipBlit(*this, sourceRect, dest, x, y, blit))
        return;
    const TBlitRuns runs = RunsOf(blit, *this, nullptr, dest);
    CopyRows(runs.Source, runs.Dest, blit.Width, blit.Height);
}

void TiBitmap8::Draw(TiBitmap8& dest, int32_t x, int32_t y) const
{
    Draw(dest, VisibleRect(), x, y);
}

void TiBitmap8::Draw(TiBitmap24& dest, const TRect& sourceRect, int32_t x, int32_t y) const
{
    TiBlit blit;
    if (!ClipBlit(*this, sourceRect, dest, x, y, blit))
        return;
    const TBlitRuns runs = RunsOf(blit, *this, nullptr, dest);
    // Each gray byte goes to blue, green and red alike, so the result stays gray.
    EachRow(runs.Source, runs.Dest, blit.Height, [&blit](const uint8_t* gray, uint8_t* pixel) {
        for (int32_t i = 0; i < blit.Width; ++i, pixel += 3)
            pixel[0] = pixel[1] = pixel[2] = gray[i];
    });
}

void TiBitmap8::Draw(TiBitmap24& dest, int32_t x, int32_t y) const
{
    Draw(dest, VisibleRect(), x, y);
}

// --- Fills ---

void TiBitmap24::FillRect(const TRect& r, TColor color)
{
    TRect area;
    if (!ClipFilter(*this, r, area))
        return;
    const std::vector<uint8_t> row = ColorRow(color, area.Width);
    const TiRowRun run = RowRunOf(*this, area.Left, area.Top, area.Height);
    // A source stride of 0 makes every destination row read the same colour row.
    CopyRows({const_cast<uint8_t*>(row.data()), 0}, run, area.Width * 3, area.Height);
}

void TiBitmap8::Fill(uint8_t value)
{
    if (!IsEmpty())
        std::memset(Bits(), value, size_t(DataSize()));
}

void TiBitmap24::FillRectAlpha(const TRect& r, TColor color, uint8_t alpha)
{
    // Here alpha weighs the destination: 255 keeps it unchanged and returns before any clipping,
    // and 0 is a plain fill.
    if (alpha == 255)
        return;
    if (alpha == 0) {
        FillRect(r, color);
        return;
    }
    TRect area;
    if (!ClipFilter(*this, r, area))
        return;
    // c + floor((d - c) * alpha / 256) is the constant-alpha blend of a
    // source of that colour: one row of it, read again for every row.
    const std::vector<uint8_t> row = ColorRow(color, area.Width);
    const TiRowRun run = RowRunOf(*this, area.Left, area.Top, area.Height);
    // Source stride 0, as in FillRect, reuses the one colour row; the byte count is three per
    // pixel.
    AlphaRows(row.data(), 0, run.First, run.Stride, area.Width * 3, area.Height, alpha);
}

void TiBitmap24::FillAlpha(TColor color, uint8_t alpha)
{
    FillRectAlpha(VisibleRect(), color, alpha);
}

// --- Blends ---

void TiBitmap24::DrawAlpha(const TiBitmap24& source, uint8_t alpha, int32_t x, int32_t y,
                           const TRect& sourceRect)
{
    // Same convention as FillRectAlpha: alpha 0 is a plain copy of the source, and 255 leaves this
    // buffer untouched.
    if (alpha == 0) {
        source.Draw(*this, sourceRect, x, y);
        return;
    }
    TiBlit blit;
    // The 255 test runs first, so a fully kept destination skips the clipping work.
    if (alpha == 255 || !ClipBlit(source, sourceRect, *this, x, y, blit))
        return;
    const TBlitRuns runs = RunsOf(blit, source, nullptr, *this);
    AlphaRows(runs.Source.First, runs.Source.Stride, runs.Dest.First, runs.Dest.Stride,
              3 * blit.Width, blit.Height, alpha);
}

void TiBitmap24::DrawAlpha(const TiBitmap24& source, uint8_t alpha, int32_t x, int32_t y)
{
    DrawAlpha(source, alpha, x, y, source.VisibleRect());
}

void TiBitmap24::DrawMasked(const TiBitmap24& source, const TiBitmap8& mask, int32_t x, int32_t y,
                            const TRect& sourceRect, const TRect& maskRect)
{
    TiBlit blit;
    if (!ClipMaskedBlit(source, sourceRect, mask, maskRect, *this, x, y, blit))
        return;
    // The mask is read as one byte per pixel alongside the source, over the common width and
    // height that ClipMaskedBlit left in the blit.
    MaskedRows(RunsOf(blit, source, &mask, *this), blit.Width, blit.Height,
               PixelRoutines().AlphaMMX, TAlphaMaskProc(&PlainAlphaMask));
}

void TiBitmap24::DrawMasked(const TiBitmap24& source, const TiBitmap8& mask, int32_t x, int32_t y)
{
    DrawMasked(source, mask, x, y, source.VisibleRect(), mask.VisibleRect());
}

void TiBitmap24::DrawMaskedAlpha(const TiBitmap24& source, const TiBitmap8& mask, int32_t x,
                                 int32_t y, const TRect& sourceRect, const TRect& maskRect,
                                 int16_t alpha)
{
    // Beyond +-255 the formulas give what +-255 gives.
    const int a = std::clamp<int>(alpha, -255, 255);
    // a = 0 is the plain masked draw, 255 draws nothing, and -255 copies the source rectangle with
    // the mask ignored. Between them the sign picks the plus or minus routines, which get the
    // magnitude; for example -100 goes to the minus pair with 100.
    if (a == 0) {
        DrawMasked(source, mask, x, y, sourceRect, maskRect);
        return;
    }
    TiBlit blit;
    if (a == 255 || !ClipMaskedBlit(source, sourceRect, mask, maskRect, *this, x, y, blit))
        return;
    const TBlitRuns runs = RunsOf(blit, source, &mask, *this);
    // Even at -255 the area comes from ClipMaskedBlit, so only the part the mask covers is copied.
    if (a == -255)
        CopyRows(runs.Source, runs.Dest, 3 * blit.Width, blit.Height);
    else if (a > 0)
        MaskedRows(runs, blit.Width, blit.Height, PixelRoutines().AlphaPlusMMX,
                   TAlphaMaskAlphaProc(&PlainAlphaPlus), int32_t(a));
    else
        MaskedRows(runs, blit.Width, blit.Height, PixelRoutines().AlphaMinusMMX,
                   TAlphaMaskAlphaProc(&PlainAlphaMinus), int32_t(-a));
}

void TiBitmap24::DrawMaskedAlpha(const TiBitmap24& source, const TiBitmap8& mask, int32_t x,
                                 int32_t y, int16_t alpha)
{
    DrawMaskedAlpha(source, mask, x, y, source.VisibleRect(), mask.VisibleRect(), alpha);
}

void TiBitmap24::DrawColorMask(const TiBitmap8& mask, TColor color, int32_t x, int32_t y,
                               const TRect& maskRect)
{
    TiBlit blit;
    if (!ClipBlit(mask, maskRect, *this, x, y, blit))
        return;
    const TBlitRuns runs = RunsOf(blit, mask, nullptr, *this);
    const TColorBytes c = BytesOf(color);
    const TWatermarkProc entry = PixelRoutines().WatermarkMMX;
    // The colour goes to the watermark routines as red, green, blue, unlike the blue-first order
    // of TColorBytes; the mask run advances one byte per pixel and the destination three.
    SplitRowBlocks(blit.Width, blit.Width > 7 && entry,
                   [&](int32_t first, int32_t processed, int32_t count, bool block) {
                       (block ? entry : &PlainWatermark)(
                           runs.Source.First + first, runs.Dest.First + 3 * first,
                           runs.Source.Stride - processed, runs.Dest.Stride - 3 * processed, count,
                           blit.Height, c.Red, c.Green, c.Blue);
                   });
}

void TiBitmap24::DrawColorMask(const TiBitmap8& mask, TColor color, int32_t x, int32_t y)
{
    DrawColorMask(mask, color, x, y, mask.VisibleRect());
}

void TiBitmap24::DrawColorScaled(const TiBitmap8& mask, TColor color, int32_t x, int32_t y,
                                 const TRect& maskRect)
{
    TiBlit blit;
    if (!ClipBlit(mask, maskRect, *this, x, y, blit))
        return;
    const TBlitRuns runs = RunsOf(blit, mask, nullptr, *this);
    const TColorBytes c = BytesOf(color);
    // floor(c * m / 256) for every mask byte, per channel.
    uint8_t scaled[256][3];
    // Example: a red byte of 200 under mask byte 128 becomes 200 * 128 >> 8 = 100, and under mask
    // 255 it becomes 199, since 255 / 256 is below 1.
    for (int m = 0; m < 256; ++m) {
        scaled[m][0] = uint8_t(c.Blue * m >> 8);
        scaled[m][1] = uint8_t(c.Green * m >> 8);
        scaled[m][2] = uint8_t(c.Red * m >> 8);
    }
    // Each destination pixel is overwritten by its table entry, so the destination's previous
    // contents do not enter the result.
    EachRow(runs.Source, runs.Dest, blit.Height, [&](const uint8_t* m, uint8_t* d) {
        for (int32_t i = 0; i < blit.Width; ++i, d += 3)
            std::memcpy(d, scaled[m[i]], 3);
    });
}

void TiBitmap24::DrawColorScaled(const TiBitmap8& mask, TColor color, int32_t x, int32_t y)
{
    DrawColorScaled(mask, color, x, y, mask.VisibleRect());
}

void TiBitmap24::DrawTransparent(const TiBitmap24& source, TColor key, int32_t x, int32_t y,
                                 const TRect& sourceRect)
{
    TiBlit blit;
    if (!ClipBlit(source, sourceRect, *this, x, y, blit))
        return;
    const TBlitRuns runs = RunsOf(blit, source, nullptr, *this);
    const TColorBytes k = BytesOf(key);
    EachRow(runs.Source, runs.Dest, blit.Height, [&](const uint8_t* s, uint8_t* d) {
        for (int32_t i = 0; i < blit.Width; ++i, s += 3, d += 3) {
            // A pixel is skipped only when all three bytes equal the key; any differing byte
            // copies the whole pixel.
            if (s[0] != k.Blue || s[1] != k.Green || s[2] != k.Red)
                std::memcpy(d, s, 3);
        }
    });
}

void TiBitmap24::DrawTransparent(const TiBitmap24& source, TColor key, int32_t x, int32_t y)
{
    DrawTransparent(source, key, x, y, source.VisibleRect());
}
