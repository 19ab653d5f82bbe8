// The in-place filters of the page-engine buffers. Each works on its
// rectangle cut to ClipArea, with lookup tables built once per call so that
// the inner loops do one lookup per byte.

#include "imaging/PixelLibrary.h"
#include "imaging/iBitmapsOld.h"
#include "imaging/iBitmapsOldClipping.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace {

using TCurve = std::array<uint8_t, 256>;

uint8_t ClampByte(int64_t value)
{
    return static_cast<uint8_t>(std::clamp<int64_t>(value, 0, 255));
}

// truncate(sum / 3) for the sums of three bytes.
const std::array<uint8_t, 768>& GrayOfSum()
{
    static const std::array<uint8_t, 768> table = [] {
        std::array<uint8_t, 768> t{};
        for (int sum = 0; sum < 768; ++sum)
            t[size_t(sum)] = static_cast<uint8_t>(sum / 3);
        return t;
    }();
    return table;
}

// The low byte of the positive and of the negative part of an amount.
int PlusOf(int amount)
{
    return amount > 0 ? (amount & 0xFF) : 0;
}

int MinusOf(int amount)
{
    return amount < 0 ? (-amount & 0xFF) : 0;
}

// Calls pixel(p) for every pixel (three bytes) of the area.
template<class Pixel>
void EachPixel(const TiBitmapAbstract& buffer, const TRect& area, Pixel pixel)
{
    for (int32_t row = 0; row < area.Height; ++row) {
        uint8_t* p = buffer.ScanLine(area.Top + row) + int64_t(area.Left) * 3;
        for (int32_t i = 0; i < area.Width; ++i, p += 3)
            pixel(p);
    }
}

TCurve ContrastCurve(int amount)
{
    TCurve curve;
    for (int i = 0; i < 256; ++i) {
        // Integer division truncates toward zero, as the curve asks.
        const int64_t change = int64_t(amount) * std::abs(128 - i) / 256;
        curve[size_t(i)] = ClampByte(i < 127 ? i - change : i + change);
    }
    return curve;
}

TCurve LightnessCurve(int amount)
{
    TCurve curve;
    for (int i = 0; i < 256; ++i) {
        curve[size_t(i)] = amount < 0 ? ClampByte(i - i * -int64_t(amount) / 256)
                                      : ClampByte(i + (255 - i) * int64_t(amount) / 256);
    }
    return curve;
}

// Each channel within r through the curve its amount makes (one curve
// serves the channels whose amounts are equal).
void ApplyChannelCurves(const TiBitmapAbstract& buffer, const TRect& r, int red, int green,
                        int blue, TCurve (*curveOf)(int))
{
    TRect area;
    if (!ClipFilter(buffer, r, area))
        return;
    const TCurve redCurve = curveOf(red);
    const TCurve greenCurve = green == red ? redCurve : curveOf(green);
    const TCurve blueCurve = blue == red ? redCurve : curveOf(blue);
    EachPixel(buffer, area, [&](uint8_t* p) {
        p[0] = blueCurve[p[0]];
        p[1] = greenCurve[p[1]];
        p[2] = redCurve[p[2]];
    });
}

// Rows of units (bytes or pixels, unitBytes each) through a block entry and
// the plain routine, both called with (pixels, skip, count, rows, extra...).
template<class Proc, class... Extra>
void InPlaceRows(const TiBitmapAbstract& buffer, const TRect& area, int32_t units,
                 int32_t unitBytes, bool useEntry, Proc entry, Proc plain, Extra... extra)
{
    const TiRowRun run = RowRunOf(buffer, area.Left, area.Top, area.Height);
    SplitRowBlocks(units, useEntry && entry,
                   [&](int32_t first, int32_t processed, int32_t count, bool block) {
                       (block ? entry : plain)(run.First + first * unitBytes,
                                               run.Stride - processed * unitBytes, count,
                                               area.Height, extra...);
                   });
}

} // namespace

void TiBitmap24::Grayscale(const TRect& r)
{
    TRect area;
    if (!ClipFilter(*this, r, area))
        return;
    const auto& gray = GrayOfSum();
    EachPixel(*this, area, [&gray](uint8_t* p) { p[0] = p[1] = p[2] = gray[p[0] + p[1] + p[2]]; });
}

