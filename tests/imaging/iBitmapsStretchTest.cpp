// TiBitmap::StretchTo: sampled and filtered resampling in integers, exact to
// the byte.

#include "iBitmapsFixtures.h"

namespace {

// An ibGray8 bitmap of one row (horizontal) or one column (vertical).
std::unique_ptr<TiBitmap> GrayLine(const std::vector<int>& values, bool vertical = false)
{
    const auto count = int32_t(values.size());
    auto bitmap = vertical ? MakeBitmap(ibGray8, 1, count) : MakeBitmap(ibGray8, count, 1);
    for (int32_t i = 0; i < count; ++i)
        (vertical ? bitmap->ScanLine(i)[0] : bitmap->ScanLine(0)[i]) = uint8_t(values[i]);
    return bitmap;
}

// The line resampled to length in both orientations; both must agree.
std::vector<int> Stretched(const std::vector<int>& values, int32_t length, int mode)
{
    const auto row = GrayLine(values);
    const auto rowOut = MakeBitmap(ibGray8, length, 1);
    row->StretchTo(*rowOut, mode);
    const auto column = GrayLine(values, true);
    const auto columnOut = MakeBitmap(ibGray8, 1, length);
    column->StretchTo(*columnOut, mode);
    EXPECT_EQ(GrayBytes(*columnOut), GrayBytes(*rowOut)) << "a column comes out unlike a row";
    return GrayBytes(*rowOut);
}

} // namespace

TEST(TiBitmapStretch, SampledModePicksSourcePixels)
{
    const std::vector<int> eight = {0, 10, 20, 30, 40, 50, 60, 70};
    EXPECT_EQ(Stretched(eight, 4, smSampled), std::vector<int>({0, 20, 40, 60}));
    EXPECT_EQ(Stretched({0, 10, 20}, 1, smSampled), std::vector<int>({10}));
    EXPECT_EQ(Stretched({0, 10}, 4, smSampled), std::vector<int>({0, 0, 10, 10}));
    EXPECT_EQ(Stretched({0, 10}, 3, smSampled), std::vector<int>({0, 0, 10}));
    EXPECT_EQ(Stretched({0, 10, 20, 30, 40}, 3, smSampled), std::vector<int>({0, 20, 40}));
}

TEST(TiBitmapStretch, FilteredReductionAveragesWhatEachPixelCovers)
{
    // Pairs: (10 + 20) / 2, (30 + 31) / 2 truncated, ...
    const std::vector<int> eight = {10, 20, 30, 31, 0, 255, 100, 101};
    EXPECT_EQ(Stretched(eight, 4, smFiltered), std::vector<int>({15, 30, 127, 100}));

    // Three into two: the middle value is split between both. Rows go
    // through the running-row arithmetic and come out a little higher than
    // single rows, which are truncated after 12-bit weights.
    const auto row = GrayLine({30, 60, 90});
    const auto rowOut = MakeBitmap(ibGray8, 2, 1);
    row->StretchTo(*rowOut, smFiltered);
    EXPECT_EQ(GrayBytes(*rowOut), std::vector<int>({39, 79}));
    const auto column = GrayLine({30, 60, 90}, true);
    const auto columnOut = MakeBitmap(ibGray8, 1, 2);
    column->StretchTo(*columnOut, smFiltered);
    EXPECT_EQ(GrayBytes(*columnOut), std::vector<int>({40, 80}));
}

TEST(TiBitmapStretch, FilteredReductionByAnIntegerFactorGivesBlockMeans)
{
    // Blocks of 2 x 2: truncated means.
    const auto source = MakeBitmap(ibGray8, 4, 4);
    const int values[4][4] = {{1, 2, 100, 100}, {3, 5, 100, 101}, {0, 0, 255, 255}, {0, 3, 255, 254}};
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x)
            source->ScanLine(y)[x] = uint8_t(values[y][x]);
    }
    const auto half = MakeBitmap(ibGray8, 2, 2);
    source->StretchTo(*half, smFiltered);
    EXPECT_EQ(GrayBytes(*half), std::vector<int>({2, 100, 0, 254}));

    // A factor of 3 does not divide 2^24: the weights fall a little short,
    // except in the last row, which is scaled by what it covered.
    const auto uniform = MakeBitmap(ibGray8, 6, 6);
    uniform->DrawFillRect(0x005A5A5A);
    const auto third = MakeBitmap(ibGray8, 2, 2);
    uniform->StretchTo(*third, smFiltered);
    EXPECT_EQ(GrayBytes(*third), std::vector<int>({89, 89, 90, 90}));
}

TEST(TiBitmapStretch, FilteredEnlargementInterpolatesBetweenPixelCentres)
{
    EXPECT_EQ(Stretched({0, 100}, 4, smFiltered), std::vector<int>({0, 0, 50, 100}));
    EXPECT_EQ(Stretched({0, 100}, 3, smFiltered), std::vector<int>({0, 16, 83}));
    EXPECT_EQ(Stretched({7}, 3, smFiltered), std::vector<int>({7, 7, 7}));
}

TEST(TiBitmapStretch, ColourRowsFilterAllFourBytesAlike)
{
    const auto source = MakeRow(ibColor32, {0x00FF0000, 0xFF0000FF, 0x80102030, 0x80102031});
    const auto dest = MakeBitmap(ibColor32, 2, 1);
    source->StretchTo(*dest, smFiltered);
    EXPECT_EQ(ColorRow(*dest), std::vector<uint32_t>({0x7F7F007F, 0x80102030}));

    // Gray sources travel as gray rows into colour destinations.
    const auto gray = GrayLine({0, 255});
    const auto colour = MakeBitmap(ibColor24, 1, 1);
    gray->StretchTo(*colour, smFiltered);
    EXPECT_EQ(colour->GetPixel(0, 0), 0x7F7F7Fu);
}

TEST(TiBitmapStretch, EqualSizesCopyAndUnknownModesAreRefused)
{
    const auto source = MakeRow(ibColor24, {0x123456, 0xABCDEF});
    const auto same = MakeBitmap(ibColor32, 2, 1);
    source->StretchTo(*same, 7);
    EXPECT_EQ(ColorRow(*same), std::vector<uint32_t>({0x123456, 0xABCDEF}));

    const auto other = MakeBitmap(ibColor32, 3, 1);
    EXPECT_EQ(ErrorOf([&] { source->StretchTo(*other, 2); }), "stretch style not supported");
}
