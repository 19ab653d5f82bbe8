#pragma once
// The colour quantiser: converts a bitmap to a paletted style by cutting the
// colour space into boxes (a median cut on a 5-6-5 presence map of the
// colours that occur), one palette entry per box.

class TiBitmap;

enum TiQuantizeMethod {
    qmNearest = 0,  // every pixel becomes the entry of its box
    qmDithered = 1  // Floyd-Steinberg error diffusion, rows in serpentine order
};

// Converts source into target. The target's style picks the colour count:
// ibPalette1, ibPalette4 and ibPalette8 get 2, 16 and 256 colours (fewer when
// the picture has fewer distinct colour cells); any other style is a plain
// copy at the source's size. Raises "can't quantize from not prepared
// bitmap", "can't quantize to unknown style bitmap" (style ibNone) and
// "unknown quantize style" (method not 0 or 1).
void Quantize(const TiBitmap& source, TiBitmap& target, int method);
