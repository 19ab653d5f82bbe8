#pragma once
// JPEG pictures for the scene engine, decoded with the JPEG library straight
// from a stream into a bitmap: one-component files become ibGray8, the others
// ibColor24 (blue, green, red). Errors raise "jpg - " followed by the
// library's own message ("jpg - Unsupported color conversion request" for a
// CMYK file); library warnings (a truncated file, for one) are only counted.

#include <cstdint>

class TiBitmap;
class TStream;

// Where a decode puts its pixels. Begin learns the picture's size and its
// form (gray: one byte a pixel, else blue, green, red) before any row is
// written; Row(y) is the memory of row y, counted from the top.
class TiJpegRows {
public:
    virtual ~TiJpegRows() = default;
    virtual void Begin(int32_t width, int32_t height, bool gray) = 0;
    virtual uint8_t* Row(int32_t y) = 0;
};

// Decodes the picture starting at the stream's position.
void LoadJPG(TiBitmap& bitmap, TStream& stream);
// The same decode into memory the caller chooses.
void DecodeJPG(TiJpegRows& rows, TStream& stream);
