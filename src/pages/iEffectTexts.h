#pragma once
// TiEffectText: a text drawn with the system's text output into the page,
// in its font's colour over what lies underneath, inside optional margins,
// a frame of Border pixels and a filled background, with an optional shadow
// drawn a second time at (ShadowOffsetX, ShadowOffsetY) from the text.
//
// The control can fit its size to its text (AutoWidth, AutoHeight) and can
// shorten its text to fit its size, ending it with " [...]" (FitText). A
// control's pop-up that is a text shows the control's OnTouchContextText.

#include "core/StringLists.h"
#include "pages/iEffectControls.h"
#include "platform/Fonts.h"

#include <string>

class TCanvas;

enum class TiTextAlign { itLeft, itCenter, itRight };
HEARTH_ENUM_NAMES(TiTextAlign, "itLeft", "itCenter", "itRight");

class TiEffectText : public TiEffectControl {
    HEARTH_CLASS(TiEffectText, TiEffectControl)
    explicit TiEffectText(TComponent* owner);
    ~TiEffectText() override;

    // Face, height, style, colour (of the text) and character set.
    TFont* Font() { return &font_; }
    const TFont& TextFont() const { return font_; }

    // Lines separated by CR LF.
    const std::string& Text() const { return text_; }
    void SetText(const std::string& value);
    // The same text as lines: changing them sets Text to the lines joined
    // with CR LF.
    TStringList* TextEdit() { return &textEdit_; }

    // Break lines between words to fit the width.
    bool TextWrap() const { return textWrap_; }
    void SetTextWrap(bool value);
    TiTextAlign TextAlign() const { return textAlign_; }
    void SetTextAlign(TiTextAlign value);
    // Inner margins on each side.
    int TextMarginX() const { return textMarginX_; }
    void SetTextMarginX(int value);
    int TextMarginY() const { return textMarginY_; }
    void SetTextMarginY(int value);
    // A frame this many pixels wide.
    int Border() const { return border_; }
    void SetBorder(int value);
    TColor BorderColor() const { return borderColor_; }
    void SetBorderColor(TColor value);
    // Fill the inside of the frame.
    bool Background() const { return background_; }
    void SetBackground(bool value);
    TColor BackgroundColor() const { return backgroundColor_; }
    void SetBackgroundColor(TColor value);
    // Fit the control to the text.
    bool AutoWidth() const { return autoWidth_; }
    void SetAutoWidth(bool value);
    bool AutoHeight() const { return autoHeight_; }
    void SetAutoHeight(bool value);
    bool Shadow() const { return shadow_; }
    void SetShadow(bool value);
    int ShadowOffsetX() const { return shadowOffsetX_; }
    void SetShadowOffsetX(int value);
    int ShadowOffsetY() const { return shadowOffsetY_; }
    void SetShadowOffsetY(int value);
    TColor ShadowColor() const { return shadowColor_; }
    void SetShadowColor(TColor value);

    // What the text looks like changed. Nothing here; a text drawn from a
    // picture of its own makes that picture again.
    virtual void TextChanged();
    // Shortens Text to fit the control: whole words are dropped from the end
    // until the rest followed by " [...]" fits; that is then the Text. A text
    // that fits stays as it is.
    virtual void FitText();
    // With AutoWidth or AutoHeight, the control takes the size of its text,
    // margins and shadow included. Nothing for an empty text.
    void FitToText();

    // --- TiControl ---

    void Paint(TiBitmap24& buffer) override;
    // A pop-up takes the text and fits itself to it.
    void ShowContextText(const std::string& text) override;

protected:
    // How FitText measures: the font, the width the text is broken to, and
    // the size it must fit in.
    struct TFitFrame {
        TFont Font;
        int BreakWidth = 0;
        int MaxWidth = 0;
        int MaxHeight = 0;
    };
    virtual TFitFrame FitFrame() const;

    // The format flags of the system's text output for the settings.
    uint32_t TextFormat() const;
    // Where the shadow and the text go, from where they would go without a
    // shadow: each moves by the positive parts of its own offset, so nothing
    // moves up or left.
    TPoint ShadowShift() const;
    TPoint TextShift() const;
    // The size the text needs when broken to width, with font.
    static void MeasureText(const std::string& text, const TFont& font, uint32_t format, int width,
                            int& measuredWidth, int& measuredHeight);
    // Draws text with font (in the font's colour) into r on canvas.
    static void DrawTextOn(TCanvas& canvas, TRect r, const std::string& text, const TFont& font,
                           uint32_t format);

private:
    // A setting that changes the text's look: TextChanged, a fit when it
    // changes the text's size, then a redraw.
    void LookChanged(bool refit);
    void LinesChanged();
    void PaintFrame(TiBitmap24& buffer) const;

    TFont font_;
    std::string text_;
    TStringList textEdit_;
    bool syncingLines_ = false;
    bool textWrap_ = false;
    TiTextAlign textAlign_ = TiTextAlign::itLeft;
    int textMarginX_ = 0;
    int textMarginY_ = 0;
    int border_ = 0;
    TColor borderColor_ = clBlack;
    bool background_ = false;
    TColor backgroundColor_ = clBlack;
    bool autoWidth_ = false;
    bool autoHeight_ = false;
    bool shadow_ = false;
    int shadowOffsetX_ = 1;
    int shadowOffsetY_ = 1;
    TColor shadowColor_ = clBlack;
};
