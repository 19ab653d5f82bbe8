// TIFF decoding for the scene engine: compression families, photometric
// interpretations, palettes, the library's RGBA route, pages, the values
// reported back and the error texts.

#include "ImageWriters.h"
#include "iBitmapsFixtures.h"

#include "core/Streams.h"
#include "imaging/iBitmapsTIF.h"

#include <gtest/gtest.h>

#include <tiff.h>

namespace {

// A page of the given samples, one value per sample, rows top first.
TTiffPage Page(uint32_t width, uint16_t bits, uint16_t samples, uint16_t photometric,
               const std::vector<std::vector<int>>& rows)
{
    // Only size, sample layout and photometric are filled in; tests set compression, strips,
    // tiles, planes and colour maps on the returned page before writing it.
    TTiffPage page;
    page.Width = width;
    page.Height = uint32_t(rows.size());
    page.BitsPerSample = bits;
    page.SamplesPerPixel = samples;
    page.Photometric = photometric;
    for (const auto& row : rows) {
        // Sixteen-bit samples skip PackRow and are split into two bytes each, e.g. 2570 (10 * 257)
        // becomes 0x0A, 0x0A.
        if (bits == 16) {
            std::vector<uint8_t> bytes; // the writer's own (little-endian) order
            for (int v : row)
                bytes.insert(bytes.end(), {uint8_t(v), uint8_t(v >> 8)});
            page.Rows.push_back(bytes);
        } else {
            // Narrower samples are packed by PackRow at the page's bit width.
            page.Rows.push_back(PackRow(row, bits));
        }
    }
    return page;
}

// GrayRows holds four 8-bit samples a row, including both extremes 0 and 255.
const std::vector<std::vector<int>> GrayRows = {{0, 60, 120, 250}, {10, 20, 30, 40}, {255, 0, 255, 0}};
// BitRows is ten pixels wide, so each packed row fills one byte and part of a second.
const std::vector<std::vector<int>> BitRows = {{0, 1, 1, 0, 0, 0, 0, 0, 1, 1},
                                               {1, 1, 1, 1, 1, 0, 0, 0, 0, 0},
                                               {0, 1, 0, 1, 0, 1, 0, 1, 0, 1}};

// Returns the text of whatever LoadTIF raises; Decode treats an empty string as success. The
// options are passed by reference so the values the loader reports can be read afterwards.
std::string LoadError(const std::string& bytes, TiBitmap& bitmap, TiTIFOptions& options)
{
    TMemoryStream stream(bytes);
    return ErrorOf([&] { LoadTIF(bitmap, stream, options); });
}

// The bitmap is returned even after a failed load, so a failure is reported by the EXPECT here and
// the caller's checks then run against whatever the bitmap holds.
std::unique_ptr<TiBitmap> Decode(const std::string& bytes, TiTIFOptions& options)
{
    auto bitmap = std::make_unique<TiBitmap>();
    EXPECT_EQ(LoadError(bytes, *bitmap, options), "");
    return bitmap;
}

// Writes the pages and decodes them with default options, for the tests that need no reported
// values.
std::unique_ptr<TiBitmap> Decode(const std::vector<TTiffPage>& pages)
{
    TiTIFOptions options;
    return Decode(WriteTIFF(pages), options);
}

// Whole pictures as gray rows, so they compare directly with the sample rows they were written
// from.
std::vector<std::vector<int>> Grays(const TiBitmap& bitmap)
{
    std::vector<std::vector<int>> rows;
    for (int32_t y = 0; y < bitmap.Height(); ++y)
        rows.push_back(GrayRow(bitmap, y));
    return rows;
}

// Bilevel rows as gray levels: where the file says black (1 in a
// white-is-zero file), 0; else 255.
std::vector<std::vector<int>> WhiteIsZero(const std::vector<std::vector<int>>& rows)
{
    std::vector<std::vector<int>> grays;
    for (const auto& row : rows) {
        grays.emplace_back();
        for (int v : row)
            grays.back().push_back(v ? 0 : 255);
    }
    return grays;
}

} // namespace

