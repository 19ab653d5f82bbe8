/*
 * Implements a text item that draws its text once into its own TiGraphic, which each frame then
 * copies into the director's frame graphic. Every setter and every font change goes through
 * Rerender, which redraws only while the item is prepared. A change made earlier takes effect when
 * DoPrepareOn calls TextRender. TextRender measures with a font enlarged by the quality factor and
 * draws at that size. For factors above one it shrinks the result into the item's graphic, and
 * BoundsUpdate places that graphic by the horizontal alignment.
 */
#include "scenes/iTexts.h"

#include "components/Properties.h"
#include "platform/Canvases.h"
#include "scenes/iDirectors.h"
#include "scenes/iDisplays.h"

#include <cmath>

const TClassInfo& TiText::StaticClassInfo()
{
    static const TClassInfo info = TClassInfo::Make<TiText>("TiText", {
        Property("Text", &TiText::Text, &TiText::SetText),
        Property("TextEdit", &TiText::TextEdit).NotStored(),
        Property("TextAlign", &TiText::TextAlign, &TiText::SetTextAlign),
        Property("TextLines", &TiText::TextLines, &TiText::SetTextLines),
        Property("TextQuality", &TiText::TextQuality, &TiText::SetTextQuality),
        Property("Font", &TiText::Font),
        Property("FillColor", &TiText::FillColor, &TiText::SetFillColor),
        Property("FillTransparent", &TiText::FillTransparent, &TiText::SetFillTransparent),
    });
    return info;
}

TiText::TiText(TComponent* owner) : TiItem(owner)
{
    font_.SetColor(clWhite);
    font_.OnChange = TNotifyEvent([this](TObject*) { Rerender(); });
    // Edits made through TextEdit's list come back as one string with lines joined by CRLF.
    // linesSyncing_ stops the list's own reload from feeding back into SetText.
    lines_.OnChange = [this] {
        if (linesSyncing_)
            return;
        std::string text;
        for (int i = 0; i < lines_.Count(); ++i)
            text += (i ? "\r\n" : "") + lines_[i];
        SetText(text);
    };
}

TiText::~TiText()
{
    // The handlers are cleared first so nothing redraws during destruction.
    font_.OnChange = nullptr;
    lines_.OnChange = nullptr;
    if (Prepared())
        PreparedSet(false);
}

TStringList* TiText::TextEdit()
{
    // The list is reloaded from text_ on every call, so it shows the current text.
    linesSyncing_ = true;
    lines_.SetText(text_);
    linesSyncing_ = false;
    return &lines_;
}

// --- Settings: every one draws the text again ---

void TiText::Rerender()
{
    // An unprepared item skips drawing; DoPrepareOn draws it later.
    if (!Prepared())
        return;
    TextRender();
    BoundsUpdate();
    Invalidate(false);
}

void TiText::SetText(const std::string& text)
{
    text_ = text;
    Rerender();
}

void TiText::SetTextAlign(TiAlignHorz align)
{
    textAlign_ = align;
    Rerender();
}

void TiText::SetTextLines(TiTextLines lines)
{
    textLines_ = lines;
    Rerender();
}

void TiText::SetTextQuality(TiTextQuality quality)
{
    textQuality_ = quality;
    Rerender();
}

void TiText::SetFillColor(TColor color)
{
    fillColor_ = color;
    Rerender();
}

void TiText::SetFillTransparent(bool value)
{
    fillTransparent_ = value;
    Rerender();
}

// --- Drawing the text ---

namespace {

// Fills the graphic with its fill colour and writes the text over it.
void DrawTextInto(TiGraphic& graphic, const TFont& font, const std::string& text, TPoint size, int mode,
                  int alignment)
{
    // The fill goes first. The canvas then gets the font and a clear brush, so the letters leave
    // the fill around them untouched.
    graphic.Fill();
    if (!graphic.LockCanvas())
        return;
    graphic.Canvas()->Font().Assign(font);
    graphic.Canvas()->Brush().Style = TBrushStyle::bsClear;
    graphic.UnlockCanvas();
    graphic.DrawTextIn(text, MakeRect(0, 0, size.X, size.Y), mode, alignment);
}

// The canvas leaves its own alpha bytes in what it wrote; the engine reads
// alpha as transparency, and every pixel of a text picture is opaque.
void MakeOpaque(TiBitmap* picture)
{
    // Only 32-bit pictures have an alpha byte, and the fourth byte of each pixel is set to zero.
    if (!picture || picture->Style() != ibColor32)
        return;
    for (int32_t y = 0; y < picture->Height(); ++y) {
        uint8_t* row = picture->ScanLine(y);
        for (int32_t x = 0; x < picture->Width(); ++x)
            row[x * 4 + 3] = 0;
    }
}

} // namespace

