/*
 * Draws an inverted line from the press point to the mouse, with a cross at its start and a filled
 * label box near the mouse, only while the left button is held. MouseDown records the start and
 * sets measuring_, MouseMove moves the end and repaints, and MouseUp clears the flag and repaints
 * to erase the drawing. Distance, Label and LabelBox derive everything Paint needs from start_,
 * end_, scale_ and text_.
 */
#include "pages/iEffectRulers.h"

#include "imaging/iBitmapsOld.h"
#include "platform/Idents.h"
#include "components/Properties.h"

#include <algorithm>
#include <cmath>

namespace {

// The label's box: wider for distances above 10.
constexpr int kBoxWidth = 36;
constexpr int kWideBoxWidth = 41;
constexpr int kBoxHeight = 16;
// From the end point to the box, and from the box to the text.
constexpr int kBoxOffset = 10;
constexpr int kTextX = 7;
constexpr int kTextY = 2;

} // namespace

const TClassInfo& TiEffectRuler::StaticClassInfo()
{
    using C = TiEffectRuler;
    static const TClassInfo info = TClassInfo::Make<C>("TiEffectRuler", {
        Property("Font", &C::Font),
        Property("Color", &TControl::Color, &TControl::SetColor).WithIdents(&ColorIdents()),
        Property("Scale", &C::Scale, &C::SetScale),
        Property("Border", &C::Border, &C::SetBorder),
        Property("BorderColor", &C::BorderColor, &C::SetBorderColor).WithIdents(&ColorIdents()),
        Property("Text", &C::Text, &C::SetText),
    });
    return info;
}

TiEffectRuler::TiEffectRuler(TComponent* owner) : TiControl(owner)
{
    SetColor(clWindow);
    // Any font change repaints the label.
    font_.OnChange = TNotifyEvent([this](TObject*) { Invalidate(); });
}

TiEffectRuler::~TiEffectRuler()
{
    font_.OnChange = nullptr;
}

// --- Settings ---

void TiEffectRuler::SetScale(double value)
{
    scale_ = value;
    Invalidate();
}

void TiEffectRuler::SetBorder(bool value)
{
    border_ = value;
    Invalidate();
}

void TiEffectRuler::SetBorderColor(TColor value)
{
    borderColor_ = value;
    Invalidate();
}

void TiEffectRuler::SetText(const std::string& value)
{
    text_ = value;
    Invalidate();
}

// --- The measure ---

double TiEffectRuler::Distance() const
{
    // Euclidean length times Scale: from (0,0) to (30,40) with Scale 0.1 gives 50 × 0.1 = 5.
    return std::hypot(double(end_.X) - start_.X, double(end_.Y) - start_.Y) * scale_;
}

std::string TiEffectRuler::Label(double distance) const
{
    // One decimal, cut off rather than rounded, after a comma.
    const auto whole = static_cast<int64_t>(std::trunc(distance));
    // For 3.47, whole is 3 and tenths is trunc(34.7) − 30 = 4, so the number reads "3,4".
    const auto tenths = static_cast<int64_t>(std::trunc(10 * distance)) - 10 * whole;
    const std::string number = std::to_string(whole) + "," + std::to_string(tenths);
    std::string label;
    // Each '#' becomes the number; a text without '#' is returned unchanged.
    for (char c : text_) {
        if (c == '#')
            label += number;
        else
            label += c;
    }
    return label;
}

TRect TiEffectRuler::LabelBox(double distance) const
{
    const int width = distance > 10 ? kWideBoxWidth : kBoxWidth;
    int x = Left() + end_.X + kBoxOffset;
    int y = Top() + end_.Y + kBoxOffset;
    // The left and top limits apply first, then the right and bottom ones, so a box larger than
    // the ruler ends up against its right or bottom edge. With Left 0, Width 200 and end X 180, x
    // is 190, and 190 + 36 > 200 moves it to 164.
    x = std::max(x, Left());
    if (x + width > Left() + Width())
        x = Left() + Width() - width;
    y = std::max(y, Top());
    if (y + kBoxHeight > Top() + Height())
        y = Top() + Height() - kBoxHeight;
    return MakeRect(x, y, width, kBoxHeight);
}

void TiEffectRuler::Paint(TiBitmap24& buffer)
{
    if (!measuring_)
        return;
    const double distance = Distance();
    const int sx = Left() + start_.X;
    const int sy = Top() + start_.Y;
    // A small cross at the start, then the measure; inverted so that they
    // show on any picture.
    buffer.DrawInvertLine(sx - 1, sy, sx + 2, sy);
    buffer.DrawInvertLine(sx, sy - 1, sx, sy + 2);
    buffer.DrawInvertLine(sx, sy, Left() + end_.X, Top() + end_.Y);
    const TRect box = LabelBox(distance);
    if (border_) {
        // The whole box takes BorderColor, then the inner rectangle, one pixel smaller on each
        // side, takes Color, which leaves a one-pixel frame.
        buffer.FillRect(box, borderColor_);
        buffer.FillRect(MakeRect(box.Left + 1, box.Top + 1, box.Width - 2, box.Height - 2), Color());
    } else {
        buffer.FillRect(box, Color());
    }
    buffer.TextOut(box.Left + kTextX, box.Top + kTextY, Label(distance), font_);
}

// --- Mouse ---

void TiEffectRuler::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    TiControl::MouseDown(button, shift, x, y);
    // The base class always sees the press; only the left button starts a measure.
    if (button != TMouseButton::mbLeft)
        return;
    measuring_ = true;
    start_ = MakePoint(x, y);
    // Start and end coincide until the first move, so the line begins with length 0.
    end_ = start_;
}

void TiEffectRuler::MouseMove(TShiftState shift, int x, int y)
{
    TiControl::MouseMove(shift, x, y);
    if (!measuring_)
        return;
    end_ = MakePoint(x, y);
    Invalidate();
}

void TiEffectRuler::MouseUp(TMouseButton button, TShiftState shift, int x, int y)
{
    TiControl::MouseUp(button, shift, x, y);
    if (button != TMouseButton::mbLeft || !measuring_)
        return;
    measuring_ = false;
    // Repaints so the line and the label, no longer drawn, disappear.
    Invalidate();
}
