/*
 * Measures a left-button drag. A press captures the mouse and records the start, moves update
 * delta_, and a release ends the measurement. The end point is clamped to the item, and Shift
 * keeps only one axis. While measuring, each frame draws the line, its end squares and a label box
 * with MeasureText on the frame's canvas.
 */
#include "scenes/iRulers.h"

#include "components/Properties.h"
#include "imaging/iGraphics.h"
#include "platform/Canvases.h"
#include "scenes/iDirectors.h"
#include "scenes/iDisplays.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int16_t kCursorCross = -3;

} // namespace

const TClassInfo& TiRuler::StaticClassInfo()
{
    static const TClassInfo info = TClassInfo::Make<TiRuler>("TiRuler", {
        Property("MeasureScale", &TiRuler::MeasureScale, &TiRuler::SetMeasureScale),
        Property("ColorLine", &TiRuler::ColorLine, &TiRuler::SetColorLine),
        Property("ColorFill", &TiRuler::ColorFill, &TiRuler::SetColorFill),
        Property("Font", &TiRuler::Font),
    });
    return info;
}

TiRuler::TiRuler(TComponent* owner) : TiItem(owner)
{
    SetMouseEnabled(true);
    SetMouseActive(true);
    SetMouseCursor(kCursorCross);
}

std::string TiRuler::MeasureText() const
{
    // Both components are scaled before hypot: delta (30, 40) at scale 0.5 gives 25, formatted
    // with one decimal and a trailing m.
    return FixedText(std::hypot(delta_.X * measureScale_, delta_.Y * measureScale_), 1) + "m";
}

void TiRuler::DoMouse(const TiMouseEvent& event)
{
    TiItem::DoMouse(event);
    switch (event.State) {
    case TiMouseState::imsDown:
        if (event.Button != TiMouseButton::imbLeft)
            return;
        MouseCaptureSet(true);
        measuring_ = true;
        start_ = event.Position;
        delta_ = {};
        Invalidate(false);
        break;
    case TiMouseState::imsMove: {
        if (!measuring_)
            return;
        // The end point is clamped to 0..ViewSize in item coordinates, so the line never leaves
        // the item even while the drag goes past it.
        const TiPointReal p = MakePointReal(std::clamp(event.Position.X, 0.0, ViewSizeX()),
                                            std::clamp(event.Position.Y, 0.0, ViewSizeY()));
        delta_ = MakePointReal(p.X - start_.X, p.Y - start_.Y);
        if (event.Keys.Contains(TiMouseKey::imkShift)) {
            // Only the longer direction; on a tie the vertical one.
            if (std::abs(delta_.X) > std::abs(delta_.Y))
                delta_.Y = 0;
            else
                delta_.X = 0;
        }
        Invalidate(false);
        break;
    }
    case TiMouseState::imsUp:
        // Ending needs the left button and a running measurement; a stray up event changes
        // nothing.
        if (event.Button != TiMouseButton::imbLeft || !measuring_)
            return;
        measuring_ = false;
        MouseCaptureSet(false);
        Invalidate(false);
        break;
    default:
        break;
    }
}

void TiRuler::DoFrameRender()
{
    TiItem::DoFrameRender();
    TiDirector* director = Director();
    TiGraphic* frame = director ? director->FrameGraphic() : nullptr;
    if (!measuring_ || !Prepared() || !frame || !frame->LockCanvas())
        return;
    TCanvas& canvas = *frame->Canvas();
    const TRect r = ScreenRect();
    // start_ is in item coordinates; adding the screen rectangle's origin puts it on the frame.
    const double ax = r.Left + start_.X;
    const double ay = r.Top + start_.Y;
    const TPoint a{int32_t(std::lround(ax)), int32_t(std::lround(ay))};
    const TPoint b{int32_t(std::lround(ax + delta_.X)), int32_t(std::lround(ay + delta_.Y))};
    canvas.Pen().Color = colorLine_;
    canvas.Pen().Width = 1;
    canvas.Pen().Style = TPenStyle::psSolid;
    canvas.Brush().Color = colorFill_;
    canvas.Brush().Style = TBrushStyle::bsSolid;
    canvas.Rectangle(MakeRect(a.X - 1, a.Y - 1, 3, 3));
    canvas.MoveTo(a.X, a.Y);
    canvas.LineTo(b.X, b.Y);
    canvas.Rectangle(MakeRect(b.X - 1, b.Y - 1, 3, 3));
    canvas.Font().Assign(font_);
    const std::string text = MeasureText();
    const int tw = canvas.TextWidth(text);
    const int th = canvas.TextHeight(text);
    // The label box is centred on the line's midpoint with 2 pixels of padding. With a = (0, 0), b
    // = (100, 0) and a 30 × 12 text, the box is 34 × 16 at (33, -8).
    const int left = (a.X + b.X - tw) / 2 - 2;
    const int top = (a.Y + b.Y - th) / 2 - 2;
    canvas.FillRect(MakeRect(left, top, tw + 4, th + 4));
    canvas.TextOut(left + 2, top + 2, text);
    frame->UnlockCanvas();
}