bool TiText::TextRender()
{
    const int k = Factor();
    // With a transparent fill the fill only has to differ from the letters.
    const TColor fill = fillTransparent_ ? (font_.Color() == clBlack ? clWhite : clBlack) : fillColor_;
    // A 1x1 picture is prepared only to get a canvas with the enlarged font to measure with; the
    // real size comes from the measurement. Fill transparency stays off while drawing so the fill
    // is painted, and it is restored at the end.
    graphic_.SetLoaded(false);
    graphic_.SetSize(1, 1);
    graphic_.SetUseDIB(true);
    graphic_.SetFillStyle(TiGraphicFillStyle::idCopy);
    graphic_.SetFillTransparent(false);
    graphic_.SetFillColor(fill);
    if (!graphic_.Prepare() || !graphic_.LockCanvas())
        return false;
    TFont large;
    large.Assign(font_);
    large.SetHeight(font_.Height() * k);
    graphic_.Canvas()->Font().Assign(large);
    graphic_.UnlockCanvas();
    // Wrapped text is measured against the item's width scaled by k: width 120 at k 3 wraps at
    // 360. Other modes start at 1x1 and grow to fit.
    const TPoint start = textLines_ == TiTextLines::itMultiWrap
                             ? MakePoint(int32_t(std::lround(k * ViewSizeX())), 1)
                             : MakePoint(1, 1);
    const TPoint measured = graphic_.MeasureText(text_, start, Mode());
    graphic_.SetLoaded(false);
    const int alignment = static_cast<int>(textAlign_);
    if (k == 1) {
        graphic_.SetSize(measured.X, measured.Y);
        if (!graphic_.Prepare())
            return false;
        DrawTextInto(graphic_, large, text_, measured, Mode(), alignment);
    } else {
        // Drawn k times larger in a memory picture, then stretched into a picture of size
        // ceiling(measured / k): 301 x 90 at k 3 gives 101 x 30.
        TiGraphic sample;
        sample.SetSize(measured.X, measured.Y);
        sample.SetDrawKind(TiGraphic::kMemory);
        sample.SetFillStyle(TiGraphicFillStyle::idCopy);
        sample.SetFillColor(fill);
        if (!sample.Prepare())
            return false;
        DrawTextInto(sample, large, text_, measured, Mode(), alignment);
        graphic_.SetSize((measured.X - 1) / k + 1, (measured.Y - 1) / k + 1);
        if (!graphic_.Prepare() || !graphic_.Image() || !sample.Image())
            return false;
        sample.Image()->StretchTo(*graphic_.Image(), 1);
    }
    if (graphic_.LockMemory()) {
        MakeOpaque(graphic_.Image());
        graphic_.UnlockMemory();
    }
    graphic_.SetFillTransparent(fillTransparent_);
    return true;
}

// --- Preparation and frames ---

bool TiText::DoPrepareOn()
{
    TiDirector* director = Director();
    if (!director)
        return false;
    // The display and draw kind must be set before TextRender prepares the picture.
    graphic_.SetDisplay(director->Display());
    graphic_.SetDrawKind(director->DrawKind());
    return TextRender();
}

void TiText::DoPrepareOff()
{
    graphic_.SetLoaded(false);
    graphic_.SetDisplay(nullptr);
}

void TiText::DoPreparedRestore()
{
    TiItem::DoPreparedRestore();
    if (!Prepared())
        return;
    // Turning preparation off and on again runs DoPrepareOff and DoPrepareOn, which draws the
    // picture again.
    PreparedSet(false);
    PreparedSet(true);
}

void TiText::DoCharset(TFontCharset charset)
{
    font_.SetCharset(charset);
}

TiPointReal TiText::NaturalSize() const
{
    // Zero while the picture is not prepared.
    return graphic_.Prepared() ? MakePointReal(graphic_.Width(), graphic_.Height()) : TiPointReal{};
}

void TiText::BoundsUpdate()
{
    TiItem::BoundsUpdate();
    const TRect screen = ScreenRect();
    const int32_t gw = graphic_.Width();
    const int32_t gh = graphic_.Height();
    // ihLeft uses the whole screen rect. ihCenter centres on both axes, so a 120 x 30 picture in
    // 200 x 50 sits 40 right and 10 down. ihRight keeps the bottom-right corner. A picture larger
    // than the item gets negative offsets.
    switch (textAlign_) {
    case TiAlignHorz::ihLeft:
        graphic_.SetBounds(screen);
        break;
    case TiAlignHorz::ihCenter:
        graphic_.SetBounds(MakeRect(screen.Left + (screen.Width - gw) / 2, screen.Top + (screen.Height - gh) / 2, gw, gh));
        break;
    case TiAlignHorz::ihRight:
        graphic_.SetBounds(MakeRect(screen.Left + screen.Width - gw, screen.Top + screen.Height - gh, gw, gh));
        break;
    }
}

void TiText::DoFrameRender()
{
    TiItem::DoFrameRender();
    TiDirector* director = Director();
    if (Prepared() && director && director->FrameGraphic())
        graphic_.DrawGraphic(*director->FrameGraphic());
}
