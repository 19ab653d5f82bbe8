#pragma once
// Windows and OS/2 bitmap files for the scene engine: 1, 4 and 8 bits a pixel
// with their palettes (8- and 4-bit files may be run-length encoded) and 24
// bits a pixel. Failures raise the "bmp - " texts of the reader's steps.

class TiBitmap;
class TStream;

// Decodes the file starting at the stream's position into ibPalette1,
// ibPalette4, ibPalette8 or ibColor24; "bmp - bpp unknown, file format
// invalid" for any other pixel size.
void LoadBMP(TiBitmap& bitmap, TStream& stream);
