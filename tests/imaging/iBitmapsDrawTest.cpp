// TiBitmap's copies through clip windows, fills, transparent copies, masks,
// colour keys and whole-bitmap effects.

#include "iBitmapsFixtures.h"

#include <algorithm>

namespace {

// A gray bitmap whose pixel (x, y) holds 16 * y + x + 1 (never 0).
std::unique_ptr<TiBitmap> NumberedGray(int32_t width, int32_t height)
{
    // One byte per pixel, so ScanLine(y)[x] is pixel x; values stay within a byte for the sizes
    // used here, the largest being 16 * 3 + 3 + 1 = 52.
    auto bitmap = MakeBitmap(ibGray8, width, height);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x)
            bitmap->ScanLine(y)[x] = uint8_t(16 * y + x + 1);
    }
    return bitmap;
}

// The value NumberedGray stores at (x, y), used to tell which source pixel landed where.
int Numbered(int32_t x, int32_t y)
{
    return 16 * y + x + 1;
}

// The four bytes of a 32-bit pixel: blue, green, red, alpha.
uint32_t Bytes(int blue, int green, int red, int alpha)
{
    return uint32_t(alpha) << 24 | uint32_t(red) << 16 | uint32_t(green) << 8 | uint32_t(blue);
}

} // namespace

TEST(TiBitmapDraw, CopiesAreCutToTheSourceReadWindowAndTheDestinationWriteWindow)
{
    const auto source = NumberedGray(4, 4);

    // A rectangle starting left of and above the source shortens and moves
    // the destination point along.
    auto dest = MakeBitmap(ibGray8, 6, 6);
    dest->DrawBitmap(*source, MakeRect(-1, -1, 3, 3), MakePoint(2, 2));
    EXPECT_EQ(dest->ScanLine(2)[2], 0);
    EXPECT_EQ(dest->ScanLine(3)[3], Numbered(0, 0));
    EXPECT_EQ(dest->ScanLine(4)[4], Numbered(1, 1));
    EXPECT_EQ(dest->ScanLine(5)[5], 0);

    // The destination's write window cuts the far side.
    dest = MakeBitmap(ibGray8, 6, 6);
    dest->SetClipWrite(MakeRect(0, 0, 4, 4));
    dest->DrawBitmap(*source, MakePoint(2, 2));
    EXPECT_EQ(dest->ScanLine(3)[3], Numbered(1, 1));
    EXPECT_EQ(dest->ScanLine(4)[4], 0);
    EXPECT_EQ(dest->ScanLine(3)[4], 0);

    // A point left of the destination moves the source corner along.
    dest = MakeBitmap(ibGray8, 6, 6);
    // The point lies 1 left and 2 above, so destination (0, 0) takes source (1, 2) and (2, 1)
    // takes (3, 3); row 2 stays 0 because source row 4 does not exist.
    dest->DrawBitmap(*source, MakePoint(-1, -2));
    EXPECT_EQ(dest->ScanLine(0)[0], Numbered(1, 2));
    EXPECT_EQ(dest->ScanLine(1)[2], Numbered(3, 3));
    EXPECT_EQ(dest->ScanLine(2)[0], 0);

    // Both read windows move the origins.
    dest = MakeBitmap(ibGray8, 6, 6);
    source->SetClipRead(MakeRect(1, 1, 3, 3));
    dest->SetClipRead(MakeRect(2, 1, 4, 4));
    dest->DrawBitmap(*source);
    // The destination window's origin (2, 1) receives the source window's origin (1, 1).
    EXPECT_EQ(dest->ScanLine(1)[2], Numbered(1, 1));
    EXPECT_EQ(dest->ScanLine(3)[4], Numbered(3, 3));
    // Destination (5, 4) would need source (4, 4), which lies outside the 4 x 4 source.
    EXPECT_EQ(dest->ScanLine(4)[5], 0);
    EXPECT_EQ(dest->ScanLine(1)[1], 0);

    // CopyFrom ignores the windows: min(width) x min(height) from (0, 0).
    const auto small = MakeBitmap(ibGray8, 2, 5);
    small->CopyFrom(*source);
    // Only four source rows exist, so the fifth row of the 2 x 5 copy stays 0.
    EXPECT_EQ(GrayBytes(*small), std::vector<int>({1, 2, 17, 18, 33, 34, 49, 50, 0, 0}));
}

