/*
 * Three name-to-integer tables, each built once at its first call and shared for the program's
 * lifetime, let component streams give integer properties by name; a property takes one of them
 * through WithIdents, as the Color and Cursor entries of TCustomForm's class info do. The colour
 * table mixes literal values with the system colour constants of iColors.h, the cursor table uses
 * only the constants of Cursors.h, and the character set table uses literal numbers.
 */
#include "platform/Idents.h"

#include "core/iColors.h"
#include "platform/Cursors.h"

const TIntegerIdents& ColorIdents()
{
    // Names and values are both listed explicitly, so a name is recognised only if it appears
    // here; a stream giving a colour as a number works without an entry, and a new named colour
    // needs its own line with the value the colour code expects.
    static const TIntegerIdents idents{{
        {"clBlack", 0x000000},      {"clMaroon", 0x000080},     {"clGreen", 0x008000},
        {"clOlive", 0x008080},      {"clNavy", 0x800000},       {"clPurple", 0x800080},
        {"clTeal", 0x808000},       {"clGray", 0x808080},       {"clSilver", 0xC0C0C0},
        {"clRed", 0x0000FF},        {"clLime", 0x00FF00},       {"clYellow", 0x00FFFF},
        {"clBlue", 0xFF0000},       {"clFuchsia", 0xFF00FF},    {"clAqua", 0xFFFF00},
        {"clWhite", 0xFFFFFF},      {"clMoneyGreen", 0xC0DCC0}, {"clSkyBlue", 0xF0CAA6},
        {"clCream", 0xF0FBFF},      {"clMedGray", 0xA4A0A0},    {"clNone", 0x1FFFFFFF},
        {"clDefault", 0x20000000},
        {"clScrollBar", clScrollBar},             {"clBackground", clBackground},
        {"clActiveCaption", clActiveCaption},     {"clInactiveCaption", clInactiveCaption},
        {"clMenu", clMenu},                       {"clWindow", clWindow},
        {"clWindowFrame", clWindowFrame},         {"clMenuText", clMenuText},
        {"clWindowText", clWindowText},           {"clCaptionText", clCaptionText},
        {"clActiveBorder", clActiveBorder},       {"clInactiveBorder", clInactiveBorder},
        {"clAppWorkSpace", clAppWorkSpace},       {"clHighlight", clHighlight},
        {"clHighlightText", clHighlightText},     {"clBtnFace", clBtnFace},
        {"clBtnShadow", clBtnShadow},             {"clGrayText", clGrayText},
        {"clBtnText", clBtnText},                 {"clInactiveCaptionText", clInactiveCaptionText},
        {"clBtnHighlight", clBtnHighlight},       {"cl3DDkShadow", cl3DDkShadow},
        {"cl3DLight", cl3DLight},                 {"clInfoText", clInfoText},
        {"clInfoBk", clInfoBk},
    }};
    return idents;
}

const TIntegerIdents& CursorIdents()
{
    // Each value comes from Cursors.h, so the stream name and the cursor constant stay the same
    // number wherever that header defines it.
    static const TIntegerIdents idents{{
        {"crDefault", crDefault},     {"crNone", crNone},           {"crArrow", crArrow},
        {"crCross", crCross},         {"crIBeam", crIBeam},         {"crSizeNESW", crSizeNESW},
        {"crSizeNS", crSizeNS},       {"crSizeNWSE", crSizeNWSE},   {"crSizeWE", crSizeWE},
        {"crUpArrow", crUpArrow},     {"crHourGlass", crHourGlass}, {"crDrag", crDrag},
        {"crNoDrop", crNoDrop},       {"crHSplit", crHSplit},       {"crVSplit", crVSplit},
        {"crMultiDrag", crMultiDrag}, {"crSQLWait", crSQLWait},     {"crNo", crNo},
        {"crAppStart", crAppStart},   {"crHelp", crHelp},           {"crHandPoint", crHandPoint},
        {"crSizeAll", crSizeAll},
    }};
    return idents;
}

const TIntegerIdents& CharsetIdents()
{
    // These are the values a stream's font character set names turn into, for use by a font
    // property that takes this table.
    static const TIntegerIdents idents{{
        {"ANSI_CHARSET", 0},         {"DEFAULT_CHARSET", 1},     {"SYMBOL_CHARSET", 2},
        {"MAC_CHARSET", 77},         {"SHIFTJIS_CHARSET", 128},  {"HANGEUL_CHARSET", 129},
        {"JOHAB_CHARSET", 130},      {"GB2312_CHARSET", 134},    {"CHINESEBIG5_CHARSET", 136},
        {"GREEK_CHARSET", 161},      {"TURKISH_CHARSET", 162},   {"VIETNAMESE_CHARSET", 163},
        {"HEBREW_CHARSET", 177},     {"ARABIC_CHARSET", 178},    {"BALTIC_CHARSET", 186},
        {"RUSSIAN_CHARSET", 204},    {"THAI_CHARSET", 222},      {"EASTEUROPE_CHARSET", 238},
        {"OEM_CHARSET", 255},
    }};
    return idents;
}
