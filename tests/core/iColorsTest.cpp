/*
 * Tests colour conversions. Platform TColor values hold red in the low byte and become ARGB words
 * with red in bits 16-23 and alpha on top, and system colours resolve through a built-in palette
 * or a source the platform installs. Sixteen-bit 5-6-5 and 5-5-5 pixels widen and pack back. Greys
 * of 8, 4 and 1 bits come from the channel sum, and the text and HSV forms convert both ways.
 */
#include "core/iColors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>

namespace {

// A platform colour (red in the low byte).
constexpr TColor Platform(int red, int green, int blue)
{
    // Blue ends in bits 16-23, so the result stays positive for channels up to 255.
    return red | green << 8 | blue << 16;
}

} // namespace

TEST(Colors, PlatformColoursSwapRedAndBlueAndResolveSystemColours)
{
    // ColorPack takes alpha, red, green and blue and places them from the top byte down.
    EXPECT_EQ(ColorPack(0x80, 0x11, 0x22, 0x33), 0x80112233u);
    // The low byte 0x11 is red and moves to bits 16-23, and the alpha argument fills the top byte.
    EXPECT_EQ(ColorFromPlatform(Platform(0x11, 0x22, 0x33), 0xFF), 0xFF112233u);
    EXPECT_EQ(ColorFromPlatform(clWindow, 0), 0x00FFFFFFu);
    EXPECT_EQ(ColorFromPlatform(clWindowText, 7), 0x07000000u);
    EXPECT_EQ(ColorFromPlatform(clBtnFace, 0), 0x00F0F0F0u);
    EXPECT_EQ(clWindow, -2147483643); // as streams store it
    EXPECT_EQ(ColorToRGB(clRed), clRed);
    EXPECT_EQ(ColorToRGB(SystemColor(200)), clBlack); // no such system colour

    // The platform may put its live palette in place.
    SetSystemColorSource([](int index) { return index == 5 ? Platform(1, 2, 3) : clBlack; });
    EXPECT_EQ(ColorFromPlatform(clWindow, 0), 0x00010203u);
    // A null source brings back the built-in palette, in which clWindow is white again.
    SetSystemColorSource(nullptr);
    EXPECT_EQ(ColorToRGB(clWindow), clWhite);
}

TEST(Colors, SixteenBitPixelsWidenByRepeatingTheirTopBits)
{
    // Every 5-bit and 6-bit channel value: its bits on top, its top bits below.
    for (unsigned v = 0; v < 32; ++v) {
        // v fills all three 5-bit fields, so v = 31 gives 248 | 7 = 255 and v = 16 gives 128 | 4 =
        // 132.
        const uint32_t color = ColorFrom555(uint16_t(v << 10 | v << 5 | v), 0);
        EXPECT_EQ(ColorRed(color), v << 3 | v >> 2);
        EXPECT_EQ(ColorGreen(color), v << 3 | v >> 2);
        EXPECT_EQ(ColorBlue(ColorFrom565(uint16_t(v), 0)), v << 3 | v >> 2);
        EXPECT_EQ(ColorRed(ColorFrom565(uint16_t(v << 11), 0)), v << 3 | v >> 2);
    }
    for (unsigned v = 0; v < 64; ++v)
        EXPECT_EQ(ColorGreen(ColorFrom565(uint16_t(v << 5), 0)), v << 2 | v >> 4);
    EXPECT_EQ(ColorFrom565(0xFFFF, 0x40), 0x40FFFFFFu);

    // Packing back keeps the top bits, so every pixel survives the round trip.
    for (unsigned pixel = 0; pixel < 0x10000; ++pixel) {
        // All 65536 values are checked, and ASSERT stops at the first failure instead of printing
        // thousands.
        ASSERT_EQ(ColorTo565(ColorFrom565(uint16_t(pixel), 0)), pixel);
        // The 5-5-5 form fills 15 bits, so only values below 0x8000 are pixels.
        if (pixel < 0x8000) {
            ASSERT_EQ(ColorTo555(ColorFrom555(uint16_t(pixel), 0)), pixel);
        }
    }
    // Red 0x08, green 0xFC and blue 0x10 keep their top 5, 6 and 5 bits, which are 1, 63 and 2,
    // and pack as 0x800 + 0x7E0 + 2 = 0x0FE2.
    EXPECT_EQ(ColorTo565(0xFF08FC10), 0x0FE2); // 1, 63, 2
    // In 5-5-5, green 0xFC keeps 31, so 0x400 + 0x3E0 + 2 = 0x07E2.
    EXPECT_EQ(ColorTo555(0xFF08FC10), 0x07E2); // 1, 31, 2
}