TEST(TIFTest, CompressionFamiliesAreReportedAndDecoded)
{
    // The photometric defaults to white-is-zero and is overridden only by the last fax case.
    struct Case {
        uint16_t compression;
        uint32_t group3Options;
        TiTIFCompression family;
        uint16_t photometric = PHOTOMETRIC_MINISWHITE;
    };
    const Case gray[] = {
        {COMPRESSION_NONE, 0, tcNone},
        {COMPRESSION_PACKBITS, 0, tcPackBits},
        {COMPRESSION_DEFLATE, 0, tcDeflate},
    };
    // Every gray case uses the same 8-bit black-is-zero page, so only the compression differs and
    // the decoded levels must equal GrayRows exactly.
    for (const Case& c : gray) {
        SCOPED_TRACE(c.compression);
        TTiffPage page = Page(4, 8, 1, PHOTOMETRIC_MINISBLACK, GrayRows);
        page.Compression = c.compression;
        TiTIFOptions options;
        const auto bitmap = Decode(WriteTIFF({page}), options);
        EXPECT_EQ(options.Compression, c.family);
        EXPECT_EQ(bitmap->Style(), ibGray8);
        EXPECT_EQ(Grays(*bitmap), GrayRows);
    }
    const Case fax[] = {
        {COMPRESSION_CCITTRLE, 0, tcFaxRLE},
        {COMPRESSION_CCITTFAX3, 0, tcFaxGroup3},
        {COMPRESSION_CCITTFAX3, GROUP3OPT_2DENCODING, tcFaxGroup3_2D},
        {COMPRESSION_CCITTFAX4, 0, tcFaxGroup4},
        // A fax is white-is-zero whatever its photometric tag says.
        {COMPRESSION_CCITTFAX4, 0, tcFaxGroup4, PHOTOMETRIC_MINISBLACK},
    };
    // Fax pages decode to ibGray1; a sample of 1 means black, so BitRows[0][1] = 1 is expected as
    // gray 0.
    for (const Case& c : fax) {
        SCOPED_TRACE(c.compression);
        TTiffPage page = Page(10, 1, 1, c.photometric, BitRows);
        page.Compression = c.compression;
        page.Group3Options = c.group3Options;
        TiTIFOptions options;
        const auto bitmap = Decode(WriteTIFF({page}), options);
        EXPECT_EQ(options.Compression, c.family);
        EXPECT_EQ(bitmap->Style(), ibGray1);
        EXPECT_EQ(Grays(*bitmap), WhiteIsZero(BitRows));
    }
}

TEST(TIFTest, WhiteIsZeroPicturesAreInverted)
{
    for (uint16_t bits : {1, 4, 8}) {
        SCOPED_TRACE(bits);
        std::vector<std::vector<int>> rows = {{0, 1, 0, 1}, {1, 1, 0, 0}};
        if (bits > 1)
            rows = {{0, 3, 9, 15}, {15, 15, 0, 0}};
        // top is the largest sample; the expected gray inverts and scales it, e.g. 4 bits and
        // sample 3 give (15 - 3) * 255 / 15 = 204, and 1 bit with sample 1 gives 0.
        const int top = (1 << bits) - 1;
        const auto bitmap = Decode({Page(4, bits, 1, PHOTOMETRIC_MINISWHITE, rows)});
        for (size_t y = 0; y < rows.size(); ++y)
            for (size_t x = 0; x < 4; ++x)
                EXPECT_EQ(bitmap->GetPixelGray(int32_t(x), int32_t(y)), (top - rows[y][x]) * 255 / top);
    }
}

TEST(TIFTest, TheLibrarysRouteNeedsNoInversion)
{
    // Tiled pictures go through the library's own conversion, which already
    // reads white-is-zero the right way round.
    TTiffPage tiled = Page(20, 8, 1, PHOTOMETRIC_MINISWHITE, std::vector<std::vector<int>>(18, {0, 100, 255, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23}));
    // A 20 x 18 picture in 16-pixel tiles leaves partial tiles on the right and at the bottom; the
    // reads at x = 19 and y = 17 land in them.
    tiled.TileSize = 16;
    const auto bitmap = Decode({tiled});
    EXPECT_EQ(bitmap->Style(), ibGray8);
    // Sample 0 in white-is-zero reads as 255; likewise 100 gives 155 and the last sample, 23,
    // gives 232.
    EXPECT_EQ(bitmap->GetPixelGray(0, 17), 255);
    EXPECT_EQ(bitmap->GetPixelGray(1, 0), 155);
    EXPECT_EQ(bitmap->GetPixelGray(19, 5), 232);
}

