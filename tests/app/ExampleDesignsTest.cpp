// The example designs beside the house area of the financial calculator:
// the range and the pick, then on the started title typing an area brings
// designs of about that size, and a click opens one.
#include "ShellFixtures.h"

#include "app/FormaExampleDesigns.h"
#include "core/LanguageTables.h"
#include "pages/iEffectGroups.h"
#include "pages/iEffectTexts.h"
#include "platform/FlatSpinEdits.h"
#include "platform/Registry.h"
#include "support/ScopedPlatformHooks.h"

#include <gtest/gtest.h>

#include <set>

using namespace title_test;

namespace {

// text with its two "#" replaced.
std::string WithNumbers(std::string text, const std::string& first, const std::string& second)
{
    for (const std::string* number : {&first, &second})
        text.replace(text.find('#'), 1, *number);
    return text;
}

TEST(ExampleDesigns, RangeStaysWithin20SquareMetresAndNeverBelowZero)
{
    struct Case {
        int64_t area, low, high;
    };
    for (const Case c : {Case{140, 120, 160}, Case{10, 0, 30}, Case{20, 0, 40}, Case{0, 0, 20}, Case{-30, 0, 0},
                         Case{1000, 980, 1020}}) {
        const TiExampleRange range = ExampleRange(c.area);
        EXPECT_EQ(range.Low, c.low) << c.area;
        EXPECT_EQ(range.High, c.high) << c.area;
    }
}

TEST(ExampleDesigns, DesignsOfTheRangeIncludeBothEndsAndKeepCatalogueOrder)
{
    TiProjekty projekty;
    for (const int32_t tenths : {1601, 1600, 1199, 1200, 1405, 0}) {
        projekty.Projekty.push_back(std::make_unique<TiProjekt>());
        projekty.Projekty.back()->PowUzytkowa = tenths;
    }
    const auto areas = [](const TiProjektList& list) {
        std::vector<int32_t> tenths;
        for (const TiProjekt* p : list)
            tenths.push_back(p->PowUzytkowa);
        return tenths;
    };
    EXPECT_EQ(areas(AreaDesigns(projekty, 120, 160)), (std::vector<int32_t>{1600, 1200, 1405}));
    EXPECT_EQ(areas(AreaDesigns(projekty, 0, 30)), (std::vector<int32_t>{0}));
    // Ends far beyond any area stored neither overflow nor lose a design.
    EXPECT_EQ(AreaDesigns(projekty, INT64_MIN, INT64_MAX).size(), 6u);
    EXPECT_TRUE(AreaDesigns(projekty, INT64_MAX - 5, INT64_MAX).empty());
}

TEST(ExampleDesigns, PickGivesTwoDifferentDesignsOfTheListOrFewerWhenItIsShort)
{
    std::mt19937 random(7);
    EXPECT_EQ(PickExamples(0, random).First, -1);
    EXPECT_EQ(PickExamples(0, random).Second, -1);
    const TiExamplePick one = PickExamples(1, random);
    EXPECT_EQ(one.First, 0);
    EXPECT_EQ(one.Second, -1);
    for (const int count : {2, 3, 18}) {
        std::set<int> seen;
        for (int round = 0; round < 200; ++round) {
            const TiExamplePick pick = PickExamples(count, random);
            ASSERT_GE(pick.First, 0);
            ASSERT_LT(pick.First, count);
            ASSERT_GE(pick.Second, 0);
            ASSERT_LT(pick.Second, count);
            ASSERT_NE(pick.First, pick.Second);
            seen.insert(pick.First);
            seen.insert(pick.Second);
        }
        // Every design of the list gets its turn.
        EXPECT_EQ(static_cast<int>(seen.size()), count);
    }
}

class ExampleDesignsTest : public ShellTest {
protected:
    // The title in Lithuanian on the house page of the financial
    // calculator, its first examples shown.
    void OpenHousePage()
    {
        ASSERT_NO_FATAL_FAILURE(Start(2, "lt", "budowa_start"));
        Go("budowa_start_krok1", "budowa_krok1");
        Go("budowa_krok1_kalkulator", "kalkulator_finansowy");
        Go("kalkulator_finansowy_strona4", "kalkulator_finansowy_4");
        ASSERT_TRUE(RunUntil([&] { return Part<TControl>(*window, "finansowy_dom_powierzchnia")->Visible(); },
                             kPatience));
        ASSERT_TRUE(Settled());
    }

    // Waits until the examples have come in (or there are none to show).
    bool Settled()
    {
        return RunUntil([&] { return window->ExampleState() == 2 || Visible("kalkulator_projekty_nic"); }, kPatience);
    }

    bool Visible(const std::string& name) { return Part<TControl>(*window, name)->Visible(); }
    std::string Said(const std::string& name) { return Part<TiEffectText>(*window, name)->Text(); }

    // Types an area into the house area field and stays in it.
    void TypeArea(const QString& text)
    {
        auto* field = Part<TWinControl>(*window, "finansowy_dom_powierzchnia");
        if (!field->Focused()) {
            MouseClick(field, field->Width() / 3, field->Height() / 2);
            RunFor(50);
        }
        KeyStroke(field, Qt::Key_A, Qt::ControlModifier);
        KeyStroke(field, Qt::Key_Delete);
        for (const QChar c : text)
            KeyStroke(field, 0, Qt::NoModifier, QString(c));
    }