TEST(TiBitmapDraw, FillsWriteTheColourInTheStyleWithinTheWriteWindow)
{
    const struct {
        TiBitmapStyle Style;
        uint32_t Color;
    } cases[] = {
        {ibGray8, 0x959595}, {ibPalette8, 0x959595}, {ibColor15, 0xFF8442},
        {ibColor16, 0xFF8242}, {ibColor24, 0xFF8040}, {ibColor32, 0x80FF8040},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.Style));
        const auto bitmap = MakeBitmap(c.Style, 5, 4);
        bitmap->SetClipRead(MakeRect(1, 1, 4, 3));
        bitmap->SetClipWrite(MakeRect(1, -1, 9, 2));
        // The fill asks for far more than the bitmap holds; only x >= 2 on row 1 may change, which
        // checks that the two windows together bound it.
        bitmap->DrawFillRect(0x80FF8040, MakeRect(0, 0, 100, 100));
        bitmap->SetClipRead(MakeRect(0, 0, 5, 4));
        for (int32_t y = 0; y < 4; ++y) {
            for (int32_t x = 0; x < 5; ++x) {
                const bool inside = x >= 2 && y == 1;
                EXPECT_EQ(bitmap->GetPixel(x, y), inside ? c.Color : 0u) << x << "," << y;
            }
        }
    }
    // Styles packing several pixels into a byte have no fill and raise the unknown-style error.
    for (TiBitmapStyle style : {ibGray1, ibGray4, ibPalette1, ibPalette4}) {
        const auto bitmap = MakeBitmap(style, 2, 2);
        EXPECT_EQ(ErrorOf([&] { bitmap->DrawFillRect(0); }), "can't DrawFillRect on bitmap with unknown style");
    }
}

TEST(TiBitmapDraw, BlendedFillsMixByTheColoursAlphaAndKeepTheAlphaByte)
{
    const auto bitmap = MakeBitmap(ibColor32, 2, 1);
    bitmap->SetPixel(0, 0, Bytes(200, 0, 100, 77));
    bitmap->SetPixel(1, 0, Bytes(200, 0, 100, 77));
    // d := c + floor(64 * (d - c) / 256): 0 + 50, 255 - 64, 100 + 0.
    bitmap->DrawFillRect(Bytes(0, 255, 100, 64), MakeRect(0, 0, 1, 1), trAlpha);
    // The pixel outside the rectangle is untouched, and the filled one keeps its own alpha 77
    // rather than the colour's 64.
    EXPECT_EQ(bitmap->GetPixel(0, 0), Bytes(50, 191, 100, 77));
    EXPECT_EQ(bitmap->GetPixel(1, 0), Bytes(200, 0, 100, 77));
    // A blended fill on 24-bit pixels is refused with the same text as an unsupported style.
    EXPECT_EQ(ErrorOf([&] { MakeBitmap(ibColor24, 1, 1)->DrawFillRect(0, MakeRect(0, 0, 1, 1), trAlpha); }),
              "can't DrawFillRect on bitmap with unknown style");

    // Threshold: the colour is written whole while its alpha is below 128.
    bitmap->DrawFillRect(Bytes(1, 2, 3, 128), MakeRect(0, 0, 2, 1), trThreshold);
    EXPECT_EQ(bitmap->GetPixel(1, 0), Bytes(200, 0, 100, 77));
    bitmap->DrawFillRect(Bytes(1, 2, 3, 127), MakeRect(0, 0, 2, 1), trThreshold);
    // With alpha 127 the whole colour is written, its alpha byte included.
    EXPECT_EQ(bitmap->GetPixel(1, 0), Bytes(1, 2, 3, 127));
}