TEST(TIFTest, ColourPicturesByStripsAndByTheLibrarysRoute)
{
    const std::vector<std::vector<int>> rgb = {{255, 0, 0, 0, 255, 0, 1, 2, 3},
                                               {10, 20, 30, 40, 50, 60, 70, 80, 90},
                                               {0, 0, 0, 255, 255, 255, 9, 9, 9}};
    const std::vector<uint32_t> top = {0x00FF0000, 0x0000FF00, 0x00010203};
    TTiffPage strips = Page(3, 8, 3, PHOTOMETRIC_RGB, rgb);
    // Two rows a strip leaves the third row alone in a shorter last strip.
    strips.RowsPerStrip = 2;
    TTiffPage tiled = Page(3, 8, 3, PHOTOMETRIC_RGB, rgb);
    tiled.TileSize = 16;
    TTiffPage planes = Page(3, 8, 3, PHOTOMETRIC_RGB, rgb);
    planes.Planar = PLANARCONFIG_SEPARATE;
    // Multiplying by 257 gives 16-bit samples whose high byte equals the 8-bit value, e.g. 255 ->
    // 65535, so the expected colours stay the same.
    std::vector<std::vector<int>> wide;
    for (const auto& row : rgb) {
        wide.emplace_back();
        for (int v : row)
            wide.back().push_back(v * 257);
    }
    // A fourth sample of 77 per pixel; the decoded colours and the ibColor24 style must not
    // change.
    std::vector<std::vector<int>> withAlpha;
    for (const auto& row : rgb) {
        withAlpha.emplace_back();
        for (size_t i = 0; i < row.size(); i += 3)
            withAlpha.back().insert(withAlpha.back().end(), {row[i], row[i + 1], row[i + 2], 77});
    }
    TTiffPage alpha = Page(3, 8, 4, PHOTOMETRIC_RGB, withAlpha);
    for (const TTiffPage& page : {strips, tiled, planes, Page(3, 16, 3, PHOTOMETRIC_RGB, wide), alpha}) {
        // Only a label for failure output, telling the five pages apart.
        SCOPED_TRACE(page.SamplesPerPixel * 100 + page.BitsPerSample + page.TileSize + page.Planar);
        const auto bitmap = Decode({page});
        ASSERT_EQ(bitmap->Style(), ibColor24);
        EXPECT_EQ(ColorRow(*bitmap, 0), top);
        EXPECT_EQ(ColorRow(*bitmap, 2), (std::vector<uint32_t> {0, 0x00FFFFFF, 0x00090909}));
    }
}

TEST(TIFTest, JPEGCompressedPictures)
{
    std::vector<std::vector<int>> rows;
    for (int y = 0; y < 16; ++y) {
        rows.emplace_back();
        for (int x = 0; x < 16; ++x)
            rows.back().insert(rows.back().end(), {100 + 4 * x, 80, 60 + 2 * y});
    }
    TTiffPage page = Page(16, 8, 3, PHOTOMETRIC_RGB, rows);
    page.Compression = COMPRESSION_JPEG;
    page.RowsPerStrip = 16;
    TiTIFOptions options;
    const auto bitmap = Decode(WriteTIFF({page}), options);
    EXPECT_EQ(options.Compression, tcJPEG);
    ASSERT_EQ(bitmap->Style(), ibColor24);
    // Pixel (5, 7) was written as red 100 + 4 * 5 = 120, green 80 and blue 60 + 2 * 7 = 74; the
    // tolerance of 4 leaves room for JPEG loss.
    const uint32_t pixel = bitmap->GetPixel(5, 7);
    EXPECT_NEAR(int(pixel >> 16 & 255), 120, 4);
    EXPECT_NEAR(int(pixel >> 8 & 255), 80, 4);
    EXPECT_NEAR(int(pixel & 255), 74, 4);
}

TEST(TIFTest, PalettesFromTheColourMap)
{
    // Colour maps list all red entries, then all green, then all blue, with 2^bits entries each:
    // 16 for 4 bits, 256 for 8.
    std::vector<uint16_t> wide(3 * 16, 0), narrow(3 * 256, 0);
    // Entry 5 of the 4-bit map holds 16-bit values; 255 * 257, 128 * 257 and 257 come back as the
    // bytes 0xFF, 0x80 and 0x01.
    wide[5] = 255 * 257, wide[16 + 5] = 128 * 257, wide[32 + 5] = 1 * 257;
    narrow[200] = 10, narrow[256 + 200] = 20, narrow[512 + 200] = 30;
    TTiffPage four = Page(2, 4, 1, PHOTOMETRIC_PALETTE, {{5, 0}});
    four.ColorMap = wide;
    TTiffPage eight = Page(2, 8, 1, PHOTOMETRIC_PALETTE, {{200, 0}});
    eight.ColorMap = narrow;
    TTiffPage one = Page(3, 1, 1, PHOTOMETRIC_PALETTE, {{1, 0, 1}});
    // Two entries a channel: entry 0 is black and entry 1 full red and blue, so the row {1, 0, 1}
    // reads magenta, black, magenta.
    one.ColorMap = {0, 65535, 0, 0, 0, 65535};

    const auto fourBits = Decode({four});
    EXPECT_EQ(fourBits->Style(), ibPalette4);
    EXPECT_EQ(fourBits->GetPixel(0, 0), 0x00FF8001u) << "16-bit entries scaled to bytes";
    const auto eightBits = Decode({eight});
    EXPECT_EQ(eightBits->Style(), ibPalette8);
    EXPECT_EQ(eightBits->GetPixel(0, 0), 0x000A141Eu) << "byte-sized entries taken as they are";
    // A one-bit palette picture comes back as ibPalette4.
    const auto oneBit = Decode({one});
    EXPECT_EQ(oneBit->Style(), ibPalette4);
    EXPECT_EQ(ColorRow(*oneBit), (std::vector<uint32_t> {0x00FF00FF, 0x00000000, 0x00FF00FF}));
}

