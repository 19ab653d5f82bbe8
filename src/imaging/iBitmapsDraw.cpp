// TiBitmap's copies, fills and blends.

#include "imaging/iBitmaps.h"

#include "core/Exceptions.h"
#include "core/iColors.h"
#include "imaging/iBitmapsRows.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {

// A copy between two bitmaps in absolute pixel coordinates.
struct TCopyArea {
    int32_t SourceX = 0;
    int32_t SourceY = 0;
    int32_t DestX = 0;
    int32_t DestY = 0;
    int32_t Width = 0;
    int32_t Height = 0;
};

// Cuts a copy of rect (in the source's read window) to point (in the
// destination's read window): the rectangle to the source's read window,
// which moves the point along, then the destination rectangle to the
// destination's write window, which moves the source corner along. False when
// nothing is left.
bool ClipCopy(const TiBitmap& source, TRect rect, TPoint point, const TiBitmap& dest, TCopyArea& area)
{
    const TRect sourceRead = source.ClipRead();
    if (!ClipToRect(point, rect, MakeRect(0, 0, sourceRead.Width, sourceRead.Height)))
        return false;
    TPoint from = MakePoint(rect.Left, rect.Top);
    TRect target = MakeRect(point.X, point.Y, rect.Width, rect.Height);
    if (!ClipToRect(from, target, dest.ClipWrite()))
        return false;
    const TRect destRead = dest.ClipRead();
    area = {from.X + sourceRead.Left, from.Y + sourceRead.Top, target.Left + destRead.Left,
            target.Top + destRead.Top, target.Width, target.Height};
    return true;
}

// Calls draw(row index) for every row of the area, bottom row first when the
// destination lies below the source in the same bitmap, so that no source
// row is overwritten before it is read.
template<class TDraw>
void ForEachRow(const TiBitmap& source, const TiBitmap& dest, const TCopyArea& area, TDraw draw)
{
    if (&source == &dest && area.DestY > area.SourceY) {
        for (int32_t i = area.Height - 1; i >= 0; --i)
            draw(i);
    } else {
        for (int32_t i = 0; i < area.Height; ++i)
            draw(i);
    }
}

// Calls blend(source pixels, destination pixels) for every row of a copy
// area between two 32-bit bitmaps. Where both are one bitmap the source
// row is copied first, as blending may overwrite it.
template<class TBlend>
void BlendRows(const TiBitmap& source, TiBitmap& dest, const TCopyArea& area, TBlend blend)
{
    std::vector<uint8_t> copy;
    ForEachRow(source, dest, area, [&](int32_t i) {
        const uint8_t* s = source.ScanLine(area.SourceY + i) + int64_t(area.SourceX) * 4;
        if (&source == &dest) {
            copy.assign(s, s + size_t(area.Width) * 4);
            s = copy.data();
        }
        blend(s, dest.ScanLine(area.DestY + i) + int64_t(area.DestX) * 4);
    });
}

void CheckCopyPrepared(const TiBitmap& source, const TiBitmap& dest)
{
    if (!source.Prepared())
        throw Exception("can't copy not prepared bitmap to another bitmap");
    if (!dest.Prepared())
        throw Exception("can't copy bitmap to not prepared bitmap");
}

// The checks and the clipping of both transparent copies; false when
// nothing is left to draw.
bool TransparentCopyArea(const TiBitmap& source, const TRect& rect, TPoint point, const TiBitmap& dest,
                         TCopyArea& area)
{
    CheckCopyPrepared(source, dest);
    if (dest.Style() != ibColor32 || source.Style() != ibColor32)
        throw Exception("TiBitmap.Style<>ibColor32 in DrawBitmapTransparent");
    return ClipCopy(source, rect, point, dest, area);
}

// d := s + floor((d - s) * a / 256).
inline uint8_t Blend(int s, int d, int a)
{
    return uint8_t(s + (((d - s) * a) >> 8));
}

// Blends the blue, green and red bytes of a 32-bit pixel; its alpha byte
// stays.
inline void BlendColor(const uint8_t* s, uint8_t* d, int a)
{
    d[0] = Blend(s[0], d[0], a);
    d[1] = Blend(s[1], d[1], a);
    d[2] = Blend(s[2], d[2], a);
}

// The same for a run of pixels blended by one weight. The alpha bytes go
// through the arithmetic with weight 256, which keeps them, so that the
// compiler can treat every four bytes as one vector.
void BlendColorRun(const uint8_t* s, uint8_t* d, int32_t count, int a)
{
    for (int32_t x = 0; x < count; ++x, s += 4, d += 4) {
        d[0] = Blend(s[0], d[0], a);
        d[1] = Blend(s[1], d[1], a);
        d[2] = Blend(s[2], d[2], a);
        d[3] = Blend(s[3], d[3], 256);
    }
}

// The bytes of a pixel of the styles that can be filled with a colour.
int FillPixelBytes(TiBitmapStyle style)
{
    switch (style) {
    case ibGray8:
    case ibPalette8:
        return 1;
    case ibColor15:
    case ibColor16:
        return 2;
    case ibColor24:
        return 3;
    case ibColor32:
        return 4;
    default:
        throw Exception("can't DrawFillRect on bitmap with unknown style");
    }
}

