#pragma once
// The text item: its text drawn once into a picture of its own (supersampled
// and filtered down when a quality is asked for), then copied into each
// frame. A change of the text, its layout or its font draws it again.

#include "core/StringLists.h"
#include "imaging/iGraphics.h"
#include "platform/Fonts.h"
#include "scenes/iItems.h"

#include <string>


enum class TiTextLines { itSingle, itMulti, itMultiWrap };
HEARTH_ENUM_NAMES(TiTextLines, "itSingle", "itMulti", "itMultiWrap");

// How many times larger the text is drawn before it is filtered down: none
// (1), low (2), medium (3), high (4).
enum class TiTextQuality { itNone, itLow, itMedium, itHigh };
HEARTH_ENUM_NAMES(TiTextQuality, "itNone", "itLow", "itMedium", "itHigh");

class TiText : public TiItem {
    HEARTH_CLASS(TiText, TiItem)
    explicit TiText(TComponent* owner);
    ~TiText() override;

    const std::string& Text() const { return text_; }
    void SetText(const std::string& text);
    // The text as lines (joined by carriage return and line feed).
    TStringList* TextEdit();
    TiAlignHorz TextAlign() const { return textAlign_; }
    void SetTextAlign(TiAlignHorz align);
    TiTextLines TextLines() const { return textLines_; }
    void SetTextLines(TiTextLines lines);
    TiTextQuality TextQuality() const { return textQuality_; }
    void SetTextQuality(TiTextQuality quality);
    TFont* Font() { return &font_; }
    TColor FillColor() const { return fillColor_; }
    void SetFillColor(TColor color);
    // The fill colour becomes the picture's colour key: only the letters show.
    bool FillTransparent() const { return fillTransparent_; }
    void SetFillTransparent(bool value);

    // The text's picture (its size is the text's).
    const TiGraphic& TextGraphic() const { return graphic_; }
    // Draws the text into its picture; false when the picture or its canvas
    // cannot be had.
    bool TextRender();

    bool DoPrepareOn() override;
    void DoPrepareOff() override;
    void DoPreparedRestore() override;
    void DoCharset(TFontCharset charset) override;
    void BoundsUpdate() override;
    void DoFrameRender() override;

protected:
    TiPointReal NaturalSize() const override;

private:
    // Draws again and shows the change when prepared.
    void Rerender();
    int Factor() const { return static_cast<int>(textQuality_) + 1; }
    int Mode() const { return static_cast<int>(textLines_); }

    std::string text_;
    TiAlignHorz textAlign_ = TiAlignHorz::ihLeft;
    TiTextLines textLines_ = TiTextLines::itMulti;
    TiTextQuality textQuality_ = TiTextQuality::itNone;
    TFont font_;
    TColor fillColor_ = 0;
    bool fillTransparent_ = false;
    TiGraphic graphic_;
    TStringList lines_;
    bool linesSyncing_ = false;
};
