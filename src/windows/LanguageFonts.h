#pragma once
// Fonts that follow the title's language.

#include <string>

class TiPages;

// Sets the font character set from the language, then adjusts the font of
// every control directly on a page of the set that is an effect text (or
// one derived from it), an effect ruler, a flat edit box or a flat combo
// box: the character set; and for "ru", whose letters the title's display
// fonts draw poorly, "Embed 6" becomes "Embed 4" without style, then
// "Embed 5" becomes "Embed 8", bold, 12 points, and the control moves 3
// pixels down to keep its base line. A control of two of these kinds is
// adjusted once for each.
void ApplyLanguageFonts(TiPages& pages, const std::string& language);
