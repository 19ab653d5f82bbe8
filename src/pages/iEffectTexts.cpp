/*
 * Implements TiEffectText's settings, layout and drawing. SetText and LinesChanged keep Text and
 * the TextEdit lines in step, and syncingLines_ stops each one from echoing back into the other.
 * Setters that change the look go through LookChanged, which calls the TextChanged hook, refits
 * the size with FitToText where asked, and invalidates. MeasureText and DrawTextOn are shared with
 * subclasses. FitText shortens the text word by word within the frame FitFrame gives. Paint draws
 * frame, background, shadow and text in that order.
 */
#include "pages/iEffectTexts.h"

#include "imaging/iBitmapsOld.h"
#include "platform/Canvases.h"
#include "platform/Idents.h"
#include "components/Properties.h"

#include <algorithm>
#include <cstdlib>

namespace {

const char* const kEllipsis = " [...]";

// Only these characters end a word when FitText shortens the text.
bool IsSeparator(char c)
{
    switch (c) {
    case '\r': case '\n': case ' ': case '!': case ',': case '.': case ':': case ';': case '?':
        return true;
    default:
        return false;
    }
}

// Drops the last word of text and the separators around it.
void DropLastWord(std::string& text)
{
    // Trailing separators go first, so a whole word is lost rather than only its punctuation; e.g.
    // "Hello, big world." becomes "Hello, big".
    while (!text.empty() && IsSeparator(text.back()))
        text.pop_back();
    while (!text.empty() && !IsSeparator(text.back()))
        text.pop_back();
    while (!text.empty() && IsSeparator(text.back()))
        text.pop_back();
}

// The lines joined with CR LF (the list's text without its last line end).
std::string JoinWithCrLf(const TStringList& lines)
{
    std::string text = lines.Text();
    // The list's Text puts a CR LF after each line; cutting the last one lets SetText split the
    // result back into the same lines.
    if (text.ends_with("\r\n"))
        text.resize(text.size() - 2);
    return text;
}

} // namespace

const TClassInfo& TiEffectText::StaticClassInfo()
{
    static const TClassInfo info = TClassInfo::Make<TiEffectText>("TiEffectText", {
        Property("Font", &TiEffectText::Font),
        Property("Text", &TiEffectText::Text, &TiEffectText::SetText),
        // The text is stored once, as Text.
        Property("TextEdit", &TiEffectText::TextEdit).NotStored(),
        Property("TextWrap", &TiEffectText::TextWrap, &TiEffectText::SetTextWrap),
        Property("TextAlign", &TiEffectText::TextAlign, &TiEffectText::SetTextAlign),
        Property("TextMarginX", &TiEffectText::TextMarginX, &TiEffectText::SetTextMarginX),
        Property("TextMarginY", &TiEffectText::TextMarginY, &TiEffectText::SetTextMarginY),
        Property("Border", &TiEffectText::Border, &TiEffectText::SetBorder),
        Property("BorderColor", &TiEffectText::BorderColor, &TiEffectText::SetBorderColor)
            .WithIdents(&ColorIdents()),
        Property("Background", &TiEffectText::Background, &TiEffectText::SetBackground),
        Property("BackgroundColor", &TiEffectText::BackgroundColor, &TiEffectText::SetBackgroundColor)
            .WithIdents(&ColorIdents()),
        Property("AutoWidth", &TiEffectText::AutoWidth, &TiEffectText::SetAutoWidth),
        Property("AutoHeight", &TiEffectText::AutoHeight, &TiEffectText::SetAutoHeight),
        Property("Shadow", &TiEffectText::Shadow, &TiEffectText::SetShadow),
        Property("ShadowOffsetX", &TiEffectText::ShadowOffsetX, &TiEffectText::SetShadowOffsetX),
        Property("ShadowOffsetY", &TiEffectText::ShadowOffsetY, &TiEffectText::SetShadowOffsetY),
        Property("ShadowColor", &TiEffectText::ShadowColor, &TiEffectText::SetShadowColor)
            .WithIdents(&ColorIdents()),
    });
    return info;
}

TiEffectText::TiEffectText(TComponent* owner) : TiEffectControl(owner)
{
    // A font change rebuilds the look and redraws without refitting the size.
    font_.OnChange = TNotifyEvent([this](TObject*) { LookChanged(false); });
    textEdit_.OnChange = [this] { LinesChanged(); };
}

TiEffectText::~TiEffectText()
{
    // The handlers capture this, and they are cleared before the members holding them are
    // destroyed.
    font_.OnChange = nullptr;
    textEdit_.OnChange = nullptr;
}

// --- Settings ---

void TiEffectText::LookChanged(bool refit)
{
    TextChanged();
    if (refit)
        FitToText();
    Invalidate();
}

