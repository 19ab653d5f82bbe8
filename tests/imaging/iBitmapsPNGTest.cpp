// PNG decoding for the scene engine: styles by colour type and depth, exact
// pixels, alpha composited onto the right background, gamma, interlacing and
// the error texts.

#include "ImageWriters.h"
#include "iBitmapsFixtures.h"

#include "core/Streams.h"
#include "core/iColors.h"
#include "imaging/iBitmapsPNG.h"

#include <gtest/gtest.h>

namespace {

// Builds a one-row picture whose width is the sample count over samples per pixel, so six samples
// at three per pixel make two pixels.
TPngPicture Row(int colorType, int bitDepth, const std::vector<int>& samples, size_t samplesPerPixel = 1)
{
    TPngPicture picture;
    picture.Width = uint32_t(samples.size() / samplesPerPixel);
    picture.ColorType = colorType;
    picture.BitDepth = bitDepth;
    picture.Rows = {PackRow(samples, bitDepth)};
    return picture;
}

// Each call decodes into a new bitmap, with default options unless some are given.
std::unique_ptr<TiBitmap> Decode(const std::string& bytes, const TiPNGOptions& options = {})
{
    auto bitmap = std::make_unique<TiBitmap>();
    TMemoryStream stream(bytes);
    LoadPNG(*bitmap, stream, options);
    return bitmap;
}

std::vector<int> Nibbles(const TiBitmap& bitmap, int count)
{
    std::vector<int> values;
    for (int x = 0; x < count; ++x)
        values.push_back(bitmap.ScanLine(0)[x / 2] >> (x % 2 ? 0 : 4) & 15);
    return values;
}

} // namespace

