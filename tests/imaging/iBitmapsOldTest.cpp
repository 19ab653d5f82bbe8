// The page-engine buffers: memory layout, clipping, and every copy, blend and
// fill held to its formula over random pictures.

#include "imaging/iBitmapsOld.h"
#include "iBitmapsOldFixtures.h"
#include "imaging/PixelLibrary.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

using namespace fixtures;

namespace {

// The drawing operations must give the same bytes whatever routines are
// installed; these tests run with the plain ones.
class PageBuffers : public ::testing::Test {
protected:
    void SetUp() override { UnloadPixelLibrary(); }
    // A fixed seed, and each test gets a new fixture, so its random pictures are the same on every
    // run and a failing byte can be reproduced.
    std::mt19937 random_ {42};
};

// Expects every byte of every pixel of dest to be expected(x, y, channel),
// where channel 0 is blue.
void ExpectPixels(const TiBitmap24& dest, const std::function<int(int32_t, int32_t, int)>& expected)
{
    // ASSERT_EQ inside this helper returns from the helper only: the first wrong byte ends the
    // scan without flooding the log, while the calling test goes on to its later checks.
    for (int32_t y = 0; y < dest.Height(); ++y) {
        for (int32_t x = 0; x < dest.Width(); ++x) {
            const uint8_t* p = dest.ScanLine(y) + 3 * x;
            for (int c = 0; c < 3; ++c)
                ASSERT_EQ(p[c], expected(x, y, c)) << "at (" << x << ", " << y << ") channel " << c;
        }
    }
}

// Reads byte c of pixel (x, y) through BytesPerPixel, so it serves both buffer kinds; with the
// default c = 0 it gives the gray value of an 8-bit buffer or the blue byte of a 24-bit one.
uint8_t At(const TiBitmapAbstract& b, int32_t x, int32_t y, int c = 0)
{
    return b.ScanLine(y)[x * b.BytesPerPixel() + c];
}

// Platform colour bytes as stored: blue, green, red.
int ColorByte(TColor color, int channel)
{
    // The result keeps red in the low byte and blue in bits 16 to 23, so 0x2080F0 gives 0x20 for
    // channel 0 (blue) and 0xF0 for channel 2 (red).
    const auto rgb = static_cast<uint32_t>(ColorToRGB(color));
    return channel == 0   ? int(rgb >> 16 & 0xFF)
           : channel == 1 ? int(rgb >> 8 & 0xFF)
                          : int(rgb & 0xFF);
}

} // namespace

// --- Memory layout and state ---

TEST_F(PageBuffers, RowsAreBottomUpAndPaddedToFourBytes)
{
    // Widths 1 to 9 meet every remainder modulo 4, so each padding case is checked at least twice.
    for (int32_t width = 1; width <= 9; ++width) {
        TiBitmap24 color;
        TiBitmap8 gray;
        color.SetSize(width, 3);
        gray.SetSize(width, 3);
        // Row bytes round the bits up to a multiple of 32: width 5 gives (120 + 31) / 32 * 4 = 16,
        // that is 15 pixel bytes and 1 of padding, which for 24-bit rows equals width % 4.
        EXPECT_EQ(color.RowBytes(), (width * 24 + 31) / 32 * 4);
        EXPECT_EQ(color.RowPadding(), width % 4);
        // Width 5 in gray gives (40 + 31) / 32 * 4 = 8 bytes, so 3 bytes of padding.
        EXPECT_EQ(gray.RowBytes(), (width * 8 + 31) / 32 * 4);
        EXPECT_EQ(gray.RowPadding(), gray.RowBytes() - width);
        EXPECT_EQ(color.DataSize(), color.RowBytes() * 3);
        // The bottom image row comes first in memory.
        EXPECT_EQ(color.ScanLine(2), color.Bits());
        // The middle row is one RowBytes after Bits whichever way Rows is ordered, since it is row
        // 1 counted from either end.
        EXPECT_EQ(color.Rows()[1], color.Bits() + color.RowBytes());
        EXPECT_EQ(color.ScanLine(0), color.Bits() + 2 * color.RowBytes());
    }
    TiBitmap24 one, four;
    one.SetSize(1, 1);
    four.SetSize(4, 1);
    EXPECT_EQ(one.RowBytes(), 4);
    EXPECT_EQ(one.RowPadding(), 1);
    EXPECT_EQ(four.RowBytes(), 12);
    EXPECT_EQ(four.RowPadding(), 0);

    // The header follows the 40-byte bitmap info header layout: one plane, uncompressed rows and
    // the buffer's own size.
    const TiBitmapInfoHeader& header = four.Info().Header;
    EXPECT_EQ(header.Size, 40u);
    EXPECT_EQ(header.Planes, 1);
    EXPECT_EQ(header.BitCount, 24);
    EXPECT_EQ(header.Compression, biRGB);
    EXPECT_EQ(header.Width, 4);
    EXPECT_EQ(header.Height, 1);
    // A buffer that was never sized still reports 8 bits and a full 256-entry palette.
    TiBitmap8 gray;
    EXPECT_EQ(gray.Info().Header.BitCount, 8);
    EXPECT_EQ(gray.Info().Header.ClrUsed, 256u);
    // Entry i holds gray i in all three colour bytes: 200 is 0xC8, giving 0xC8C8C8.
    EXPECT_EQ(gray.Palette()[200], 0xC8C8C8u);
}