    // The names of the designs the examples show.
    std::multiset<std::string> ShownNames()
    {
        std::multiset<std::string> names;
        for (const char* slot : {"1", "2"}) {
            if (Visible(std::string("kalkulator_projekt") + slot + "_grupa"))
                names.insert(Said(std::string("kalkulator_projekt") + slot + "_nazwa"));
        }
        return names;
    }

    // The names of the title's designs whose usable area is within the
    // range, in m².
    std::multiset<std::string> NamesWithin(double low, double high)
    {
        std::multiset<std::string> names;
        for (const auto& projekt : window->Projekty().Projekty) {
            const double area = projekt->PowUzytkowa / 10.0;
            if (low <= area && area <= high)
                names.insert(projekt->Nazwa);
        }
        return names;
    }

    TScopedRegistryFile registry;
};

TEST_F(ExampleDesignsTest, TypingAnAreaBringsDesignsOfAboutThatSizeAndAClickOpensOne)
{
    ASSERT_NO_FATAL_FAILURE(OpenHousePage());
    // The default 140 m²: two of the designs from 120 to 160 m².
    std::multiset<std::string> shown = ShownNames();
    ASSERT_EQ(shown.size(), 2u);
    const std::multiset<std::string> around140 = NamesWithin(120, 160);
    ASSERT_GT(around140.size(), 2u);
    for (const std::string& name : shown)
        EXPECT_EQ(around140.count(name), 1u) << name;
    EXPECT_NE(*shown.begin(), *shown.rbegin());
    EXPECT_TRUE(Visible("kalkulator_projekty_opis"));
    EXPECT_FALSE(Visible("kalkulator_projekty_nic"));
    EXPECT_TRUE(Visible("kalkulator_projekty_przycisk"));
    KeepSnapshot(Snapshot(pages), "examples_140");
    // The thumbnails are drawn where the slots stand.
    const auto* slot2 = Part<TControl>(*window, "kalkulator_projekt2_chrome");
    const QPoint inSlot2(slot2->Left() + slot2->Width() / 2, slot2->Top() + slot2->Height() / 3);
    const uint32_t withExample = Pixel(Snapshot(pages), inSlot2.x(), inSlot2.y());

    // 60 m² while the field keeps the focus: the two designs from 40 to
    // 80 m² take their place.
    const std::multiset<std::string> around60 = NamesWithin(40, 80);
    ASSERT_EQ(around60.size(), 2u);
    TypeArea("60");
    EXPECT_TRUE(RunUntil([&] { return window->ExampleState() == 2 && ShownNames() == around60; }, kPatience));
    EXPECT_EQ(Said("kalkulator_projekty_opis"), WithNumbers(LanguageText("kalk_projekty_opis"), "40", "80"));

    // 300 m²: nothing that large.
    ASSERT_TRUE(NamesWithin(280, 320).empty());
    TypeArea("300");
    EXPECT_TRUE(RunUntil([&] { return Visible("kalkulator_projekty_nic"); }, kPatience));
    EXPECT_TRUE(ShownNames().empty());
    EXPECT_FALSE(Visible("kalkulator_projekty_opis"));
    EXPECT_FALSE(Visible("kalkulator_projekty_przycisk"));
    EXPECT_NE(Pixel(Snapshot(pages), inSlot2.x(), inSlot2.y()), withExample);

    // 77 m², then leaving the field at once: one design, in the first slot.
    const std::multiset<std::string> around77 = NamesWithin(57, 97);
    ASSERT_EQ(around77.size(), 1u);
    TypeArea("77");
    KeyStroke(Part<TWinControl>(*window, "finansowy_dom_powierzchnia"), Qt::Key_Tab);
    ASSERT_TRUE(Settled());
    EXPECT_TRUE(Visible("kalkulator_projekt1_grupa"));
    EXPECT_FALSE(Visible("kalkulator_projekt2_grupa"));
    EXPECT_EQ(ShownNames(), around77);

    // The example opens its design page.
    Click("kalkulator_projekt1_przycisk");
    ASSERT_TRUE(RunUntil([&] { return window->CurrentProject() && !pages->InTransition(); }, kPatience));
    EXPECT_EQ(window->CurrentProject()->Nazwa, *around77.begin());
    EXPECT_EQ(window->CurrentProject()->PowUzytkowa, 771);
}

TEST_F(ExampleDesignsTest, TheButtonListsEveryDesignOfTheRange)
{
    ASSERT_NO_FATAL_FAILURE(OpenHousePage());
    TypeArea("170");
    KeyStroke(Part<TWinControl>(*window, "finansowy_dom_powierzchnia"), Qt::Key_Tab);
    ASSERT_TRUE(RunUntil([&] { return window->ExampleState() == 2 && ShownNames().size() == 2; }, kPatience));
    Go("kalkulator_projekty_przycisk", "spis_A1");
    std::multiset<std::string> listed;
    for (const TiProjekt* projekt : window->CatalogueList())
        listed.insert(projekt->Nazwa);
    EXPECT_EQ(listed, NamesWithin(150, 190));
    EXPECT_EQ(Said("spis_tytul"), LanguageText("widok_domy"));
    // The tiles show them, the first in the first tile.
    EXPECT_TRUE(Visible("spis_projekt1_grupa"));
    EXPECT_EQ(Said("spis_projekt1_nazwa"), window->CatalogueList().front()->Nazwa);
}

} // namespace