TEST(Colors, GreysMatchTheirColourForms)
{
    for (int g = 0; g < 256; ++g) {
        const uint32_t gray = ColorFromGray8(uint8_t(g), 0);
        ASSERT_EQ(gray, uint32_t(g) * 0x010101u);
        ASSERT_EQ(Gray8To565(uint8_t(g)), ColorTo565(gray)) << g;
        ASSERT_EQ(Gray8To555(uint8_t(g)), ColorTo555(gray)) << g;
        ASSERT_EQ(ColorToGray8(gray), g);
        ASSERT_EQ(Gray8ToBit(uint8_t(g)), g >= 128 ? 1 : 0);
    }
    for (int g = 0; g < 16; ++g) {
        // Four bits widen by 17, so 15 becomes 255.
        EXPECT_EQ(Gray4ToGray8(uint8_t(g)), g * 17);
        // Multiplying by 0x111111 puts the 4-bit value in each of the six nibbles below the alpha
        // byte.
        EXPECT_EQ(ColorFromGray4(uint8_t(g), 0x12), 0x12000000u | uint32_t(g) * 0x111111u);
    }
    // The 4-bit grey of a channel sum rises with it and stays within 0..15.
    int last = 0;
    for (int sum = 0; sum <= 765; ++sum) {
        // The sum fills red, then green, then blue, so every total from 0 to 765 occurs.
        const int gray4 = ColorToGray4(ColorPack(0, uint8_t(std::min(sum, 255)),
                                                 uint8_t(std::clamp(sum - 255, 0, 255)),
                                                 uint8_t(std::max(sum - 510, 0))));
        ASSERT_GE(gray4, last);
        ASSERT_LE(gray4, 15);
        last = gray4;
    }
    EXPECT_EQ(ColorFromBit(1, 0xFF), 0xFFFFFFFFu);
    EXPECT_EQ(ColorFromBit(0, 0xFF), 0xFF000000u);
    EXPECT_EQ(BitToGray8(1), 255);
    EXPECT_EQ(BitToGray8(0), 0);
}

TEST(Colors, GreyTablesRoundTheChannelSumWithTiesToEven)
{
    struct Case {
        int red, green, blue; // channel sum = red + green + blue
        int gray8, gray4, bit;
    };
    // The rows trace gray8 as sum / 3 and gray4 as sum / 48, both rounded, with halves going to
    // the even side.
    for (const Case& c : {
             Case{1, 0, 0, 0, 0, 0},       // 1/3
             Case{1, 1, 0, 1, 0, 0},       // 2/3
             Case{24, 0, 0, 8, 0, 0},      // 24/48 = 0.5 → 0
             Case{72, 0, 0, 24, 2, 0},     // 72/48 = 1.5 → 2
             Case{120, 0, 0, 40, 2, 0},    // 120/48 = 2.5 → 2
             Case{200, 182, 0, 127, 8, 0}, // 382: just below half of 765
             Case{200, 183, 0, 128, 8, 1}, // 383
             Case{255, 255, 233, 248, 15, 1}, // 743/48 = 15.48
             Case{255, 255, 234, 248, 15, 1}, // 744/48 = 15.5: 16 is no 4-bit grey
             Case{255, 255, 255, 255, 15, 1},
         }) {
        // A failing row is reported with its channel sum.
        SCOPED_TRACE(c.red + c.green + c.blue);
        const uint32_t color = ColorPack(0, uint8_t(c.red), uint8_t(c.green), uint8_t(c.blue));
        EXPECT_EQ(ColorToGray8(color), c.gray8);
        EXPECT_EQ(ColorToGray4(color), c.gray4);
        EXPECT_EQ(ColorToBit(color), c.bit);
    }
    // Sixteen-bit pixels widen first: 5-6-5 (31, 0, 0) is red 255, sum 255.
    EXPECT_EQ(Pixel565ToGray8(0xF800), 85);
    // Green 63 also widens to 255, so it too gives 255 / 3 = 85.
    EXPECT_EQ(Pixel565ToGray8(0x07E0), 85);
    EXPECT_EQ(Pixel555ToGray8(0x7FFF), 255);
    EXPECT_EQ(Pixel555ToGray8(0x0001), 3); // blue 8: 8/3 → 3
}

