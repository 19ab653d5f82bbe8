// Drawing into the engine's own pixel memory: fills, lines that invert,
// text (clipping, alignment, word breaks, measuring, prefixes, character
// sets) and copies between memory of both row orders.
#include "platform/Canvases.h"
#include "platform/FontFiles.h"
#include "platform/QtBridge.h"
#include "support/OffscreenApplication.h"

#include <QFontMetrics>

#include <gtest/gtest.h>

#include <vector>

namespace {

// A bottom-up 24-bit buffer with 4-byte aligned rows, as the page engine keeps them.
struct TBuffer24 {
    // Each row is padded to a multiple of 4 bytes: width 5 needs 15 bytes, and ((5 * 24 + 31) /
    // 32) * 4 gives 16. fill sets every byte, padding included.
    TBuffer24(int width, int height, uint8_t fill = 0xFF)
        : Width(width), Height(height), RowBytes(((width * 24 + 31) / 32) * 4),
          Bytes(static_cast<size_t>(RowBytes * height), fill)
    {
    }
    // Wraps the bytes as bottom-up rows, so image row 0 is the last row in memory.
    TPixelRows Rows() { return TPixelRows::BottomUp(Bytes.data(), RowBytes, Width, Height, TPixelFormat::pf24bit); }
    // Blue, green, red of the pixel at (x, y), y from the top.
    uint32_t Pixel(int x, int y) const
    {
        // Image row y sits at memory row Height - 1 - y; in a 3-row buffer, y = 0 starts at 2 *
        // RowBytes.
        const uint8_t* p = Bytes.data() + static_cast<size_t>((Height - 1 - y) * RowBytes + x * 3);
        // Blue goes to the low byte and red to bits 16 to 23.
        return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16;
    }
    // Only the blue byte is tested: black text on the white fill makes it low.
    bool Dark(int x, int y) const { return (Pixel(x, y) & 0xFF) < 0x80; }
    // The columns (from the left) where some pixel is dark.
    std::pair<int, int> InkColumns() const
    {
        // Both stay -1 when no pixel is dark.
        int first = -1;
        int last = -1;
        for (int x = 0; x < Width; ++x)
            for (int y = 0; y < Height; ++y)
                if (Dark(x, y)) {
                    if (first < 0)
                        first = x;
                    last = x;
                }
        return {first, last};
    }
    // Counts the rows that hold at least one dark pixel, not the span from the first to the last.
    int InkRows() const
    {
        int rows = 0;
        for (int y = 0; y < Height; ++y)
            for (int x = 0; x < Width; ++x)
                if (Dark(x, y)) {
                    ++rows;
                    break;
                }
        return rows;
    }

    int Width, Height;
    int64_t RowBytes;
    std::vector<uint8_t> Bytes;
};

class CanvasTest : public testing::Test {
protected:
    // Sets up the offscreen application before each test makes canvases or fonts.
    void SetUp() override { UseOffscreenApplication(); }

    // A fixed font, size and colour keep ink measurements repeatable, and a clear brush lets text
    // leave the white background as it was.
    static void UseFont(TCanvas& canvas)
    {
        canvas.Font().SetName("DejaVu Sans");
        canvas.Font().SetHeight(-14);
        canvas.Font().SetColor(clBlack);
        canvas.Brush().Style = TBrushStyle::bsClear;
    }
};

} // namespace

TEST_F(CanvasTest, FillsLandOnTheRightRowsOfBottomUpMemory)
{
    TBuffer24 buffer(5, 3, 0);
    TMemoryCanvas canvas(buffer.Rows());
    canvas.Brush().Color = 0x123456; // red 0x56, green 0x34, blue 0x12
    canvas.FillRect(MakeRect(1, 0, 2, 1));
    EXPECT_EQ(buffer.Pixel(1, 0), 0x563412u); // stored blue, green, red
    EXPECT_EQ(buffer.Pixel(3, 0), 0u);
    EXPECT_EQ(buffer.Pixel(1, 1), 0u);
    // The top image row is the last row in memory; row padding stays untouched.
    EXPECT_EQ(buffer.Bytes[static_cast<size_t>(2 * buffer.RowBytes + 3)], 0x12);
    // With RowBytes 16, byte 15 of a row is its one padding byte, which the fill leaves at 0.
    EXPECT_EQ(buffer.Bytes[static_cast<size_t>(2 * buffer.RowBytes + 15)], 0);
}

