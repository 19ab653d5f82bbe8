// The seed pictures of the decoders' fuzz targets, made here with the
// writers: valid files of every kind the readers know and a few damaged ones.
// Each must decode, or fail with its decoder's own text. With
// HEARTH_WRITE_SEEDS set to a folder (fuzz/corpus), the seeds are also
// written there, one subfolder per fuzz target.

#include "ImageWriters.h"
#include "RegisteredDecoders.h"

#include "core/Exceptions.h"
#include "core/Streams.h"
#include "imaging/iBitmaps.h"
#include "imaging/iBitmapsBMP.h"
#include "imaging/iBitmapsGIF.h"
#include "imaging/iBitmapsJPG.h"
#include "imaging/iBitmapsOld.h"
#include "imaging/iBitmapsPNG.h"
#include "imaging/iBitmapsTIF.h"

#include <gtest/gtest.h>

#include <tiff.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

// One fuzz input and its expected outcome. Target chooses both the decoder that Decode calls and
// the subfolder the seed is written to, and Name is the file name inside that subfolder.
struct TSeed {
    std::string Target; // the fuzz target's name
    std::string Name;
    std::string Bytes;  // what the target reads (a leading selector byte included)
    std::string Error;  // "" when it decodes, else the start of its error text
};

// Yields count bytes stepping by step, cut to eight bits so they wrap. Ramp(48, 5) runs 0, 5, …,
// 235, while Ramp(16 * 8 * 3, 3) wraps several times.
std::vector<uint8_t> Ramp(size_t count, int step)
{
    std::vector<uint8_t> values(count);
    for (size_t i = 0; i < count; ++i)
        values[i] = uint8_t(i * size_t(step));
    return values;
}

// Fills each row with samples following (x * 37 + y * 11) mod 2^bitDepth, samples values per
// pixel, packed by PackRow. colorType and bitDepth go to the header as given, so they must be a
// pairing libpng accepts, or WritePNG throws.
TPngPicture PngOf(uint32_t width, uint32_t height, int colorType, int bitDepth, int samples)
{
    TPngPicture picture;
    picture.Width = width, picture.Height = height;
    picture.ColorType = colorType, picture.BitDepth = bitDepth;
    for (uint32_t y = 0; y < height; ++y) {
        std::vector<int> row;
        for (uint32_t x = 0; x < width * uint32_t(samples); ++x)
            row.push_back(int((x * 37 + y * 11) % (1u << bitDepth)));
        picture.Rows.push_back(PackRow(row, bitDepth));
    }
    return picture;
}

std::vector<TSeed> PngSeeds()
{
    // Colour type 3 (palette) at 4 bits. The 48 ramp bytes make 16 palette entries, and the two
    // transparency bytes give alpha to the first two entries.
    TPngPicture palette = PngOf(5, 3, 3, 4, 1);
    palette.Palette = Ramp(48, 5);
    palette.Transparency = {0, 128};
    // Colour type 6 (RGBA) at 16 bits, with four samples per pixel. Background[1] is the red value
    // that WritePNG puts in the bKGD chunk.
    TPngPicture background = PngOf(3, 3, 6, 16, 4);
    background.HasBackground = true;
    background.Background[1] = 1000;
    // Gray at 2 bits, written in Adam7 order.
    TPngPicture interlaced = PngOf(9, 9, 0, 2, 1);
    interlaced.Interlaced = true;
    // Colour type 4 (gray with alpha), two samples per pixel, plus a gAMA chunk.
    TPngPicture gamma = PngOf(4, 2, 4, 8, 2);
    gamma.Gamma = 1.0;
    const std::string rgb = WritePNG(PngOf(4, 4, 2, 8, 3));
    // Flips one bit of an otherwise valid RGB file; the reader is expected to fail with its "png -
    // " text rather than decode.
    std::string badCrc = rgb;
    badCrc[29] ^= 1;
    // Each Error is only a prefix. The test compares that many leading characters of the message,
    // so "png - " accepts any PNG failure.
    return {
        {"image_png", "gray1.png", WritePNG(PngOf(9, 2, 0, 1, 1)), ""},
        {"image_png", "gray2-interlaced.png", WritePNG(interlaced), ""},
        {"image_png", "palette4-trns.png", WritePNG(palette), ""},
        {"image_png", "rgb8.png", rgb, ""},
        {"image_png", "rgba16-bkgd.png", WritePNG(background), ""},
        {"image_png", "gray-alpha-gamma.png", WritePNG(gamma), ""},
        {"image_png", "truncated.png", rgb.substr(0, rgb.size() - 16), "png - "},
        {"image_png", "bad-crc.png", badCrc, "png - "},
    };
}

