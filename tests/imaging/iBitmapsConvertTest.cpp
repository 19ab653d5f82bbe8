// TiBitmap's style conversions: every style read and written through the
// 8-bit gray and 32-bit colour rows, and copies within one bitmap.

#include "iBitmapsFixtures.h"
#include "imaging/iBitmapsRows.h"

namespace {

const TiBitmapStyle allStyles[] = {ibGray1,    ibGray4,   ibGray8,   ibPalette1, ibPalette4,
                                   ibPalette8, ibColor15, ibColor16, ibColor24,  ibColor32};

} // namespace

TEST(TiBitmapConvert, CopiesFromColourIntoEveryStyle)
{
    // Gray 149 (channel sum 447, alpha 0x80), gray 120, black, white.
    const auto source = MakeRow(ibColor32, {0x80FF8040, 0x00787878, 0x00000000, 0x00FFFFFF});
    const struct {
        TiBitmapStyle Style;
        std::vector<uint32_t> Colors;
    } cases[] = {
        // Gray targets take 8-bit gray rows: their top bit or nibble.
        {ibGray1, {0xFFFFFF, 0x000000, 0, 0xFFFFFF}},
        {ibGray4, {0x999999, 0x777777, 0, 0xFFFFFF}},
        {ibGray8, {0x959595, 0x787878, 0, 0xFFFFFF}},
        // Paletted targets take the nearest entry of their gray ramp.
        {ibPalette1, {0xFFFFFF, 0x000000, 0, 0xFFFFFF}},
        {ibPalette4, {0x999999, 0x777777, 0, 0xFFFFFF}},
        {ibPalette8, {0x959595, 0x787878, 0, 0xFFFFFF}},
        // 16-bit targets keep the top bits, widened again on reading.
        {ibColor15, {0xFF8442, 0x7B7B7B, 0, 0xFFFFFF}},
        {ibColor16, {0xFF8242, 0x7B797B, 0, 0xFFFFFF}},
        {ibColor24, {0xFF8040, 0x787878, 0, 0xFFFFFF}},
        {ibColor32, {0x80FF8040, 0x787878, 0, 0xFFFFFF}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.Style));
        const auto target = MakeBitmap(c.Style, 4, 1);
        target->CopyFrom(*source);
        EXPECT_EQ(ColorRow(*target), c.Colors);
    }

    // Writing a single pixel uses the 4-bit gray of the colour instead of
    // the top nibble of its 8-bit gray: 360 / 48 = 7.5 rounds to 8.
    const auto gray4 = MakeBitmap(ibGray4, 1, 1);
    gray4->SetPixel(0, 0, 0x00787878);
    EXPECT_EQ(gray4->GetPixel(0, 0), 0x888888u);
}

TEST(TiBitmapConvert, EveryStyleCopiesIntoColourAndGrayAsItReads)
{
    const std::vector<uint32_t> colors = {0x00FF8040, 0x00102030, 0x00FFFFFF, 0x00000000, 0x007F7F7F,
                                          0x00C03010, 0x00A0A0A0};
    for (TiBitmapStyle style : allStyles) {
        SCOPED_TRACE(int(style));
        const auto source = MakeRow(style, colors);
        if (source->Paletted() && source->ColorCount() > 2) {
            // Give the palette some colour so paletted reads are not gray.
            source->SetPaletteColor(1, 0x00C03010);
            source->SetPixel(5, 0, 0x00C03010);
        }
        const auto colour = MakeBitmap(ibColor32, int32_t(colors.size()), 1);
        colour->CopyFrom(*source);
        EXPECT_EQ(ColorRow(*colour), ColorRow(*source));
        const auto gray = MakeBitmap(ibGray8, int32_t(colors.size()), 1);
        gray->CopyFrom(*source);
        EXPECT_EQ(GrayRow(*gray), GrayRow(*source));
    }
}

