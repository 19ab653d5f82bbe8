/*
 * Maps an edition number to its starter look and to the main window's first page name. Both are
 * lookups that keep no state.
 */
#include "windows/Editions.h"

namespace {

// Editions 0 to 6. Edition 0 shows the first design as the stream has it;
// the others the second design, with their own picture and title.
const TStarterEdition kStarterEditions[] = {
    {"starter", "", false, 0, 0, "title", ""},
    {"starter_teksty", "i\\starter\\formalnosci\\bg.png", true, 160, 230, "", "Hearth – Permits and formalities"},
    {"starter_teksty", "i\\starter\\budowa\\~\\bg.png", true, 88, 230, "title_budowa", ""},
    {"starter_teksty", "i\\starter\\wnetrza\\bg.png", true, 88, 230, "", "Hearth – Interiors"},
    {"starter_teksty", "i\\starter\\fenwary\\bg.png", true, 170, 170, "", "Fenwary Homes"},
    {"starter_teksty", "i\\starter\\talmoren1\\bg.png", true, 88, 230, "", "Talmoren Estate"},
    {"starter_teksty", "i\\starter\\talmoren2\\bg.png", true, 88, 230, "", "Talmoren Estate"},
};

} // namespace

TStarterEdition StarterEdition(int edition)
{
    // The count follows the table, so its seven entries accept 0 to 6; -1 and 7 both give entry 0.
    constexpr int count = sizeof kStarterEditions / sizeof kStarterEditions[0];
    return kStarterEditions[edition >= 0 && edition < count ? edition : 0];
}

std::string MainStartPageName(int edition, const std::string& language)
{
    switch (edition) {
    case 0:
        // Edition 0 chooses by language: "pl" gets "start_intro", every other language "start".
        // Edition 2 changes the page only for "lt". Editions 1 and 3, and any unknown number, keep
        // the stream's page.
        return language == "pl" ? "start_intro" : "start";
    case 2:
        return language == "lt" ? "budowa_start" : "";
    case 4:
        return "fenwary_start";
    case 5:
    case 6:
        return "talmoren_start";
    default:
        return "";
    }
}