std::vector<TSeed> JpegSeeds()
{
    // The 16×8 RGB file is kept so the truncated seed can reuse it. The four-component file is
    // written as CMYK and is expected to be rejected with "jpg - ", as is the colour file cut in
    // half.
    const std::string colour = WriteJPEG(16, 8, 3, Ramp(16 * 8 * 3, 3), 80);
    return {
        {"image_jpg", "gray.jpg", WriteJPEG(8, 8, 1, Ramp(64, 4), 80), ""},
        {"image_jpg", "colour.jpg", colour, ""},
        {"image_jpg", "progressive.jpg", WriteJPEG(16, 16, 3, Ramp(16 * 16 * 3, 1), 60, true), ""},
        {"image_jpg", "cmyk.jpg", WriteJPEG(8, 8, 4, Ramp(256, 1), 80), "jpg - "},
        {"image_jpg", "truncated.jpg", colour.substr(0, colour.size() / 2), "jpg - "},
    };
}

// Works like PngOf, with samples (x * 5 + y * 3) mod 2^bits and strips of four rows unless a seed
// changes RowsPerStrip.
TTiffPage TiffOf(uint32_t width, uint32_t height, uint16_t bits, uint16_t samples, uint16_t photometric,
                 uint16_t compression)
{
    TTiffPage page;
    page.Width = width, page.Height = height;
    page.BitsPerSample = bits, page.SamplesPerPixel = samples;
    page.Photometric = photometric, page.Compression = compression;
    page.RowsPerStrip = 4;
    for (uint32_t y = 0; y < height; ++y) {
        std::vector<int> row;
        for (uint32_t x = 0; x < width * samples; ++x)
            row.push_back(int((x * 5 + y * 3) % (1u << bits)));
        page.Rows.push_back(PackRow(row, bits));
    }
    return page;
}

std::vector<TSeed> TiffSeeds()
{
    // A 4-bit palette page. WritePage splits the 48-value colour map into three runs of 16 (red,
    // green, blue), and 47 * 1300 = 61100 still fits in 16 bits.
    TTiffPage palette = TiffOf(6, 3, 4, 1, PHOTOMETRIC_PALETTE, COMPRESSION_NONE);
    palette.ColorMap.assign(48, 0);
    for (size_t i = 0; i < 48; ++i)
        palette.ColorMap[i] = uint16_t(i * 1300);
    // 20×17 with 16-pixel tiles gives four tiles; the right-hand tiles carry 4 real columns and
    // the bottom ones 1 real row, with the rest zero.
    TTiffPage tiled = TiffOf(20, 17, 8, 3, PHOTOMETRIC_RGB, COMPRESSION_NONE);
    tiled.TileSize = 16;
    TTiffPage jpeg = TiffOf(16, 16, 8, 3, PHOTOMETRIC_RGB, COMPRESSION_JPEG);
    // One strip holds all 16 rows.
    jpeg.RowsPerStrip = 16;
    TTiffPage fax3 = TiffOf(20, 5, 1, 1, PHOTOMETRIC_MINISWHITE, COMPRESSION_CCITTFAX3);
    // Under the TIFF standard, bit 0 of Group3Options asks for 2-D coding.
    fax3.Group3Options = 1;
    // Two pages in one file, an 8-bit gray 7×5 and a 1-bit 3×3. Selector 1 decodes the second
    // page, and the truncated seed keeps only the first half of these bytes.
    const std::string plain = WriteTIFF({TiffOf(7, 5, 8, 1, PHOTOMETRIC_MINISBLACK, COMPRESSION_NONE),
                                         TiffOf(3, 3, 1, 1, PHOTOMETRIC_MINISWHITE, COMPRESSION_NONE)});
    // The selector byte in front picks the page.
    const auto page = [](char number, const std::string& file) { return std::string(1, number) + file; };
    // The LZW page is expected to fail with "tif - ", like the half file.
    return {
        {"image_tif", "gray-two-pages.tif", page(1, plain), ""},
        {"image_tif", "packbits-rgb.tif", page(0, WriteTIFF({TiffOf(5, 6, 8, 3, PHOTOMETRIC_RGB, COMPRESSION_PACKBITS)})), ""},
        {"image_tif", "deflate-gray4.tif", page(0, WriteTIFF({TiffOf(9, 5, 4, 1, PHOTOMETRIC_MINISWHITE, COMPRESSION_DEFLATE)})), ""},
        {"image_tif", "fax3-2d.tif", page(0, WriteTIFF({fax3})), ""},
        {"image_tif", "fax4.tif", page(0, WriteTIFF({TiffOf(20, 5, 1, 1, PHOTOMETRIC_MINISWHITE, COMPRESSION_CCITTFAX4)})), ""},
        {"image_tif", "jpeg.tif", page(0, WriteTIFF({jpeg})), ""},
        {"image_tif", "palette4.tif", page(0, WriteTIFF({palette})), ""},
        {"image_tif", "tiled-rgb.tif", page(0, WriteTIFF({tiled})), ""},
        {"image_tif", "lzw.tif", page(0, WriteTIFF({TiffOf(4, 4, 8, 1, PHOTOMETRIC_MINISBLACK, COMPRESSION_LZW)})), "tif - "},
        {"image_tif", "truncated.tif", page(0, plain.substr(0, plain.size() / 2)), "tif - "},
    };
}