TEST_F(PageBuffers, ResizingResetsViewAndClipAndEmptySizesFree)
{
    TiBitmap24 buffer;
    EXPECT_TRUE(buffer.IsEmpty());
    buffer.SetSize(10, 8);
    buffer.SetClipArea(MakeRect(2, 2, 3, 3));
    const uint8_t* bits = buffer.Bits();
    buffer.SetSize(10, 8); // unchanged: nothing happens
    EXPECT_EQ(buffer.Bits(), bits);
    EXPECT_EQ(buffer.ClipArea(), MakeRect(2, 2, 3, 3));
    // A new width resets view and clip to the whole 12 x 8 buffer, dropping the 3 x 3 clip set
    // above.
    buffer.SetSize(12, 8);
    EXPECT_EQ(buffer.View(), MakeRect(0, 0, 12, 8));
    EXPECT_EQ(buffer.ClipArea(), MakeRect(0, 0, 12, 8));
    EXPECT_EQ(buffer.VisibleWidth(), 12);

    // A zero width alone frees the bits and empties the clip, even with a height of 5.
    buffer.SetSize(0, 5);
    EXPECT_TRUE(buffer.IsEmpty());
    EXPECT_EQ(buffer.Bits(), nullptr);
    EXPECT_EQ(buffer.Width(), 0);
    EXPECT_EQ(buffer.VisibleWidth(), 0);
    EXPECT_TRUE(RectEmpty(buffer.ClipArea()));
    // Drawing into or from an empty buffer does nothing.
    auto other = MakeBuffer<TiBitmap24>(4, 4, random_);
    // Only other is compared: drawing in both directions, the fill and the blend must neither
    // change it nor fail on the empty buffer.
    const auto before = BytesOf(*other);
    buffer.Draw(*other, 0, 0);
    other->Draw(buffer, 0, 0);
    buffer.FillRect(MakeRect(0, 0, 4, 4), clWhite);
    other->DrawAlpha(buffer, 100, 0, 0);
    EXPECT_EQ(BytesOf(*other), before);
}

TEST_F(PageBuffers, DrawingTargetsStartBlackAndHaveACanvas)
{
    TiBitmap24 plain, target;
    // Switched on before SetSize, so the allocation below is the one that makes the buffer a
    // drawing target.
    target.SetUseDIBSection(true);
    plain.SetSize(7, 5);
    target.SetSize(7, 5);
    EXPECT_EQ(plain.DC(), nullptr);
    ASSERT_NE(target.DC(), nullptr);
    // The target's pixels start all zero, black in every channel.
    const auto bytes = BytesOf(target);
    EXPECT_TRUE(std::all_of(bytes.begin(), bytes.end(), [](uint8_t b) { return b == 0; }));
    // Freeing the pixels also drops the device context.
    target.FreeBuffer();
    EXPECT_EQ(target.DC(), nullptr);
}

TEST_F(PageBuffers, ClipAreaIsClampedIntoTheBuffer)
{
    TiBitmap24 buffer;
    buffer.SetSize(20, 10);
    // (-5, -3, 20, 10) reaches from x -5 to 15 and y -3 to 7; clamped into the buffer it covers x
    // 0 to 15 and y 0 to 7, so (0, 0, 15, 7).
    buffer.SetClipArea(MakeRect(-5, -3, 20, 10));
    EXPECT_EQ(buffer.ClipArea(), MakeRect(0, 0, 15, 7));
    buffer.SetClipArea(MakeRect(3, 4, 5, 6));
    EXPECT_EQ(buffer.ClipArea(), MakeRect(3, 4, 5, 6));
}

TEST_F(PageBuffers, CloneCopiesSizePixelsViewAndClip)
{
    auto source = MakeBuffer<TiBitmap24>(9, 4, random_);
    source->SetClipArea(MakeRect(1, 1, 2, 2));
    TiBitmap24 clone;
    // Pixels, clip and view all come across; the 2 x 2 clip shows the clip is copied rather than
    // reset to the full size.
    source->CloneTo(clone);
    EXPECT_EQ(BytesOf(clone), BytesOf(*source));
    EXPECT_EQ(clone.ClipArea(), source->ClipArea());
    EXPECT_EQ(clone.View(), source->View());
}

// --- Clipping ---

