#pragma once
// The base of the flat-styled edit controls (TFlatEdit, the spin edits,
// TFlatComboBox, TFlatListBox): windowed controls backed by the toolkit's
// own edit, spin, combo and list widgets, drawn flat: a one-pixel border in
// ColorBorder around a face in Color that turns ColorFocused while the
// control has the focus, with the text in Font.
//
// Their texts are engine strings, read in the code page of the font's
// character set.

#include "platform/Canvases.h"
#include "platform/Fonts.h"
#include "platform/WinControls.h"

#include <string>

class QPainter;
class QRect;
class QString;
class TStringList;

enum class TOwnerDrawStateFlag {
    odSelected, odGrayed, odDisabled, odChecked, odFocused, odDefault, odHotLight, odInactive,
    odNoAccel, odNoFocusRect, odReserved1, odReserved2, odComboBoxEdit
};
HEARTH_ENUM_NAMES(TOwnerDrawStateFlag, "odSelected", "odGrayed", "odDisabled", "odChecked", "odFocused",
                  "odDefault", "odHotLight", "odInactive", "odNoAccel", "odNoFocusRect", "odReserved1",
                  "odReserved2", "odComboBoxEdit");
using TOwnerDrawState = TSet<TOwnerDrawStateFlag>;

// (Control, Index, Rect, State): draws item Index of a list on the
// control's Canvas within Rect.
using TDrawItemEvent = TEvent<TWinControl*, int, TRect, TOwnerDrawState>;

class TFlatControl : public TWinControl {
    HEARTH_CLASS(TFlatControl, TWinControl)
    ~TFlatControl() override;

    TFont* Font() { return &font_; }
    void SetColor(TColor color) override;
    TColor ColorBorder() const { return colorBorder_; }
    void SetColorBorder(TColor color);
    TColor ColorFocused() const { return colorFocused_; }
    void SetColorFocused(TColor color);
    // Kept as the stream gives them.
    int TabOrder = -1;
    bool TabStop = true;

    // The canvas of the item being drawn (for OnDrawItem), else null.
    TCanvas* Canvas() const { return canvas_; }
    // Draws one item of an owner-drawn list: the canvas gets the font and
    // colours (highlight colours when selected), then DrawItem runs.
    void PaintItem(QPainter& painter, const QRect& rect, int index, TOwnerDrawState state);

    // The control's text to and from the widget's.
    QString WidgetText(const std::string& text) const;
    std::string EngineText(const QString& text) const;

protected:
    TFlatControl(TComponent* owner, QWidget* widget);
    // Restyles the widget after a colour, font or scale change.
    void ApplyStyle();
    // The toolkit draws these widgets itself: at a scale their font, border
    // and padding grow by it, so the text stays sharp.
    void ScaleChanged() override;
    // Selector of the widget class the style sheet addresses.
    virtual const char* StyleSelector() const = 0;
    QWidget* Widget() const;
    // Draws one item of a list on Canvas. The base draws nothing.
    virtual void DrawItem(int index, const TRect& rect, TOwnerDrawState state);
    // How the lists draw an item: OnDrawItem, or else a fill and the item's
    // text 2 pixels in.
    void DrawListItem(const TDrawItemEvent& handler, const TStringList& items, int index, const TRect& rect,
                      TOwnerDrawState state);


private:
    TCanvas* canvas_ = nullptr;
    TFont font_;
    TColor colorBorder_ = 0x8396A0;
    TColor colorFocused_ = clWhite;
};
