/*
 * Sets the character set of the fonts of four control kinds on each page of a page set, with extra
 * font swaps for Russian. ApplyLanguageFonts stores the character set first, then passes the
 * stored value to every control through AdjustControl and AdjustFont.
 */
#include "windows/LanguageFonts.h"

#include "core/CodePages.h"
#include "pages/iEffectRulers.h"
#include "pages/iEffectTexts.h"
#include "pages/iPages.h"
#include "platform/FlatComboBoxes.h"
#include "platform/FlatEdits.h"
#include "windows/ProgramLanguage.h"

namespace {

void AdjustFont(TFont& font, TControl& control, TFontCharset charset, bool russian)
{
    font.SetCharset(charset);
    if (!russian)
        return;
    // The two checks run in order on the possibly changed name. "Embed 4" and "Embed 8" match
    // neither check, so one call swaps a font at most once.
    if (SameTextAscii(font.Name(), "Embed 6")) {
        font.SetName("Embed 4");
        font.SetStyle({});
    }
    if (SameTextAscii(font.Name(), "Embed 5")) {
        font.SetName("Embed 8");
        font.SetStyle({TFontStyle::fsBold});
        font.SetSize(12);
        control.SetTop(control.Top() + 3);
    }
}

void AdjustControl(TControl& control, TFontCharset charset, bool russian)
{
    if (auto* text = dynamic_cast<TiEffectText*>(&control))
        AdjustFont(*text->Font(), control, charset, russian);
    if (auto* ruler = dynamic_cast<TiEffectRuler*>(&control))
        AdjustFont(*ruler->Font(), control, charset, russian);
    if (auto* edit = dynamic_cast<TFlatEdit*>(&control))
        AdjustFont(*edit->Font(), control, charset, russian);
    if (auto* combo = dynamic_cast<TFlatComboBox*>(&control))
        AdjustFont(*combo->Font(), control, charset, russian);
}

} // namespace

void ApplyLanguageFonts(TiPages& pages, const std::string& language)
{
    // Stored before the loop so that FontCharset() returns the new set for every control, and for
    // anything that reads it later.
    SetFontCharset(FontCharsetOf(language));
    const bool russian = language == "ru";
    for (int p = 0; p < pages.PageCount(); ++p) {
        TiPage* page = pages.PageAt(p);
        for (int c = 0; c < page->ControlCount(); ++c)
            AdjustControl(*page->Controls(c), FontCharset(), russian);
    }
}