TEST_F(PageBuffers, ACopyCutByTheClipAreaKeepsTheVisiblePartAligned)
{
    auto source = MakeBuffer<TiBitmap24>(8, 4, random_);
    auto dest = MakeBuffer<TiBitmap24>(30, 10, random_);
    const auto original = Copy(*dest);
    // The clip covers x 10 to 29 and rows 2 to 3.
    dest->SetClipArea(MakeRect(10, 2, 20, 2));
    source->Draw(*dest, 6, 1); // columns 6..13, rows 1..4; only 10..13 and rows 2..3 allowed
    ExpectPixels(*dest, [&](int32_t x, int32_t y, int c) {
        const bool drawn = x >= 10 && x < 14 && y >= 2 && y < 4;
        // Inside the drawn part the offset stays x - 6, y - 1: clipping drops columns 6 to 9
        // without shifting source column 4 away from destination column 10.
        return drawn ? At(*source, x - 6, y - 1, c) : At(*original, x, y, c);
    });
}

TEST_F(PageBuffers, ASourceRectangleOutsideTheSourceMovesTheDestinationPoint)
{
    auto source = MakeBuffer<TiBitmap24>(6, 5, random_);
    auto dest = MakeBuffer<TiBitmap24>(20, 10, random_);
    const auto original = Copy(*dest);
    // Two columns and a row before the source: they are cut off, and the
    // rest lands where it would have landed anyway.
    source->Draw(*dest, MakeRect(-2, -1, 5, 9), 10, 3);
    // Clipped to the 6 x 5 source, the rectangle keeps columns 0 to 2 and rows 0 to 4; cutting 2
    // columns and 1 row moves the point from (10, 3) to (12, 4), so x 12 to 14 and y 4 to 8
    // change.
    ExpectPixels(*dest, [&](int32_t x, int32_t y, int c) {
        const bool drawn = x >= 12 && x < 15 && y >= 4 && y < 9;
        return drawn ? At(*source, x - 12, y - 4, c) : At(*original, x, y, c);
    });
    // Wholly outside: nothing.
    const auto now = BytesOf(*dest);
    // These start at the source's right edge, at the destination's right edge, and end at x 0:
    // each is empty after clipping.
    source->Draw(*dest, MakeRect(6, 0, 3, 3), 0, 0);
    source->Draw(*dest, 20, 0);
    source->Draw(*dest, -6, 0);
    EXPECT_EQ(BytesOf(*dest), now);
}

TEST_F(PageBuffers, AMaskFollowsTheSourcesCutAndLimitsItsSize)
{
    auto source = MakeBuffer<TiBitmap24>(10, 6, random_);
    auto mask = MakeBuffer<TiBitmap8>(12, 6, random_, true);
    auto dest = MakeBuffer<TiBitmap24>(10, 6, random_);
    const auto original = Copy(*dest);
    // Three columns fall left of the buffer: source and mask both lose them.
    dest->DrawMasked(*source, *mask, -3, 0, MakeRect(0, 0, 10, 6), MakeRect(2, 0, 10, 6));
    ExpectPixels(*dest, [&](int32_t x, int32_t y, int c) {
        // Destination x -3 plus 10 source columns ends at x 7, so columns from 7 on keep their
        // bytes.
        if (x >= 7)
            return int(At(*original, x, y, c));
        // The mask rectangle starts at column 2 and loses the same three columns as the source,
        // hence x + 5 here against x + 3 for the source.
        const int m = At(*mask, x + 5, y);
        const int s = At(*source, x + 3, y, c);
        const int d = At(*original, x, y, c);
        // A mask byte of 255 keeps the destination; any other value blends the source over it with
        // the fixtures' Blend.
        return m == 255 ? d : Blend(s, d, m);
    });
    // A mask narrower than the source limits what is drawn.
    auto narrow = MakeBuffer<TiBitmap8>(4, 6, random_);
    // All zero, so every masked pixel takes the source bytes unblended, which makes the width
    // limit plain to see.
    std::memset(narrow->Bits(), 0, size_t(narrow->DataSize()));
    auto fresh = Copy(*original);
    fresh->DrawMasked(*source, *narrow, 0, 0);
    ExpectPixels(*fresh, [&](int32_t x, int32_t y, int c) {
        return x < 4 ? At(*source, x, y, c) : At(*original, x, y, c);
    });
}

// --- Copies and blends ---

TEST_F(PageBuffers, GrayCopiesExpandIntoColour)
{
    auto gray = MakeBuffer<TiBitmap8>(5, 4, random_);
    auto color = MakeBuffer<TiBitmap24>(5, 4, random_);
    auto grayCopy = MakeBuffer<TiBitmap8>(5, 4, random_);
    gray->Draw(*color, 0, 0);
    gray->Draw(*grayCopy, 0, 0);
    ExpectPixels(*color, [&](int32_t x, int32_t y, int) { return At(*gray, x, y); });
    // Only the five pixel bytes of each row are compared; the padding is left out.
    for (int32_t y = 0; y < 4; ++y)
        EXPECT_EQ(std::memcmp(gray->ScanLine(y), grayCopy->ScanLine(y), 5), 0);
}