std::vector<TSeed> GifSeeds()
{
    // Four global colours (12 ramp bytes) and one 8×6 frame. Its indexes run 0 to 3 in runs of
    // five (i / 5 % 4).
    TGifPicture still;
    still.Width = 8, still.Height = 6;
    still.GlobalPalette = Ramp(12, 20);
    TGifFrame frame;
    frame.Width = 8, frame.Height = 6;
    frame.Indexes.resize(48);
    for (size_t i = 0; i < 48; ++i)
        frame.Indexes[i] = uint8_t(i / 5 % 4);
    still.Frames = {frame};
    // These are copies of the still picture, so they share its palette and first frame.
    TGifPicture interlaced = still;
    interlaced.Frames[0].Interlaced = true;
    TGifPicture animated = still;
    TGifFrame second = frame;
    // The second frame is 3×2 at column 2, with a two-colour local palette, delay 20, transparent
    // index 0, disposal 2 and one comment. LoopCount 0 on the first frame makes WriteGIF put the
    // NETSCAPE loop block ahead of it.
    second.Left = 2, second.Width = 3, second.Height = 2;
    second.Indexes = {1, 2, 3, 0, 1, 2};
    second.LocalPalette = Ramp(6, 40);
    second.Delay = 20, second.TransparentIndex = 0, second.Disposal = 2;
    second.Comments = {"seed"};
    animated.Frames[0].LoopCount = 0;
    animated.Frames.push_back(second);
    // The still file also feeds the damaged seeds. Dropping its last 8 bytes is still expected to
    // decode. Two bytes inserted at offset 25 (6 header + 7 screen + 12 palette bytes) sit right
    // before the first block and must fail with the extension reader's text. Selector 1 picks the
    // animated file's second frame.
    const std::string whole = WriteGIF(still);
    // The selector byte in front picks the frame.
    return {
        {"image_gif", "still.gif", '\0' + whole, ""},
        {"image_gif", "interlaced.gif", '\0' + WriteGIF(interlaced), ""},
        {"image_gif", "animated.gif", '\1' + WriteGIF(animated), ""},
        {"image_gif", "truncated.gif", '\0' + whole.substr(0, whole.size() - 8), ""},
        {"image_gif", "unknown-extension.gif", '\0' + whole.substr(0, 25) + "\x21\x77" + whole.substr(25),
         "TiGIFItem.ExtensionsGet - "},
    };
}

