/*
 * Builds the catalogue's design lists by running a predicate over TiProjekty::Projekty in order
 * and keeping raw pointers to the designs that pass, so a list is usable only while projekty still
 * owns those designs. SearchDesigns adds a name match in any letter case to
 * TiSearchCriteria::Matches, and the two parse helpers turn the form's edit texts into the
 * optional values the criteria hold.
 */
#include "app/KatalogFilters.h"

#include "core/CodePages.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

// Reserving for the whole catalogue means pushing the kept pointers never reallocates the list.
template<class Keep>
TiProjektList Designs(const TiProjekty& projekty, Keep&& keep)
{
    TiProjektList list;
    list.reserve(projekty.Projekty.size());
    for (const auto& projekt : projekty.Projekty) {
        if (keep(*projekt))
            list.push_back(projekt.get());
    }
    return list;
}

// value (tenths) ≥ or ≤ v × 10.
bool AtLeast(int32_t tenths, const std::optional<double>& v) { return !v || tenths >= *v * 10; }
// An empty optional lets every value through. For example, 120.5 entered is compared against 1205
// tenths.
bool AtMost(int32_t tenths, const std::optional<double>& v) { return !v || tenths <= *v * 10; }
// A drop-down list's item i > 0 asks for the value i − 1.
bool Item(int item, int value) { return item <= 0 || value == item - 1; }

// Item 1 keeps designs with neither Blizniak nor Szeregowy set, 2 those with Blizniak and 3 those
// with Szeregowy; item 0 or any other item keeps all.
bool BuildingType(int item, const TiProjekt& p)
{
    switch (item) {
    case 1: return !p.Blizniak && !p.Szeregowy;
    case 2: return p.Blizniak != 0;
    case 3: return p.Szeregowy != 0;
    default: return true;
    }
}

// Only spaces and tabs are trimmed; a text of nothing else gives an empty string.
std::string Trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return "";
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

} // namespace

TiProjektList AllDesigns(const TiProjekty& projekty)
{
    return Designs(projekty, [](const TiProjekt&) { return true; });
}

TiProjektList AreaDesigns(const TiProjekty& projekty, int64_t low, int64_t high)
{
    // The areas are kept in 32-bit tenths: ends beyond that range are moved
    // to its edge, so that ten times an end cannot overflow.
    constexpr int64_t edge = int64_t{1} << 32;
    // For example, low 80 and high 120 keep areas from 800 to 1200 tenths, both ends included.
    const int64_t lowTenths = 10 * std::clamp(low, -edge, edge);
    const int64_t highTenths = 10 * std::clamp(high, -edge, edge);
    return Designs(projekty, [&](const TiProjekt& p) { return lowTenths <= p.PowUzytkowa && p.PowUzytkowa <= highTenths; });
}

TiProjektList CollectionDesigns(const TiProjekty& projekty, int collection)
{
    return Designs(projekty, [&](const TiProjekt& p) { return p.InCollection(collection); });
}

TiProjektList KindDesigns(const TiProjekty& projekty, int kind)
{
    return Designs(projekty, [&](const TiProjekt& p) { return p.Styl == kind; });
}

bool TiSearchCriteria::Matches(const TiProjekt& p) const
{
    // Author item i > 0 asks that i − 1 be among the design's authors, while Styl is compared as
    // the item value itself.
    const bool authorMatches = Autor <= 0 || std::find(p.Autorzy.begin(), p.Autorzy.end(), Autor - 1) != p.Autorzy.end();
    return AtLeast(p.PowUzytkowa, PowierzchniaMin) && AtMost(p.PowUzytkowa, PowierzchniaMax) &&
           Item(Kondygnacje, p.Kondygnacje) && (Styl <= 0 || p.Styl == Styl) && BuildingType(Zabudowa, p) &&
           authorMatches && Item(Garaz, p.Garaz) && Item(Piwnica, p.Piwnica) && Item(Strych, p.Strych) &&
           AtMost(p.Wysokosc, Wysokosc) && AtMost(p.DachKat, DachKat) && (!Sypialnie || p.Sypialnie >= *Sypialnie) &&
           (!Lazienki || p.Lazienki >= *Lazienki) && AtMost(p.DzialkaSzerokosc, DzialkaSzerokosc) &&
           AtMost(p.DzialkaDlugosc, DzialkaDlugosc);
}

TiProjektList SearchDesigns(const TiProjekty& projekty, const TiSearchCriteria& criteria)
{
    // The criterion is upper-cased once here, and each design's name per test, so the name matches
    // as a substring in any letter case.
    const std::string name = AnsiUpperCase(criteria.Nazwa);
    return Designs(projekty, [&](const TiProjekt& p) {
        if (!name.empty() && AnsiUpperCase(p.Nazwa).find(name) == std::string::npos)
            return false;
        return criteria.Matches(p);
    });
}

bool ParseSearchDecimal(const std::string& text, std::optional<double>& value)
{
    value.reset();
    std::string number = Trimmed(text);
    if (number.empty())
        return true;
    // For example, " 12,5 " becomes "12.5" and parses to 12.5, while "12,5m" fails because
    // from_chars must consume the whole text.
    std::replace(number.begin(), number.end(), ',', '.');
    double parsed = 0;
    const auto result = std::from_chars(number.data(), number.data() + number.size(), parsed);
    if (result.ec != std::errc() || result.ptr != number.data() + number.size() || !std::isfinite(parsed))
        return false;
    value = parsed;
    return true;
}

bool ParseSearchInteger(const std::string& text, std::optional<int>& value)
{
    value.reset();
    const std::string number = Trimmed(text);
    if (number.empty())
        return true;
    int parsed = 0;
    // Only a whole decimal integer in int's range parses; texts such as "2.5", or numbers out of
    // range, fail.
    const auto result = std::from_chars(number.data(), number.data() + number.size(), parsed);
    if (result.ec != std::errc() || result.ptr != number.data() + number.size())
        return false;
    value = parsed;
    return true;
}
