#pragma once
// Text and pictures on a printed page, placed in millimetres: the drawing
// every printout shares (the design's brochure, the address sheet).

#include "app/PrintLayout.h"

#include <cstdint>
#include <string>

class TCanvas;
class TiBitmap24;

// Draws text (DT_* flags) into r on a clear background; with measureOnly,
// or a height of 0 or less, its height is measured first (a wrapped text's
// lines at r's width). Returns the text's height in millimetres.
double DrawTextMm(TCanvas& canvas, const TiPageScale& scale, const TiMmRect& r, const std::string& text,
                  uint32_t flags, bool measureOnly = false);

// Draws picture stretched into r.
void DrawPictureMm(TCanvas& canvas, const TiPageScale& scale, const TiBitmap24& picture, const TiMmRect& r);
