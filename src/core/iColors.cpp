/*
 * Converts colours between the platform's 0x00BBGGRR form, 0xAARRGGBB values, 16-bit pixels,
 * greys, "#RRGGBB" text and packed HSV. Every function that takes a TColor first resolves system
 * colours through ColorToRGB. ColorToRGB calls a replaceable source kept in a function-local
 * static, which starts as the fixed palette. SwapRedBlueOf then moves red into the upper byte.
 * Grey and bit reductions look up tables built at compile time and indexed by the sum of the three
 * channels, so their rounding is exact and needs no floating point, while the HSV conversions work
 * in doubles and round with Round.
 */
#include "core/iColors.h"

#include "core/iFunctions.h"

#include <algorithm>
#include <array>
#include <cmath>

// --- System colours ---

namespace {

// Builds the platform layout with red in the low byte; (255, 0, 0) gives 0x0000FF, the value of
// clRed.
constexpr TColor PlatformRGB(uint8_t red, uint8_t green, uint8_t blue)
{
    return TColor(red) | TColor(green) << 8 | TColor(blue) << 16;
}

// The usual desktop palette, by system colour index.
constexpr std::array<TColor, 31> defaultSystemColors = {
    PlatformRGB(200, 200, 200), // scroll bar
    PlatformRGB(0, 0, 0),       // desktop background
    PlatformRGB(153, 180, 209), // active caption
    PlatformRGB(191, 205, 219), // inactive caption
    PlatformRGB(240, 240, 240), // menu
    PlatformRGB(255, 255, 255), // window
    PlatformRGB(100, 100, 100), // window frame
    PlatformRGB(0, 0, 0),       // menu text
    PlatformRGB(0, 0, 0),       // window text
    PlatformRGB(0, 0, 0),       // caption text
    PlatformRGB(180, 180, 180), // active border
    PlatformRGB(244, 247, 252), // inactive border
    PlatformRGB(171, 171, 171), // application work space
    PlatformRGB(51, 153, 255),  // highlight
    PlatformRGB(255, 255, 255), // highlight text
    PlatformRGB(240, 240, 240), // button face
    PlatformRGB(160, 160, 160), // button shadow
    PlatformRGB(109, 109, 109), // grey text
    PlatformRGB(0, 0, 0),       // button text
    PlatformRGB(67, 78, 84),    // inactive caption text
    PlatformRGB(255, 255, 255), // button highlight
    PlatformRGB(105, 105, 105), // 3D dark shadow
    PlatformRGB(227, 227, 227), // 3D light
    PlatformRGB(0, 0, 0),       // tooltip text
    PlatformRGB(255, 255, 225), // tooltip background
    PlatformRGB(0, 0, 0),       // (unused)
    PlatformRGB(0, 102, 204),   // hot-tracked item
    PlatformRGB(185, 209, 234), // active caption gradient
    PlatformRGB(215, 228, 242), // inactive caption gradient
    PlatformRGB(51, 153, 255),  // menu highlight
    PlatformRGB(240, 240, 240), // menu bar
};

TColor DefaultSystemColor(int index)
{
    // Indexes outside 0 to 30 give black rather than reading past the table.
    if (index < 0 || index >= static_cast<int>(defaultSystemColors.size()))
        return clBlack;
    return defaultSystemColors[index];
}

TSystemColorSource& SystemColorSource()
{
    // As a function-local static the source has its default before any caller can ask for a
    // colour, even one running during another file's static initialisation.
    static TSystemColorSource source = &DefaultSystemColor;
    return source;
}

uint32_t SwapRedBlueOf(TColor color)
{
    const auto bits = static_cast<uint32_t>(color);
    // Exchanges the low and third bytes and drops the top byte, so 0x00BBGGRR becomes 0x00RRGGBB
    // and back; a system colour's high bit does not survive, which is why callers resolve it
    // first.
    return (bits & 0xFF) << 16 | (bits & 0xFF00) | (bits >> 16 & 0xFF);
}

} // namespace

