// The colour quantiser: boxes cut from the presence cube, the palette of box
// centres, plain mapping, Floyd-Steinberg dithering and the error texts.

#include "iBitmapsFixtures.h"

#include "imaging/iBitmapsQuantize.h"

#include <gtest/gtest.h>

namespace {

constexpr uint32_t Black = 0x000000, White = 0xFFFFFF, Gray = 0x808080;
constexpr uint32_t Red = 0xFF0000, Green = 0x00FF00, Blue = 0x0000FF;

std::unique_ptr<TiBitmap> Picture(const std::vector<std::vector<uint32_t>>& rows)
{
    auto bitmap = MakeBitmap(ibColor24, int32_t(rows[0].size()), int32_t(rows.size()));
    for (size_t y = 0; y < rows.size(); ++y)
        for (size_t x = 0; x < rows[y].size(); ++x)
            bitmap->SetPixel(int32_t(x), int32_t(y), rows[y][x]);
    return bitmap;
}

std::vector<uint32_t> Palette(const TiBitmap& bitmap, int count)
{
    std::vector<uint32_t> colors;
    for (int i = 0; i < count; ++i)
        colors.push_back(bitmap.PaletteColor(i));
    return colors;
}

// Raw indexes of row y, whatever the style's bit width.
std::vector<int> IndexRow(const TiBitmap& bitmap, int32_t y = 0)
{
    std::vector<int> values;
    for (int32_t x = 0; x < bitmap.Width(); ++x)
        values.push_back(bitmap.NearestPaletteIndex(bitmap.GetPixel(x, y)));
    return values;
}

} // namespace

TEST(QuantizeTest, BoxesSplitAtTheirLongestSide)
{
    // Cells: black (0,0,0), red (31,0,0), green (0,63,0), blue (0,0,31).
    // Green's side is longest, then red's (first of a tie), then blue's.
    const auto source = Picture({{Red, Green, Blue, Black}});
    TiBitmap target;
    target.SetStyle(ibPalette8);
    Quantize(*source, target, qmNearest);
    EXPECT_EQ(Palette(target, 5), (std::vector<uint32_t> {0x000000, 0x00FC00, 0xF80000, 0x0000F8, 0}));
    EXPECT_EQ(GrayBytes(target), (std::vector<int> {2, 1, 3, 0}));

    TiBitmap two;
    two.SetStyle(ibPalette1);
    Quantize(*source, two, qmNearest);
    EXPECT_EQ(Palette(two, 2), (std::vector<uint32_t> {0x7C007C, 0x00FC00}));
    EXPECT_EQ(two.ScanLine(0)[0], 0b01000000) << "indexes written as bits, leftmost highest";
}

TEST(QuantizeTest, SplittingStopsWhenNoSideIsLongerThanOneCell)
{
    // Two colours one cell apart stay in one box; black and white make two.
    const auto near = Picture({{0x000000, 0x080000}});
    TiBitmap one;
    one.SetStyle(ibPalette8);
    Quantize(*near, one, qmNearest);
    EXPECT_EQ(Palette(one, 2), (std::vector<uint32_t> {0x040000, 0}));
    EXPECT_EQ(GrayBytes(one), (std::vector<int> {0, 0}));

    const auto twoColours = Picture({{Black, White, White}});
    TiBitmap many;
    many.SetStyle(ibPalette8);
    Quantize(*twoColours, many, qmNearest);
    EXPECT_EQ(Palette(many, 3), (std::vector<uint32_t> {0x000000, 0xF8FCF8, 0}));
    EXPECT_EQ(GrayBytes(many), (std::vector<int> {0, 1, 1}));
}

TEST(QuantizeTest, DitheringCarriesTheErrorAlong)
{
    // Palette: black and the centre of the box around gray and white,
    // (188, 190, 188). Plain mapping puts every gray in that box; dithering
    // carries each pixel's error to the next and the third gray turns black.
    const auto source = Picture({{Gray, Gray, Gray}, {Black, White, White}});
    TiBitmap plain, dithered;
    plain.SetStyle(ibPalette1);
    dithered.SetStyle(ibPalette1);
    Quantize(*source, plain, qmNearest);
    Quantize(*source, dithered, qmDithered);
    EXPECT_EQ(Palette(dithered, 2), (std::vector<uint32_t> {0x000000, 0xBCBEBC}));
    EXPECT_EQ(IndexRow(plain), (std::vector<int> {1, 1, 1}));
    EXPECT_EQ(IndexRow(dithered), (std::vector<int> {1, 1, 0}));

    // Over a large area the dithered mean comes close to the gray.
    std::vector<std::vector<uint32_t>> rows(40, std::vector<uint32_t>(40, Gray));
    rows[0][0] = Black, rows[0][1] = White;
    const auto area = Picture(rows);
    TiBitmap dots;
    dots.SetStyle(ibPalette8);
    Quantize(*area, dots, qmDithered);
    long sum = 0;
    for (int32_t y = 1; y < 40; ++y)
        for (int32_t x = 0; x < 40; ++x)
            sum += dots.GetPixelGray(x, y);
    EXPECT_NEAR(double(sum) / (39 * 40), 128, 4);
}

TEST(QuantizeTest, OtherStylesAreCopiesAndMisuseIsRefused)
{
    const auto source = Picture({{Red, Gray}});
    TiBitmap copy;
    copy.SetStyle(ibGray8);
    Quantize(*source, copy, 7);
    EXPECT_EQ(copy.Width(), 2);
    EXPECT_EQ(GrayRow(copy), GrayRow(*source));

    TiBitmap unprepared, target, none;
    target.SetStyle(ibPalette8);
    EXPECT_EQ(ErrorOf([&] { Quantize(unprepared, target, 0); }), "can't quantize from not prepared bitmap");
    EXPECT_EQ(ErrorOf([&] { Quantize(*source, none, 0); }), "can't quantize to unknown style bitmap");
    EXPECT_EQ(ErrorOf([&] { Quantize(*source, target, 2); }), "unknown quantize style");
}