std::vector<TSeed> BmpSeeds()
{
    // 8 bits per pixel, 5×3. Ramp(16, 16) gives four 4-byte palette entries, and WriteBMP pads
    // each 5-byte row to 8.
    TBmpPicture palette8;
    palette8.Width = 5, palette8.Height = 3, palette8.BitsPerPixel = 8;
    palette8.Palette = Ramp(16, 16);
    palette8.Rows = {{0, 1, 2, 3, 0}, {3, 2, 1, 0, 3}, {1, 1, 1, 1, 1}};
    // The palette is cut to 8 bytes, which makes two entries; each row is one byte of bits.
    TBmpPicture mono = palette8;
    mono.BitsPerPixel = 1;
    mono.Palette.resize(8);
    mono.Rows = {{0xA8}, {0x50}, {0xF8}};
    // 4 bits per pixel with the 12-byte OS/2 header. The 64 palette bytes make 16 entries, of
    // which WriteBMP writes three bytes each.
    TBmpPicture four = palette8;
    four.BitsPerPixel = 4;
    four.Rows = {{0x01, 0x23, 0x00}, {0x32, 0x10, 0x30}, {0x11, 0x11, 0x10}};
    four.OS2 = true;
    four.Palette.resize(64);
    TBmpPicture colour;
    // A negative height marks a top-down file in BMP. Each row is 9 bytes, padded to 12.
    colour.Width = 3, colour.Height = -2;
    colour.Rows = {Ramp(9, 20), Ramp(9, 7)};
    // With Rows cleared, WriteBMP writes only Data, the ready-made RLE8 stream (compression 1).
    // The explicit length keeps the embedded zero bytes that a plain literal would stop at.
    TBmpPicture rle8 = palette8;
    rle8.Compression = 1;
    rle8.Rows.clear();
    rle8.Data = std::string("\x03\x01\x00\x03\x02\x03\x00\x00\x00\x00\x05\x02\x00\x00\x00\x02\x01\x00\x00\x01", 20);
    // The same for RLE4 (compression 2), with the 40-byte header instead of OS/2.
    TBmpPicture rle4 = four;
    rle4.OS2 = false;
    rle4.Compression = 2;
    rle4.Rows.clear();
    rle4.Data = std::string("\x04\x12\x00\x00\x00\x03\x30\x30\x00\x01", 10);
    // The truncated seed drops the last 3 bytes of this file.
    const std::string whole = WriteBMP(palette8);
    return {
        {"image_bmp", "palette8.bmp", whole, ""},
        {"image_bmp", "mono.bmp", WriteBMP(mono), ""},
        {"image_bmp", "os2-palette4.bmp", WriteBMP(four), ""},
        {"image_bmp", "top-down-24.bmp", WriteBMP(colour), ""},
        {"image_bmp", "rle8.bmp", WriteBMP(rle8), ""},
        {"image_bmp", "rle4.bmp", WriteBMP(rle4), ""},
        {"image_bmp", "truncated.bmp", whole.substr(0, whole.size() - 3), "bmp - "},
    };
}

// The page engine's target: a selector byte picks the extension (its index
// among PageImageExtensions: 0 JPG, 2 PNG, 3 BMP, 4 GIF, 5 TIF).
std::vector<TSeed> PageSeeds(const std::vector<TSeed>& scene)
{
    // Each pick names a scene seed and the selector for its extension. The truncated PNG keeps its
    // "png - " expectation.
    const std::pair<std::string, char> picks[] = {
        {"colour.jpg", 0}, {"rgba16-bkgd.png", 2}, {"palette4-trns.png", 2}, {"palette8.bmp", 3},
        {"still.gif", 4}, {"tiled-rgb.tif", 5}, {"truncated.png", 2}};
    std::vector<TSeed> seeds;
    // The nested loop matches by name alone, so a name used by two targets would give two page
    // seeds.
    for (const auto& [name, selector] : picks)
        for (const TSeed& seed : scene)
            if (seed.Name == name) {
                // Scene seeds of TIFF and GIF files carry a selector of their own.
                const bool selected = seed.Target == "image_tif" || seed.Target == "image_gif";
                // Strips a TIFF or GIF seed's own selector before putting the extension selector
                // in front. For example, "tiled-rgb.tif" starts with page byte 0, and its page
                // seed becomes byte 5 followed by the bare file.
                seeds.push_back({"image_page", name, selector + seed.Bytes.substr(selected ? 1 : 0), seed.Error});
            }
    return seeds;
}

