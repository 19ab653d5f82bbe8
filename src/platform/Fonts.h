#pragma once
// Fonts as the title's components describe them: face name, height in
// pixels (negative: the height of the characters; positive: of the whole
// cell) or size in points, style, colour, pitch and character set.
//
// The character set decides how the bytes of a text are read when it is
// drawn: 238 (East European) as Windows-1250, 204 (Russian) as Windows-1251,
// 186 (Baltic) as Windows-1257; every other set reads them in the code page
// engine strings are in.

#include "core/CodePages.h"
#include "core/iColors.h"
#include "components/Components.h"
#include "components/EnumNames.h"
#include "components/Events.h"
#include "components/Sets.h"

#include <cstdint>
#include <string>

enum class TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
HEARTH_ENUM_NAMES(TFontStyle, "fsBold", "fsItalic", "fsUnderline", "fsStrikeOut");
using TFontStyles = TSet<TFontStyle>;

enum class TFontPitch { fpDefault, fpVariable, fpFixed };
HEARTH_ENUM_NAMES(TFontPitch, "fpDefault", "fpVariable", "fpFixed");

using TFontCharset = uint8_t;
constexpr TFontCharset ANSI_CHARSET = 0;
constexpr TFontCharset DEFAULT_CHARSET = 1;
constexpr TFontCharset BALTIC_CHARSET = 186;
constexpr TFontCharset RUSSIAN_CHARSET = 204;
constexpr TFontCharset EASTEUROPE_CHARSET = 238;

// The code page in which a font of that character set reads text.
TCodePage CodePageOfCharset(TFontCharset charset);

class TFont : public TPersistent {
    HEARTH_CLASS(TFont, TPersistent)
    TFont();
    TFont(const TFont& other);
    TFont& operator=(const TFont& other);

    // Points are converted at this many pixels per inch.
    static constexpr int PixelsPerInch = 96;

    const std::string& Name() const { return name_; }
    void SetName(const std::string& name);
    int Height() const { return height_; }
    void SetHeight(int height);
    // Points: -Height × 72 / PixelsPerInch, rounded.
    int Size() const;
    void SetSize(int size);
    TFontStyles Style() const { return style_; }
    void SetStyle(TFontStyles style);
    TColor Color() const { return color_; }
    void SetColor(TColor color);
    TFontCharset Charset() const { return charset_; }
    void SetCharset(TFontCharset charset);
    TFontPitch Pitch() const { return pitch_; }
    void SetPitch(TFontPitch pitch);

    void Assign(const TPersistent& source) override;
    bool operator==(const TFont& other) const;

    // Called after every change.
    TNotifyEvent OnChange;

private:
    void Changed();

    std::string name_ = "MS Sans Serif";
    int height_ = -11;
    TFontStyles style_;
    TColor color_ = clWindowText;
    TFontCharset charset_ = DEFAULT_CHARSET;
    TFontPitch pitch_ = TFontPitch::fpDefault;
};
