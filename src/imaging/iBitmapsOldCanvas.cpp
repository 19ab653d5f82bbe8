// The page-engine buffers and the platform's drawing targets: copies to and
// from canvases, text, the clipboard and the screen. A buffer made with
// UseDIBSection has its own canvas (DC) over its pixels; the operations that
// draw on or read into the buffer need it.

#include "imaging/iBitmapsOld.h"
#include "platform/Canvases.h"
#include "platform/Clipboard.h"
#include "platform/Fonts.h"

namespace {

// Platform text-format flags for the buffers' text operations.
uint32_t TextFlags(int alignment, bool singleLine, bool wordWrap)
{
    uint32_t flags = alignment == 1 ? DT_CENTER : alignment == 2 ? DT_RIGHT : DT_LEFT;
    if (wordWrap)
        flags |= DT_WORDBREAK;
    if (singleLine)
        flags |= DT_SINGLELINE;
    return flags;
}

// Text is drawn over what is there, in the font's colour.
void PrepareText(TCanvas& canvas, const TFont& font)
{
    canvas.Font() = font;
    canvas.Brush().Style = TBrushStyle::bsClear;
}

} // namespace

void TiBitmap24::DrawRectToDC(TCanvas& canvas, const TRect& sourceRect, int32_t x, int32_t y)
{
    if (!IsEmpty())
        canvas.Draw(x, y, PixelRows(), sourceRect);
}

void TiBitmap24::StretchToDC(TCanvas& canvas, const TRect& sourceRect, const TRect& destRect)
{
    if (!IsEmpty())
        canvas.StretchDraw(destRect, PixelRows(), sourceRect);
}

void TiBitmap24::CopyFromDC(TCanvas& canvas, const TRect& sourceRect, int32_t x, int32_t y)
{
    if (DC())
        canvas.CopyTo(sourceRect, PixelRows(), x, y);
}

void TiBitmap24::TextOut(int32_t x, int32_t y, const std::string& text, const TFont& font)
{
    TCanvas* canvas = DC();
    if (!canvas)
        return;
    PrepareText(*canvas, font);
    canvas->SetClipRect(ClipArea());
    canvas->TextOut(x, y, text);
    canvas->ResetClipRect();
}

void TiBitmap24::DrawText(const TRect& r, const std::string& text, const TFont& font,
                          int alignment, bool singleLine, bool wordWrap)
{
    TCanvas* canvas = DC();
    if (!canvas)
        return;
    PrepareText(*canvas, font);
    TRect area = r;
    canvas->DrawText(area, text, TextFlags(alignment, singleLine, wordWrap));
}

void TiBitmap24::MeasureText(int32_t& width, int32_t& height, const std::string& text,
                             const TFont& font, int alignment, bool singleLine, bool wordWrap)
{
    // Measuring draws nothing, so a buffer without a canvas of its own
    // measures on a one-pixel stand-in.
    uint8_t pixel[4] = {};
    TMemoryCanvas standIn(TPixelRows::TopDown(pixel, 4, 1, 1, TPixelFormat::pf24bit));
    TCanvas& canvas = DC() ? *DC() : standIn;
    PrepareText(canvas, font);
    TRect area = MakeRect(0, 0, width, 1);
    canvas.DrawText(area, text, TextFlags(alignment, singleLine, wordWrap) | DT_CALCRECT);
    width = area.Width;
    height = area.Height;
}

void TiBitmap24::CaptureScreen(const TRect& r)
{
    if (!UseDIBSection())
        return;
    SetSize(r.Width, r.Height);
    if (!IsEmpty())
        ::CaptureScreen(r, PixelRows());
}

void TiBitmap24::CopyToClipboard() const
{
    const TRect visible = RectIntersect(View(), MakeRect(0, 0, Width(), Height()));
    if (!IsEmpty() && !RectEmpty(visible))
        CopyImageToClipboard(PixelRows(), visible);
}
