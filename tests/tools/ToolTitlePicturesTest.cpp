/*
 * Checks how SVG drawings become the title's PNG pictures: MakePictureFiles lays a sheet's
 * documents out as rows of equal tiles, renders them with Qt Svg in the title's fonts only, and
 * writes the strip, an optional mask and optional per-tile files. The results are decoded with Qt
 * and with the runtime's own bitmap loader, and their pixels are compared with the drawings.
 * Mattes, masks, alpha and gray formats, crops and each refusal are covered, along with
 * SvgTextWidth and RenderSvg. SetUp registers the renamed DejaVu faces under "Embed Test" once per
 * test program, and the families set names it as the only family a drawing may use.
 */
#include "ToolTitleErrors.h"
#include "ToolTitleFiles.h"
#include "ToolTitleFonts.h"
#include "ToolTitlePictures.h"
#include "ToolTitleSvg.h"
#include "core/Streams.h"
#include "imaging/PageImageDecoders.h"
#include "imaging/iBitmapsOld.h"
#include "support/OffscreenApplication.h"

#include <QFontDatabase>
#include <QImage>

#include <gtest/gtest.h>

namespace {

// Wraps body in an SVG root of the given pixel size.
std::string Svg(int width, int height, const std::string& body)
{
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(width) + "\" height=\"" +
           std::to_string(height) + "\">" + body + "</svg>";
}

// A 10 x 8 drawing filled with one colour at the given opacity; tiles in these tests take this
// size unless a mismatch is wanted.
std::string Square(const std::string& colour, const std::string& opacity = "1")
{
    return Svg(10, 8, "<rect width=\"10\" height=\"8\" fill=\"" + colour + "\" opacity=\"" + opacity + "\"/>");
}

QImage Decoded(const std::string& png)
{
    return QImage::fromData(QByteArray(png.data(), static_cast<qsizetype>(png.size())), "PNG");
}

// The chunk types of a PNG file in order.
std::string Chunks(const std::string& png)
{
    std::string types;
    // Starts past the 8-byte PNG signature; each chunk is a 4-byte big-endian length, a 4-byte
    // type, its data and a 4-byte CRC, hence the step of 12 plus length, and the loop stops once
    // fewer than 8 bytes remain for a chunk header.
    for (size_t at = 8; at + 8 <= png.size();) {
        const uint32_t length = (static_cast<uint8_t>(png[at]) << 24) | (static_cast<uint8_t>(png[at + 1]) << 16) |
                                (static_cast<uint8_t>(png[at + 2]) << 8) | static_cast<uint8_t>(png[at + 3]);
        types += png.substr(at + 4, 4) + " ";
        at += 12 + length;
    }
    return types;
}

class ToolTitlePicturesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        UseOffscreenApplication();
        // A family of two faces, as the title's fonts are.
        static const bool registered = [] {
            bool all = true;
            for (const char* face : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"}) {
                const std::string bytes =
                    RenameFontFamily(ReadTitleFile(std::string("/usr/share/fonts/truetype/dejavu/") + face), "Embed Test", face);
                // A negative id means Qt refused the font bytes.
                all = all && QFontDatabase::addApplicationFontFromData(
                                 QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()))) >= 0;
            }
            return all;
        }();
        ASSERT_TRUE(registered);
    }

    // Returns the refusal message for a sheet, or "no error".
    std::string ErrorOf(const TPictureSheet& sheet)
    {
        try {
            MakePictureFiles(sheet, families, "art/x.svg");
        } catch (const ETitleError& error) {
            return error.what();
        }
        return "no error";
    }

    // The only family drawings may name; "DejaVu Sans" itself is refused below.
    const std::set<std::string> families = {"Embed Test"};
};

} // namespace

