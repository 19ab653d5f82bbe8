#pragma once
// Where the image decoders and the colour quantiser plug into TiBitmap.
// A bitmap recognises the format of an image from its first bytes and hands
// the stream to the decoder registered for that format; it converts to the
// paletted styles through the quantiser installed here.

#include <cstdint>

class TiBitmap;
class TStream;

// Image formats by their first bytes.
enum TiBitmapFormat : uint8_t {
    bfUnknown, // anything else
    bfBMP,     // "BM"
    bfJPEG,    // FF D8 FF
    bfPNG,     // 89 "PNG"
    bfTIFF,    // "II" 2A 00 or "MM" 00 2A
    bfGIF      // "GIF8"
};

// The format of the image at the stream's position; the position is restored.
TiBitmapFormat BitmapFormatOf(TStream& stream);

// Decodes the image at the stream's position into bitmap (style and size
// from the file); number picks the page or frame of formats that have several.
using TiBitmapDecoder = void (*)(TiBitmap& bitmap, TStream& stream, int32_t number);
// Installs the decoder of a format; nullptr removes it.
void RegisterBitmapDecoder(TiBitmapFormat format, TiBitmapDecoder decoder);
TiBitmapDecoder BitmapDecoder(TiBitmapFormat format);

// Recognises the format and decodes with its decoder; raises "bitmap load
// doesn't support that format" when none is registered for it.
void LoadBitmapFromStream(TiBitmap& bitmap, TStream& stream, int32_t number);

// Converts source into target, whose style (ibPalette1, ibPalette4 or
// ibPalette8) is set already, sizing target and filling its palette; method 0
// maps every pixel to its colour, method 1 dithers.
using TiBitmapQuantizer = void (*)(const TiBitmap& source, TiBitmap& target, int method);
// Installs the quantiser; nullptr removes it.
void SetBitmapQuantizer(TiBitmapQuantizer quantizer);
TiBitmapQuantizer BitmapQuantizer();
