#pragma once
// What the catalogue lists: all designs, a collection, a design kind, or
// the designs that meet every filled criterion of the search form. Every
// filter keeps catalogue order (the order of the projects file).

#include "app/Projekty.h"

#include <optional>
#include <string>
#include <vector>

using TiProjektList = std::vector<TiProjekt*>;

TiProjektList AllDesigns(const TiProjekty& projekty);
// Designs with bit collection of Kolekcje set.
TiProjektList CollectionDesigns(const TiProjekty& projekty, int collection);
// Designs of that kind (Styl).
TiProjektList KindDesigns(const TiProjekty& projekty, int kind);
// Designs whose usable area lies from low to high whole m² (both included).
TiProjektList AreaDesigns(const TiProjekty& projekty, int64_t low, int64_t high);

// The search form's criteria. A value left empty means "any"; a drop-down
// list's item 0 means "any". Lengths and areas are the entered metres (or
// square metres, or degrees), compared with the stored tenths.
struct TiSearchCriteria {
    std::string Nazwa;
    std::optional<double> PowierzchniaMin;
    std::optional<double> PowierzchniaMax;
    int Kondygnacje = 0;
    int Styl = 0;
    int Zabudowa = 0;
    int Autor = 0;
    int Garaz = 0;
    int Piwnica = 0;
    int Strych = 0;
    std::optional<double> Wysokosc;
    std::optional<double> DachKat;
    std::optional<int> Sypialnie;
    std::optional<int> Lazienki;
    std::optional<double> DzialkaSzerokosc;
    std::optional<double> DzialkaDlugosc;

    bool Matches(const TiProjekt& projekt) const;
};

TiProjektList SearchDesigns(const TiProjekty& projekty, const TiSearchCriteria& criteria);

// An edit field's value: false when the text is not a number (the field is
// then cleared and its criterion ignored); an empty text gives no value.
// Decimals accept "," for ".".
bool ParseSearchDecimal(const std::string& text, std::optional<double>& value);
bool ParseSearchInteger(const std::string& text, std::optional<int>& value);
