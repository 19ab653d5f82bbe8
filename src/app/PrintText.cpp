/*
 * Places text and pictures on a printed page in millimetres, turning each millimetre rectangle
 * into pixels through the page scale.
 */
#include "app/PrintText.h"

#include "imaging/iBitmapsOld.h"
#include "platform/Canvases.h"

double DrawTextMm(TCanvas& canvas, const TiPageScale& scale, const TiMmRect& r, const std::string& text,
                  uint32_t flags, bool measureOnly)
{
    TRect pixels = scale.Rect(r);
    canvas.Brush().Style = TBrushStyle::bsClear;
    flags |= DT_NOPREFIX;
    if (measureOnly || r.Height <= 0) {
        TRect measured = pixels;
        // Empty text is measured as a single space, so it still reports one line's height.
        canvas.DrawText(measured, text.empty() ? std::string(" ") : text, flags | DT_CALCRECT);
        pixels.Height = measured.Height;
    }
    if (!measureOnly && !text.empty())
        canvas.DrawText(pixels, text, flags | DT_NOCLIP);
    // The pixel height goes back to millimetres; e.g. 59 pixels at 11.8 pixels per mm gives 5 mm.
    return pixels.Height / scale.PixelsPerMm();
}

void DrawPictureMm(TCanvas& canvas, const TiPageScale& scale, const TiBitmap24& picture, const TiMmRect& r)
{
    canvas.StretchDraw(scale.Rect(r), picture.PixelRows(), MakeRect(0, 0, picture.Width(), picture.Height()));
}
