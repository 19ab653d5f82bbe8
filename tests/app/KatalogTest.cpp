// The catalogue of house designs on the offscreen title, driven with the
// mouse: the list in both layouts with its pages, collections, kinds, the
// search window, favourites kept across a restart, and the design pages
// with previous/next and the description view.
#include "ShellFixtures.h"

#include "app/KatalogFormats.h"
#include "app/iChromesOld.h"
#include "core/LanguageTables.h"
#include "imaging/iBitmapsOld.h"
#include "pages/iEffectSlideShows.h"
#include "pages/iEffectTexts.h"
#include "platform/FlatComboBoxes.h"
#include "platform/FlatEdits.h"
#include "platform/Registry.h"
#include "support/ScopedPlatformHooks.h"

using namespace title_test;

namespace {

class KatalogTest : public ShellTest {
protected:
    void ToList(const std::string& control) { ClickTo(control, {"spis_A1", "spis_A2", "spis_B1", "spis_B2"}); }
    void ToDesign(const std::string& control) { ClickTo(control, {"projekt_1", "projekt_2"}); }

    std::vector<std::string> ListedNames() const
    {
        std::vector<std::string> names;
        for (const TiProjekt* p : window->CatalogueList())
            names.push_back(p->Nazwa);
        return names;
    }
    std::string SlotName(int slot) const
    {
        const char* prefix = window->TilesLayout() ? "spis_projekt" : "spisB_projekt";
        return NamedPart<TiEffectText>(*window, prefix + std::to_string(slot) + "_nazwa")->Text();
    }
    bool SlotShown(int slot) const
    {
        const char* prefix = window->TilesLayout() ? "spis_projekt" : "spisB_projekt";
        return NamedPart<TControl>(*window, prefix + std::to_string(slot) + "_grupa")->Visible();
    }
    // The page-number buttons on screen, in order.
    std::vector<int> PageButtonsShown() const
    {
        std::vector<int> shown;
        for (int n = 1; n <= 50; ++n) {
            auto* button = NamedPart<TControl>(*window, (n < 10 ? "spis_strona_0" : "spis_strona_") + std::to_string(n));
            if (button->Visible())
                shown.push_back(n);
        }
        return shown;
    }

