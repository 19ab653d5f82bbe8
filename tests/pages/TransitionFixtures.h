#pragma once
// Helpers of the transition tests: small random pictures, and a plain pixel
// model in which the expected frames are drawn straight from the formulas
// (copies of picture parts, constant-alpha blends and fills, each clipped
// pixel by pixel), to compare with what the transitions paint.

#include "core/iColors.h"
#include "core/iRects.h"
#include "imaging/iBitmapsOld.h"
#include "pages/iTransitions.h"
#include "pages/iControls.h"
#include "platform/Canvases.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace transitions {

// Rounding to the nearest integer, halves to even.
inline int RoundEven(double value)
{
    return static_cast<int>(std::nearbyint(value));
}

inline std::unique_ptr<TiBitmap24> MakePicture(int width, int height, unsigned seed)
{
    auto picture = std::make_unique<TiBitmap24>();
    picture->SetSize(width, height);
    std::mt19937 random(seed);
    for (int32_t i = 0; i < picture->DataSize(); ++i)
        picture->Bits()[i] = static_cast<uint8_t>(random());
    return picture;
}

inline std::unique_ptr<TiBitmap24> CopyOf(const TiBitmap24& picture)
{
    auto copy = std::make_unique<TiBitmap24>();
    picture.CloneTo(*copy);
    return copy;
}

inline TiPixel24 PixelOfColor(TColor color)
{
    const auto rgb = static_cast<uint32_t>(color);
    return {uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb)};
}

// The colour the untouched parts of a destination keep.
constexpr TColor kMarker = 0x00332211;

// floor(a / 256) for any sign.
inline int FloorDiv256(int a)
{
    return a >= 0 ? a / 256 : -((-a + 255) / 256);
}

// A picture's pixels, top-down.
class TModel {
public:
    TModel() = default;
    TModel(int width, int height, TColor fill)
        : W(width), H(height), pixels_(size_t(width) * height, PixelOfColor(fill))
    {
    }
    static TModel Of(const TiBitmap24& picture)
    {
        TModel model(picture.Width(), picture.Height(), 0);
        for (int y = 0; y < model.H; ++y)
            std::memcpy(&model.At(0, y), picture.ScanLine(y), size_t(model.W) * 3);
        return model;
    }

    TiPixel24& At(int x, int y) { return pixels_[size_t(y) * W + x]; }
    const TiPixel24& At(int x, int y) const { return pixels_[size_t(y) * W + x]; }
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < W && y < H; }
    bool operator==(const TModel&) const = default;

    // Part (l, t, w, h) of picture at (x, y); every pixel only where it lies
    // inside the picture, this model and clip.
    void Put(const TModel& picture, TRect part, int x, int y, const TRect& clip)
    {
        Each(part, x, y, clip, picture, [](TiPixel24& d, const TiPixel24& s) { d = s; });
    }
    void PutWhole(const TModel& picture, int x, int y, const TRect& clip)
    {
        Put(picture, MakeRect(0, 0, picture.W, picture.H), x, y, clip);
    }
    // The drawing convention with transparency alpha: 0 copies, 255 leaves.
    void Blend(const TModel& picture, int alpha, int x, int y, const TRect& clip)
    {
        Blend(picture, MakeRect(0, 0, picture.W, picture.H), alpha, x, y, clip);
    }
    void Blend(const TModel& picture, TRect part, int alpha, int x, int y, const TRect& clip)
    {
        if (alpha == 255)
            return;
        Each(part, x, y, clip, picture, [alpha](TiPixel24& d, const TiPixel24& s) {
            d.Blue = uint8_t(s.Blue + FloorDiv256((d.Blue - s.Blue) * alpha));
            d.Green = uint8_t(s.Green + FloorDiv256((d.Green - s.Green) * alpha));
            d.Red = uint8_t(s.Red + FloorDiv256((d.Red - s.Red) * alpha));
        });
    }
    void Fill(const TRect& r, TColor color, const TRect& clip) { FillAlpha(r, color, 0, clip); }
    void FillAlpha(const TRect& r, TColor color, int alpha, const TRect& clip)
    {
        TModel solid(r.Width > 0 ? r.Width : 0, r.Height > 0 ? r.Height : 0, color);
        Blend(solid, alpha, r.Left, r.Top, clip);
    }

private:
    template<class Op>
    void Each(const TRect& part, int x, int y, const TRect& clip, const TModel& picture, Op op)
    {
        for (int j = 0; j < part.Height; ++j) {
            for (int i = 0; i < part.Width; ++i) {
                const int sx = part.Left + i, sy = part.Top + j, dx = x + i, dy = y + j;
                if (picture.Inside(sx, sy) && Inside(dx, dy) && RectHasPoint(clip, dx, dy))
                    op(At(dx, dy), picture.At(sx, sy));
            }
        }
    }
    static bool RectHasPoint(const TRect& r, int x, int y)
    {
        return x >= r.Left && y >= r.Top && x < r.Left + r.Width && y < r.Top + r.Height;
    }