void SetSystemColorSource(TSystemColorSource source)
{
    // A null source restores the default palette, so the stored pointer is never null and
    // ColorToRGB can call it unchecked.
    SystemColorSource() = source ? source : &DefaultSystemColor;
}

TColor ColorToRGB(TColor color)
{
    // Only values with the high bit set are negative as int32_t, so clNone and clDefault come back
    // unchanged. The low byte alone picks the index, so SystemColor(256) resolves like
    // SystemColor(0).
    if (color < 0)
        return SystemColorSource()(color & 0xFF);
    return color;
}

// --- Colour values ---

namespace {

// Widens a channel of 5 or 6 bits to 8 by repeating its top bits below.
constexpr uint8_t Widen5(unsigned v) { return uint8_t(v * 8 + v / 4); }
// Widen5(31) = 248 + 7 = 255 and Widen6(63) = 252 + 3 = 255, so full channels stay full;
// Widen5(16) = 128 + 4 = 132.
constexpr uint8_t Widen6(unsigned v) { return uint8_t(v * 4 + v / 16); }

// round(sum / divisor) with ties to even, in integers so the tables are exact.
constexpr int RoundQuotient(int sum, int divisor)
{
    const int quotient = sum / divisor;
    const int twice = 2 * (sum % divisor);
    // For sum 7 and divisor 2 the quotient is 3; twice the remainder equals the divisor and 3 is
    // odd, so the result is 4. Sum 5 keeps its even quotient 2.
    if (twice > divisor || (twice == divisor && quotient % 2 == 1))
        return quotient + 1;
    return quotient;
}

// A table over every channel sum r + g + b (0 to 765).
struct TGrayTable {
    std::array<uint8_t, 766> values {};
    constexpr TGrayTable(int divisor, int limit)
    {
        // Each entry is the rounded quotient capped at limit, computed once at compile time.
        for (int sum = 0; sum <= 765; ++sum)
            values[sum] = uint8_t(std::min(RoundQuotient(sum, divisor), limit));
    }
};

// A 4-bit grey cannot exceed 15, though sums above 743 round to 16.
constexpr TGrayTable gray8Table(3, 255);
// Sum 765 gives 15 with remainder 45, and 90 > 48 rounds it to 16, which the limit of 15 cuts
// back.
constexpr TGrayTable gray4Table(48, 15);
// Sums up to 382 give 0 and sums from 383 give 1, because 2 × 383 = 766 exceeds 765.
constexpr TGrayTable bitTable(765, 1);

int ChannelSum(uint32_t color)
{
    // Three bytes sum to at most 765, so the result always indexes inside the 766-entry tables.
    return ColorRed(color) + ColorGreen(color) + ColorBlue(color);
}

} // namespace

uint32_t ColorPack(uint8_t alpha, uint8_t red, uint8_t green, uint8_t blue)
{
    return uint32_t(alpha) << 24 | uint32_t(red) << 16 | uint32_t(green) << 8 | blue;
}

uint32_t ColorFromPlatform(TColor color, uint8_t alpha)
{
    // The alpha byte goes on top of the resolved colour after red and blue are swapped into value
    // order.
    return uint32_t(alpha) << 24 | SwapRedBlueOf(ColorToRGB(color));
}

uint32_t ColorFrom565(uint16_t pixel, uint8_t alpha)
{
    return ColorPack(alpha, Widen5(pixel >> 11), Widen6(pixel >> 5 & 63), Widen5(pixel & 31));
}

uint32_t ColorFrom555(uint16_t pixel, uint8_t alpha)
{
    return ColorPack(alpha, Widen5(pixel >> 10 & 31), Widen5(pixel >> 5 & 31), Widen5(pixel & 31));
}

uint32_t ColorFromGray8(uint8_t gray, uint8_t alpha)
{
    // Multiplying by 0x010101 copies the grey into all three channel bytes.
    return uint32_t(alpha) << 24 | gray * 0x010101u;
}

