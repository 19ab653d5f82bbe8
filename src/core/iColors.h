#pragma once
// Colour values and their conversions.
//
// A colour value is 0xAARRGGBB (alpha in the top byte). A platform colour
// (TColor) has red in the low byte (0x00BBGGRR); one with the high bit set
// names a system colour by the index in its low byte. 16-bit pixels are 5-6-5
// (red in the top bits) or 5-5-5; greys come as 8 bits, 4 bits (0 to 15) or
// one bit. HSV values pack hue (0 to 360) in the low 16 bits, saturation
// (0 to 100) in bits 16-23 and value (0 to 100) in bits 24-31.

#include <cstdint>
#include <string>

using TColor = int32_t;

// A few plain platform colours.
constexpr TColor clBlack = 0x000000;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clBlue = 0xFF0000;

// System colours: the high bit and an index into the platform's palette.
constexpr TColor SystemColor(int index)
{
    return static_cast<TColor>(0x80000000u | static_cast<uint32_t>(index));
}
constexpr TColor clScrollBar = SystemColor(0);
constexpr TColor clBackground = SystemColor(1);
constexpr TColor clActiveCaption = SystemColor(2);
constexpr TColor clInactiveCaption = SystemColor(3);
constexpr TColor clMenu = SystemColor(4);
constexpr TColor clWindow = SystemColor(5);
constexpr TColor clWindowFrame = SystemColor(6);
constexpr TColor clMenuText = SystemColor(7);
constexpr TColor clWindowText = SystemColor(8);
constexpr TColor clCaptionText = SystemColor(9);
constexpr TColor clActiveBorder = SystemColor(10);
constexpr TColor clInactiveBorder = SystemColor(11);
constexpr TColor clAppWorkSpace = SystemColor(12);
constexpr TColor clHighlight = SystemColor(13);
constexpr TColor clHighlightText = SystemColor(14);
constexpr TColor clBtnFace = SystemColor(15);
constexpr TColor clBtnShadow = SystemColor(16);
constexpr TColor clGrayText = SystemColor(17);
constexpr TColor clBtnText = SystemColor(18);
constexpr TColor clInactiveCaptionText = SystemColor(19);
constexpr TColor clBtnHighlight = SystemColor(20);
constexpr TColor cl3DDkShadow = SystemColor(21);
constexpr TColor cl3DLight = SystemColor(22);
constexpr TColor clInfoText = SystemColor(23);
constexpr TColor clInfoBk = SystemColor(24);
constexpr TColor clHotLight = SystemColor(26);
constexpr TColor clGradientActiveCaption = SystemColor(27);
constexpr TColor clGradientInactiveCaption = SystemColor(28);
constexpr TColor clMenuHighlight = SystemColor(29);
constexpr TColor clMenuBar = SystemColor(30);

// "No colour" and "the control's default colour": markers, not colours.
constexpr TColor clNone = 0x1FFFFFFF;
constexpr TColor clDefault = 0x20000000;

// The platform's colour for a system colour index (as a TColor); the platform
// may install its live palette here, else a fixed desktop palette is used.
// Unknown indexes give black.
using TSystemColorSource = TColor (*)(int index);
void SetSystemColorSource(TSystemColorSource source);

// A system colour resolved to its plain value; other colours as they are.
TColor ColorToRGB(TColor color);

// --- Colour values ---

uint32_t ColorPack(uint8_t alpha, uint8_t red, uint8_t green, uint8_t blue);
constexpr uint8_t ColorRed(uint32_t color) { return uint8_t(color >> 16); }
constexpr uint8_t ColorGreen(uint32_t color) { return uint8_t(color >> 8); }
constexpr uint8_t ColorBlue(uint32_t color) { return uint8_t(color); }
constexpr uint8_t ColorAlpha(uint32_t color) { return uint8_t(color >> 24); }

// A platform colour (system colours resolved) with alpha on top.
uint32_t ColorFromPlatform(TColor color, uint8_t alpha);
uint32_t ColorFrom565(uint16_t pixel, uint8_t alpha);
uint32_t ColorFrom555(uint16_t pixel, uint8_t alpha);
uint32_t ColorFromGray8(uint8_t gray, uint8_t alpha);
uint32_t ColorFromGray4(uint8_t gray, uint8_t alpha);
// White for 1, black for 0.
uint32_t ColorFromBit(uint8_t bit, uint8_t alpha);

uint16_t ColorTo565(uint32_t color);
uint16_t ColorTo555(uint32_t color);
uint16_t Gray8To565(uint8_t gray);
uint16_t Gray8To555(uint8_t gray);
uint8_t ColorToGray8(uint32_t color);
uint8_t ColorToGray4(uint32_t color);
uint8_t ColorToBit(uint32_t color);
uint8_t Pixel565ToGray8(uint16_t pixel);
uint8_t Pixel555ToGray8(uint16_t pixel);
uint8_t Gray4ToGray8(uint8_t gray);
uint8_t BitToGray8(uint8_t bit);
uint8_t Gray8ToBit(uint8_t gray);

// Writes red, green and blue, in that order, to three bytes.
void ColorToBytes(uint32_t color, uint8_t* bytes);
// Swaps the first and third byte of count three-byte pixels.
void SwapRedBlue(uint8_t* pixels, int64_t count);

// --- Text and HSV ---

// "#RRGGBB" with upper-case digits.
std::string ColorToText(TColor color);
// Reads "#RRGGBB" leniently: any letter case; the first character is taken as
// "#" whatever it is; missing or non-hexadecimal digits count as "0".
TColor TextToColor(const std::string& text);

uint32_t HSVPack(int hue, int saturation, int value);
TColor HSVToRGB(uint32_t hsv);
uint32_t RGBToHSV(TColor color);