TEST_F(CanvasTest, TextIsClippedToTheClipRectangleAndKeepsTheBackground)
{
    TBuffer24 buffer(120, 30);
    TMemoryCanvas canvas(buffer.Rows());
    UseFont(canvas);
    // The clip keeps only the first 20 columns, far narrower than eight W glyphs.
    canvas.SetClipRect(MakeRect(0, 0, 20, 30));
    canvas.TextOut(2, 2, "WWWWWWWW");
    const auto [first, last] = buffer.InkColumns();
    EXPECT_GE(first, 2);
    EXPECT_LE(last, 19);
    // Pixel (60, 10) lies outside the clip, so it keeps the white fill.
    EXPECT_EQ(buffer.Pixel(60, 10), 0xFFFFFFu);
    canvas.ResetClipRect();
    canvas.TextOut(2, 2, "WWWWWWWW");
    // Without the clip the same text reaches past column 40, which shows the limit above came from
    // clipping.
    EXPECT_GT(buffer.InkColumns().second, 40);
}

TEST_F(CanvasTest, DrawTextAlignsEachLineInTheRectangle)
{
    struct Case {
        uint32_t flags;
        int expectedLeft; // where the ink starts, give or take the glyph's bearing
    };
    TBuffer24 probe(200, 20);
    TMemoryCanvas measure(probe.Rows());
    UseFont(measure);
    const int width = measure.TextWidth("Hello");
    // The rectangle spans columns 10 to 110; if the text were 40 wide, centred text would start at
    // 10 + 30 = 40 and right-aligned text at 70.
    for (const Case& c : {Case{DT_LEFT, 10}, Case{DT_CENTER, 10 + (100 - width) / 2}, Case{DT_RIGHT, 110 - width}}) {
        TBuffer24 buffer(200, 20);
        TMemoryCanvas canvas(buffer.Rows());
        UseFont(canvas);
        TRect r = MakeRect(10, 0, 100, 20);
        canvas.DrawText(r, "Hello", c.flags | DT_SINGLELINE);
        EXPECT_NEAR(buffer.InkColumns().first, c.expectedLeft, 2) << c.flags;
    }
}