uint32_t ColorFromGray4(uint8_t gray, uint8_t alpha)
{
    // Only the low four bits count; 0x111111 repeats the nibble in both halves of every channel
    // byte, so 15 gives 0xFFFFFF.
    return uint32_t(alpha) << 24 | (gray & 15u) * 0x111111u;
}

uint32_t ColorFromBit(uint8_t bit, uint8_t alpha)
{
    return uint32_t(alpha) << 24 | (bit ? 0xFFFFFFu : 0u);
}

uint16_t ColorTo565(uint32_t color)
{
    // Truncates rather than rounds, dropping the low three bits of red and blue and the low two
    // bits of green.
    return uint16_t((ColorRed(color) >> 3) << 11 | (ColorGreen(color) >> 2) << 5 | ColorBlue(color) >> 3);
}

uint16_t ColorTo555(uint32_t color)
{
    return uint16_t((ColorRed(color) >> 3) << 10 | (ColorGreen(color) >> 3) << 5 | ColorBlue(color) >> 3);
}

uint16_t Gray8To565(uint8_t gray)
{
    // 2049 is 2048 + 1, which puts gray / 8 in both the red field (bit 11) and the blue field (bit
    // 0), while gray / 4 fills the 6-bit green field at bit 5; 255 gives 63 × 32 + 31 × 2049 =
    // 65535.
    return uint16_t((gray / 4) * 32 + (gray / 8) * 2049);
}

uint16_t Gray8To555(uint8_t gray)
{
    // 1057 is 1024 + 32 + 1, which puts the same 5-bit value in all three fields; 255 gives 31 ×
    // 1057 = 32767.
    return uint16_t((gray / 8) * 1057);
}

uint8_t ColorToGray8(uint32_t color)
{
    return gray8Table.values[ChannelSum(color)];
}

uint8_t ColorToGray4(uint32_t color)
{
    return gray4Table.values[ChannelSum(color)];
}

uint8_t ColorToBit(uint32_t color)
{
    return bitTable.values[ChannelSum(color)];
}

uint8_t Pixel565ToGray8(uint16_t pixel)
{
    return ColorToGray8(ColorFrom565(pixel, 0));
}

uint8_t Pixel555ToGray8(uint16_t pixel)
{
    return ColorToGray8(ColorFrom555(pixel, 0));
}

uint8_t Gray4ToGray8(uint8_t gray)
{
    // Multiplying by 17 repeats the nibble, so 15 maps to 255 and 8 maps to 136.
    return uint8_t((gray & 15) * 17);
}

uint8_t BitToGray8(uint8_t bit)
{
    return bit ? 255 : 0;
}

uint8_t Gray8ToBit(uint8_t gray)
{
    // Only the top bit decides, so 128 and above give 1.
    return gray >> 7;
}

void ColorToBytes(uint32_t color, uint8_t* bytes)
{
    bytes[0] = ColorRed(color);
    bytes[1] = ColorGreen(color);
    bytes[2] = ColorBlue(color);
}

void SwapRedBlue(uint8_t* pixels, int64_t count)
{
    // count is in pixels, not bytes; a count of 0 or less does nothing.
    for (int64_t i = 0; i < count; ++i)
        std::swap(pixels[3 * i], pixels[3 * i + 2]);
}

// --- Text ---

namespace {

const char hexDigits[] = "0123456789ABCDEF";

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return 0;
}

} // namespace

std::string ColorToText(TColor color)
{
    // A system colour is resolved first, so its palette value is printed, not its index; clRed
    // gives "#FF0000".
    const uint32_t rgb = SwapRedBlueOf(ColorToRGB(color));
    std::string text = "#";
    // Shifts of 20, 16 and so on down to 0 take six four-bit digits, top first, from 0x00RRGGBB.
    for (int shift = 20; shift >= 0; shift -= 4)
        text += hexDigits[rgb >> shift & 15];
    return text;
}