// The rectangle of the write window that rect covers, in absolute
// coordinates; empty when nothing is left.
TRect WriteArea(const TiBitmap& bitmap, const TRect& rect)
{
    return RectOffset(RectIntersect(rect, bitmap.ClipWrite()), bitmap.ClipRead().Left, bitmap.ClipRead().Top);
}

} // namespace

// --- Copies ---

void TiBitmap::CopyFrom(const TiBitmap& source)
{
    CheckCopyPrepared(source, *this);
    const int32_t width = std::min(width_, source.width_);
    const int32_t height = std::min(height_, source.height_);
    TiRowCopier copier(source, *this);
    for (int32_t y = 0; y < height; ++y)
        copier.Copy(0, y, 0, y, width);
}

void TiBitmap::DrawBitmap(const TiBitmap& source)
{
    DrawBitmap(source, MakePoint(0, 0));
}

void TiBitmap::DrawBitmap(const TiBitmap& source, TPoint point)
{
    CheckCopyPrepared(source, *this);
    DrawBitmap(source, MakeRect(0, 0, source.clipRead_.Width, source.clipRead_.Height), point);
}

void TiBitmap::DrawBitmap(const TiBitmap& source, const TRect& rect, TPoint point)
{
    CheckCopyPrepared(source, *this);
    TCopyArea area;
    if (!ClipCopy(source, rect, point, *this, area))
        return;
    TiRowCopier copier(source, *this);
    ForEachRow(source, *this, area, [&](int32_t i) {
        copier.Copy(area.SourceX, area.SourceY + i, area.DestX, area.DestY + i, area.Width);
    });
}

// --- Fills ---

void TiBitmap::DrawFillRect(uint32_t color)
{
    DrawFillRect(color, clipWrite_);
}

void TiBitmap::DrawFillRect(uint32_t color, const TRect& rect)
{
    if (!prepared_)
        throw Exception("TiBitmap is not Prepared in DrawFillRect");
    const int bytesPerPixel = FillPixelBytes(style_);
    const TRect area = WriteArea(*this, rect);
    if (RectEmpty(area))
        return;
    // The first pixel converted to this style, repeated along the first row,
    // which is copied to the rest.
    uint8_t pixel[4];
    StorePixel32(pixel, color);
    TiRowWriter(*this, rfColor32).Write(pixel, area.Left, area.Top, 1);
    const size_t rowLength = size_t(area.Width) * bytesPerPixel;
    uint8_t* first = ScanLine(area.Top) + int64_t(area.Left) * bytesPerPixel;
    for (size_t offset = bytesPerPixel; offset < rowLength; offset += bytesPerPixel)
        std::copy_n(first, bytesPerPixel, first + offset);
    for (int32_t y = 1; y < area.Height; ++y)
        std::copy_n(first, rowLength, ScanLine(area.Top + y) + int64_t(area.Left) * bytesPerPixel);
}

void TiBitmap::DrawFillRect(uint32_t color, const TRect& rect, TiTransparency transparency)
{
    if (!prepared_)
        throw Exception("TiBitmap is not Prepared in DrawFillRect");
    if (transparency == trThreshold) {
        FillPixelBytes(style_);
        if (ColorAlpha(color) < 128)
            DrawFillRect(color, rect);
        return;
    }
    if (style_ != ibColor32)
        throw Exception("can't DrawFillRect on bitmap with unknown style");
    const TRect area = WriteArea(*this, rect);
    if (RectEmpty(area))
        return;
    // d := c + floor(a * (d - c) / 256) per colour byte, looked up in one
    // table per byte (faster than the arithmetic for a single colour).
    const int alpha = ColorAlpha(color);
    std::array<std::array<uint8_t, 256>, 3> tables;
    for (int channel = 0; channel < 3; ++channel) {
        const int c = color >> (8 * channel) & 0xFF;
        for (int d = 0; d < 256; ++d)
            tables[channel][d] = Blend(c, d, alpha);
    }
    for (int32_t y = 0; y < area.Height; ++y) {
        uint8_t* d = ScanLine(area.Top + y) + int64_t(area.Left) * 4;
        for (int32_t x = 0; x < area.Width; ++x, d += 4) {
            d[0] = tables[0][d[0]];
            d[1] = tables[1][d[1]];
            d[2] = tables[2][d[2]];
        }
    }
}

// --- Transparent copies ---

