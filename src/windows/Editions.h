#pragma once
// What the edition (BuildSettings.h) changes when the title starts.

#include <string>

// The starter's look for an edition.
struct TStarterEdition {
    // The page of the starter's page set shown first.
    std::string StartPage;
    // The picture of the page "starter_teksty"; empty: the stream's.
    std::string Background;
    // Where the group "button2_grupa" goes; false: where the stream put it.
    bool MovesGroup = false;
    int GroupLeft = 0;
    int GroupTop = 0;
    // The application's title: the language text of TitleKey, or FixedTitle
    // (UTF-8) when there is no key.
    std::string TitleKey;
    std::string FixedTitle;
};

// Editions outside 0 to 6 are read as edition 0.
TStarterEdition StarterEdition(int edition);

// The name of the main window's first page for an edition and a language;
// empty when the stream's own start page stays.
std::string MainStartPageName(int edition, const std::string& language);
