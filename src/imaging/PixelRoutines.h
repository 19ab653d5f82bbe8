#pragma once
// The hot loops of the page-engine buffers, in the exact arithmetic the
// buffers promise: blends, the colour-through-mask blend, invert and the
// channel additions, each over a run of rows given by pointers and skips.
//
// The pixel library ("i\data2.i") exports vectorised versions of these loops
// under fixed entry names, and the buffers call whichever the current routine
// table holds (PixelLibrary.h). This file is compiled into the engine and into
// that library alike, so the library finishes the ends of its rows with these
// very routines and its results can be compared byte for byte with them.
//
// Conventions shared by every routine and entry:
// - rows are walked in memory order; a skip is the byte distance from the end
//   of the processed part of one row to the start of the processed part of the
//   next (a skip of minus the processed length reads the same row again);
// - pixels are three bytes, blue, green, red; masks one byte per pixel;
// - a transparency (alpha or mask byte) of 0 takes the source, 255 keeps the
//   destination; a blend stores s + floor((d - s) * t / 256);
// - alpha, amounts and colour components are used as bytes (their low 8 bits);
// - a count or a number of rows of 0 or less does nothing.
//
// The entries take whole blocks of 8 units (bytes or pixels, as named) instead
// of a count; the plain routines here take any count of those units, so the
// caller gives the blocks to the entry and the rest of each row to the plain
// routine.

#include <cstdint>

extern "C" {

// source, destination, source skip, destination skip, count, rows, alpha
using TAlphaSimpleProc = void (*)(const uint8_t* source, uint8_t* dest, int32_t sourceSkip,
                                  int32_t destSkip, int32_t count, int32_t rows, int32_t alpha);
// mask, destination, mask skip, destination skip, count, rows, red, green, blue
using TWatermarkProc = void (*)(const uint8_t* mask, uint8_t* dest, int32_t maskSkip,
                                int32_t destSkip, int32_t count, int32_t rows, int32_t red,
                                int32_t green, int32_t blue);
// source, destination, mask, their three skips, count, rows
using TAlphaMaskProc = void (*)(const uint8_t* source, uint8_t* dest, const uint8_t* mask,
                                int32_t sourceSkip, int32_t destSkip, int32_t maskSkip,
                                int32_t count, int32_t rows);
// as TAlphaMaskProc, then the alpha magnitude
using TAlphaMaskAlphaProc = void (*)(const uint8_t* source, uint8_t* dest, const uint8_t* mask,
                                     int32_t sourceSkip, int32_t destSkip, int32_t maskSkip,
                                     int32_t count, int32_t rows, int32_t alpha);
// pixels, skip, count, rows
using TInvertProc = void (*)(uint8_t* pixels, int32_t skip, int32_t count, int32_t rows);
// pixels, skip, count, rows, amount
using TAdditionProc = void (*)(uint8_t* pixels, int32_t skip, int32_t count, int32_t rows,
                               int32_t amount);
// pixels, skip, count, rows, the three additions, the three subtractions
using TAdditionRGBProc = void (*)(uint8_t* pixels, int32_t skip, int32_t count, int32_t rows,
                                  int32_t redPlus, int32_t greenPlus, int32_t bluePlus,
                                  int32_t redMinus, int32_t greenMinus, int32_t blueMinus);
// pixels, skip, count, rows, amount
using TSaturationProc = void (*)(uint8_t* pixels, int32_t skip, int32_t count, int32_t rows,
                                 int32_t amount);
// source, destination, band 0 of the mask, their three skips, count, rows, the
// band count, the byte distance from one band to the next, and the colours
// (blue, green, red for every band)
using TColorizeProc = void (*)(const uint8_t* source, uint8_t* dest, const uint8_t* bands,
                               int32_t sourceSkip, int32_t destSkip, int32_t bandsSkip,
                               int32_t count, int32_t rows, int32_t bandCount,
                               int32_t bandDistance, const uint8_t* colors);

// source, under, destination, their three skips, count, rows, alpha
using TAlphaCopyProc = void (*)(const uint8_t* source, const uint8_t* under, uint8_t* dest,
                                int32_t sourceSkip, int32_t underSkip, int32_t destSkip,
                                int32_t count, int32_t rows, int32_t alpha);

} // extern "C"

// d := s + floor((d - s) * alpha / 256) over count bytes of each row (alpha 0
// is therefore a copy). The library's "AlphaSimple" has this very signature.
void PlainAlphaSimple(const uint8_t* source, uint8_t* dest, int32_t sourceSkip, int32_t destSkip,
                      int32_t bytes, int32_t rows, int32_t alpha);