std::vector<TSeed> AllSeeds()
{
    std::vector<TSeed> seeds;
    // The part order decides the seed order, which only affects the trace output.
    for (auto part : {PngSeeds(), JpegSeeds(), TiffSeeds(), GifSeeds(), BmpSeeds()})
        seeds.insert(seeds.end(), part.begin(), part.end());
    // Page seeds copy bytes from the scene seeds, so they must be built after those are collected.
    const auto page = PageSeeds(seeds);
    seeds.insert(seeds.end(), page.begin(), page.end());
    return seeds;
}

// Decodes a seed the way its fuzz target does; the error text or "".
std::string Decode(const TSeed& seed)
{
    // Targets that take a selector decode everything after the first byte; the others decode all
    // bytes.
    const std::string file = seed.Target == "image_tif" || seed.Target == "image_gif" || seed.Target == "image_page"
                                 ? seed.Bytes.substr(1)
                                 : seed.Bytes;
    // Read for every target but used only by the GIF, TIFF and page branches. The test asserts the
    // bytes are non-empty before calling.
    const auto selector = uint8_t(seed.Bytes[0]);
    TMemoryStream stream(file);
    TiBitmap bitmap;
    try {
        if (seed.Target == "image_png") {
            LoadPNG(bitmap, stream);
        } else if (seed.Target == "image_jpg") {
            LoadJPG(bitmap, stream);
        } else if (seed.Target == "image_bmp") {
            LoadBMP(bitmap, stream);
        } else if (seed.Target == "image_gif") {
            // The selector is the frame number, so '\1' picks the animated file's second frame.
            LoadGIF(bitmap, stream, selector);
        } else if (seed.Target == "image_tif") {
            TiTIFOptions options;
            // Page number is the selector mod 4, so 1 opens the second page of gray-two-pages.tif.
            options.Page = selector % 4;
            LoadTIF(bitmap, stream, options);
        } else {
            TiBitmap24 buffer;
            // The selector mod the extension count picks the file name's extension, and with it
            // the decoder. This branch returns early because the result is in buffer, not bitmap.
            buffer.LoadFromStream(stream, "picture." + PageImageExtensions()[selector % PageImageExtensions().size()]);
            return buffer.IsEmpty() ? "(empty)" : "";
        }
    } catch (const Exception& error) {
        return error.what();
    }
    // A load that throws nothing but leaves no prepared bitmap gives "(empty)", which matches
    // neither "" nor any error prefix.
    return bitmap.Prepared() ? "" : "(empty)";
}

} // namespace

TEST(ImageSeeds, EverySeedDecodesOrFailsWithItsDecodersText)
{
    // Held across the whole loop, so every seed decodes with the same decoders.
    TRegisteredDecoders decoders;
    // When the variable is unset, the seeds are only checked, not written.
    const char* folder = std::getenv("HEARTH_WRITE_SEEDS");
    for (const TSeed& seed : AllSeeds()) {
        SCOPED_TRACE(seed.Target + "/" + seed.Name);
        // Decode reads Bytes[0], so an empty seed must stop here first.
        ASSERT_FALSE(seed.Bytes.empty());
        const std::string error = Decode(seed);
        // An empty Error demands a clean decode; otherwise the message's prefix must match, and
        // the full message is printed on mismatch.
        if (seed.Error.empty())
            EXPECT_EQ(error, "");
        else
            EXPECT_EQ(error.substr(0, seed.Error.size()), seed.Error) << error;
        // Seeds are written whether or not their checks passed, and existing files are replaced.
        if (folder) {
            const std::filesystem::path path = std::filesystem::path(folder) / seed.Target / seed.Name;
            // One subfolder per fuzz target, created on demand.
            std::filesystem::create_directories(path.parent_path());
            std::ofstream(path, std::ios::binary) << seed.Bytes;
        }
    }
}