TEST_F(PageBuffers, DrawAlphaBlendsByTheTransparency)
{
    auto source = MakeBuffer<TiBitmap24>(13, 7, random_);
    const auto base = MakeBuffer<TiBitmap24>(13, 7, random_);
    // The ends of the range bypass the blend, 0 copying the source and 255 keeping the
    // destination; 1, 128 and 254 check the formula near both ends and in the middle.
    for (const int alpha : {0, 1, 77, 128, 254, 255}) {
        auto dest = Copy(*base);
        dest->DrawAlpha(*source, uint8_t(alpha), 0, 0);
        ExpectPixels(*dest, [&](int32_t x, int32_t y, int c) {
            const int s = At(*source, x, y, c), d = At(*base, x, y, c);
            return alpha == 0 ? s : alpha == 255 ? d : Blend(s, d, alpha);
        });
    }
    // 255 over 0 at 128 gives 255 + floor(128 * -255 / 256) = 127.
    TiBitmap24 white, black;
    white.SetSize(1, 1);
    black.SetSize(1, 1);
    white.FillRect(MakeRect(0, 0, 1, 1), clWhite);
    black.FillRect(MakeRect(0, 0, 1, 1), clBlack);
    black.DrawAlpha(white, 128, 0, 0);
    EXPECT_EQ(PixelOf(black, 0, 0), (TiPixel24 {127, 127, 127}));
}

TEST_F(PageBuffers, MaskedBlendsFollowTheirFormulas)
{
    auto source = MakeBuffer<TiBitmap24>(11, 9, random_);
    auto mask = MakeBuffer<TiBitmap8>(11, 9, random_, true);
    const auto base = MakeBuffer<TiBitmap24>(11, 9, random_);

    auto masked = Copy(*base);
    masked->DrawMasked(*source, *mask, 0, 0);
    ExpectPixels(*masked, [&](int32_t x, int32_t y, int c) {
        const int m = At(*mask, x, y), s = At(*source, x, y, c), d = At(*base, x, y, c);
        return m == 255 ? d : Blend(s, d, m);
    });

    // 300 and -300 fit an int16_t and are clamped to 255 and -255; those two short-circuit, and 0
    // behaves like DrawMasked.
    for (const int alpha : {0, 255, -255, 1, 100, 254, -1, -100, -254, 300, -300}) {
        SCOPED_TRACE("alpha " + std::to_string(alpha));
        auto dest = Copy(*base);
        dest->DrawMaskedAlpha(*source, *mask, 0, 0, int16_t(alpha));
        ExpectPixels(*dest, [&](int32_t x, int32_t y, int c) {
            const int m = At(*mask, x, y), s = At(*source, x, y, c), d = At(*base, x, y, c);
            const int a = std::clamp(alpha, -255, 255);
            if (a == 0)
                return m == 255 ? d : int(Blend(s, d, m));
            if (a == 255)
                return d;
            if (a == -255)
                return s;
            // A positive alpha adds to the mask: with a = 100, a mask of 200 reaches 300 and keeps
            // the destination, while a mask of 100 blends at 200.
            if (a > 0)
                return m + a < 255 ? int(Blend(s, d, m + a)) : d;
            // A negative alpha lowers the mask: with a = -100, a mask of 150 blends at 50, while
            // 80 is not above 100 and gives the source.
            return m > -a ? int(Blend(s, d, m + a)) : s;
        });
    }
}

TEST_F(PageBuffers, ColourThroughAMask)
{
    auto mask = MakeBuffer<TiBitmap8>(10, 6, random_, true);
    const auto base = MakeBuffer<TiBitmap24>(10, 6, random_);
    const TColor color = 0x2080F0; // red F0, green 80, blue 20

    auto painted = Copy(*base);
    painted->DrawColorMask(*mask, color, 0, 0);
    ExpectPixels(*painted, [&](int32_t x, int32_t y, int c) {
        const int m = At(*mask, x, y), d = At(*base, x, y, c);
        return m == 255 ? d : Blend(ColorByte(color, c), d, m);
    });

    auto scaled = Copy(*base);
    scaled->DrawColorScaled(*mask, color, 0, 0);
    ExpectPixels(*scaled, [&](int32_t x, int32_t y, int c) {
        // The scaled draw ignores the destination: colour byte * mask / 256, so red 240 under a
        // mask of 128 gives 120, and a mask of 0 gives black.
        return ColorByte(color, c) * At(*mask, x, y) / 256;
    });
}

TEST_F(PageBuffers, TransparentCopiesSkipTheKeyColour)
{
    auto source = MakeBuffer<TiBitmap24>(8, 5, random_);
    // Red is the low byte of a TColor, so 0x00FF00 is pure green: blue 0, green 255, red 0.
    const TColor key = 0x00FF00;
    source->FillRect(MakeRect(2, 1, 3, 2), key);
    // A pixel that matches the key in two channels only is copied.
    SetPixel(*source, 0, 0, {0, 255, 1});
    const auto base = MakeBuffer<TiBitmap24>(8, 5, random_);
    auto dest = Copy(*base);
    dest->DrawTransparent(*source, key, 0, 0);
    ExpectPixels(*dest, [&](int32_t x, int32_t y, int c) {
        // The key block covers x 2 to 4 and y 1 to 2; every other pixel, (0, 0) included, comes
        // from the source.
        const bool isKey = x >= 2 && x < 5 && y >= 1 && y < 3;
        return isKey ? At(*base, x, y, c) : At(*source, x, y, c);
    });
}

