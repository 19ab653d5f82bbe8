/*
 * Gives flat controls their look, text encoding and owner-drawn items. ApplyStyle rebuilds the
 * widget's font and style sheet from the colour, border colour, focus colour and font, multiplied
 * by the widget's pixel scale, and reruns whenever one of them or the scale changes. Text crosses
 * between engine strings and QStrings in the code page of the font's charset. PaintItem draws one
 * list item at engine size into an image through a temporary canvas, via DrawItem and
 * DrawListItem, then paints it enlarged.
 */
#include "platform/FlatControls.h"

#include "platform/Application.h"
#include "platform/CanvasDevices.h"
#include "core/StringLists.h"
#include "platform/Idents.h"
#include "platform/PixelScales.h"
#include "components/Properties.h"
#include "platform/QtBridge.h"
#include "platform/Widgets.h"

#include <QWidget>

const TClassInfo& TFlatControl::StaticClassInfo()
{
    static const TClassInfo info = TClassInfo::Make<TFlatControl>("TFlatControl", {
        Property("Align", &TFlatControl::Align, &TFlatControl::SetAlign),
        Property("Color", &TFlatControl::Color, &TFlatControl::SetColor).WithIdents(&ColorIdents()),
        Property("ColorBorder", &TFlatControl::ColorBorder, &TFlatControl::SetColorBorder).WithIdents(&ColorIdents()),
        Property("ColorFocused", &TFlatControl::ColorFocused, &TFlatControl::SetColorFocused).WithIdents(&ColorIdents()),
        Property("Cursor", &TFlatControl::Cursor, &TFlatControl::SetCursor).WithIdents(&CursorIdents()),
        Property("Enabled", &TFlatControl::Enabled, &TFlatControl::SetEnabled),
        Property("Font", &TFlatControl::Font),
        Property("Hint", &TFlatControl::Hint, &TFlatControl::SetHint),
        Property("ShowHint", &TFlatControl::ShowHint, &TFlatControl::SetShowHint),
        Property("TabOrder", &TFlatControl::TabOrder),
        Property("TabStop", &TFlatControl::TabStop),
        Property("Visible", &TFlatControl::Visible, &TFlatControl::SetVisible),
        Property("OnClick", &TFlatControl::OnClick),
        Property("OnDblClick", &TFlatControl::OnDblClick),
        Property("OnEnter", &TFlatControl::OnEnter),
        Property("OnExit", &TFlatControl::OnExit),
        Property("OnKeyDown", &TFlatControl::OnKeyDown),
        Property("OnKeyPress", &TFlatControl::OnKeyPress),
        Property("OnKeyUp", &TFlatControl::OnKeyUp),
        Property("OnMouseDown", &TFlatControl::OnMouseDown),
        Property("OnMouseMove", &TFlatControl::OnMouseMove),
        Property("OnMouseUp", &TFlatControl::OnMouseUp),
    });
    return info;
}

TFlatControl::TFlatControl(TComponent* owner, QWidget* widget) : TWinControl(owner, widget)
{
    // Calls the base setter so no style sheet is built during construction.
    TControl::SetColor(clWindow);
    widget->setFocusPolicy(Qt::StrongFocus);
    // Any font change restyles the widget.
    font_.OnChange = TNotifyEvent([this](TObject*) { ApplyStyle(); });
}

TFlatControl::~TFlatControl()
{
    // Cleared so a font change during destruction does not restyle a half-destroyed control.
    font_.OnChange = nullptr;
}

QWidget* TFlatControl::Widget() const
{
    return WidgetOf(this);
}

QString TFlatControl::WidgetText(const std::string& text) const
{
    return ToQString(text, CodePageOfCharset(font_.Charset()));
}

std::string TFlatControl::EngineText(const QString& text) const
{
    return FromQString(text, CodePageOfCharset(font_.Charset()));
}

void TFlatControl::SetColor(TColor color)
{
    TControl::SetColor(color);
    ApplyStyle();
}

