#pragma once
// PNG files as the runtime's pictures want them: 8-bit RGB for colour
// pictures, 8-bit gray for masks and watermarks. Nothing but the image goes
// into the file (no time, no resolution, no text), so the same picture
// always gives the same bytes.

#include <string>

class QImage;

// The writer and its settings, for the keys of what it makes.
std::string PngWriterName();

std::string PngRgb(const QImage& image);
std::string PngGray(const QImage& image); // a Format_Grayscale8 image