TEST_F(PageBuffers, FillsAreSolidOrBlendedWithinTheClip)
{
    const auto base = MakeBuffer<TiBitmap24>(12, 8, random_);
    // 15 wide from x 2 reaches x 16, past the 12-pixel width.
    const TRect r = MakeRect(2, 1, 15, 4); // reaches past the right edge
    const TColor color = 0x336699;
    for (const int alpha : {0, 1, 90, 254, 255}) {
        SCOPED_TRACE("alpha " + std::to_string(alpha));
        auto dest = Copy(*base);
        // The clip keeps rows 0 to 3, so together with the rectangle only x 2 to 11 and y 1 to 3
        // can change.
        dest->SetClipArea(MakeRect(0, 0, 12, 4));
        dest->FillRectAlpha(r, color, uint8_t(alpha));
        ExpectPixels(*dest, [&](int32_t x, int32_t y, int ch) {
            const int d = At(*base, x, y, ch);
            if (x < 2 || y < 1 || y >= 4 || alpha == 255)
                return d;
            const int c = ColorByte(color, ch);
            // For blue (0x33 = 51) at alpha 90 over 251: 51 + floor(90 * 200 / 256) = 51 + 70 =
            // 121; alpha 255 leaves the destination as it was.
            return alpha == 0 ? c : c + FloorDiv(alpha * (d - c), 256);
        });
    }
    // System colours are resolved.
    auto dest = Copy(*base);
    // Alpha 0 is a solid fill of the whole buffer with the resolved system colour.
    dest->FillAlpha(clBtnFace, 0);
    ExpectPixels(*dest, [&](int32_t, int32_t, int c) { return ColorByte(clBtnFace, c); });
}

TEST_F(PageBuffers, ColorizedBandsMultiplyThePicture)
{
    // One band at 255 over a white picture: floor(floor(255 * 255 * c / 256) / 256).
    TiBitmap24 picture;
    picture.SetSize(4, 3);
    picture.FillRect(MakeRect(0, 0, 4, 3), clWhite);
    TiBitmap8 band;
    band.SetSize(4, 3);
    band.Fill(255);
    TiBitmap24 dest;
    dest.SetSize(4, 3);
    dest.DrawColorized(picture, band, 0, 0, picture.VisibleRect(), {TColor(0x0080FF)});
    // Red 255 gives floor(255 * 255 * 255 / 256) = 64771, then 253; green 128 gives 32512, then
    // 127; blue 0 stays 0.
    EXPECT_EQ(PixelOf(dest, 3, 2), (TiPixel24 {0, 127, 253}));
    // A mask of 0 leaves the picture as it is.
    band.Fill(0);
    // The destination is blackened first, so white can only come from the picture.
    dest.FillRect(MakeRect(0, 0, 4, 3), clBlack);
    dest.DrawColorized(picture, band, 0, 0, picture.VisibleRect(), {TColor(0x0080FF)});
    EXPECT_EQ(PixelOf(dest, 0, 0), (TiPixel24 {255, 255, 255}));

    // Three bands with overlaps, sums above 255 included; the fourth colour
    // is missing, so its band is white; rows wider than a block of 8; band
    // counts the faster loops treat alike and beyond what they take.
    for (const int bands : {1, 3, 4, 7, 2, 5, 65}) {
        SCOPED_TRACE(std::to_string(bands) + " bands");
        auto photo = MakeBuffer<TiBitmap24>(61, 5, random_);
        // Band t takes map rows t * 5 to t * 5 + 4, one per picture row; the two extra rows are
        // never read.
        auto map = MakeBuffer<TiBitmap8>(61, 5 * bands + 2, random_, true);
        // Whole blocks inside one band and outside all.
        for (int32_t t = 0; t < bands; ++t) {
            for (int32_t y = 0; y < 2; ++y)
                std::memset(map->ScanLine(t * 5 + y), t == 0 ? 255 : 0, 16);
        }
        const TiColors colors = {0x3050C0, 0x40A060, 0xD0D0F0};
        auto out = MakeBuffer<TiBitmap24>(61, 5, random_);
        out->DrawColorized(*photo, *map, 0, 0, photo->VisibleRect(), colors);
        ExpectPixels(*out, [&](int32_t x, int32_t y, int c) {
            int64_t sum = 0, weighted = 0;
            for (int t = 0; t < bands; ++t) {
                const int m = At(*map, x, t * 5 + y);
                sum += m;
                // Only three colours are given; bands from the fourth on weigh in with 255 in
                // every channel.
                weighted += int64_t(t < 3 ? ColorByte(colors[size_t(t)], c) : 255) * m;
            }
            const int64_t s = At(*photo, x, y, c);
            if (sum == 0)
                return int(s);
            // Below 256 the rest of the sum lets the picture through: one band at 255 with colour
            // byte 255 over 255 gives (0 + 255 * 65025 / 256) / 256 = 253.
            if (sum < 256)
                return int(((255 - sum) * s + s * weighted / 256) / 256);
            // From 256 up the bands are divided by their sum: two bands of 200 with colour bytes
            // 255 and 0 over 200 give 200 * 51000 / (400 * 256) = 99.
            return int(s * weighted / (sum * 256));
        });
    }
}

