// What the catalogue lists and how it shows its numbers: filters in
// catalogue order, every search criterion, values that are not numbers,
// and the favourites' stored form.
#include "app/KatalogFilters.h"
#include "app/KatalogFormats.h"
#include "app/KatalogPaging.h"
#include "app/Ulubione.h"

#include <gtest/gtest.h>

namespace {

// Four designs whose fields are picked so each search case below keeps or drops a known subset.
// Areas, heights, roof angles and plot widths are in tenths, so 1205 is 120,5 m2, and the designs'
// author lists index Autorzy from zero.
TiProjekty Catalogue()
{
    TiProjekty projekty;
    projekty.Autorzy = {"A", "B", "C"};
    // Returns a raw pointer so the caller can set further fields. It stays valid as the vector
    // grows, because each design lives in its own heap block owned by its unique_ptr.
    const auto add = [&](const char* name, const char* id, uint8_t styl, uint8_t kondygnacje, uint8_t kolekcje,
                         int32_t area, std::vector<int32_t> authors) {
        auto p = std::make_unique<TiProjekt>();
        p->Nazwa = name;
        p->Identyfikator = id;
        p->Styl = styl;
        p->Kondygnacje = kondygnacje;
        p->Kolekcje = kolekcje;
        p->PowUzytkowa = area;
        p->Autorzy = std::move(authors);
        projekty.Projekty.push_back(std::move(p));
        return projekty.Projekty.back().get();
    };
    // The expectations below read Kolekcje as a bit set with bit n for collection n: 0b00010 puts
    // Aster in collection 1, and 0b00110 puts Elm tree in collections 1 and 2.
    add("Aster", "H1", 1, 0, 0b00010, 1205, {0});
    TiProjekt* birch = add("Birch", "H2", 2, 1, 0b00100, 1204, {1, 2});
    birch->Blizniak = 1;
    birch->Garaz = 2;
    birch->Sypialnie = 4;
    birch->Wysokosc = 85;
    TiProjekt* elm = add("Elm tree", "H3", 3, 2, 0b00110, 1800, {2});
    elm->Szeregowy = 1;
    elm->DachKat = 450;
    elm->DzialkaSzerokosc = 200;
    // Shares identifier H1 with Aster, so a favourite stored as H1 brings back both designs. It
    // has no authors and only bit 4 set, so it is the only design in collection 4.
    add("Aster Twin", "H1", 1, 0, 0b10000, 900, {});
    return projekty;
}

std::vector<std::string> Names(const TiProjektList& list)
{
    std::vector<std::string> names;
    for (const TiProjekt* p : list)
        names.push_back(p->Nazwa);
    return names;
}

using TNames = std::vector<std::string>;

} // namespace

TEST(KatalogFilters, CollectionsKindsAndSearchesKeepCatalogueOrder)
{
    const TiProjekty projekty = Catalogue();
    EXPECT_EQ(Names(AllDesigns(projekty)).size(), 4u);
    EXPECT_EQ(Names(CollectionDesigns(projekty, 1)), (TNames{"Aster", "Elm tree"}));
    EXPECT_EQ(Names(CollectionDesigns(projekty, 2)), (TNames{"Birch", "Elm tree"}));
    EXPECT_EQ(Names(CollectionDesigns(projekty, 4)), (TNames{"Aster Twin"}));
    EXPECT_EQ(Names(KindDesigns(projekty, 1)), (TNames{"Aster", "Aster Twin"}));

    struct TCase {
        const char* name;
        TiSearchCriteria criteria;
        TNames found;
    };
    const auto with = [](auto set) {
        TiSearchCriteria c;
        set(c);
        return c;
    };
    // Boundaries are inclusive: minimum 120,5 keeps Aster at 1205, and maximum 120,4 keeps Birch
    // at 1204. Storeys and garage take a combo item one above the stored value, so 2 finds
    // Kondygnacje 1 and 3 finds Garaz 2. Author 3 is index 2. A design whose field is zero, such
    // as Aster's height, is never excluded by an upper limit.
    const TCase cases[] = {
        {"nothing filled", {}, {"Aster", "Birch", "Elm tree", "Aster Twin"}},
        {"name in any case", with([](auto& c) { c.Nazwa = "aSTer"; }), {"Aster", "Aster Twin"}},
        {"minimum 120,5 m2", with([](auto& c) { c.PowierzchniaMin = 120.5; }), {"Aster", "Elm tree"}},
        {"maximum", with([](auto& c) { c.PowierzchniaMax = 120.4; }), {"Birch", "Aster Twin"}},
        {"storeys item 2: usable attic", with([](auto& c) { c.Kondygnacje = 2; }), {"Birch"}},
        {"kind item 3", with([](auto& c) { c.Styl = 3; }), {"Elm tree"}},
        {"detached", with([](auto& c) { c.Zabudowa = 1; }), {"Aster", "Aster Twin"}},
        {"semi-detached", with([](auto& c) { c.Zabudowa = 2; }), {"Birch"}},
        {"terraced", with([](auto& c) { c.Zabudowa = 3; }), {"Elm tree"}},
        {"author item 3 (third author)", with([](auto& c) { c.Autor = 3; }), {"Birch", "Elm tree"}},
        {"two garage places", with([](auto& c) { c.Garaz = 3; }), {"Birch"}},
        {"bedrooms at least", with([](auto& c) { c.Sypialnie = 3; }), {"Birch"}},
        {"height at most 8,5", with([](auto& c) { c.Wysokosc = 8.5; }), {"Aster", "Birch", "Elm tree", "Aster Twin"}},
        {"roof at most 40", with([](auto& c) { c.DachKat = 40; }), {"Aster", "Birch", "Aster Twin"}},
        {"plot width at most 19", with([](auto& c) { c.DzialkaSzerokosc = 19; }), {"Aster", "Birch", "Aster Twin"}},
        {"several fields", with([](auto& c) { c.Nazwa = "e"; c.PowierzchniaMin = 100; c.Autor = 3; }), {"Elm tree"}},
        {"finds nothing", with([](auto& c) { c.Nazwa = "Oak"; }), {}},
    };
    // SCOPED_TRACE names the case in any failure, since every case shares the one EXPECT_EQ.
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Names(SearchDesigns(projekty, c.criteria)), c.found);
    }
}

