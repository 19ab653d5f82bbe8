#pragma once
// PNG pictures for the scene engine, decoded with the PNG library from a
// stream into the nearest bitmap style (see LoadPNG). Transparency never
// survives: an alpha channel or transparent palette entries are composited
// onto a background colour. Errors raise "png - " followed by the reader's or
// the library's message; library warnings are ignored.

#include <cstdint>

class TiBitmap;
class TStream;

struct TiPNGOptions {
    // The colour value (0xAARRGGBB, alpha ignored) transparent pixels are
    // composited onto when the file names no background of its own (bKGD), or
    // when UseOwnBackground asks for it anyway.
    uint32_t Background = 0;
    bool UseOwnBackground = false;
    // The page engine's reading: the samples as stored, without gamma
    // correction, any alpha channel dropped rather than composited.
    bool DropAlpha = false;
};

// Decodes the picture starting at the stream's position. Styles by colour
// type: gray 1, 2, 4 and 8 bits -> ibGray1, ibGray4 (2-bit values scaled to
// 0, 5, 10, 15), ibGray4, ibGray8; palette 1, 2, 4, 8 bits -> ibPalette1,
// ibPalette4, ibPalette4, ibPalette8; gray with alpha -> ibGray8; RGB and
// RGBA -> ibColor24. 16-bit samples are cut to 8 bits. Interlaced files are
// read in their seven passes.
void LoadPNG(TiBitmap& bitmap, TStream& stream, const TiPNGOptions& options = {});