void TiEffectText::SetText(const std::string& value)
{
    if (value == text_)
        return;
    text_ = value;
    // When the call comes from LinesChanged, the lines are already the source and are not rebuilt.
    // Otherwise the text is split at each CR LF, and an empty text leaves no lines at all.
    if (!syncingLines_) {
        syncingLines_ = true;
        textEdit_.Clear();
        size_t start = 0;
        for (size_t end; (end = text_.find("\r\n", start)) != std::string::npos; start = end + 2)
            textEdit_.Add(text_.substr(start, end - start));
        // A text ending in CR LF still adds an empty last line; e.g. "a\r\nb" gives a and b, while
        // "a\r\n" gives a and an empty line.
        if (!text_.empty())
            textEdit_.Add(text_.substr(start));
        syncingLines_ = false;
    }
    LookChanged(false);
}

void TiEffectText::LinesChanged()
{
    // Reached when SetText's own rebuilding of the lines raises their OnChange; it is ignored
    // then.
    if (syncingLines_)
        return;
    syncingLines_ = true;
    SetText(JoinWithCrLf(textEdit_));
    syncingLines_ = false;
}

void TiEffectText::SetTextWrap(bool value)
{
    // Unlike SetText, the setters below do not compare with the old value, so each call redraws.
    textWrap_ = value;
    LookChanged(false);
}

void TiEffectText::SetTextAlign(TiTextAlign value)
{
    textAlign_ = value;
    LookChanged(false);
}

void TiEffectText::SetTextMarginX(int value)
{
    // Margins enter the fitted size, so the control is refitted when AutoWidth or AutoHeight is
    // set.
    textMarginX_ = value;
    LookChanged(true);
}

void TiEffectText::SetTextMarginY(int value)
{
    textMarginY_ = value;
    LookChanged(true);
}

void TiEffectText::SetBorder(int value)
{
    // Frame and background settings only redraw; they enter neither TextChanged nor the fitted
    // size.
    border_ = value;
    Invalidate();
}

void TiEffectText::SetBorderColor(TColor value)
{
    borderColor_ = value;
    Invalidate();
}

void TiEffectText::SetBackground(bool value)
{
    background_ = value;
    Invalidate();
}

void TiEffectText::SetBackgroundColor(TColor value)
{
    backgroundColor_ = value;
    Invalidate();
}

void TiEffectText::SetAutoWidth(bool value)
{
    // Switching on fits at once; switching off leaves the size as it is.
    autoWidth_ = value;
    FitToText();
}

void TiEffectText::SetAutoHeight(bool value)
{
    autoHeight_ = value;
    FitToText();
}

void TiEffectText::SetShadow(bool value)
{
    shadow_ = value;
    LookChanged(true);
}

void TiEffectText::SetShadowOffsetX(int value)
{
    shadowOffsetX_ = value;
    LookChanged(true);
}

void TiEffectText::SetShadowOffsetY(int value)
{
    shadowOffsetY_ = value;
    LookChanged(true);
}

void TiEffectText::SetShadowColor(TColor value)
{
    shadowColor_ = value;
    LookChanged(false);
}

// --- Text layout ---

uint32_t TiEffectText::TextFormat() const
{
    // Any value other than center or right aligns left.
    const uint32_t align = textAlign_ == TiTextAlign::itCenter  ? DT_CENTER
                           : textAlign_ == TiTextAlign::itRight ? DT_RIGHT
                                                                 : DT_LEFT;
    return align | (textWrap_ ? DT_WORDBREAK : 0);
}

TPoint TiEffectText::ShadowShift() const
{
    // Only positive offsets move the shadow; a negative one moves the text the other way instead.
    // E.g. offsets (-2, 3) give ShadowShift (0, 3) and TextShift (2, 0), so the shadow lies 2 left
    // of and 3 below the text.
    return MakePoint(std::max(shadowOffsetX_, 0), std::max(shadowOffsetY_, 0));
}

TPoint TiEffectText::TextShift() const
{
    return MakePoint(std::max(-shadowOffsetX_, 0), std::max(-shadowOffsetY_, 0));
}

void TiEffectText::MeasureText(const std::string& text, const TFont& font, uint32_t format, int width,
                               int& measuredWidth, int& measuredHeight)
{
    // Measuring draws nothing: a buffer without pixels measures on a
    // stand-in of its own.
    TiBitmap24 ruler;
    // measuredWidth goes to the measuring call already holding the break width. A negative width,
    // as when the margins are wider than the control, counts as 0.
    measuredWidth = std::max(width, 0);
    // Right is tested before center: 2 for right, 1 for center, 0 for left.
    const int alignment = (format & DT_RIGHT) ? 2 : (format & DT_CENTER) ? 1 : 0;
    ruler.MeasureText(measuredWidth, measuredHeight, text, font, alignment, false, (format & DT_WORDBREAK) != 0);
}