TEST(TIFTest, PagesAndReportedValues)
{
    TTiffPage first = Page(4, 8, 1, PHOTOMETRIC_MINISBLACK, GrayRows);
    // 100 pixels per centimetre is 254 per inch (100 * 2.54), the value checked below.
    first.XResolution = first.YResolution = 100;
    first.ResolutionUnit = RESUNIT_CENTIMETER;
    first.RowsPerStrip = 2;
    TTiffPage second = Page(2, 8, 1, PHOTOMETRIC_MINISBLACK, {{7, 9}});
    const std::string file = WriteTIFF({first, second});

    TiTIFOptions options;
    Decode(file, options);
    EXPECT_DOUBLE_EQ(options.XResolution, 254);
    EXPECT_DOUBLE_EQ(options.YResolution, 254);
    EXPECT_EQ(options.RowsPerStrip, 2);

    TiTIFOptions secondPage;
    // Page numbers count from 0, so 1 is the second page and 2 is past the last one.
    secondPage.Page = 1;
    const auto bitmap = Decode(file, secondPage);
    EXPECT_EQ(Grays(*bitmap), (std::vector<std::vector<int>> {{7, 9}}));
    EXPECT_DOUBLE_EQ(secondPage.XResolution, 72) << "no resolution in the file: the default stays";

    TiTIFOptions missing;
    missing.Page = 2;
    TiBitmap unused;
    EXPECT_EQ(LoadError(file, unused, missing), "tif - TIFFSetDirectory failed");
}

TEST(TIFTest, RefusalsAndDamageGiveTheTIFTexts)
{
    TTiffPage lzw = Page(4, 8, 1, PHOTOMETRIC_MINISBLACK, GrayRows);
    lzw.Compression = COMPRESSION_LZW;
    TTiffPage adobe = lzw;
    adobe.Compression = COMPRESSION_ADOBE_DEFLATE;
    TTiffPage deflate = Page(4, 8, 1, PHOTOMETRIC_MINISBLACK, GrayRows);
    deflate.Compression = COMPRESSION_DEFLATE;
    const std::string packed = WriteTIFF({deflate}); // the strip's data follows the 8-byte header
    struct Case {
        std::string bytes;
        std::string error;
    };
    // Each case pairs refused or damaged bytes with the exact text; the damaged-strip case
    // overwrites six bytes from offset 10 with 0xFF, inside the deflate data.
    const Case cases[] = {
        {std::string("II\x2A\0garbage", 11), "tif - TIFFOpen failed"},
        {WriteTIFF({lzw}), "tif - lzw compression not supported"},
        {WriteTIFF({adobe}), "tif - unsupported compression tag: 8"},
        {WriteTIFF({Page(4, 2, 1, PHOTOMETRIC_MINISBLACK, {{0, 1, 2, 3}})}), "tif - unsupported bit count: 2"},
        // Two bytes a pixel count as two samples: 16 x 2 bits, cut to 24.
        {WriteTIFF({Page(2, 16, 1, PHOTOMETRIC_MINISBLACK, {{0, 1}})}), "tif - that photometric=1 and bps=24 not supported"},
        {WriteTIFF({Page(1, 8, 3, PHOTOMETRIC_MINISWHITE, {{1, 2, 3}})}), "tif - photometric=0 and bps=24 not supported"},
        {WriteTIFF({Page(1, 8, 3, PHOTOMETRIC_MINISBLACK, {{1, 2, 3}})}),
         "tif - that photometric=1 and bps=24 not supported"},
        {packed.substr(0, 10) + std::string(6, '\xFF') + packed.substr(16), "tif - TIFFReadEncodedStrip failed"},
        {WriteTIFF({Page(20000, 1, 1, PHOTOMETRIC_MINISBLACK, {std::vector<int>(20000, 0)})}), "tif - image too large"},
    };
    // A fresh bitmap and options for each case, so one case leaves nothing behind for the next.
    for (const Case& c : cases) {
        TiBitmap bitmap;
        TiTIFOptions options;
        EXPECT_EQ(LoadError(c.bytes, bitmap, options), c.error);
    }
}