public:
    int W = 0;
    int H = 0;

private:
    std::vector<TiPixel24> pixels_;
};

// Where the first difference lies, for the failure message.
inline std::string FirstDifference(const TModel& actual, const TModel& expected)
{
    if (actual.W != expected.W || actual.H != expected.H)
        return "sizes differ";
    for (int y = 0; y < actual.H; ++y) {
        for (int x = 0; x < actual.W; ++x) {
            if (!(actual.At(x, y) == expected.At(x, y))) {
                std::ostringstream text;
                text << "first difference at (" << x << ", " << y << ")";
                return text.str();
            }
        }
    }
    return "equal";
}

#define EXPECT_FRAME(actual, expected, label)                                          \
    EXPECT_TRUE((actual) == (expected)) << (label) << ": "                               \
                                        << transitions::FirstDifference((actual), (expected))

// A destination of width by height in the marker colour.
inline std::unique_ptr<TiBitmap24> MakeDestination(int width, int height)
{
    auto buffer = std::make_unique<TiBitmap24>();
    buffer->SetSize(width, height);
    buffer->FillRect(MakeRect(0, 0, width, height), kMarker);
    return buffer;
}

// What PaintToDC leaves on a drawing target of width by height that showed
// the marker colour.
inline TModel PaintedOnDC(TiTransition& transition, int width, int height)
{
    auto target = MakeDestination(width, height);
    TMemoryCanvas canvas(target->PixelRows());
    transition.PaintToDC(canvas);
    return TModel::Of(*target);
}

// What PaintToBuffer leaves in a buffer of width by height in the marker
// colour whose clip area is rect (as an owner narrows it to itself).
inline TModel PaintedInBuffer(TiTransition& transition, int width, int height, const TRect& rect)
{
    auto buffer = MakeDestination(width, height);
    buffer->SetClipArea(rect);
    transition.PaintToBuffer(*buffer, rect);
    return TModel::Of(*buffer);
}

// The drawing target and the buffer the frames are painted into, and the
// rectangle of the buffer that shows the transition (its clip area).
constexpr int kTargetW = 14, kTargetH = 12;
constexpr int kBufferW = 18, kBufferH = 16;
inline const TRect kRect = MakeRect(3, 2, 12, 10);

// Source and target sizes: equal (12 x 10: ties at 3/8 and 5/8 of both
// sides), a smaller and a larger target.
struct TPair {
    const char* Name;
    int SW, SH, TW, TH;
};
inline constexpr TPair kPairs[] = {{"equal", 12, 10, 12, 10},
                                   {"smaller target", 12, 10, 9, 7},
                                   {"larger target", 9, 7, 12, 10}};

inline std::string Label(const char* style, TiDirection direction, int step, int steps)
{
    static const char* const names[] = {"idUp", "idRight", "idDown", "idLeft"};
    std::ostringstream text;
    text << style << " " << names[int(direction)] << " step " << step << "/" << steps;
    return text.str();
}

inline constexpr TiDirection kDirections[] = {TiDirection::idUp, TiDirection::idRight,
                                              TiDirection::idDown, TiDirection::idLeft};

// An engine control that shows a transition and notes what it is asked to
// repaint: parts (in its own coordinates) and the whole.
class TRecordingControl : public TiControl {
public:
    TRecordingControl(int width, int height) : TiControl(nullptr)
    {
        SetBounds(0, 0, width, height);
    }
    void InvalidateLocal(const TRect& r, bool) override { Parts.push_back(r); }
    void Invalidate() override { ++Wholes; }
    void Paint(TiBitmap24&) override {}

    void Forget()
    {
        Parts.clear();
        Wholes = 0;
    }
    // Whether (x, y) was repainted.
    bool Repainted(int x, int y) const
    {
        if (Wholes > 0)
            return true;
        for (const TRect& r : Parts) {
            if (x >= r.Left && y >= r.Top && x < r.Left + r.Width && y < r.Top + r.Height)
                return true;
        }
        return false;
    }

    std::vector<TRect> Parts;
    int Wholes = 0;
};

// A control of the toolkit that is no engine control: it can only be
// repainted whole.
class TPlainControl : public TControl {
public:
    TPlainControl() : TControl(nullptr) {}
    void Invalidate() override { ++Wholes; }
    int Wholes = 0;
};

// Every pixel that differs between two frames was repainted.
inline ::testing::AssertionResult ChangesRepainted(const TModel& before, const TModel& after,
                                                   const TRecordingControl& owner)
{
    for (int y = 0; y < before.H; ++y) {
        for (int x = 0; x < before.W; ++x) {
            if (!(before.At(x, y) == after.At(x, y)) && !owner.Repainted(x, y))
                return ::testing::AssertionFailure()
                       << "(" << x << ", " << y << ") changed but was not repainted";
        }
    }
    return ::testing::AssertionSuccess();
}

} // namespace transitions
