/*
 * TFont keeps six attributes. Each setter ignores a value equal to the current one and otherwise
 * calls Changed, which runs OnChange, so listeners hear only real changes. Assign copies all six
 * at once and reports one change. Size is not stored: it is derived from Height at 96 pixels per
 * inch, and SetSize stores the converted height. CodePageOfCharset maps three character sets to
 * fixed code pages and every other set to the active code page.
 */
#include "platform/Fonts.h"

#include "platform/Idents.h"
#include "components/Properties.h"

#include <cmath>

namespace {

// a × b / c rounded half away from zero, as the toolkit scales font sizes.
int MulDiv(int a, int b, int c)
{
    // The product is formed in double, so a × b cannot overflow int. lround rounds halves away
    // from zero: MulDiv(-11, 72, 96) is -8.25, which rounds to -8.
    return static_cast<int>(std::lround(static_cast<double>(a) * b / c));
}

} // namespace

TCodePage CodePageOfCharset(TFontCharset charset)
{
    switch (charset) {
    case EASTEUROPE_CHARSET:
        return TCodePage::cp1250;
    case RUSSIAN_CHARSET:
        return TCodePage::cp1251;
    case BALTIC_CHARSET:
        return TCodePage::cp1257;
    default:
        return ActiveCodePage();
    }
}

const TClassInfo& TFont::StaticClassInfo()
{
    static const TClassInfo info = TClassInfo::Make<TFont>("TFont", {
        Property("Charset", &TFont::Charset, &TFont::SetCharset).WithIdents(&CharsetIdents()),
        Property("Color", &TFont::Color, &TFont::SetColor).WithIdents(&ColorIdents()),
        Property("Height", &TFont::Height, &TFont::SetHeight),
        Property("Name", &TFont::Name, &TFont::SetName),
        Property("Pitch", &TFont::Pitch, &TFont::SetPitch),
        Property("Size", &TFont::Size, &TFont::SetSize).NotStored(),
        Property("Style", &TFont::Style, &TFont::SetStyle),
    });
    return info;
}

TFont::TFont() = default;

TFont::TFont(const TFont& other) : TPersistent(other)
{
    // OnChange is not copied. Assign then runs on a default font, so it returns early when the
    // other font equals the defaults.
    Assign(other);
}

TFont& TFont::operator=(const TFont& other)
{
    // The target keeps its own OnChange and hears the change when the values differ.
    Assign(other);
    return *this;
}

void TFont::Changed()
{
    if (OnChange)
        OnChange(this);
}

void TFont::SetName(const std::string& name)
{
    // An empty name is ignored, leaving the current face.
    if (name.empty() || name == name_)
        return;
    name_ = name;
    Changed();
}

void TFont::SetHeight(int height)
{
    if (height == height_)
        return;
    height_ = height;
    Changed();
}

int TFont::Size() const
{
    // For the default Height of -11, MulDiv gives -8, so Size is 8 points.
    return -MulDiv(height_, 72, PixelsPerInch);
}

void TFont::SetSize(int size)
{
    // SetSize(8): 8 × 96 / 72 is 10.67, which rounds to 11, so Height becomes -11.
    SetHeight(-MulDiv(size, PixelsPerInch, 72));
}

void TFont::SetStyle(TFontStyles style)
{
    if (style == style_)
        return;
    style_ = style;
    Changed();
}

void TFont::SetColor(TColor color)
{
    if (color == color_)
        return;
    color_ = color;
    Changed();
}

void TFont::SetCharset(TFontCharset charset)
{
    if (charset == charset_)
        return;
    charset_ = charset;
    Changed();
}

void TFont::SetPitch(TFontPitch pitch)
{
    if (pitch == pitch_)
        return;
    pitch_ = pitch;
    Changed();
}

void TFont::Assign(const TPersistent& source)
{
    const auto* font = dynamic_cast<const TFont*>(&source);
    // Sources that are not fonts go to the base Assign.
    if (!font) {
        TPersistent::Assign(source);
        return;
    }
    // An equal font changes nothing and fires no OnChange.
    if (*font == *this)
        return;
    name_ = font->name_;
    height_ = font->height_;
    style_ = font->style_;
    color_ = font->color_;
    charset_ = font->charset_;
    pitch_ = font->pitch_;
    Changed();
}

bool TFont::operator==(const TFont& other) const
{
    // OnChange takes no part in equality.
    return name_ == other.name_ && height_ == other.height_ && style_ == other.style_ &&
           color_ == other.color_ && charset_ == other.charset_ && pitch_ == other.pitch_;
}