    TScopedRegistryFile registry;
};

std::string Upper(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

} // namespace

TEST_F(KatalogTest, ListsPagesLayoutsFiltersSearchFavouritesAndDesignPages)
{
    ASSERT_NO_FATAL_FAILURE(Start(2, "lt", "budowa_start"));
    const TiProjekty& projekty = window->Projekty();
    ASSERT_EQ(projekty.Projekty.size(), 18u);

    // All designs in tiles: 12 on the first page, thumbnails drawn.
    ToList("header_menu_projekty");
    EXPECT_EQ(window->ListMode(), TiListMode::All);
    EXPECT_EQ(window->CatalogueList().size(), 18u);
    EXPECT_EQ(Part<TiEffectText>(*window, "spis_tytul")->Text(), LanguageText("widok_projekty_domow"));
    EXPECT_EQ(SlotName(1), projekty.Projekty[0]->Nazwa);
    EXPECT_TRUE(SlotShown(12));
    EXPECT_EQ(PageButtonsShown(), (std::vector<int>{1, 2}));
    EXPECT_FALSE(Part<TControl>(*window, "spis_poprzednie_przycisk")->Enabled());
    EXPECT_TRUE(Part<TControl>(*window, "spis_nastepne_przycisk")->Enabled());
    // An inactive design's card cannot be pressed.
    EXPECT_FALSE(Part<TControl>(*window, "spis_projekt5_przycisk")->Enabled());
    {
        auto* chrome = Part<TiChromeOld>(*window, "spis_projekt1_chrome");
        ASSERT_NE(chrome->ExternalPicture(), nullptr);
        const QImage page = Snapshot(pages);
        KeepSnapshot(page, "catalogue_tiles");
        // The roof, painted in the design's own colour, is not the gray of the picture.
        int coloured = 0;
        for (int y = chrome->Top(); y < chrome->Top() + chrome->Height(); ++y)
            for (int x = chrome->Left(); x < chrome->Left() + chrome->Width(); ++x) {
                const QRgb c = page.pixel(x, y);
                coloured += std::abs(qRed(c) - qBlue(c)) > 40;
            }
        EXPECT_GT(coloured, 500);
    }

    // Page 2 holds the remaining six; back again.
    ToList("spis_nastepne_przycisk");
    EXPECT_EQ(window->PageIndex(), 1);
    EXPECT_EQ(SlotName(1), projekty.Projekty[12]->Nazwa);
    EXPECT_TRUE(SlotShown(6));
    EXPECT_FALSE(SlotShown(7));
    EXPECT_FALSE(Part<TControl>(*window, "spis_nastepne_przycisk")->Enabled());
    EXPECT_TRUE(Button("spis_strona_02")->Pressed());
    ToList("spis_strona_01");
    EXPECT_EQ(window->PageIndex(), 0);

    // The details: four a page, their values in tenths; page 2 of tiles is page 6 of details.
    ToList("spis_nastepne_przycisk");
    ToList("spis_porownanie_przycisk");
    EXPECT_FALSE(window->TilesLayout());
    EXPECT_EQ(window->PageIndex(), 3); // (12 * 1 + 1) div 4
    EXPECT_EQ(SlotName(1), projekty.Projekty[12]->Nazwa);
    const std::string values = Part<TiEffectText>(*window, "spisB_projekt1_wymiary")->Text();
    EXPECT_EQ(values.substr(0, values.find('\r')), FormatTenths(projekty.Projekty[12]->PowUzytkowa));
    EXPECT_EQ(PageButtonsShown(), (std::vector<int>{1, 2, 3, 4, 5}));
    ToList("spis_porownanie_przycisk");
    EXPECT_TRUE(window->TilesLayout());
    EXPECT_EQ(window->PageIndex(), 1);

    // A kind and a collection, in catalogue order.
    // (The start page's kind buttons and the estate's collection hotspots
    // come with their own pages; the operations they call are driven here.)
    TiPage* before = pages->ActivePage();
    window->ListKind(3);
    ASSERT_TRUE(RunUntil([&] { return !pages->InTransition() && pages->ActivePage() != before; }, kPatience));
    RunFor(300);
    for (const TiProjekt* p : window->CatalogueList())
        EXPECT_EQ(p->Styl, 3);
    EXPECT_EQ(Part<TiEffectText>(*window, "spis_tytul")->Text(), LanguageText("widok_domy_brenika"));
    before = pages->ActivePage();
    window->ListCollection(1);
    ASSERT_TRUE(RunUntil([&] { return !pages->InTransition() && pages->ActivePage() != before; }, kPatience));
    RunFor(300);
    EXPECT_EQ(Part<TiEffectText>(*window, "spis_tytul")->Text(), "Domy Parterowe");
    EXPECT_GE(window->CatalogueList().size(), 4u);
    for (const TiProjekt* p : window->CatalogueList())
        EXPECT_TRUE(p->InCollection(1));

    // The search window: a name and an area; then one that finds nothing.
    Click("header_menu_wyszukiwanie");
    RunFor(300);
    ASSERT_TRUE(Part<TControl>(*window, "wyszukiwanie_grupa")->Visible());
    // The plot sizes and the authors are asked for in Polish only.
    EXPECT_FALSE(Part<TControl>(*window, "wyszukiwanie_autor")->Visible());
    EXPECT_FALSE(Part<TControl>(*window, "wyszukiwanie_dzialka_szerokosc_etykieta")->Visible());
    EXPECT_TRUE(Part<TControl>(*window, "wyszukiwanie_nazwa")->Visible());
    Part<TFlatEdit>(*window, "wyszukiwanie_nazwa")->SetText("a");
    Part<TFlatEdit>(*window, "wyszukiwanie_powierzchnia_min")->SetText("120,5");
    Part<TFlatEdit>(*window, "wyszukiwanie_ilosc_sypialnie")->SetText("many");
    Part<TFlatComboBox>(*window, "wyszukiwanie_kondygnacje")->SetItemIndex(1); // single storey
    KeepSnapshot(Snapshot(pages), "catalogue_search");
    ToList("wyszukiwanie_ok");
    EXPECT_FALSE(Part<TControl>(*window, "wyszukiwanie_grupa")->Visible());
    EXPECT_EQ(Part<TFlatEdit>(*window, "wyszukiwanie_ilosc_sypialnie")->Text(), "");
    ASSERT_FALSE(window->CatalogueList().empty());
    for (const TiProjekt* p : window->CatalogueList()) {
        EXPECT_NE(Upper(p->Nazwa).find('A'), std::string::npos) << p->Nazwa;
        EXPECT_GE(p->PowUzytkowa, 1205);
        EXPECT_EQ(p->Kondygnacje, 0);
    }
    EXPECT_FALSE(Part<TControl>(*window, "spis_nic_wyszukiwanie")->Visible());
    Click("header_menu_wyszukiwanie");
    RunFor(300);
    Part<TFlatEdit>(*window, "wyszukiwanie_nazwa")->SetText("no such house");
    ToList("wyszukiwanie_ok");
    EXPECT_TRUE(window->CatalogueList().empty());
    EXPECT_TRUE(Part<TControl>(*window, "spis_nic_wyszukiwanie")->Visible());
    EXPECT_FALSE(Part<TControl>(*window, "spis_nic_ulubione")->Visible());
    EXPECT_FALSE(SlotShown(1));

    // Favourites: none yet; mark two on the list, release one of them.
    ToList("spis_notes_przycisk");
    EXPECT_TRUE(Part<TControl>(*window, "spis_nic_ulubione")->Visible());
    ToList("header_menu_projekty");
    // (Clicks apart by more than the double-click time.)
    const auto toggle = [&](int slot, size_t favourites) {
        Click("spis_projekt" + std::to_string(slot) + "_ulubione");
        EXPECT_TRUE(RunUntil([&] { return window->Favourites().List().size() == favourites; }, kPatience)) << slot;
        RunFor(600);
    };
    toggle(2, 1);
    toggle(4, 2);
    toggle(3, 3);
    toggle(2, 2);
    ASSERT_EQ(window->Favourites().List().size(), 2u);
    EXPECT_EQ(window->Favourites().List()[0], projekty.Projekty[3].get());
    EXPECT_EQ(window->Favourites().List()[1], projekty.Projekty[2].get());

    // A design opens on a design page; next skips the inactive fifth design.
    ToDesign("spis_projekt4_przycisk");
    EXPECT_EQ(window->CurrentProject(), projekty.Projekty[3].get());
    EXPECT_EQ(Part<TiEffectText>(*window, "nazwa_tekst")->Text(), projekty.Projekty[3]->Nazwa);
    EXPECT_TRUE(Button("menu_ulubione_dodaj")->Pressed());
    ASSERT_FALSE(projekty.Projekty[4]->IsActive());
    const std::string firstPage = pages->ActivePage()->Name();
    ToDesign("menu_projekt_prawo");
    EXPECT_NE(pages->ActivePage()->Name(), firstPage); // the other design page
    EXPECT_EQ(window->CurrentProject(), projekty.Projekty[5].get());
    ToDesign("menu_projekt_lewo");
    EXPECT_EQ(window->CurrentProject(), projekty.Projekty[3].get());

    // Outside Polish the design page shows the info strip, not the description.
    EXPECT_FALSE(Part<TControl>(*window, "projekt_menu_opis")->Visible());
    const std::string info = Part<TiEffectText>(*window, "info_parametry")->Text();
    EXPECT_EQ(info.substr(0, info.find('\r')), FormatTenths(projekty.Projekty[3]->PowUzytkowa));
    EXPECT_TRUE(Part<TControl>(*window, "widok_grupa")->Visible());
    KeepSnapshot(Snapshot(pages), "catalogue_design");

    // Back to the list at the design's page, the design highlighted.
    ToList("menu_spis");
    EXPECT_EQ(window->PageIndex(), 0);
    EXPECT_TRUE(Button("spis_projekt4_przycisk")->Pressed());

    // The favourites survive a restart (here in Polish, whose projects file
    // names the same designs), in their order.
    const std::vector<std::string> favourites = {projekty.Projekty[3]->Identyfikator,
                                                 projekty.Projekty[2]->Identyfikator};
    ASSERT_NO_FATAL_FAILURE(Restart("pl"));
    ASSERT_EQ(window->Favourites().List().size(), 2u);
    EXPECT_EQ(window->Favourites().List()[0]->Identyfikator, favourites[0]);
    EXPECT_EQ(window->Favourites().List()[1]->Identyfikator, favourites[1]);
    ToList("header_menu_notes");
    EXPECT_EQ(window->ListMode(), TiListMode::Favourites);
    EXPECT_TRUE(Button("header_menu_notes")->Pressed());
    EXPECT_EQ(SlotName(1), window->Favourites().List()[0]->Nazwa);
    EXPECT_TRUE(Button("spis_projekt1_ulubione")->Pressed());
    // Released on the favourites' list, a design leaves it at once.
    ToList("spis_projekt1_ulubione");
    ASSERT_EQ(window->CatalogueList().size(), 1u);
    EXPECT_EQ(window->CatalogueList()[0]->Identyfikator, favourites[1]);
    TRegistry stored;
    ASSERT_TRUE(stored.OpenKeyReadOnly("\\Software\\Vexo\\Brindle\\Korvel"));
    EXPECT_EQ(stored.ReadString("Ulubione"), favourites[1]);

    // The description view of that design, filled from its record.
    ToDesign("spis_projekt1_przycisk");
    ASSERT_TRUE(Part<TControl>(*window, "projekt_menu_opis")->Visible());
    Click("projekt_menu_opis");
    RunFor(600);
    EXPECT_EQ(window->ViewMode(), 5);
    const TiProjekt& shown = *window->CurrentProject();
    EXPECT_EQ(shown.Identyfikator, favourites[1]);
    EXPECT_EQ(Part<TiEffectText>(*window, "dane_opis")->Text(), shown.Opis);
    EXPECT_EQ(Part<TiEffectText>(*window, "dane_opis_technologia")->Text(), shown.Technologia);
    EXPECT_EQ(Part<TiEffectText>(*window, "dane_opis_wykonczenie")->Text(), shown.Wykonczenie);
    EXPECT_EQ(Part<TiEffectText>(*window, "dane_opis_tytul")->Text(), LanguageText("dane_charakterystyka"));
    EXPECT_NE(Part<TiEffectText>(*window, "autor_tekst")->Text().find(LanguageText("dane_autor")), std::string::npos);
    const std::string parameters = Part<TiEffectText>(*window, "dane_parametry")->Text();
    EXPECT_EQ(parameters.substr(0, parameters.find('\r')), FormatTenths(shown.PowUzytkowa));
    EXPECT_TRUE(Part<TControl>(*window, "dane_grupa_1")->Visible());
    EXPECT_FALSE(Part<TControl>(*window, "widok_grupa")->Visible());
    // Its icons show the values and say them in words.
    auto* garage = Part<TiEffectSlideShow>(*window, "ikona_garaz");
    EXPECT_EQ(garage->FileActive(), shown.Garaz);
    EXPECT_EQ(garage->Hint(), LanguageText("ikona_garaz_" + std::to_string(shown.Garaz)));
    EXPECT_EQ(Part<TiEffectSlideShow>(*window, "ikona_kominek")->Hint(),
              LanguageText("ikona_kominek") + ": " + LanguageText(shown.Kominek ? "tak" : "nie"));
    KeepSnapshot(Snapshot(pages), "catalogue_description");
}

TEST_F(KatalogTest, TheStartPageListsADesignKindAndACollection)
{
    ASSERT_NO_FATAL_FAILURE(Start(0, "en", "start"));
    ToList("start_brenik");
    EXPECT_EQ(window->ListMode(), TiListMode::Kind);
    EXPECT_EQ(Part<TiEffectText>(*window, "spis_tytul")->Text(), LanguageText("widok_domy_brenika"));
    ASSERT_FALSE(window->CatalogueList().empty());
    for (const TiProjekt* p : window->CatalogueList())
        EXPECT_EQ(p->Styl, 3);
    EXPECT_EQ(SlotName(1), window->CatalogueList()[0]->Nazwa);

    Go("header_menu_home", "start");
    RunFor(1500); // the page's groups fly in
    KeepSnapshot(Snapshot(pages), "catalogue_start");
    ToList("start_kolekcja_parter");
    EXPECT_EQ(window->ListMode(), TiListMode::Selection);
    EXPECT_EQ(Part<TiEffectText>(*window, "spis_tytul")->Text(), "Domy Parterowe");
    ASSERT_FALSE(window->CatalogueList().empty());
    for (const TiProjekt* p : window->CatalogueList())
        EXPECT_TRUE(p->InCollection(1));
}