// d := s + floor((u - s) * alpha / 256) over count bytes of each row: the
// blend of AlphaSimple with the pixels below read from one row and written
// to another, so a copy of them first is not needed ("AlphaCopyMMX").
void PlainAlphaCopy(const uint8_t* source, const uint8_t* under, uint8_t* dest, int32_t sourceSkip,
                    int32_t underSkip, int32_t destSkip, int32_t bytes, int32_t rows,
                    int32_t alpha);

// Paints the colour through the mask: mask 255 keeps the pixel, else
// d := c + floor((d - c) * m / 256). Counts pixels ("WatermarkMMX").
void PlainWatermark(const uint8_t* mask, uint8_t* dest, int32_t maskSkip, int32_t destSkip,
                    int32_t pixels, int32_t rows, int32_t red, int32_t green, int32_t blue);

// The mask byte as transparency: 255 keeps the pixel, else the blend.
// Counts pixels ("AlphaMMX").
void PlainAlphaMask(const uint8_t* source, uint8_t* dest, const uint8_t* mask, int32_t sourceSkip,
                    int32_t destSkip, int32_t maskSkip, int32_t pixels, int32_t rows);

// The mask raised by alpha: k := m + alpha; k of 255 or more keeps the pixel,
// else the blend with k ("AlphaPlusMMX").
void PlainAlphaPlus(const uint8_t* source, uint8_t* dest, const uint8_t* mask, int32_t sourceSkip,
                    int32_t destSkip, int32_t maskSkip, int32_t pixels, int32_t rows,
                    int32_t alpha);

// The mask lowered by alpha: where m > alpha the blend with m - alpha, else
// a copy of the source ("AlphaMinusMMX").
void PlainAlphaMinus(const uint8_t* source, uint8_t* dest, const uint8_t* mask,
                     int32_t sourceSkip, int32_t destSkip, int32_t maskSkip, int32_t pixels,
                     int32_t rows, int32_t alpha);

// Every byte := 255 - byte. Counts bytes ("InvertMMX").
void PlainInvert(uint8_t* pixels, int32_t skip, int32_t bytes, int32_t rows);

// Every byte := min(255, byte + amount). Counts bytes ("AdditionPlusMMX").
void PlainAdditionPlus(uint8_t* pixels, int32_t skip, int32_t bytes, int32_t rows, int32_t amount);

// Every byte := byte - amount when greater than amount, else 0. Counts bytes
// ("AdditionMinusMMX").
void PlainAdditionMinus(uint8_t* pixels, int32_t skip, int32_t bytes, int32_t rows,
                        int32_t amount);

// Each channel := clamp(channel + plus - minus) to 0..255, with the plus and
// minus of its own colour. Counts pixels ("AdditionRGBMMX").
void PlainAdditionRGB(uint8_t* pixels, int32_t skip, int32_t count, int32_t rows, int32_t redPlus,
                      int32_t greenPlus, int32_t bluePlus, int32_t redMinus, int32_t greenMinus,
                      int32_t blueMinus);

// Saturation with the tables T[i] = floor((i + 1) * amount / 256) and
// g = truncate((blue + green + red) / 3): each channel := clamp(T[channel] +
// g - T[g]) to 0..255. Amounts beyond +-65536 act as +-65536 (every channel
// that differs from g is pushed to 0 or 255 there already). Counts pixels
// ("SaturationMMX", not one of the title's entries).
void PlainSaturation(uint8_t* pixels, int32_t skip, int32_t count, int32_t rows, int32_t amount);

// Recolours a gray picture by the bands of a mask: band t of a pixel lies
// t * bandDistance bytes from its band-0 byte and has the colour at
// colors[3 * t] (blue, green, red). Per channel, with the picture byte s,
// S = sum of the band bytes m_t and W = sum of colour_t * m_t:
//   S = 0:        d := s
//   S < 256:      d := floor(((255 - S) * s + floor(s * W / 256)) / 256)
//   S >= 256:     d := trunc(s * W / (S * 256))
// With no bands (bands may then be null) the picture is copied. Counts
// pixels ("ColorizeMMX", not one of the title's entries).
void PlainColorize(const uint8_t* source, uint8_t* dest, const uint8_t* bands, int32_t sourceSkip,
                   int32_t destSkip, int32_t bandsSkip, int32_t count, int32_t rows,
                   int32_t bandCount, int32_t bandDistance, const uint8_t* colors);