TEST(Colors, ThreeBytePixels)
{
    uint8_t bytes[3];
    // The bytes come out in the order red, green, blue, and alpha is dropped.
    ColorToBytes(0xFF102030, bytes);
    EXPECT_EQ(bytes[0], 0x10);
    EXPECT_EQ(bytes[1], 0x20);
    EXPECT_EQ(bytes[2], 0x30);

    uint8_t run[] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    // Count 2 swaps the first and third bytes of two 3-byte pixels and leaves 7, 8, 9 alone.
    SwapRedBlue(run, 2);
    EXPECT_EQ(std::vector<uint8_t>(run, run + 9), (std::vector<uint8_t> {3, 2, 1, 6, 5, 4, 7, 8, 9}));
}

TEST(Colors, TextFormIsHashAndUpperCaseRedGreenBlue)
{
    // Red is read from the low byte of the platform colour and printed first.
    EXPECT_EQ(ColorToText(Platform(0xFF, 0x80, 0x00)), "#FF8000");
    EXPECT_EQ(ColorToText(Platform(0x0A, 0xBC, 0xDE)), "#0ABCDE");
    // System colours resolve first, and clWindow is white in the built-in palette.
    EXPECT_EQ(ColorToText(clWindow), "#FFFFFF");

    struct Case {
        const char* text;
        TColor color;
    };
    for (const Case& c : {
             Case{"#FF8000", Platform(0xFF, 0x80, 0x00)},
             Case{"#ff8000", Platform(0xFF, 0x80, 0x00)},
             Case{"#aBcDeF", Platform(0xAB, 0xCD, 0xEF)},
             Case{"$123456", Platform(0x12, 0x34, 0x56)}, // the first counts as "#"
             Case{"#F", Platform(0xF0, 0, 0)},             // missing digits are "0"
             Case{"#1234", Platform(0x12, 0x34, 0)},
             Case{"", 0},
             Case{"#GG00ZZ", 0},                             // not hexadecimal: "0"
             Case{"#1X3Y5Z", Platform(0x10, 0x30, 0x50)},
             Case{"#12345678", Platform(0x12, 0x34, 0x56)}, // only seven count
         }) {
        SCOPED_TRACE(c.text);
        // Each non-hexadecimal character counts as a 0 digit on its own, so #1X3Y5Z reads 10, 30,
        // 50.
        EXPECT_EQ(TextToColor(c.text), c.color);
    }

    // A fixed seed gives the same sample on every run.
    std::mt19937 random(7);
    for (int i = 0; i < 1000; ++i) {
        // The mask keeps colours to 24 bits, leaving out system colours, whose high byte the text
        // form does not carry.
        const TColor color = TColor(random() & 0xFFFFFF);
        ASSERT_EQ(TextToColor(ColorToText(color)), color);
    }
}