void TiEffectText::DrawTextOn(TCanvas& canvas, TRect r, const std::string& text, const TFont& font,
                              uint32_t format)
{
    canvas.Font() = font;
    // A clear brush leaves what lies under the text visible around the glyphs.
    canvas.Brush().Style = TBrushStyle::bsClear;
    canvas.DrawText(r, text, format);
}

void TiEffectText::FitToText()
{
    // An empty text, or neither auto flag, keeps the old size.
    if (text_.empty() || (!autoWidth_ && !autoHeight_))
        return;
    int width = 0;
    int height = 0;
    // The text is broken to the current inner width, so AutoHeight with TextWrap grows downward at
    // a fixed width.
    MeasureText(text_, font_, TextFormat(), Width() - 2 * textMarginX_, width, height);
    // The shadow's full distance is added whichever way it points, because either the shadow or
    // the text is shifted by it. E.g. margin 4, text 50 wide and offset -2 give a width of 2*4 +
    // 50 + 2 = 60.
    const int shadowX = shadow_ ? std::abs(shadowOffsetX_) : 0;
    const int shadowY = shadow_ ? std::abs(shadowOffsetY_) : 0;
    SetBounds(Left(), Top(), autoWidth_ ? 2 * textMarginX_ + width + shadowX : Width(),
              autoHeight_ ? 2 * textMarginY_ + height + shadowY : Height());
}

TiEffectText::TFitFrame TiEffectText::FitFrame() const
{
    // The text breaks at the inner width but must fit within the whole control.
    return {font_, Width() - 2 * textMarginX_, Width(), Height()};
}

void TiEffectText::FitText()
{
    const TFitFrame frame = FitFrame();
    const uint32_t format = TextFormat();
    int width = 0;
    int height = 0;
    MeasureText(text_, frame.Font, format, frame.BreakWidth, width, height);
    std::string text = text_;
    bool shortened = false;
    // Each round drops one word and measures the rest with the ellipsis, until it fits or nothing
    // is left. A remainder that never fits becomes " [...]" alone.
    while (!text.empty() && (height > frame.MaxHeight || width > frame.MaxWidth)) {
        DropLastWord(text);
        shortened = true;
        MeasureText(text + kEllipsis, frame.Font, format, frame.BreakWidth, width, height);
    }
    // SetText goes through LookChanged, so the look is rebuilt for the shortened text.
    if (shortened)
        SetText(text + kEllipsis);
}

// The base control draws its text directly in Paint and has nothing to rebuild.
void TiEffectText::TextChanged() {}

void TiEffectText::ShowContextText(const std::string& text)
{
    SetText(text);
    // FitToText changes the size only when AutoWidth or AutoHeight is set.
    FitToText();
}

// --- Drawing ---

void TiEffectText::PaintFrame(TiBitmap24& buffer) const
{
    // The frame is four strips inside the bounds (top, right, bottom, left), so the corners are
    // filled twice.
    const TRect bounds = BoundsRect();
    if (border_ > 0) {
        buffer.FillRect(MakeRect(Left(), Top(), Width(), border_), borderColor_);
        buffer.FillRect(MakeRect(Left() + Width() - border_, Top(), border_, Height()), borderColor_);
        buffer.FillRect(MakeRect(Left(), Top() + Height() - border_, Width(), border_), borderColor_);
        buffer.FillRect(MakeRect(Left(), Top(), border_, Height()), borderColor_);
    }
    if (background_) {
        // A negative Border draws no frame and counts as 0 here, so the background then fills the
        // whole bounds.
        const int inset = std::max(border_, 0);
        buffer.FillRect(MakeRect(bounds.Left + inset, bounds.Top + inset, bounds.Width - 2 * inset,
                                 bounds.Height - 2 * inset),
                        backgroundColor_);
    }
}

void TiEffectText::Paint(TiBitmap24& buffer)
{
    PaintFrame(buffer);
    TCanvas* canvas = buffer.DC();
    // Frame and background are drawn even when there is no text or no canvas.
    if (text_.empty() || !canvas)
        return;
    // One pixel higher at the top than the margin.
    const TRect area = MakeRect(Left() + textMarginX_, Top() + textMarginY_ - 1, Width() - 2 * textMarginX_,
                                Height() - 2 * textMarginY_ + 1);
    // The drawing is clipped to the buffer's clip area, and the canvas's previous clip is restored
    // at the end.
    const TCanvas::TClipState clip = canvas->SaveClip();
    canvas->SetClipRect(buffer.ClipArea());
    // The shadow is drawn first, so the text covers it where they overlap.
    if (shadow_) {
        TFont shadowFont = font_;
        shadowFont.SetColor(shadowColor_);
        const TPoint shift = ShadowShift();
        DrawTextOn(*canvas, RectOffset(area, shift.X, shift.Y), text_, shadowFont, TextFormat());
    }
    const TPoint shift = TextShift();
    DrawTextOn(*canvas, RectOffset(area, shift.X, shift.Y), text_, font_, TextFormat());
    canvas->RestoreClip(clip);
}