TEST(TiBitmapConvert, PaletteTargetsMatchGrayRowsAgainstTheEntriesAlphaToo)
{
    const auto target = MakeBitmap(ibPalette8, 1, 1);
    target->SetPaletteColor(0, 0x00000000);
    target->SetPaletteColor(1, 0xFF808080); // the right gray, but opaque alpha far away
    target->SetPaletteColor(2, 0x00606060);
    for (int i = 3; i < 256; ++i)
        target->SetPaletteColor(i, 0x00FFFFFF);
    const auto gray = MakeRow(ibGray8, {0x00808080});
    target->CopyFrom(*gray);
    EXPECT_EQ(target->ScanLine(0)[0], 2);

    // Colour rows pick entries by colour, between two palettes as well.
    const auto other = MakeBitmap(ibPalette4, 2, 1);
    other->SetPaletteColor(4, 0x00606060);
    other->SetPaletteColor(7, 0x00FFFFFF);
    other->ScanLine(0)[0] = 0x47;
    target->CopyFrom(*other);
    EXPECT_EQ(target->ScanLine(0)[0], 2);
}

TEST(TiBitmapConvert, CopiesWithinOneBitmapReadEverySourcePixelBeforeOverwritingIt)
{
    for (TiBitmapStyle style : {ibColor32, ibColor24, ibGray8, ibGray1, ibPalette4}) {
        SCOPED_TRACE(int(style));
        const auto bitmap = MakeBitmap(style, 9, 4);
        const auto original = MakeBitmap(style, 9, 4);
        for (int32_t y = 0; y < 4; ++y) {
            for (int32_t x = 0; x < 9; ++x) {
                const uint32_t color = ((x + 2 * y) % 3 == 0) ? 0x00FFFFFF : 0;
                bitmap->SetPixel(x, y, color);
                original->SetPixel(x, y, color);
            }
        }
        // Down and to the right, then back up and to the left.
        bitmap->DrawBitmap(*bitmap, MakeRect(0, 0, 8, 3), MakePoint(1, 1));
        for (int32_t y = 1; y < 4; ++y) {
            for (int32_t x = 1; x < 9; ++x)
                ASSERT_EQ(bitmap->GetPixel(x, y), original->GetPixel(x - 1, y - 1)) << x << "," << y;
        }
        bitmap->DrawBitmap(*bitmap, MakeRect(1, 1, 8, 3), MakePoint(0, 0));
        for (int32_t y = 0; y < 3; ++y) {
            for (int32_t x = 0; x < 8; ++x)
                ASSERT_EQ(bitmap->GetPixel(x, y), original->GetPixel(x, y)) << x << "," << y;
        }
    }
}

TEST(TiBitmapConvert, SixteenBitPixelsTravelThroughColourRows)
{
    // 5-6-5 into 5-5-5 loses the low green bit; back again it widens.
    const auto wide = MakeBitmap(ibColor16, 2, 1);
    uint16_t pixels[2] = {0xFFFF, 0x0821}; // white; red 1, green 1, blue 1
    std::memcpy(wide->ScanLine(0), pixels, 4);
    const auto narrow = MakeBitmap(ibColor15, 2, 1);
    narrow->CopyFrom(*wide);
    std::memcpy(pixels, narrow->ScanLine(0), 4);
    EXPECT_EQ(pixels[0], 0x7FFF);
    EXPECT_EQ(pixels[1], 0x0401); // green widened to 4 has no 5-bit value left
}

TEST(TiBitmapConvert, RawValuesGoIntoPackedPixelsWithoutTouchingTheirNeighbours)
{
    const uint8_t values[] = {1, 0, 1, 7, 0x1F};
    const auto bits = MakeBitmap(ibGray1, 10, 1);
    bits->ScanLine(0)[0] = 0xFF;
    WritePixelValues(*bits, 6, 0, 4, values);
    EXPECT_EQ(bits->ScanLine(0)[0], 0xFE); // pixels 6 and 7: 1, 0
    EXPECT_EQ(bits->ScanLine(0)[1], 0xC0); // 1, and 7 cut to one bit
    const auto nibbles = MakeBitmap(ibPalette4, 4, 1);
    WritePixelValues(*nibbles, 1, 0, 3, values + 2);
    EXPECT_EQ(nibbles->ScanLine(0)[0], 0x01);
    EXPECT_EQ(nibbles->ScanLine(0)[1], 0x7F);
    const auto bytes = MakeBitmap(ibPalette8, 2, 1);
    WritePixelValues(*bytes, 1, 0, 1, values + 4);
    EXPECT_EQ(bytes->ScanLine(0)[1], 0x1F);
    EXPECT_EQ(ErrorOf([&] { WritePixelValues(*MakeBitmap(ibColor16, 1, 1), 0, 0, 1, values); }),
              "can't write pixel values to bitmap of more than 8 bits per pixel");
}
