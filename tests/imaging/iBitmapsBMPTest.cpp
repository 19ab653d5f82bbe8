// BMP decoding for the scene engine: the four pixel sizes, rows in either
// order, OS/2 headers, run-length encoding and the error texts.

#include "ImageWriters.h"
#include "iBitmapsFixtures.h"

#include "core/Streams.h"
#include "imaging/iBitmapsBMP.h"

#include <gtest/gtest.h>

namespace {

const std::vector<uint8_t> FourColours = {0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 0, 30, 20, 10, 0};

std::unique_ptr<TiBitmap> Decode(const std::string& bytes)
{
    auto bitmap = std::make_unique<TiBitmap>();
    TMemoryStream stream(bytes);
    LoadBMP(*bitmap, stream);
    return bitmap;
}

std::string LoadError(const std::string& bytes)
{
    TiBitmap bitmap;
    TMemoryStream stream(bytes);
    return ErrorOf([&] { LoadBMP(bitmap, stream); });
}

// A 3 x 2 picture: stored rows bottom first, so the top row is the last one.
TBmpPicture TwoRows(int bitsPerPixel, std::vector<uint8_t> top, std::vector<uint8_t> bottom)
{
    TBmpPicture picture;
    picture.Width = 3;
    picture.Height = 2;
    picture.BitsPerPixel = bitsPerPixel;
    picture.Rows = {std::move(bottom), std::move(top)};
    if (bitsPerPixel <= 8)
        picture.Palette = FourColours;
    return picture;
}

} // namespace

TEST(BMPTest, PixelSizesGiveTheirStylesTopRowFirst)
{
    struct Case {
        int bits;
        std::vector<uint8_t> top, bottom;
        TiBitmapStyle style;
    };
    const Case cases[] = {
        {1, {0b10100000}, {0b01000000}, ibPalette1},
        {4, {0x30, 0x20}, {0x01, 0x20}, ibPalette4},
        {8, {3, 0, 2}, {0, 1, 2}, ibPalette8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bits);
        const auto bitmap = Decode(WriteBMP(TwoRows(c.bits, c.top, c.bottom)));
        ASSERT_EQ(bitmap->Style(), c.style);
        EXPECT_EQ(bitmap->PaletteColor(0), 0x00FF0000u);
        EXPECT_EQ(bitmap->PaletteColor(1), 0x0000FF00u);
        if (c.bits == 1)
            continue;
        EXPECT_EQ(bitmap->PaletteColor(3), 0x000A141Eu);
        EXPECT_EQ(ColorRow(*bitmap, 0), (std::vector<uint32_t> {0x000A141E, 0x00FF0000, 0x000000FF}));
        EXPECT_EQ(ColorRow(*bitmap, 1), (std::vector<uint32_t> {0x00FF0000, 0x0000FF00, 0x000000FF}));
    }
    const auto mono = Decode(WriteBMP(TwoRows(1, {0b10100000}, {0b01000000})));
    EXPECT_EQ(ColorRow(*mono, 0), (std::vector<uint32_t> {0x0000FF00, 0x00FF0000, 0x0000FF00}));

    const auto colour = Decode(WriteBMP(TwoRows(24, {1, 2, 3, 4, 5, 6, 7, 8, 9}, {9, 9, 9, 0, 0, 0, 255, 255, 255})));
    ASSERT_EQ(colour->Style(), ibColor24);
    EXPECT_EQ(ColorRow(*colour, 0), (std::vector<uint32_t> {0x00030201, 0x00060504, 0x00090807}));
    EXPECT_EQ(ColorRow(*colour, 1), (std::vector<uint32_t> {0x00090909, 0x00000000, 0x00FFFFFF}));
}

TEST(BMPTest, TopDownAndOS2Files)
{
    TBmpPicture topDown = TwoRows(8, {0, 1, 2}, {3, 3, 3});
    topDown.Height = -2; // the first stored row is now the top one
    const auto bitmap = Decode(WriteBMP(topDown));
    EXPECT_EQ(bitmap->Height(), 2);
    EXPECT_EQ(GrayBytes(*bitmap), (std::vector<int> {3, 3, 3, 0, 1, 2}));

    // OS/2 files hold a whole palette of 3-byte entries.
    TBmpPicture os2 = TwoRows(4, {0x30, 0x20}, {0x01, 0x20});
    os2.OS2 = true;
    os2.Palette.resize(16 * 4, 0);
    const auto old = Decode(WriteBMP(os2));
    EXPECT_EQ(ColorRow(*old, 0), (std::vector<uint32_t> {0x000A141E, 0x00FF0000, 0x000000FF}));
}

TEST(BMPTest, RunLengthEncodedPixels)
{
    // 8 bits: a run of two 1s and a copy of "2 3 0" on the bottom row, a
    // skip of one pixel on the top row, then a run; end of picture.
    TBmpPicture rle8 = TwoRows(8, {}, {});
    rle8.Width = 5;
    rle8.Compression = 1;
    rle8.Data = std::string("\x02\x01\x00\x03\x02\x03\x00\x00\x00\x00\x00\x02\x01\x00\x04\x03\x00\x01", 18);
    const auto eight = Decode(WriteBMP(rle8));
    EXPECT_EQ(GrayBytes(*eight), (std::vector<int> {0, 3, 3, 3, 3, 1, 1, 2, 3, 0}));

    // 4 bits: a run alternating 1 and 2, then a copy of 3 0 3.
    TBmpPicture rle4 = TwoRows(4, {}, {});
    rle4.Width = 6;
    rle4.Height = 1;
    rle4.Compression = 2;
    rle4.Data = std::string("\x03\x12\x00\x03\x30\x30\x00\x01", 8);
    const auto four = Decode(WriteBMP(rle4));
    const uint8_t* row = four->ScanLine(0);
    EXPECT_EQ((std::vector<int> {row[0], row[1], row[2]}), (std::vector<int> {0x12, 0x13, 0x03}));
}

TEST(BMPTest, DamageGivesTheBMPTexts)
{
    const std::string good = WriteBMP(TwoRows(8, {3, 0, 2}, {0, 1, 2}));
    TBmpPicture sixteen;
    sixteen.BitsPerPixel = 16;
    sixteen.Rows = {{0, 0}};
    TBmpPicture rle = TwoRows(8, {}, {});
    rle.Compression = 1;
    rle.Data = std::string("\x00\x05\x01", 3); // a copy of 5 bytes with 1 present
    std::string wide = good;
    wide[18] = 0, wide[19] = 0x50; // width 20480
    struct Case {
        std::string bytes;
        std::string error;
    };
    const Case cases[] = {
        {"", "bmp - gbm_guess_filetype failed"},
        {"\x89PNG\r\n\x1a\n", "bmp - gbm_guess_filetype failed"},
        {good.substr(0, 20), "bmp - gbm_read_header failed"},
        {good.substr(0, 14) + std::string("\x20\0\0\0", 4) + good.substr(18), "bmp - gbm_read_header failed"},
        {good.substr(0, 60), "bmp - gbm_read_header failed"},
        {wide, "bmp - image too large"},
        {WriteBMP(sixteen), "bmp - bpp unknown, file format invalid"},
        {good.substr(0, good.size() - 1), "bmp - read_data failed"},
        {WriteBMP(rle), "bmp - read_data failed"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LoadError(c.bytes), c.error);
}