TEST_F(CanvasTest, MeasuringFollowsWordBreaksLinesAndPrefixes)
{
    TBuffer24 buffer(10, 10);
    TMemoryCanvas canvas(buffer.Rows());
    UseFont(canvas);
    const int line = canvas.TextHeight("X");
    const int one = canvas.TextWidth("alpha");

    TRect single = MakeRect(0, 0, 1, 1);
    // DT_CALCRECT only measures: the rectangle is resized to fit the text instead of the text
    // being drawn.
    canvas.DrawText(single, "alpha", DT_CALCRECT | DT_SINGLELINE);
    EXPECT_EQ(single.Height, line);
    EXPECT_NEAR(single.Width, one, 1);

    // Broken between words to the width: the width stays, three lines high.
    TRect wrapped = MakeRect(0, 0, one + 5, 1);
    // A width of one + 5 fits one alpha but not two with a space, so each word takes its own line
    // and the width is kept.
    const int height = canvas.DrawText(wrapped, "alpha alpha alpha", DT_CALCRECT | DT_WORDBREAK);
    EXPECT_EQ(height, 3 * line);
    EXPECT_EQ(wrapped.Width, one + 5);
    // A word wider than the rectangle widens it.
    TRect narrow = MakeRect(0, 0, 5, 1);
    canvas.DrawText(narrow, "alpha alpha", DT_CALCRECT | DT_WORDBREAK);
    EXPECT_NEAR(narrow.Width, one, 1);
    // Line breaks break unless single line.
    TRect lines = MakeRect(0, 0, 100, 1);
    // CRLF and a lone LF each count as one break, which gives three lines.
    EXPECT_EQ(canvas.DrawText(lines, "a\r\nb\nc", DT_CALCRECT), 3 * line);
    EXPECT_EQ(canvas.DrawText(lines, "a\r\nb\nc", DT_CALCRECT | DT_SINGLELINE), line);

    // "&&" is one "&" and "&x" marks x, unless prefixes are off.
    TRect prefixed = MakeRect(0, 0, 1, 1);
    TRect plain = MakeRect(0, 0, 1, 1);
    canvas.DrawText(prefixed, "A&&B&C", DT_CALCRECT | DT_SINGLELINE);
    canvas.DrawText(plain, "A&&B&C", DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    // With prefixes on, && shows as one & and the & before C is not drawn, so A&&B&C measures as
    // A&BC.
    EXPECT_NEAR(prefixed.Width, canvas.TextWidth("A&BC"), 1);
    EXPECT_NEAR(plain.Width, canvas.TextWidth("A&&B&C"), 1);
}

TEST_F(CanvasTest, WrappedTextIsDrawnOnSeveralLinesInsideTheRectangle)
{
    TBuffer24 buffer(80, 100);
    TMemoryCanvas canvas(buffer.Rows());
    UseFont(canvas);
    TRect r = MakeRect(0, 0, 60, 100);
    canvas.DrawText(r, "one two three four five six", DT_WORDBREAK);
    // No ink goes past column 60, the rectangle's right edge, although the buffer is 80 wide.
    EXPECT_LE(buffer.InkColumns().second, 60);
    // More inked rows than two line heights means the text took at least three lines.
    EXPECT_GT(buffer.InkRows(), 2 * canvas.TextHeight("X"));
}

TEST_F(CanvasTest, TheFontsCharacterSetDecidesHowBytesAreRead)
{
    TBuffer24 buffer(10, 10);
    TMemoryCanvas canvas(buffer.Rows());
    UseFont(canvas);
    // The metrics come from the canvas font converted to a QFont, so the widths can be compared
    // exactly.
    const QFontMetrics metrics(ToQFont(canvas.Font()));
    const std::string byte = "\xC0\xC0\xC0"; // Ŕ in 1250, А in 1251, Ą in 1257
    const struct {
        TFontCharset charset;
        QString text;
    } cases[] = {{EASTEUROPE_CHARSET, QStringLiteral("ŔŔŔ")},
                 {RUSSIAN_CHARSET, QStringLiteral("ААА")},
                 {BALTIC_CHARSET, QStringLiteral("ĄĄĄ")}};
    for (const auto& c : cases) {
        canvas.Font().SetCharset(c.charset);
        // TextWidth decodes the bytes with the current charset, so its width must equal Qt's width
        // for the characters that charset gives.
        EXPECT_EQ(canvas.TextWidth(byte), metrics.horizontalAdvance(c.text)) << int(c.charset);
    }
}

TEST_F(CanvasTest, TextGoesIntoGrayMemoryToo)
{
    std::vector<uint8_t> gray(40 * 20, 0xFF);
    // Top-down 8-bit memory with a 40-byte stride: one byte a pixel and no padding.
    TMemoryCanvas canvas(TPixelRows::TopDown(gray.data(), 40, 40, 20, TPixelFormat::pf8bit));
    UseFont(canvas);
    canvas.TextOut(1, 1, "MM");
    // Some pixel fell below 0x40, so the text reached single-channel memory.
    EXPECT_LT(*std::min_element(gray.begin(), gray.end()), 0x40);
}

TEST_F(CanvasTest, InvertedLinesLeaveOutTheirLastPixel)
{
    TBuffer24 buffer(10, 3, 0x10);
    TMemoryCanvas canvas(buffer.Rows());
    // pmNot inverts each byte, so 0x10 becomes 0xEF.
    canvas.Pen().Mode = TPenMode::pmNot;
    canvas.MoveTo(1, 1);
    canvas.LineTo(5, 1);
    for (int x = 1; x < 5; ++x)
        EXPECT_EQ(buffer.Pixel(x, 1), 0xEFEFEFu) << x;
    // LineTo(5, 1) stops before x = 5, and x = 0 lies before the starting point, so both keep
    // 0x10.
    EXPECT_EQ(buffer.Pixel(5, 1), 0x101010u);
    EXPECT_EQ(buffer.Pixel(0, 1), 0x101010u);
    // Inverting twice restores.
    canvas.MoveTo(1, 1);
    canvas.LineTo(5, 1);
    EXPECT_EQ(buffer.Pixel(2, 1), 0x101010u);
}

TEST_F(CanvasTest, PixelsCopyExactlyBetweenBottomUpAndTopDownMemory)
{
    TBuffer24 source(7, 5, 0);
    for (size_t i = 0; i < source.Bytes.size(); ++i)
        source.Bytes[i] = static_cast<uint8_t>(i * 37);
    std::vector<uint8_t> top(static_cast<size_t>(7 * 5 * 4), 0);
    // 32-bit top-down memory, 7 * 4 = 28 bytes a row with no padding.
    TMemoryCanvas canvas(TPixelRows::TopDown(top.data(), 7 * 4, 7, 5, TPixelFormat::pf32bit));
    canvas.Draw(0, 0, source.Rows(), MakeRect(0, 0, 7, 5));
    TBuffer24 back(7, 5, 0);
    // The trip through 32-bit top-down memory must give back every 24-bit pixel exactly.
    ASSERT_TRUE(canvas.CopyTo(MakeRect(0, 0, 7, 5), back.Rows(), 0, 0));
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x)
            EXPECT_EQ(back.Pixel(x, y), source.Pixel(x, y)) << x << "," << y;
    // A part, placed with an offset and the canvas origin moved.
    TBuffer24 part(3, 2, 0);
    // With origin (2, 1), canvas point (0, 0) reads what was drawn at (2, 1), so part (2, 1) maps
    // to source (4, 2).
    canvas.SetOrigin(MakePoint(2, 1));
    ASSERT_TRUE(canvas.CopyTo(MakeRect(0, 0, 3, 2), part.Rows(), 0, 0));
    EXPECT_EQ(part.Pixel(0, 0), source.Pixel(2, 1));
    EXPECT_EQ(part.Pixel(2, 1), source.Pixel(4, 2));
}