TEST_F(ToolTitlePicturesTest, StripsLayTilesOutByStateAndRowInPicturesTheRuntimeReads)
{
    TPictureSheet sheet;
    // The outer index is the row: two rows of three 10 x 8 tiles make a 30 x 16 strip.
    sheet.Documents = {{Square("#FF0000"), Square("#00FF00"), Square("#0000FF")},
                       {Square("#FFFF00"), Square("#00FFFF"), Square("#FF00FF")}};
    const TPictureFiles files = MakePictureFiles(sheet, families, "art/x.svg");

    EXPECT_EQ(Chunks(files.Picture), "IHDR IDAT IEND ");
    // Byte 25 is the IHDR colour type, after 8 signature bytes, the chunk's length and type,
    // width, height and bit depth; 2 is truecolour without alpha.
    EXPECT_EQ(files.Picture[25], 2) << "8-bit RGB";
    // Registers the runtime's decoders so TiBitmap24 reads the PNG the way the runtime does.
    RegisterPageImageDecoders();
    TiBitmap24 picture;
    TMemoryStream stream(files.Picture);
    picture.LoadFromStream(stream, "strip.png");
    ASSERT_EQ(picture.Width(), 30);
    ASSERT_EQ(picture.Height(), 16);
    // Each point is a tile's centre; the expected triples hold the SVG colour's components in
    // reverse order, so red #FF0000 appears as {0, 0, 255}.
    const struct {
        int X, Y;
        TiPixel24 Colour;
    } tiles[] = {{5, 4, {0, 0, 255}},  {15, 4, {0, 255, 0}},  {25, 4, {255, 0, 0}},
                 {5, 12, {0, 255, 255}}, {15, 12, {255, 255, 0}}, {25, 12, {255, 0, 255}}};
    for (const auto& tile : tiles) {
        TiPixel24 pixel;
        picture.PixelAt(tile.X, tile.Y, pixel);
        EXPECT_EQ(pixel, tile.Colour) << tile.X << "," << tile.Y;
    }
    // The same drawing always gives the same bytes.
    EXPECT_EQ(MakePictureFiles(sheet, families, "art/x.svg").Picture, files.Picture);
}

TEST_F(ToolTitlePicturesTest, TransparencyBecomesAMaskAWatermarkOrTheMatte)
{
    TPictureSheet sheet;
    // A half-transparent red tile beside an empty one that shows only the matte.
    sheet.Documents = {{Square("#FF0000", "0.5"), Svg(10, 8, "")}};
    sheet.Matte = QColor("#0000FF");

    // Allows 1 per channel for rounding while blending.
    const auto near = [](QRgb colour, int red, int green, int blue) {
        return std::abs(qRed(colour) - red) <= 1 && std::abs(qGreen(colour) - green) <= 1 &&
               std::abs(qBlue(colour) - blue) <= 1;
    };
    QImage colours = Decoded(MakePictureFiles(sheet, families, "art/x.svg").Picture);
    // Half of red 255 over the blue matte leaves red about 128 and lets about 127 of the blue
    // through.
    EXPECT_TRUE(near(colours.pixel(5, 4), 128, 0, 127)) << "half red over the blue matte";
    EXPECT_EQ(colours.pixel(15, 4), qRgb(0, 0, 255));

    // With a mask the picture keeps the unblended colour, and the transparency goes into a
    // separate grayscale PNG.
    sheet.Mask = true;
    const TPictureFiles masked = MakePictureFiles(sheet, families, "art/x.svg");
    colours = Decoded(masked.Picture);
    EXPECT_TRUE(near(colours.pixel(5, 4), 255, 0, 0)) << "the drawing's own colour; the mask blends it";
    EXPECT_EQ(colours.pixel(15, 4), qRgb(0, 0, 255));
    const QImage mask = Decoded(masked.Mask);
    EXPECT_EQ(mask.format(), QImage::Format_Grayscale8);
    // Half opacity gives mask gray about 127, while the empty tile is fully masked at 255.
    EXPECT_NEAR(qGray(mask.pixel(5, 4)), 127, 1);
    EXPECT_EQ(qGray(mask.pixel(15, 4)), 255) << "white hides";

    sheet.Mask = false;
    // In the alpha format the picture itself holds the coverage, about 127 for the half-opaque
    // tile.
    sheet.Format = TPictureFormat::Alpha;
    EXPECT_NEAR(qGray(Decoded(MakePictureFiles(sheet, families, "art/x.svg").Picture).pixel(5, 4)), 127, 1);
    sheet.Format = TPictureFormat::Gray;
    // Over white the half-red pixel blends to (255, 127, 127), and the weights 299, 587 and 114
    // per thousand give (76245 + 74549 + 14478 + 500) / 1000 = 165.
    sheet.Matte = Qt::white;
    const QImage gray = Decoded(MakePictureFiles(sheet, families, "art/x.svg").Picture);
    EXPECT_EQ(gray.format(), QImage::Format_Grayscale8);
    EXPECT_NEAR(qGray(gray.pixel(5, 4)), (299 * 255 + 587 * 127 + 114 * 127 + 500) / 1000, 1);
}