TEST(Colors, HSVToRGBCoversEverySectorAndClampsItsInput)
{
    struct Case {
        int hue, saturation, value;
        TColor rgb;
    };
    for (const Case& c : {
             // Halves round to the even side: 127.5 becomes 128, 76.5 becomes 76 and 25.5 becomes
             // 26.
             Case{0, 100, 100, Platform(255, 0, 0)},
             Case{30, 100, 100, Platform(255, 128, 0)}, // 127.5 → 128
             Case{90, 100, 100, Platform(128, 255, 0)},
             Case{150, 100, 100, Platform(0, 255, 128)},
             Case{210, 100, 100, Platform(0, 128, 255)},
             Case{270, 100, 100, Platform(128, 0, 255)},
             Case{330, 100, 100, Platform(255, 0, 128)},
             Case{120, 50, 100, Platform(128, 255, 128)},
             Case{0, 100, 30, Platform(76, 0, 0)},      // 76.5 → 76
             Case{0, 100, 10, Platform(26, 0, 0)},      // 25.5 → 26
             Case{360, 100, 100, Platform(255, 0, 0)},  // 360 counts as 0
             Case{1000, 100, 100, Platform(255, 0, 0)}, // limited to 360
             Case{60, 250, 100, Platform(255, 255, 0)}, // saturation limited to 100
             Case{180, 100, 200, Platform(0, 255, 255)},
             Case{200, 0, 30, Platform(76, 76, 76)},    // grey: 30 × 255 / 100 = 76.5
             Case{200, 0, 50, Platform(128, 128, 128)}, // 127.5
             Case{200, 0, 100, Platform(255, 255, 255)},
         }) {
        SCOPED_TRACE(testing::Message() << c.hue << "," << c.saturation << "," << c.value);
        // Components out of range are limited inside HSVToRGB, as the rows with 1000, 250 and 200
        // show.
        EXPECT_EQ(HSVToRGB(HSVPack(c.hue, c.saturation, c.value)), c.rgb);
    }
}

TEST(Colors, RGBToHSVMeasuresHueSaturationAndValue)
{
    struct Case {
        TColor rgb;
        int hue, saturation, value;
    };
    for (const Case& c : {
             Case{Platform(255, 0, 0), 0, 100, 100},
             Case{Platform(0, 255, 0), 120, 100, 100},
             Case{Platform(0, 0, 255), 240, 100, 100},
             Case{Platform(255, 0, 128), 330, 100, 100},
             Case{Platform(255, 0, 1), 360, 100, 100}, // 359.76 rounds up to 360
             Case{Platform(128, 128, 128), 0, 0, 50},
             Case{Platform(0, 0, 0), 0, 0, 0},
             Case{Platform(255, 128, 128), 0, 50, 100},
             Case{Platform(100, 150, 200), 210, 50, 78},
         }) {
        SCOPED_TRACE(testing::Message() << std::hex << c.rgb);
        EXPECT_EQ(RGBToHSV(c.rgb), HSVPack(c.hue, c.saturation, c.value));
    }
    // clWindow resolves to white before it is measured.
    EXPECT_EQ(RGBToHSV(clWindow), HSVPack(0, 0, 100));

    // Round trips lose no more than the coarse HSV steps allow.
    std::mt19937 random(11);
    for (int i = 0; i < 2000; ++i) {
        const TColor color = TColor(random() & 0xFFFFFF);
        const TColor back = HSVToRGB(RGBToHSV(color));
        // Each channel of the round trip must stay within 4 of the original.
        for (int shift : {0, 8, 16})
            ASSERT_LE(std::abs((color >> shift & 0xFF) - (back >> shift & 0xFF)), 4)
                << std::hex << color << " " << back;
    }
    for (int hue = 0; hue < 360; ++hue) {
        const uint32_t hsv = RGBToHSV(HSVToRGB(HSVPack(hue, 100, 100)));
        // The low 16 bits hold the hue, and each whole hue at full saturation and value comes back
        // within 1 degree.
        ASSERT_LE(std::abs(int(hsv & 0xFFFF) - hue), 1) << hue;
        // The upper half must still hold both 100s.
        ASSERT_EQ(hsv >> 16, 100u | 100u << 8);
    }
}