void TiBitmap::DrawBitmapTransparent(const TiBitmap& source, const TRect& rect, TPoint point,
                                     TiTransparency transparency)
{
    TCopyArea area;
    if (!TransparentCopyArea(source, rect, point, *this, area))
        return;
    // Threshold: the whole pixel or nothing. Alpha: 0 copies the whole
    // pixel, 255 leaves the destination, anything between blends the colour
    // (pictures are mostly runs of the first two, which cost no arithmetic).
    BlendRows(source, *this, area, [&](const uint8_t* s, uint8_t* d) {
        if (transparency == trThreshold) {
            for (int32_t x = 0; x < area.Width; ++x, s += 4, d += 4) {
                const uint32_t pixel = LoadPixel32(s);
                StorePixel32(d, ColorAlpha(pixel) < 128 ? pixel : LoadPixel32(d));
            }
            return;
        }
        for (int32_t x = 0; x < area.Width; ++x, s += 4, d += 4) {
            const int a = s[3];
            if (a == 0)
                std::copy_n(s, 4, d);
            else if (a != 255)
                BlendColor(s, d, a);
        }
    });
}

void TiBitmap::DrawBitmapTransparent(const TiBitmap& source, const TRect& rect, TPoint point, uint8_t alpha)
{
    TCopyArea area;
    if (!TransparentCopyArea(source, rect, point, *this, area) || alpha == 255)
        return;
    BlendRows(source, *this, area, [&](const uint8_t* s, uint8_t* d) { BlendColorRun(s, d, area.Width, alpha); });
}

// --- Masks ---

void TiBitmap::DrawColorMasked(uint32_t color, const TiBitmap& mask, TPoint point, const TRect& rect)
{
    if (!prepared_ || !mask.prepared_)
        throw Exception("TiBitmap is not Prepared in TiBitmap.DrawColorMasked");
    if (style_ != ibColor32)
        throw Exception("Self.Style<>ibColor32 in TiBitmap.DrawColorMasked");
    if (mask.style_ != ibGray8)
        throw Exception("mask.Style<>ibGray8 in TiBitmap.DrawColorMasked");
    TCopyArea area;
    if (!ClipCopy(mask, rect, point, *this, area))
        return;
    // k := 254 - floor((255 - A) * (255 - m) / 256) for every mask byte m:
    // 0 writes the whole colour, 254 and above leave the pixel, anything
    // between blends the colour bytes by k.
    const int colorAlpha = ColorAlpha(color);
    std::array<uint8_t, 256> weights;
    for (int m = 0; m < 256; ++m)
        weights[m] = uint8_t(254 - (((255 - colorAlpha) * (255 - m)) >> 8));
    uint8_t c[4];
    StorePixel32(c, color);
    for (int32_t i = 0; i < area.Height; ++i) {
        const uint8_t* m = mask.ScanLine(area.SourceY + i) + area.SourceX;
        uint8_t* d = ScanLine(area.DestY + i) + int64_t(area.DestX) * 4;
        for (int32_t x = 0; x < area.Width; ++x, d += 4) {
            const int k = weights[m[x]];
            if (k == 0)
                std::copy_n(c, 4, d);
            else if (k < 254)
                BlendColor(c, d, k);
        }
    }
}

void TiBitmap::LoadAlpha(const TiBitmap& mask)
{
    if (!prepared_ || !mask.prepared_)
        throw Exception("TiBitmap is not Prepared in TiBitmap.LoadAlpha");
    if (style_ != ibColor32)
        throw Exception("Self.Style<>ibColor32 in TiBitmap.LoadAlpha");
    if (mask.style_ != ibGray8)
        throw Exception("mask.Style<>ibGray8 in TiBitmap.LoadAlpha");
    const int32_t width = std::min(width_, mask.width_);
    const int32_t height = std::min(height_, mask.height_);
    for (int32_t y = 0; y < height_; ++y) {
        uint8_t* d = ScanLine(y) + 3;
        const uint8_t* m = y < height ? mask.ScanLine(y) : nullptr;
        for (int32_t x = 0; x < width_; ++x, d += 4)
            *d = (m && x < width) ? m[x] : 255;
    }
}

// --- Colour keys ---

void TiBitmap::PixelsReplace(uint32_t color, uint32_t key)
{
    PixelsReplace(color, key, clipWrite_);
}

void TiBitmap::PixelsReplace(uint32_t color, uint32_t key, const TRect& rect)
{
    if (!prepared_)
        throw Exception("TiBitmap is not Prepared in PixelsReplace");
    if (style_ != ibColor24 && style_ != ibColor32)
        throw Exception("can't PixelsReplace on bitmap with unknown style");
    const TRect area = WriteArea(*this, rect);
    if (RectEmpty(area))
        return;
    for (int32_t y = 0; y < area.Height; ++y) {
        uint8_t* row = ScanLine(area.Top + y);
        if (style_ == ibColor32) {
            uint8_t* p = row + int64_t(area.Left) * 4;
            for (int32_t x = 0; x < area.Width; ++x, p += 4) {
                if (LoadPixel32(p) == key)
                    StorePixel32(p, color);
            }
        } else {
            uint8_t* p = row + int64_t(area.Left) * 3;
            for (int32_t x = 0; x < area.Width; ++x, p += 3) {
                if (p[0] == ColorBlue(key) && p[1] == ColorGreen(key) && p[2] == ColorRed(key)) {
                    p[0] = ColorBlue(color);
                    p[1] = ColorGreen(color);
                    p[2] = ColorRed(color);
                }
            }
        }
    }
}