// --- Filters ---

TEST_F(PageBuffers, FiltersFollowTheirCurves)
{
    const auto base = MakeBuffer<TiBitmap24>(10, 7, random_);
    // Each filter runs on a fresh copy, so every check starts from the same picture.
    const auto apply = [&](const std::function<void(TiBitmap24&)>& filter) {
        auto out = Copy(*base);
        filter(*out);
        return out;
    };
    const auto same = [&](int32_t x, int32_t y, int c) { return int(At(*base, x, y, c)); };
    const auto gray = [&](int32_t x, int32_t y) {
        // The truncating mean of the three bytes, which Grayscale writes to every channel.
        return (At(*base, x, y, 0) + At(*base, x, y, 1) + At(*base, x, y, 2)) / 3;
    };

    ExpectPixels(*apply([](TiBitmap24& b) { b.Grayscale(); }),
                 [&](int32_t x, int32_t y, int) { return gray(x, y); });
    ExpectPixels(*apply([](TiBitmap24& b) { b.Invert(); }),
                 [&](int32_t x, int32_t y, int c) { return 255 - At(*base, x, y, c); });
    // Zero amounts and a saturation of 255 leave the picture as it is, and saturation 0 matches
    // Grayscale byte for byte.
    ExpectPixels(*apply([](TiBitmap24& b) { b.Contrast(0, 0, 0); }), same);
    ExpectPixels(*apply([](TiBitmap24& b) { b.Lightness(0, 0, 0); }), same);
    ExpectPixels(*apply([](TiBitmap24& b) { b.Saturation(255); }), same);
    EXPECT_EQ(BytesOf(*apply([](TiBitmap24& b) { b.Saturation(0); })),
              BytesOf(*apply([](TiBitmap24& b) { b.Grayscale(); })));

    // Contrast: i - trunc(a * |128 - i| / 256) below 127, i + ... from 127.
    const int amounts[3] = {-300, 90, 200}; // red, green, blue
    ExpectPixels(*apply([&](TiBitmap24& b) { b.Contrast(amounts[0], amounts[1], amounts[2]); }),
                 [&](int32_t x, int32_t y, int c) {
                     // The amounts run red, green, blue while channel 0 is blue, hence 2 - c.
                     const int i = At(*base, x, y, c), a = amounts[2 - c];
                     // i = 200 with a = 90 moves by trunc(90 * 72 / 256) = 25, up to 225; i = 100
                     // with a = -300 moves by trunc(-32.8) = -32, giving 132, so a negative amount
                     // pulls toward the middle.
                     const int change = int(double(a) * std::abs(128 - i) / 256); // toward zero
                     return std::clamp(i < 127 ? i - change : i + change, 0, 255);
                 });
    // Lightness: darker by floor(i * |a| / 256), lighter by floor((255 - i) * a / 256).
    ExpectPixels(*apply([&](TiBitmap24& b) { b.Lightness(amounts[0], amounts[1], amounts[2]); }),
                 [&](int32_t x, int32_t y, int c) {
                     const int i = At(*base, x, y, c), a = amounts[2 - c];
                     // With a = -300, i = 100 gives 100 - 117, clamped to 0; with a = 200 it gives
                     // 100 + floor(155 * 200 / 256) = 221.
                     return a < 0 ? std::max(0, i - i * -a / 256)
                                  : std::min(255, i + (255 - i) * a / 256);
                 });
    // Saturation: T[channel] + g - T[g] with T[i] = floor((i + 1) * a / 256).
    for (const int a : {1, 128, 300, 1000, -50}) {
        SCOPED_TRACE("amount " + std::to_string(a));
        ExpectPixels(*apply([a](TiBitmap24& b) { b.Saturation(a); }),
                     [&](int32_t x, int32_t y, int c) {
                         const int g = gray(x, y);
                         // For a = 128, channel 200 and gray 100: T(200) = 100 and T(100) =
                         // floor(12928 / 256) = 50, so 100 + 100 - 50 = 150; 300 and 1000
                         // overshoot 255 and -50 goes below 0 into the clamp.
                         const auto t = [a](int i) { return FloorDiv((i + 1) * a, 256); };
                         return std::clamp(t(At(*base, x, y, c)) + g - t(g), 0, 255);
                     });
    }
}