TEST_F(CanvasTest, DrawingClipsAndConvertsBetweenEveryColourDepth)
{
    // Each pair of depths: a 4 × 3 picture drawn at (1, 1) with the origin
    // moved by (1, 0) and a clip rectangle that leaves out its last column.
    for (TPixelFormat from : {TPixelFormat::pf24bit, TPixelFormat::pf32bit}) {
        for (TPixelFormat to : {TPixelFormat::pf24bit, TPixelFormat::pf32bit}) {
            SCOPED_TRACE(std::to_string(int(from)) + " to " + std::to_string(int(to)));
            const int inBytes = from == TPixelFormat::pf24bit ? 3 : 4;
            const int outBytes = to == TPixelFormat::pf24bit ? 3 : 4;
            std::vector<uint8_t> picture(size_t(4 * 3 * inBytes));
            for (size_t i = 0; i < picture.size(); ++i)
                picture[i] = static_cast<uint8_t>(10 + i);
            std::vector<uint8_t> screen(size_t(8 * 5 * outBytes), 0);
            TMemoryCanvas canvas(TPixelRows::BottomUp(screen.data(), 8 * outBytes, 8, 5, to));
            canvas.SetOrigin(MakePoint(1, 0));
            canvas.SetClipRect(MakeRect(0, 0, 4, 5)); // canvas columns 0..3: picture columns 0..2
            canvas.Draw(1, 1, TPixelRows::TopDown(picture.data(), 4 * inBytes, 4, 3, from), MakeRect(0, 0, 4, 3));
            for (int y = 0; y < 5; ++y) {
                for (int x = 0; x < 8; ++x) {
                    // Screen memory is bottom-up, so image row y is memory row 4 - y.
                    const uint8_t* out = screen.data() + size_t(((4 - y) * 8 + x) * outBytes);
                    // Drawing at (1, 1) with the origin at (1, 0) puts picture pixel (0, 0) at
                    // screen (2, 1); px and py undo that shift.
                    const int px = x - 2;
                    const int py = y - 1;
                    // px < 3 rather than 4, because the clip leaves out the picture's last column.
                    const bool drawn = px >= 0 && px < 3 && py >= 0 && py < 3;
                    for (int c = 0; c < outBytes; ++c) {
                        // Pixels outside the drawn area stay 0; in drawn pixels the fourth byte
                        // copies the alpha from 32-bit input and is 0xFF for 24-bit input.
                        uint8_t wanted = 0;
                        if (drawn)
                            wanted = c < 3 ? picture[size_t((py * 4 + px) * inBytes + c)]
                                           : (inBytes == 4 ? picture[size_t((py * 4 + px) * 4 + 3)] : 0xFF);
                        EXPECT_EQ(out[c], wanted) << x << "," << y << " byte " << c;
                    }
                }
            }
        }
    }
}