TEST(PNGTest, GrayDepthsGiveTheGrayStyles)
{
    struct Case {
        int depth;
        std::vector<int> samples;
        TiBitmapStyle style;
        std::vector<int> grays;
    };
    // Scaled to 0..255: 2-bit steps are 85 apart and 4-bit ones 17, so 7 gives 119; 16-bit samples
    // keep their high byte, 0x64FF giving 100.
    const Case cases[] = {
        {1, {0, 1, 1, 0, 1}, ibGray1, {0, 255, 255, 0, 255}},
        {2, {0, 1, 2, 3}, ibGray4, {0, 85, 170, 255}},
        {4, {0, 7, 15}, ibGray4, {0, 119, 255}},
        {8, {0, 100, 255}, ibGray8, {0, 100, 255}},
        {16, {0x0000, 0x64FF, 0xFFFF}, ibGray8, {0, 100, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.depth);
        const auto bitmap = Decode(WritePNG(Row(0, c.depth, c.samples)));
        EXPECT_EQ(bitmap->Style(), c.style);
        EXPECT_EQ(GrayRow(*bitmap), c.grays);
    }
}

TEST(PNGTest, TwoBitGrayBecomesFourBitSteps)
{
    const auto bitmap = Decode(WritePNG(Row(0, 2, {0, 1, 2, 3, 3})));
    // The 2-bit samples are stored as 4-bit steps of 5, so 3 becomes 15, in line with 85 = 5 * 17.
    EXPECT_EQ(Nibbles(*bitmap, 5), (std::vector<int> {0, 5, 10, 15, 15}));
}

TEST(PNGTest, PaletteDepthsKeepIndexesAndColours)
{
    struct Case {
        int depth;
        TiBitmapStyle style;
    };
    const std::vector<uint8_t> palette = {255, 0, 0, 0, 255, 0, 0, 0, 255, 10, 20, 30};
    for (const Case& c : {Case {1, ibPalette1}, Case {2, ibPalette4}, Case {4, ibPalette4}, Case {8, ibPalette8}}) {
        SCOPED_TRACE(c.depth);
        const std::vector<int> indexes = c.depth == 1 ? std::vector<int> {1, 0, 1} : std::vector<int> {3, 0, 2};
        TPngPicture picture = Row(3, c.depth, indexes);
        // The 1-bit picture gets only the first two entries, six bytes; the others get all four,
        // hence the index 3 check only for them.
        picture.Palette.assign(palette.begin(), palette.begin() + (c.depth == 1 ? 6 : 12));
        const auto bitmap = Decode(WritePNG(picture));
        ASSERT_EQ(bitmap->Style(), c.style);
        // Palette colours read as 0x00RRGGBB: the first entry, red 255, is 0x00FF0000.
        EXPECT_EQ(bitmap->PaletteColor(0), 0x00FF0000u);
        EXPECT_EQ(bitmap->PaletteColor(1), 0x0000FF00u);
        if (c.depth != 1) {
            EXPECT_EQ(bitmap->PaletteColor(3), 0x000A141Eu);
        }
        std::vector<uint32_t> expected;
        for (int index : indexes)
            expected.push_back(bitmap->PaletteColor(index));
        EXPECT_EQ(ColorRow(*bitmap), expected);
    }
}

TEST(PNGTest, ColourDepthsGiveBlueGreenRedPixels)
{
    const auto rgb8 = Decode(WritePNG(Row(2, 8, {10, 20, 30, 250, 128, 0}, 3)));
    EXPECT_EQ(rgb8->Style(), ibColor24);
    EXPECT_EQ(ColorRow(*rgb8), (std::vector<uint32_t> {0x000A141E, 0x00FA8000}));
    // ColorRow shows 0x00RRGGBB while memory holds blue first: 30 is the first pixel's blue.
    EXPECT_EQ(rgb8->ScanLine(0)[0], 30); // blue first in memory

    const auto rgb16 = Decode(WritePNG(Row(2, 16, {0x0A00, 0x14FF, 0x1E80, 0xFFFF, 0, 0x8000}, 3)));
    EXPECT_EQ(rgb16->Style(), ibColor24);
    // 16-bit samples keep their high byte: 0x14FF gives 0x14 and 0x8000 gives 0x80.
    EXPECT_EQ(ColorRow(*rgb16), (std::vector<uint32_t> {0x000A141E, 0x00FF0080}));
}

TEST(PNGTest, AlphaIsCompositedOntoTheBackground)
{
    // An opaque pixel, a transparent one and a half-transparent one.
    TPngPicture rgba = Row(6, 8, {200, 100, 50, 255, 200, 100, 50, 0, 200, 100, 50, 128}, 4);
    const auto onBlack = Decode(WritePNG(rgba));
    EXPECT_EQ(onBlack->Style(), ibColor24);
    // The opaque 200, 100, 50 passes as 0xC86432; the transparent pixel shows the default
    // background, black.
    EXPECT_EQ(onBlack->GetPixel(0, 0), 0x00C86432u);
    EXPECT_EQ(onBlack->GetPixel(1, 0), 0x00000000u);
    // Blended in linear light: the screen gamma 2.2 against the default file
    // gamma 0.45 makes 200 half-covering black 255 * ((200/255)^2.2 / 2)^(1/2.2).
    EXPECT_NEAR(ColorRed(onBlack->GetPixel(2, 0)), 146, 1);

    TiPNGOptions own;
    own.Background = 0x00102030;
    // With no bKGD chunk in the file, the options' background shows through the transparent pixel.
    EXPECT_EQ(Decode(WritePNG(rgba), own)->GetPixel(1, 0), 0x00102030u);

    rgba.HasBackground = true;
    rgba.Background[1] = 10, rgba.Background[2] = 20, rgba.Background[3] = 30;
    EXPECT_EQ(Decode(WritePNG(rgba), own)->GetPixel(1, 0), 0x000A141Eu) << "the file's bKGD wins";
    own.UseOwnBackground = true;
    EXPECT_EQ(Decode(WritePNG(rgba), own)->GetPixel(1, 0), 0x00102030u) << "unless the options insist";
}

TEST(PNGTest, OtherTransparencyIsCompositedToo)
{
    TiPNGOptions white;
    white.Background = 0x00FFFFFF;
    const auto grayAlpha = Decode(WritePNG(Row(4, 8, {90, 255, 90, 0}, 2)), white);
    EXPECT_EQ(grayAlpha->Style(), ibGray8);
    // On white, the opaque 90 stays and the transparent pixel becomes 255.
    EXPECT_EQ(GrayRow(*grayAlpha), (std::vector<int> {90, 255}));

    const auto rgba16 = Decode(WritePNG(Row(6, 16, {0xFFFF, 0, 0, 0xFFFF, 0xFFFF, 0, 0, 0}, 4)), white);
    // 16-bit alpha works the same way: opaque red stays and the transparent pixel turns white.
    EXPECT_EQ(ColorRow(*rgba16), (std::vector<uint32_t> {0x00FF0000, 0x00FFFFFF}));

    TPngPicture palette = Row(3, 8, {0, 1});
    palette.Palette = {255, 0, 0, 0, 255, 0};
    // Entry 0 gets alpha 0 and entry 1 full opacity; with default options the first pixel comes
    // out black.
    palette.Transparency = {0, 255};
    const auto paletted = Decode(WritePNG(palette));
    EXPECT_EQ(paletted->Style(), ibPalette8);
    EXPECT_EQ(ColorRow(*paletted), (std::vector<uint32_t> {0x00000000, 0x0000FF00}));
}

TEST(PNGTest, GammaFollowsTheFileUnlessItIsSRGB)
{
    TPngPicture linear = Row(0, 8, {0, 128, 255});
    linear.Gamma = 1.0;
    // Linear samples shown on a 2.2 screen: 255 * (128 / 255) ^ (1 / 2.2).
    EXPECT_NEAR(GrayRow(*Decode(WritePNG(linear)))[1], 186, 1);

    TPngPicture standard = Row(0, 8, {0, 128, 255});
    standard.SRGBIntent = 0;
    EXPECT_EQ(GrayRow(*Decode(WritePNG(standard)))[1], 128);

    TPngPicture plain = Row(0, 8, {0, 128, 255});
    EXPECT_EQ(GrayRow(*Decode(WritePNG(plain)))[1], 128) << "no gAMA: 0.45 against 2.2 changes nothing";
}

TEST(PNGTest, DroppingAlphaKeepsTheSamplesAsStored)
{
    TPngPicture rgba = Row(6, 8, {200, 100, 50, 0}, 4);
    rgba.Gamma = 1.0;
    TiPNGOptions drop;
    drop.DropAlpha = true;
    // Even with a file gamma of 1.0, which lifts 128 to about 186 in the gray picture above,
    // dropping alpha leaves 200, 100, 50 as stored although the pixel is transparent.
    EXPECT_EQ(Decode(WritePNG(rgba), drop)->GetPixel(0, 0), 0x00C86432u);
}

TEST(PNGTest, InterlacedPicturesMatchPlainOnes)
{
    for (int depth : {2, 8}) {
        SCOPED_TRACE(depth);
        TPngPicture picture;
        // 11 x 9 is not a multiple of 8, so the interlace passes end in partial blocks.
        picture.Width = 11, picture.Height = 9;
        picture.ColorType = depth == 2 ? 0 : 2;
        picture.BitDepth = depth;
        for (uint32_t y = 0; y < picture.Height; ++y) {
            std::vector<int> samples;
            for (uint32_t x = 0; x < picture.Width * (depth == 2 ? 1 : 3); ++x)
                samples.push_back(int((x * 7 + y * 13) % (depth == 2 ? 4 : 256)));
            picture.Rows.push_back(PackRow(samples, depth));
        }
        const auto plain = Decode(WritePNG(picture));
        picture.Interlaced = true;
        const auto interlaced = Decode(WritePNG(picture));
        for (int32_t y = 0; y < plain->Height(); ++y)
            EXPECT_EQ(ColorRow(*interlaced, y), ColorRow(*plain, y)) << "row " << y;
    }
}

TEST(PNGTest, DamageGivesThePNGTexts)
{
    const std::string good = WritePNG(Row(2, 8, {1, 2, 3}, 3));
    std::string badCrc = good;
    // 8 signature bytes, then IHDR's 4-byte length, 4-byte type and 13 data bytes put its checksum
    // at offset 29.
    badCrc[29] ^= 1; // the IHDR checksum
    TPngPicture wide = Row(0, 1, std::vector<int>(20000, 0));
    TPngPicture big;
    big.Width = big.Height = 4097;
    big.ColorType = 0, big.BitDepth = 1;
    // 4097 one-bit pixels need 513 bytes per row.
    big.Rows.assign(4097, std::vector<uint8_t>(513, 0));
    struct Case {
        std::string bytes;
        std::string error;
    };
    // An empty stream and a broken signature count as invalid files, while a stream cut at 40
    // bytes or 20 bytes before its end gives a read error.
    const Case cases[] = {
        {"", "png - file is not valid or corrupted"},
        {"\x89PNX\r\n\x1a\n" + good.substr(8), "png - file is not valid or corrupted"},
        {good.substr(0, 40), "png - Read Error"},
        {good.substr(0, good.size() - 20), "png - Read Error"},
        {badCrc, "png - IHDR: CRC error"},
        {WritePNG(wide), "png - image too large"},
        {WritePNG(big), "png - image too large"},
    };
    for (const Case& c : cases) {
        TiBitmap bitmap;
        TMemoryStream stream(c.bytes);
        // Each case reads its own stream, and only the error text is compared.
        EXPECT_EQ(ErrorOf([&] { LoadPNG(bitmap, stream); }), c.error);
    }
}