TEST_F(PageBuffers, ChannelAdditionsSaturate)
{
    const auto base = MakeBuffer<TiBitmap24>(11, 4, random_);
    const auto add = [&](int r, int g, int b) {
        auto out = Copy(*base);
        out->AddRGB(r, g, b);
        return out;
    };
    ExpectPixels(*add(200, 200, 200), [&](int32_t x, int32_t y, int c) {
        // Adding 200 saturates: any byte from 55 up ends at 255.
        return At(*base, x, y, c) >= 55 ? 255 : At(*base, x, y, c) + 200;
    });
    // Only the low byte of 300 counts: 44.
    ExpectPixels(*add(300, 300, 300), [&](int32_t x, int32_t y, int c) {
        return std::min(255, At(*base, x, y, c) + 44);
    });
    ExpectPixels(*add(-30, -30, -30),
                 [&](int32_t x, int32_t y, int c) { return std::max(0, At(*base, x, y, c) - 30); });
    ExpectPixels(*add(-10, 0, 0), [&](int32_t x, int32_t y, int c) {
        return c == 2 ? std::max(0, At(*base, x, y, c) - 10) : At(*base, x, y, c);
    });
    ExpectPixels(*add(5, -300, 260), [&](int32_t x, int32_t y, int c) {
        // Negative amounts keep their sign and use the low byte of their size, -300 giving -44,
        // and 260 gives 4; this array runs blue, green, red.
        const int change[3] = {260 & 0xFF, -(300 & 0xFF), 5};
        return std::clamp(At(*base, x, y, c) + change[c], 0, 255);
    });
}

TEST_F(PageBuffers, FiltersStayInsideTheClipArea)
{
    const auto base = MakeBuffer<TiBitmap24>(10, 8, random_);
    // Each filter, including a full-size fill, meets a 4 x 3 clip at (3, 2), covering x 3 to 6 and
    // y 2 to 4; every other pixel must stay.
    const std::vector<std::function<void(TiBitmap24&)>> filters = {
        [](TiBitmap24& b) { b.Grayscale(); },
        [](TiBitmap24& b) { b.Invert(); },
        [](TiBitmap24& b) { b.AddRGB(9, 9, 9); },
        [](TiBitmap24& b) { b.AddRGB(1, 2, 3); },
        [](TiBitmap24& b) { b.Contrast(50, 50, 50); },
        [](TiBitmap24& b) { b.Lightness(-9, 9, 0); },
        [](TiBitmap24& b) { b.Saturation(100); },
        [](TiBitmap24& b) { b.FillRect(MakeRect(0, 0, 10, 8), 0); }};
    for (const auto& filter : filters) {
        auto out = Copy(*base);
        out->SetClipArea(MakeRect(3, 2, 4, 3));
        filter(*out);
        for (int32_t y = 0; y < 8; ++y) {
            for (int32_t x = 0; x < 10; ++x) {
                if (x >= 3 && x < 7 && y >= 2 && y < 5)
                    continue;
                ASSERT_EQ(PixelOf(*out, x, y), PixelOf(*base, x, y)) << x << ", " << y;
            }
        }
    }
}

// --- Whole-buffer geometry and single pixels ---

TEST_F(PageBuffers, MirrorsAndTurns)
{
    auto color = MakeBuffer<TiBitmap24>(5, 3, random_);
    const auto colorBefore = Copy(*color);
    color->MirrorHorz();
    ExpectPixels(*color,
                 [&](int32_t x, int32_t y, int c) { return At(*colorBefore, 4 - x, y, c); });

    auto gray = MakeBuffer<TiBitmap8>(5, 3, random_);
    TiBitmap8 before;
    before.SetSize(5, 3);
    // before gets the original gray pixels by drawing gray into a buffer of the same size.
    gray->Draw(before, 0, 0);
    gray->MirrorHorz();
    EXPECT_EQ(gray->PixelAt(0, 1), before.PixelAt(4, 1));
    // The second mirror undoes the first, so Rotate180 starts from the original and sends (x, y)
    // to (4 - x, 2 - y).
    gray->MirrorHorz();
    gray->Rotate180();
    for (int32_t y = 0; y < 3; ++y)
        for (int32_t x = 0; x < 5; ++x)
            ASSERT_EQ(gray->PixelAt(x, y), before.PixelAt(4 - x, 2 - y));

    TiBitmap8 turned;
    // The destination takes the turned size, 3 x 5 from a 5 x 3 source.
    turned.RotateLeft(before);
    ASSERT_EQ(turned.Width(), 3);
    ASSERT_EQ(turned.Height(), 5);
    // Counter-clockwise: the top-right corner comes to the top-left.
    for (int32_t y = 0; y < 3; ++y)
        for (int32_t x = 0; x < 5; ++x)
            ASSERT_EQ(turned.PixelAt(y, 4 - x), before.PixelAt(x, y));
    // Turning a buffer into itself.
    before.RotateLeft(before);
    ASSERT_EQ(before.Width(), 3);
    for (int32_t y = 0; y < 5; ++y)
        for (int32_t x = 0; x < 3; ++x)
            ASSERT_EQ(before.PixelAt(x, y), turned.PixelAt(x, y));
}

