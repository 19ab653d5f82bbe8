#pragma once
// The two settings fixed when the program is built (the CMake options
// HEARTH_LANGUAGE and HEARTH_EDITION):
//
//   language  "pl", "en", "de", "cz", "lt", "lv" or "ru": the column of the
//             language tables and their code page, "~" in resource names,
//             the font character set, the language's own pages;
//   edition   0 to 6, which of the title's seven editions this program is:
//             start pages, backgrounds, titles and music. By the folder word
//             of their media: 0 default, 1 "formalnosci", 2 "budowa",
//             3 "wnetrza", 4 "fenwary", 5 "talmoren1", 6 "talmoren2".
//
// Everything that depends on them reads TitleSettings(), which starts as the
// build's values. Nothing else reads the build options, so every language
// and edition is the same program text; tests choose other values to try
// them all in one program.

#include <string>

struct TTitleSettings {
    std::string Language;
    int Edition = 0;
};

// The values the program was built with.
const TTitleSettings& BuildSettings();
// The values in force: the build's, unless a test chose others.
TTitleSettings& TitleSettings();

// The languages and editions a build may choose.
bool IsTitleLanguage(const std::string& language);
constexpr int TitleEditionCount = 7;