TEST_F(CanvasTest, DrawingABufferOntoItselfTakesThePictureFirst)
{
    TBuffer24 buffer(4, 4, 0);
    for (int y = 0; y < 4; ++y) {
        TMemoryCanvas paint(buffer.Rows());
        // Rows get 0x10, 0x20, 0x30 and 0x40 in the low byte, which holds red.
        paint.Brush().Color = static_cast<TColor>(0x10 * (y + 1));
        paint.FillRect(MakeRect(0, y, 4, 1));
    }
    TMemoryCanvas canvas(buffer.Rows());
    // Source rows 0 to 2 go to rows 1 to 3 of the same memory, so row y must end with the colour
    // row y - 1 had before, 0x10 * y; reading rows after they were overwritten would repeat the
    // first colour.
    canvas.Draw(0, 1, buffer.Rows(), MakeRect(0, 0, 4, 3)); // down by one row, overlapping
    for (int y = 1; y < 4; ++y)
        EXPECT_EQ(buffer.Pixel(0, y), uint32_t(0x10 * y) << 16) << y; // red is the low byte of a colour
}

TEST_F(CanvasTest, StretchingDoublesEveryPixel)
{
    TBuffer24 source(2, 1, 0);
    TMemoryCanvas paint(source.Rows());
    paint.Brush().Color = clRed;
    paint.FillRect(MakeRect(1, 0, 1, 1));
    TBuffer24 dest(4, 2, 0xFF);
    TMemoryCanvas canvas(dest.Rows());
    // Source is black then red; at double scale columns 0 and 1 turn black and columns 2 and 3
    // red, on both rows.
    canvas.StretchDraw(MakeRect(0, 0, 4, 2), source.Rows(), MakeRect(0, 0, 2, 1));
    EXPECT_EQ(dest.Pixel(1, 1), 0u);
    EXPECT_EQ(dest.Pixel(2, 0), 0xFF0000u);
    EXPECT_EQ(dest.Pixel(3, 1), 0xFF0000u);
}

TEST(FontFiles, AFontFileIsUsableWhileRegistered)
{
    UseOffscreenApplication();
    const std::string file = "\\usr\\share\\fonts\\truetype\\dejavu\\DejaVuSansMono.ttf";
    // A missing file adds no fonts and returns 0, while a real one returns at least 1.
    EXPECT_EQ(AddFontResource("\\no\\such\\font.ttf"), 0);
    ASSERT_GE(AddFontResource(file), 1);
    const std::vector<std::string> families = FontResourceFamilies(file);
    ASSERT_FALSE(families.empty());
    EXPECT_EQ(families[0], "DejaVu Sans Mono");
    // Removal succeeds once; a second removal returns false, and afterwards the file lists no
    // families.
    EXPECT_TRUE(RemoveFontResource(file));
    EXPECT_FALSE(RemoveFontResource(file));
    EXPECT_TRUE(FontResourceFamilies(file).empty());
}