TEST(KatalogFilters, EditValuesThatAreNotNumbersAreRefused)
{
    std::optional<double> decimal;
    EXPECT_TRUE(ParseSearchDecimal("120,5", decimal));
    EXPECT_EQ(decimal, 120.5);
    EXPECT_TRUE(ParseSearchDecimal(" 7.25 ", decimal));
    EXPECT_EQ(decimal, 7.25);
    // An empty edit is accepted and clears the value, so the field counts as unfilled. A refused
    // text also leaves the optional empty.
    EXPECT_TRUE(ParseSearchDecimal("", decimal));
    EXPECT_FALSE(decimal);
    for (const char* bad : {"abc", "12a", "1,2,3", "nan", "inf"}) {
        EXPECT_FALSE(ParseSearchDecimal(bad, decimal)) << bad;
        EXPECT_FALSE(decimal);
    }
    std::optional<int> integer;
    EXPECT_TRUE(ParseSearchInteger("3", integer));
    EXPECT_EQ(integer, 3);
    EXPECT_FALSE(ParseSearchInteger("2,5", integer));
    EXPECT_FALSE(integer);
}

TEST(KatalogFormats, TenthsAndMoney)
{
    // FormatTenths drops the leading zero, so 5 gives ",5", and shows a dash for zero. FormatMoney
    // takes hundredths, groups thousands with spaces, and gives an empty string for zero.
    EXPECT_EQ(FormatTenths(1234), "123,4");
    EXPECT_EQ(FormatTenths(5), ",5");
    EXPECT_EQ(FormatTenths(0), "-");
    EXPECT_EQ(FormatMoney(123456789), "1 234 567,89");
    EXPECT_EQ(FormatMoney(12345), "123,45");
    EXPECT_EQ(FormatMoney(1234567), "12 345,67");
    EXPECT_EQ(FormatMoney(1234567890), "12 345 678,90");
    EXPECT_EQ(FormatMoney(0), "");
}

TEST(Ulubione, StoredFormKeepsOrderAndDropsUnknownIdentifiers)
{
    const TiProjekty projekty = Catalogue();
    // "H1" names two designs: both join; "h2" differs in case and "X" is no design.
    const TiProjektList list = TiUlubione::Parsed("H3,X,h2,H1,", projekty);
    EXPECT_EQ(Names(list), (TNames{"Elm tree", "Aster", "Aster Twin"}));
    EXPECT_EQ(TiUlubione::Joined(list), "H3,H1,H1");
    EXPECT_TRUE(TiUlubione::Parsed("", projekty).empty());
}

TEST(KatalogPaging, PageButtonsAndLayoutSwitch)
{
    struct TCase {
        int length, slots, page, first, last;
    };
    // With 40 pages the buttons form a window of 15 around the current page. Zero-based page 19 is
    // page 20, which gives buttons 13 to 27. Near either end the window is held against 1 or 40.
    const TCase cases[] = {
        {40 * 12, 12, 19, 13, 27}, // page 20 of 40
        {40 * 12, 12, 1, 1, 15},   // page 2
        {40 * 12, 12, 38, 26, 40}, // page 39
        {13, 12, 1, 1, 2},         // 13 designs: two pages
        {0, 12, 0, 1, 1},          // an empty list still has page 1
    };
    for (const TCase& c : cases) {
        const TiPageButtons b = PageButtonsFor(c.length, c.slots, c.page);
        EXPECT_EQ(b.First, c.first) << c.length << " " << c.page;
        EXPECT_EQ(b.Last, c.last) << c.length << " " << c.page;
        EXPECT_EQ(b.Current, c.page + 1);
    }
    EXPECT_EQ(PageCount(13, 12), 2);
    // Tiles page 3 (designs 25..36) becomes detail page 6 (designs 25..28).
    EXPECT_EQ(PageAfterLayoutSwitch(2, 12, 4), 6);
    EXPECT_EQ(PageAfterLayoutSwitch(6, 4, 12), 2);
}