void TFlatControl::SetColorBorder(TColor color)
{
    colorBorder_ = color;
    ApplyStyle();
}

void TFlatControl::SetColorFocused(TColor color)
{
    colorFocused_ = color;
    ApplyStyle();
}

void TFlatControl::ScaleChanged()
{
    TWinControl::ScaleChanged();
    ApplyStyle();
}

void TFlatControl::ApplyStyle()
{
    QWidget* widget = Widget();
    const int scale = WidgetScale(widget);
    QFont font = ToQFont(font_);
    // A 12-pixel font at scale 2 becomes 24 pixels.
    font.setPixelSize(font.pixelSize() * scale);
    widget->setFont(font);
    const QString selector = QString::fromLatin1(StyleSelector());
    const QString face = ToQColor(Color()).name();
    const QString border = ToQColor(colorBorder_).name();
    const QString focused = ToQColor(colorFocused_).name();
    const QString text = ToQColor(font_.Color()).name();
    // %1 to %5 take the selector and colours, %6 to %8 the scaled sizes: at scale 2 the border is
    // 2 pixels, the padding 2 by 4, and the spin and drop-down buttons 28 wide.
    widget->setStyleSheet(QStringLiteral(
        "%1 { background: %2; color: %3; border: %6px solid %4; border-radius: 0px; padding: %6px %7px; "
        "selection-background-color: %4; }"
        "%1:focus { background: %5; }"
        "%1:disabled { color: #8c8c8c; }"
        "%1::up-button, %1::down-button, %1::drop-down { background: %2; border-left: %6px solid %4; width: %8px; }")
                              .arg(selector, face, text, border, focused)
                              .arg(scale)
                              .arg(2 * scale)
                              .arg(14 * scale));
}

// Draws nothing; controls with owner-drawn lists override it.
void TFlatControl::DrawItem(int, const TRect&, TOwnerDrawState) {}

void TFlatControl::DrawListItem(const TDrawItemEvent& handler, const TStringList& items, int index, const TRect& rect,
                                TOwnerDrawState state)
{
    if (handler) {
        // A handler replaces the default drawing entirely.
        handler(this, index, rect, state);
        return;
    }
    // canvas_ is set only inside PaintItem, so this default drawing works only from a DrawItem
    // that PaintItem calls; an index outside the items gets the fill without text.
    canvas_->FillRect(rect);
    if (index >= 0 && index < items.Count())
        canvas_->TextOut(rect.Left + 2, rect.Top, items[index]);
}

void TFlatControl::PaintItem(QPainter& painter, const QRect& rect, int index, TOwnerDrawState state)
{
    // The item is drawn in engine pixels and shown at the scale.
    const int scale = WidgetScale(Widget());
    // A 200×32 rectangle at scale 2 gives a 100×16 image.
    const QSize size = ScaledDown(rect.size(), scale);
    auto device = std::make_unique<TImageDevice>(size, QRegion(QRect(QPoint(0, 0), size)));
    // Kept as a reference because the canvas takes ownership of the device.
    TImageDevice& image = *device;
    {
        TDeviceCanvas canvas(std::move(device));
        canvas.Font().Assign(font_);
        canvas.Brush().Color = Color();
        // Selected items use the highlight colours unless the handler changes them.
        if (state.Contains(TOwnerDrawStateFlag::odSelected)) {
            canvas.Brush().Color = clHighlight;
            canvas.Font().SetColor(clHighlightText);
        }
        canvas_ = &canvas;
        RunHandler([&] { DrawItem(index, MakeRect(0, 0, size.width(), size.height()), state); });
        canvas_ = nullptr;
        // While the canvas still holds the image.
        painter.save();
        // No smoothing, so each engine pixel becomes a sharp square block.
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        painter.setClipRect(rect);
        painter.translate(rect.topLeft());
        // Scaling after translating keeps the image's origin at the rectangle's corner.
        painter.scale(scale, scale);
        painter.drawImage(0, 0, image.Image());
        painter.restore();
    }
}
