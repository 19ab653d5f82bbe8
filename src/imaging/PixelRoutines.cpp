#include "imaging/PixelRoutines.h"

// Written as plain loops over contiguous bytes with 16-bit arithmetic, so that
// an optimising compiler can vectorise the simple ones by itself.

namespace {

// s + floor((d - s) * t / 256), which equals floor((s * (256 - t) + d * t) / 256)
// and so needs no signed arithmetic (t in 0..256).
inline uint8_t Blend(unsigned source, unsigned dest, unsigned t)
{
    return static_cast<uint8_t>((source * (256 - t) + dest * t) >> 8);
}

inline unsigned AsByte(int32_t value)
{
    return static_cast<unsigned>(value) & 0xFF;
}

inline uint8_t ClampByte(int value)
{
    return static_cast<uint8_t>(value < 0 ? 0 : value > 255 ? 255 : value);
}

inline void BlendPixel(const uint8_t* source, uint8_t* dest, unsigned t)
{
    dest[0] = Blend(source[0], dest[0], t);
    dest[1] = Blend(source[1], dest[1], t);
    dest[2] = Blend(source[2], dest[2], t);
}

inline void CopyPixel(const uint8_t* source, uint8_t* dest)
{
    dest[0] = source[0];
    dest[1] = source[1];
    dest[2] = source[2];
}

// Runs pixel(source, dest, maskByte) over every pixel of the rows.
template<class Pixel>
void MaskedRows(const uint8_t* source, uint8_t* dest, const uint8_t* mask, int32_t sourceSkip,
                int32_t destSkip, int32_t maskSkip, int32_t pixels, int32_t rows, Pixel pixel)
{
    if (pixels <= 0)
        return;
    for (int32_t row = 0; row < rows; ++row) {
        for (int32_t i = 0; i < pixels; ++i)
            pixel(source + 3 * i, dest + 3 * i, mask[i]);
        source += 3 * pixels + sourceSkip;
        dest += 3 * pixels + destSkip;
        mask += pixels + maskSkip;
    }
}

// Runs byte(value) -> value over every byte of the rows, in place.
template<class Byte>
void ByteRows(uint8_t* pixels, int32_t skip, int32_t bytes, int32_t rows, Byte byte)
{
    if (bytes <= 0)
        return;
    for (int32_t row = 0; row < rows; ++row) {
        for (int32_t i = 0; i < bytes; ++i)
            pixels[i] = byte(pixels[i]);
        pixels += bytes + skip;
    }
}

} // namespace

void PlainAlphaSimple(const uint8_t* source, uint8_t* dest, int32_t sourceSkip, int32_t destSkip,
                      int32_t bytes, int32_t rows, int32_t alpha)
{
    if (bytes <= 0)
        return;
    const unsigned a = AsByte(alpha);
    for (int32_t row = 0; row < rows; ++row) {
        for (int32_t i = 0; i < bytes; ++i)
            dest[i] = Blend(source[i], dest[i], a);
        source += bytes + sourceSkip;
        dest += bytes + destSkip;
    }
}

void PlainWatermark(const uint8_t* mask, uint8_t* dest, int32_t maskSkip, int32_t destSkip,
                    int32_t pixels, int32_t rows, int32_t red, int32_t green, int32_t blue)
{
    if (pixels <= 0)
        return;
    const uint8_t color[3] = {static_cast<uint8_t>(AsByte(blue)),
                              static_cast<uint8_t>(AsByte(green)),
                              static_cast<uint8_t>(AsByte(red))};
    for (int32_t row = 0; row < rows; ++row) {
        for (int32_t i = 0; i < pixels; ++i) {
            if (mask[i] != 255)
                BlendPixel(color, dest + 3 * i, mask[i]);
        }
        dest += 3 * pixels + destSkip;
        mask += pixels + maskSkip;
    }
}

void PlainAlphaMask(const uint8_t* source, uint8_t* dest, const uint8_t* mask, int32_t sourceSkip,
                    int32_t destSkip, int32_t maskSkip, int32_t pixels, int32_t rows)
{
    MaskedRows(source, dest, mask, sourceSkip, destSkip, maskSkip, pixels, rows,
               [](const uint8_t* s, uint8_t* d, unsigned m) {
                   if (m == 0)
                       CopyPixel(s, d);
                   else if (m != 255)
                       BlendPixel(s, d, m);
               });
}

void PlainAlphaPlus(const uint8_t* source, uint8_t* dest, const uint8_t* mask, int32_t sourceSkip,
                    int32_t destSkip, int32_t maskSkip, int32_t pixels, int32_t rows,
                    int32_t alpha)
{
    const unsigned a = AsByte(alpha);
    MaskedRows(source, dest, mask, sourceSkip, destSkip, maskSkip, pixels, rows,
               [a](const uint8_t* s, uint8_t* d, unsigned m) {
                   const unsigned k = m + a;
                   if (k < 255)
                       BlendPixel(s, d, k);
               });
}

void PlainAlphaMinus(const uint8_t* source, uint8_t* dest, const uint8_t* mask,
                     int32_t sourceSkip, int32_t destSkip, int32_t maskSkip, int32_t pixels,
                     int32_t rows, int32_t alpha)
{
    const unsigned a = AsByte(alpha);
    MaskedRows(source, dest, mask, sourceSkip, destSkip, maskSkip, pixels, rows,
               [a](const uint8_t* s, uint8_t* d, unsigned m) {
                   if (m > a)
                       BlendPixel(s, d, m - a);
                   else
                       CopyPixel(s, d);
               });
}

void PlainInvert(uint8_t* pixels, int32_t skip, int32_t bytes, int32_t rows)
{
    ByteRows(pixels, skip, bytes, rows, [](uint8_t v) { return static_cast<uint8_t>(255 - v); });
}

void PlainAdditionPlus(uint8_t* pixels, int32_t skip, int32_t bytes, int32_t rows, int32_t amount)
{
    const unsigned v = AsByte(amount);
    ByteRows(pixels, skip, bytes, rows, [v](uint8_t b) {
        const unsigned sum = b + v;
        return static_cast<uint8_t>(sum > 255 ? 255 : sum);
    });
}

void PlainAdditionMinus(uint8_t* pixels, int32_t skip, int32_t bytes, int32_t rows,
                        int32_t amount)
{
    const unsigned v = AsByte(amount);
    ByteRows(pixels, skip, bytes, rows,
             [v](uint8_t b) { return static_cast<uint8_t>(b > v ? b - v : 0); });
}

void PlainAdditionRGB(uint8_t* pixels, int32_t skip, int32_t count, int32_t rows, int32_t redPlus,
                      int32_t greenPlus, int32_t bluePlus, int32_t redMinus, int32_t greenMinus,
                      int32_t blueMinus)
{
    if (count <= 0)
        return;
    // Per byte of a pixel: blue, green, red.
    const int change[3] = {int(AsByte(bluePlus)) - int(AsByte(blueMinus)),
                           int(AsByte(greenPlus)) - int(AsByte(greenMinus)),
                           int(AsByte(redPlus)) - int(AsByte(redMinus))};
    for (int32_t row = 0; row < rows; ++row) {
        for (int32_t i = 0; i < 3 * count; i += 3) {
            pixels[i] = ClampByte(pixels[i] + change[0]);
            pixels[i + 1] = ClampByte(pixels[i + 1] + change[1]);
            pixels[i + 2] = ClampByte(pixels[i + 2] + change[2]);
        }
        pixels += 3 * count + skip;
    }
}