TEST(TiBitmapDraw, TransparentCopiesFollowTheSourceAlpha)
{
    const std::vector<uint32_t> source = {Bytes(255, 10, 20, 0), Bytes(255, 10, 20, 64), Bytes(255, 10, 20, 127),
                                          Bytes(255, 10, 20, 128), Bytes(255, 10, 20, 255)};
    const uint32_t below = Bytes(0, 200, 20, 33);
    const auto from = MakeRow(ibColor32, source);
    const TRect all = MakeRect(0, 0, 5, 1);

    auto dest = MakeRow(ibColor32, std::vector<uint32_t>(5, below));
    dest->DrawBitmapTransparent(*from, all, MakePoint(0, 0));
    // A plain transparent copy writes whole the source pixels with alpha 0, 64 and 127 and keeps
    // the destination where alpha is 128 or 255.
    EXPECT_EQ(ColorRow(*dest), std::vector<uint32_t>({source[0], source[1], source[2], below, below}));

    // d := s + floor((d - s) * a / 256); a = 0 copies the whole pixel, 255 nothing.
    dest = MakeRow(ibColor32, std::vector<uint32_t>(5, below));
    dest->DrawBitmapTransparent(*from, all, MakePoint(0, 0), trAlpha);
    // Worked for alpha 64: blue 255 + floor(-255 * 64 / 256) = 191 and green 10 + floor(190 * 64 /
    // 256) = 57; the destination alpha 33 is kept.
    EXPECT_EQ(ColorRow(*dest), std::vector<uint32_t>({source[0], Bytes(191, 57, 20, 33), Bytes(128, 104, 20, 33),
                                                      Bytes(127, 105, 20, 33), below}));

    // A constant alpha blends every pixel alike.
    dest = MakeRow(ibColor32, std::vector<uint32_t>(5, below));
    // The constant 128 overrides source[0]'s own alpha 0, so destination pixel 3 matches the
    // per-pixel alpha-128 result; pixel 2 lies outside the two-pixel rectangle.
    dest->DrawBitmapTransparent(*from, MakeRect(0, 0, 2, 1), MakePoint(3, 0), uint8_t(128));
    EXPECT_EQ(dest->GetPixel(2, 0), below);
    EXPECT_EQ(dest->GetPixel(3, 0), Bytes(127, 105, 20, 33));
    // A constant 255 gives 255 + floor(-255 * 255 / 256) = 0 for blue, so pixel 0 keeps its old
    // value.
    dest->DrawBitmapTransparent(*from, all, MakePoint(0, 0), uint8_t(255));
    EXPECT_EQ(dest->GetPixel(0, 0), below);

    const auto gray = MakeBitmap(ibGray8, 2, 2);
    // Both the source and the destination must be ibColor32.
    EXPECT_EQ(ErrorOf([&] { dest->DrawBitmapTransparent(*gray, all, {}); }),
              "TiBitmap.Style<>ibColor32 in DrawBitmapTransparent");
    EXPECT_EQ(ErrorOf([&] { gray->DrawBitmapTransparent(*from, all, {}, uint8_t(1)); }),
              "TiBitmap.Style<>ibColor32 in DrawBitmapTransparent");
}