TEST_F(ToolTitlePicturesTest, CropsAndTileFilesCutTheSheet)
{
    TPictureSheet sheet;
    sheet.Documents = {{Square("#FF0000"), Square("#00FF00")}};
    // One PNG per tile besides the strip; the second tile is the green one at its full 10 x 8.
    sheet.TileFiles = true;
    const TPictureFiles files = MakePictureFiles(sheet, families, "art/x.svg");
    ASSERT_EQ(files.Tiles.size(), 2u);
    EXPECT_EQ(Decoded(files.Tiles[1]).size(), QSize(10, 8));
    EXPECT_EQ(Decoded(files.Tiles[1]).pixel(0, 0), qRgb(0, 255, 0));

    sheet.TileFiles = false;
    // On the 20 x 8 strip this takes columns 8 to 11 and rows 2 to 4, across the tile border at x
    // 10: cropped x 1 is strip x 9 (red) and cropped x 2 is strip x 10 (green).
    sheet.Crop = QRect(8, 2, 4, 3);
    const QImage cropped = Decoded(MakePictureFiles(sheet, families, "art/x.svg").Picture);
    EXPECT_EQ(cropped.size(), QSize(4, 3));
    EXPECT_EQ(cropped.pixel(1, 0), qRgb(255, 0, 0));
    EXPECT_EQ(cropped.pixel(2, 0), qRgb(0, 255, 0));
}

TEST_F(ToolTitlePicturesTest, DrawingsThatCannotBeDrawnFaithfullyAreRefused)
{
    const auto sheetOf = [](std::vector<std::vector<std::string>> documents) {
        TPictureSheet sheet;
        sheet.Documents = std::move(documents);
        return sheet;
    };
    TPictureSheet crop = sheetOf({{Square("#FF0000")}});
    crop.Crop = QRect(5, 5, 10, 10);
    TPictureSheet files = sheetOf({{Square("#FF0000")}, {Square("#00FF00")}});
    files.TileFiles = true;
    // The cases are a broken document, a zero width, an unresolved paint reference reported at Qt
    // Svg's own position, texts in an unlisted family or with none, tiles of unequal size, a 10 x
    // 10 crop from (5, 5) reaching past the 10 x 8 drawing, and tile files asked of a two-row
    // sheet.
    const struct {
        TPictureSheet Sheet;
        std::string Error;
    } cases[] = {
        {sheetOf({{"<svg"}}), "art/x.svg: not an SVG document Qt Svg can read"},
        {sheetOf({{Svg(0, 10, "")}}), "art/x.svg: the drawing must be 1 to 8192 pixels wide and high (width and height)"},
        {sheetOf({{Svg(10, 10, "<rect width=\"4\" height=\"4\" fill=\"url(#nothing)\"/>")}}),
         "art/x.svg: <input>:1:118: Could not resolve property: #nothing"},
        {sheetOf({{Svg(40, 20, "<text x=\"0\" y=\"15\" font-family=\"DejaVu Sans\">Dom</text>")}}),
         "art/x.svg: the font family \"DejaVu Sans\" is not one of the title's fonts"},
        {sheetOf({{Svg(40, 20, "<text x=\"0\" y=\"15\">Dom</text>")}}),
         "art/x.svg: a text without a font-family; name one of the title's fonts"},
        {sheetOf({{Square("#FF0000"), Svg(12, 8, "")}}), "art/x.svg: a tile of 12x8 in a sheet of 10x8 tiles"},
        {crop, "art/x.svg: the crop lies outside the 10x8 drawing"},
        {files, "art/x.svg: tiles as files of their own need a one-row strip without a crop"},
    };
    for (const auto& item : cases)
        EXPECT_EQ(ErrorOf(item.Sheet), item.Error);
}

TEST_F(ToolTitlePicturesTest, TextIsDrawnInTheTitlesFontAndMeasuredAsDrawn)
{
    const std::string text = "Statyba žingsnis po žingsnio";
    // The advance of the string at 20 pixels in the regular face; it includes letters with carons,
    // which the renamed face must measure.
    const double width = SvgTextWidth(text, "Embed Test", 20, false);
    EXPECT_GT(width, 150);
    const QImage image = RenderSvg(Svg(400, 30, "<text x=\"0\" y=\"22\" font-family=\"Embed Test\" font-size=\"20\">" +
                                                     text + "</text>"),
                                   families, "art/x.svg");
    // Finds the rightmost column with any coverage by scanning every pixel.
    int right = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) > 0)
                right = std::max(right, x);
        }
    }
    // The ink ends where the measured advance does, give or take the side bearing.
    EXPECT_NEAR(right, width, 3);
    EXPECT_GT(SvgTextWidth(text, "Embed Test", 20, true), width) << "bold is wider";
}
