#pragma once
// JPEG pictures for the scene engine, decoded with the JPEG library straight
// from a stream into a bitmap: one-component files become ibGray8, the others
// ibColor24 (blue, green, red). Errors raise "jpg - " followed by the
// library's own message ("jpg - Unsupported color conversion request" for a
// CMYK file); library warnings (a truncated file, for one) are only counted.

#include <cstdint>

class TiBitmap;
class TStream;

// Decodes the picture starting at the stream's position.
void LoadJPG(TiBitmap& bitmap, TStream& stream);