TEST(TiBitmapDraw, ColourThroughAMaskUsesTheCombinedWeight)
{
    const auto mask = MakeRow(ibGray8, {0x000000, 0xFFFFFF, 0x808080});
    const uint32_t below = Bytes(100, 100, 100, 9);
    auto dest = MakeRow(ibColor32, std::vector<uint32_t>(3, below));
    // Colour alpha 0: mask 0 writes the whole colour, 255 leaves the
    // pixel, 128 gives k = 254 - floor(255 * 127 / 256) = 128.
    dest->DrawColorMasked(Bytes(0, 200, 50, 0), *mask, MakePoint(0, 0), MakeRect(0, 0, 3, 1));
    // k is the old pixel's share out of 256; with k = 128 blue becomes 0 + 100 * 128 / 256 = 50,
    // and the alpha byte 9 survives except where the mask is 0.
    EXPECT_EQ(ColorRow(*dest), std::vector<uint32_t>({Bytes(0, 200, 50, 0), below, Bytes(50, 150, 75, 9)}));

    // Colour alpha 100 with mask 0: k = 254 - floor(155 * 255 / 256) = 100;
    // the mask rectangle and point are clipped like a copy.
    dest = MakeRow(ibColor32, std::vector<uint32_t>(3, below));
    dest->DrawColorMasked(Bytes(0, 200, 50, 100), *mask, MakePoint(1, 0), MakeRect(-1, 0, 2, 1));
    // The rectangle starts one left of the mask, so mask pixel 0 lands at x = 2; blue 0 +
    // floor(100 * 100 / 256) = 39 and green 200 - 39.06, floored to 160.
    EXPECT_EQ(ColorRow(*dest), std::vector<uint32_t>({below, below, Bytes(39, 160, 69, 9)}));

    EXPECT_EQ(ErrorOf([&] { MakeBitmap(ibColor24, 1, 1)->DrawColorMasked(0, *mask, {}, {}); }),
              "Self.Style<>ibColor32 in TiBitmap.DrawColorMasked");
    EXPECT_EQ(ErrorOf([&] { dest->DrawColorMasked(0, *dest, {}, {}); }),
              "mask.Style<>ibGray8 in TiBitmap.DrawColorMasked");
}

TEST(TiBitmapDraw, LoadAlphaFillsTheOverlapFromTheMaskAndTheRestWithInvisible)
{
    const auto bitmap = MakeBitmap(ibColor32, 3, 2);
    bitmap->DrawFillRect(0x00123456);
    const auto mask = MakeRow(ibGray8, {0x101010, 0x202020});
    bitmap->LoadAlpha(*mask);
    // The 2 x 1 mask covers two pixels of row 0 and gives their alpha bytes 0x10 and 0x20; every
    // other pixel gets 0xFF, the alpha at which the blended copies above leave the destination
    // unchanged.
    EXPECT_EQ(ColorRow(*bitmap, 0), std::vector<uint32_t>({0x10123456, 0x20123456, 0xFF123456}));
    EXPECT_EQ(ColorRow(*bitmap, 1), std::vector<uint32_t>(3, 0xFF123456));

    EXPECT_EQ(ErrorOf([&] { MakeBitmap(ibColor24, 1, 1)->LoadAlpha(*mask); }),
              "Self.Style<>ibColor32 in TiBitmap.LoadAlpha");
    EXPECT_EQ(ErrorOf([&] { bitmap->LoadAlpha(*bitmap); }), "mask.Style<>ibGray8 in TiBitmap.LoadAlpha");
}

TEST(TiBitmapDraw, PixelsReplaceMatchesColourBytesOn24BitAndWholeValuesOn32Bit)
{
    const auto deep = MakeRow(ibColor24, {0x00112233, 0x00112234, 0x00112233});
    deep->PixelsReplace(0xAA445566, 0xFF112233);
    // On 24-bit pixels only the low three bytes are compared and written, so 0xFF112233 matches
    // 0x00112233 and the new alpha 0xAA is dropped.
    EXPECT_EQ(ColorRow(*deep), std::vector<uint32_t>({0x445566, 0x112234, 0x445566}));

    const auto wide = MakeRow(ibColor32, {0x00112233, 0x01112233, 0x00112233});
    wide->PixelsReplace(0xFF445566, 0x00112233, MakeRect(1, 0, 5, 1));
    // On 32-bit pixels the whole value must match, so 0x01112233 is kept; the rectangle leaves
    // pixel 0 out.
    EXPECT_EQ(ColorRow(*wide), std::vector<uint32_t>({0x00112233, 0x01112233, 0xFF445566}));

    // Gray and paletted bitmaps have no replacement.
    EXPECT_EQ(ErrorOf([&] { MakeBitmap(ibGray8, 1, 1)->PixelsReplace(0, 0); }),
              "can't PixelsReplace on bitmap with unknown style");
}