void TiBitmap24::Grayscale()
{
    Grayscale(VisibleRect());
}

void TiBitmap24::Invert(const TRect& r)
{
    TRect area;
    if (ClipFilter(*this, r, area))
        InPlaceRows(*this, area, area.Width * 3, 1, area.Width > 2, PixelRoutines().InvertMMX,
                    TInvertProc(&PlainInvert));
}

void TiBitmap24::Invert()
{
    Invert(VisibleRect());
}

void TiBitmap8::Invert(const TRect& r)
{
    TRect area;
    if (ClipFilter(*this, r, area))
        InPlaceRows(*this, area, area.Width, 1, false, TInvertProc(nullptr),
                    TInvertProc(&PlainInvert));
}

void TiBitmap8::Invert()
{
    Invert(VisibleRect());
}

void TiBitmap24::AddRGB(int red, int green, int blue, const TRect& r)
{
    TRect area;
    if (!ClipFilter(*this, r, area))
        return;
    const TiPixelRoutines& routines = PixelRoutines();
    if (red == green && green == blue) {
        // The same amount for every byte: added with saturation, or taken
        // away down to 0 (the library's two entries only as a pair).
        const bool pair = routines.AdditionPlusMMX && routines.AdditionMinusMMX;
        if (red >= 1)
            InPlaceRows(*this, area, area.Width * 3, 1, pair && area.Width > 2,
                        routines.AdditionPlusMMX, TAdditionProc(&PlainAdditionPlus),
                        int32_t(PlusOf(red)));
        else
            InPlaceRows(*this, area, area.Width * 3, 1, pair && area.Width > 2,
                        routines.AdditionMinusMMX, TAdditionProc(&PlainAdditionMinus),
                        int32_t(MinusOf(red)));
        return;
    }
    InPlaceRows(*this, area, area.Width, 3, area.Width > 7, routines.AdditionRGBMMX,
                TAdditionRGBProc(&PlainAdditionRGB), int32_t(PlusOf(red)), int32_t(PlusOf(green)),
                int32_t(PlusOf(blue)), int32_t(MinusOf(red)), int32_t(MinusOf(green)),
                int32_t(MinusOf(blue)));
}

void TiBitmap24::AddRGB(int red, int green, int blue)
{
    AddRGB(red, green, blue, VisibleRect());
}

void TiBitmap24::Contrast(int red, int green, int blue, const TRect& r)
{
    ApplyChannelCurves(*this, r, red, green, blue, &ContrastCurve);
}

void TiBitmap24::Contrast(int red, int green, int blue)
{
    Contrast(red, green, blue, VisibleRect());
}

void TiBitmap24::Lightness(int red, int green, int blue, const TRect& r)
{
    ApplyChannelCurves(*this, r, red, green, blue, &LightnessCurve);
}

void TiBitmap24::Lightness(int red, int green, int blue)
{
    Lightness(red, green, blue, VisibleRect());
}

void TiBitmap24::Saturation(int amount, const TRect& r)
{
    if (amount == 255)
        return;
    if (amount == 0) {
        Grayscale(r);
        return;
    }
    TRect area;
    if (!ClipFilter(*this, r, area))
        return;
    const TSaturationProc entry = PixelRoutines().SaturationMMX;
    InPlaceRows(*this, area, area.Width, 3, entry && area.Width > 7, entry,
                TSaturationProc(&PlainSaturation), int32_t(amount));
}

void TiBitmap24::Saturation(int amount)
{
    Saturation(amount, VisibleRect());
}

void TiBitmap24::MirrorHorz()
{
    for (int32_t row = 0; row < Height(); ++row) {
        uint8_t* left = Rows()[row];
        uint8_t* right = left + int64_t(Width() - 1) * 3;
        for (; left < right; left += 3, right -= 3) {
            std::swap(left[0], right[0]);
            std::swap(left[1], right[1]);
            std::swap(left[2], right[2]);
        }
    }
}

void TiBitmap8::MirrorHorz()
{
    for (int32_t row = 0; row < Height(); ++row)
        std::reverse(Rows()[row], Rows()[row] + Width());
}