TEST_F(PageBuffers, DownsamplingAveragesBlocksFromTheBottomLeft)
{
    // 24-bit: a 7 x 5 source into 3 x 2 with n = 2: the top row and the right
    // column are surplus.
    auto source = MakeBuffer<TiBitmap24>(7, 5, random_);
    TiBitmap24 small;
    small.SetSize(3, 2);
    // Blocks are counted from the bottom, so image rows 1 to 4 and columns 0 to 5 are used: dest
    // (0, 0) is the truncated mean of x 0 to 1 in rows 1 to 2.
    small.Downsample(*source, 2);
    ExpectPixels(small, [&](int32_t x, int32_t y, int c) {
        int sum = 0;
        for (int dy = 0; dy < 2; ++dy)
            for (int dx = 0; dx < 2; ++dx)
                sum += At(*source, 2 * x + dx, 1 + 2 * y + dy, c);
        return sum / 4;
    });
    // 8-bit: only an exact multiple.
    auto gray = MakeBuffer<TiBitmap8>(6, 3, random_);
    TiBitmap8 third;
    third.SetSize(2, 1);
    // 6 x 3 is exactly 3 times 2 x 1: pixel 1 is the truncated mean of columns 3 to 5 in all three
    // rows.
    third.Downsample(*gray, 3);
    int sum = 0;
    for (int32_t y = 0; y < 3; ++y)
        for (int32_t x = 3; x < 6; ++x)
            sum += gray->PixelAt(x, y);
    EXPECT_EQ(third.PixelAt(1, 0), sum / 9);
    // Filled with 7, so a refused downsample is visible.
    third.Fill(7);
    third.Downsample(*gray, 2); // 6 x 3 is not 2 x (2 x 1)
    EXPECT_EQ(third.PixelAt(0, 0), 7);
}

TEST_F(PageBuffers, SinglePixelsNeighboursAndContent)
{
    auto color = MakeBuffer<TiBitmap24>(3, 2, random_);
    TiPixel24 outside {1, 2, 3};
    // Reading one past the right edge and one above the top leaves the out pixel untouched.
    color->PixelAt(3, 0, outside);
    color->PixelAt(0, -1, outside);
    EXPECT_EQ(outside, (TiPixel24 {1, 2, 3}));
    EXPECT_EQ(PixelOf(*color, 2, 1),
              (TiPixel24 {At(*color, 2, 1, 0), At(*color, 2, 1, 1), At(*color, 2, 1, 2)}));

    TiBitmap8 gray;
    gray.SetSize(5, 4);
    gray.Fill(0);
    // An all-zero buffer measured against 0 has no content and gives the default TRect.
    EXPECT_EQ(gray.ContentBounds(0), TRect());
    EXPECT_EQ(gray.PixelAt(5, 0), 0);
    gray.ScanLine(1)[1] = 10;
    gray.ScanLine(2)[3] = 20;
    gray.ScanLine(0)[0] = 1;
    // The centre counts 8 times and each neighbour once; at the corner only (1, 0), (0, 1) and (1,
    // 1) exist, so 8 * 1 + 10.
    EXPECT_EQ(gray.NeighbourSum(0, 0), 8 * 1 + 10); // corner: four pixels
    // The neighbours of (2, 1) include (1, 1) = 10 and (3, 2) = 20; (0, 0) is two columns away.
    EXPECT_EQ(gray.NeighbourSum(2, 1), 10 + 20); // centre 0
    EXPECT_EQ(gray.NeighbourSum(1, 1), 8 * 10 + 1); // its own centre
    // The pixels that differ from 0 are at (0, 0), (1, 1) and (3, 2), so the bounds cover x 0 to 3
    // and y 0 to 2.
    EXPECT_EQ(gray.ContentBounds(0), MakeRect(0, 0, 4, 3));
    gray.Fill(9);
    gray.ScanLine(3)[4] = 0;
    // Against background 9, the one zero at (4, 3) is the only content.
    EXPECT_EQ(gray.ContentBounds(9), MakeRect(4, 3, 1, 1));
}

TEST_F(PageBuffers, InvertedLinesLeaveTheirLastPixelAndUndoThemselves)
{
    auto buffer = MakeBuffer<TiBitmap24>(12, 8, random_);
    const auto before = Copy(*buffer);
    // From (1, 2) to (6, 2) inverts x 1 to 5; the end point itself is left.
    buffer->DrawInvertLine(1, 2, 6, 2);
    ExpectPixels(*buffer, [&](int32_t x, int32_t y, int c) {
        const bool on = y == 2 && x >= 1 && x < 6;
        return on ? 255 - At(*before, x, y, c) : At(*before, x, y, c);
    });
    buffer->DrawInvertLine(1, 2, 6, 2);
    EXPECT_EQ(BytesOf(*buffer), BytesOf(*before));
    // A diagonal within the clip area only.
    buffer->SetClipArea(MakeRect(0, 0, 4, 8));
    // Unclipped the diagonal would invert (0, 0) to (6, 6), but the clip keeps only x 0 to 3.
    buffer->DrawInvertLine(0, 0, 7, 7);
    ExpectPixels(*buffer, [&](int32_t x, int32_t y, int c) {
        const bool on = x == y && x < 4;
        return on ? 255 - At(*before, x, y, c) : At(*before, x, y, c);
    });
}