TEST(TiBitmapEffects, InvertMakesTheNegativeOfEveryStyle)
{
    const struct {
        TiBitmapStyle Style;
        uint32_t Before;
        uint32_t After;
    } cases[] = {
        {ibGray1, 0xFFFFFF, 0x000000},    {ibGray4, 0x222222, 0xDDDDDD},    {ibGray8, 0x404040, 0xBFBFBF},
        {ibColor15, 0xFF0000, 0x00FFFF},  {ibColor16, 0x00FF00, 0xFF00FF}, {ibColor24, 0x102030, 0xEFDFCF},
        {ibColor32, 0x80102030, 0x80EFDFCF},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.Style));
        const auto bitmap = MakeRow(c.Style, {c.Before, 0});
        bitmap->Invert();
        // The second pixel, black, turns white; ibColor32 keeps each alpha byte, 0x80 and 0,
        // unchanged.
        EXPECT_EQ(ColorRow(*bitmap), std::vector<uint32_t>({c.After, c.Style == ibColor32 ? 0x00FFFFFFu : 0xFFFFFFu}));
    }
    uint16_t pixel;
    const auto narrow = MakeRow(ibColor15, {0});
    narrow->Invert();
    std::memcpy(&pixel, narrow->ScanLine(0), 2);
    // Black 15-bit inverts to 0x7FFF: the unused top bit stays clear.
    EXPECT_EQ(pixel, 0x7FFF);

    // Paletted bitmaps invert their palette (its fourth byte kept).
    const auto paletted = MakeBitmap(ibPalette8, 1, 1);
    paletted->SetPaletteColor(0, 0x80102030);
    paletted->Invert();
    EXPECT_EQ(paletted->PaletteColor(0), 0x80EFDFCFu);
    // Only the palette changes; the pixel's index 0 stays as it was.
    EXPECT_EQ(paletted->ScanLine(0)[0], 0);
}

TEST(TiBitmapEffects, FlipsTurnRowsOverAndMirrorPixelsOfEveryWidth)
{
    const auto numbered = NumberedGray(3, 3);
    numbered->FlipVert();
    EXPECT_EQ(GrayBytes(*numbered), std::vector<int>({33, 34, 35, 17, 18, 19, 1, 2, 3}));
    numbered->FlipHorz();
    EXPECT_EQ(GrayBytes(*numbered), std::vector<int>({35, 34, 33, 19, 18, 17, 3, 2, 1}));

    const std::vector<uint32_t> colors = {0xFFFFFF, 0, 0, 0xFFFFFF, 0xFFFFFF, 0, 0xFFFFFF, 0, 0, 0};
    for (TiBitmapStyle style : {ibGray1, ibGray4, ibGray8, ibPalette1, ibPalette4, ibPalette8, ibColor15,
                                ibColor16, ibColor24, ibColor32}) {
        SCOPED_TRACE(int(style));
        // Width 8 fills exactly one byte at one bit per pixel, 10 and 3 end in part of a byte, and
        // 1 is a single pixel, so the mirror must handle packed rows of every fill.
        for (size_t width : {size_t(10), size_t(3), size_t(8), size_t(1)}) {
            std::vector<uint32_t> row(colors.begin(), colors.begin() + width);
            const auto bitmap = MakeRow(style, row);
            bitmap->FlipHorz();
            std::reverse(row.begin(), row.end());
            EXPECT_EQ(ColorRow(*bitmap), row) << width;
        }
    }
}