TColor TextToColor(const std::string& text)
{
    // Characters 2 to 7 hold red, green and blue; absent ones count as "0".
    int digits[6] = {};
    // The bound stops at the text's end, so "#0A" sets only the first two digits, giving red 10
    // with green and blue 0.
    for (size_t i = 0; i < 6 && i + 1 < text.size(); ++i)
        digits[i] = HexValue(text[i + 1]);
    return PlatformRGB(uint8_t(digits[0] * 16 + digits[1]), uint8_t(digits[2] * 16 + digits[3]),
                       uint8_t(digits[4] * 16 + digits[5]));
}

// --- HSV ---

uint32_t HSVPack(int hue, int saturation, int value)
{
    // Each field is masked to its width, so saturation 300 keeps only its low byte, 44, instead of
    // spilling into value.
    return uint32_t(hue & 0xFFFF) | uint32_t(saturation & 0xFF) << 16 | uint32_t(value & 0xFF) << 24;
}

TColor HSVToRGB(uint32_t hsv)
{
    int hue = Clamp(int32_t(hsv & 0xFFFF), 0, 360);
    // Folding 360 to 0 keeps sector in 0 to 5, a valid row of sectors.
    if (hue == 360)
        hue = 0;
    const int saturation = Clamp(int32_t(hsv >> 16 & 0xFF), 0, 100);
    const int value = Clamp(int32_t(hsv >> 24), 0, 100);
    // Without saturation every channel equals the value, scaled from 0–100 to 0–255.
    if (saturation < 1) {
        const auto gray = uint8_t(Round(value * 255 / 100.0));
        return PlatformRGB(gray, gray, gray);
    }
    const double sector = std::floor(hue / 60.0);
    const double f = hue / 60.0 - sector;
    const double v = value / 100.0;
    const double s = saturation / 100.0;
    const double p = v * (1 - s);
    const double q = v * (1 - s * f);
    const double t = v * (1 - s * (1 - f));
    // Each row gives red, green and blue for one 60-degree sector. Hue 120 at full saturation and
    // value has sector 2, with f, p and t all 0, so the row {p, v, t} is {0, 1, 0}, which gives
    // clLime.
    const double sectors[6][3] = {{v, t, p}, {q, v, p}, {p, v, t}, {p, q, v}, {t, p, v}, {v, p, q}};
    const double* rgb = sectors[static_cast<int>(sector)];
    return PlatformRGB(uint8_t(Round(rgb[0] * 255)), uint8_t(Round(rgb[1] * 255)),
                       uint8_t(Round(rgb[2] * 255)));
}

uint32_t RGBToHSV(TColor color)
{
    const TColor rgb = ColorToRGB(color);
    const double r = (rgb & 0xFF) / 255.0;
    const double g = (rgb >> 8 & 0xFF) / 255.0;
    const double b = (rgb >> 16 & 0xFF) / 255.0;
    const double max = std::max({r, g, b});
    const double min = std::min({r, g, b});
    const double delta = max - min;
    const int value = Round(max * 100);
    // Equal channels have no hue. The exact zero test also guards the divisions by delta below,
    // and with delta above 0, max is above 0 too.
    if (delta == 0)
        return HSVPack(0, 0, value);

    const double saturation = delta / max * 100;
    // For pure red, share(g) and share(b) are both 2/3, so hue is 0 and the result packs hue 0,
    // saturation 100, value 100.
    auto share = [&](double channel) { return ((max - channel) / 6 + delta / 2) / delta; };
    double hue;
    if (max == r)
        hue = share(b) - share(g);
    else if (max == g)
        hue = 1.0 / 3 + share(r) - share(b);
    else
        hue = 2.0 / 3 + share(g) - share(r);
    // Wraps hue into 0 to 1; a hue just below 1 can still round to 360, which HSVToRGB folds back
    // to 0.
    if (hue < 0)
        hue += 1;
    if (hue > 1)
        hue -= 1;
    return HSVPack(Round(hue * 360), Round(saturation), value);
}
