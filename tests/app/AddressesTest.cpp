// The address page end to end: a voivodeship chosen on the map, a district
// and a commune from the lists above their buttons, the sheet of their
// offices with its links, and its printout.
#include "ShellFixtures.h"

#include "app/FormaAddresses.h"
#include "core/CodePages.h"
#include "pages/iEffectGroups.h"
#include "pages/iEffectImages.h"
#include "pages/iEffectMaps.h"
#include "pages/iEffectTexts.h"
#include "platform/FlatListBoxes.h"
#include "platform/Printers.h"
#include "platform/Widgets.h"
#include "support/ScopedHooks.h"
#include "support/TempFolder.h"

#include <QListWidget>

using namespace title_test;

namespace {

std::string Text(const char* utf8)
{
    // Strings with Polish letters are turned into the program's code page so they compare equal to
    // what the lists and texts hold. Plain ASCII strings are compared without this.
    return CodePageFromUtf8(utf8);
}

class AddressesTest : public ShellTest {
protected:
    void OpenAddresses()
    {
        // A fatal failure inside Start returns from this helper before Go, and callers wrap the
        // helper in ASSERT_NO_FATAL_FAILURE so that the test stops too.
        ASSERT_NO_FATAL_FAILURE(Start(5, "en", "budowa_start"));
        Go("header_menu_adresy", "adresy");
    }

    // A click on the map at (x, y) of the map.
    void ClickMap(int x, int y)
    {
        // The point is given relative to the map but the click goes to pages, so the map's Left
        // and Top are added. The wait lets the click be handled before the caller checks.
        auto* map = Part<TControl>(*window, "adresy_mapa");
        MouseClick(pages, map->Left() + x, map->Top() + y);
        RunFor(100);
    }

    std::vector<std::string> Items(const char* list)
    {
        TStringList* items = Part<TFlatListBox>(*window, list)->Items();
        std::vector<std::string> texts;
        for (int i = 0; i < items->Count(); ++i)
            texts.push_back(items->Strings(i));
        return texts;
    }

    // Opens the list with its button and clicks the item with that text.
    void Pick(const char* button, const char* list, const std::string& item)
    {
        // Two clicks closer than the double-click time make a double click.
        RunFor(500);
        Click(button);
        auto* box = Part<TFlatListBox>(*window, list);
        // A button acts once its pressing has been drawn.
        ASSERT_TRUE(RunUntil([&] { return box->Visible(); }, kPatience)) << list;
        // IndexOf gives -1 for a missing text, so the assertion reports the text that was not
        // found.
        const int index = box->Items()->IndexOf(item);
        ASSERT_GE(index, 0) << item;
        auto* widget = static_cast<QListWidget*>(WidgetOf(box));
        // Item rectangles are in the viewport's coordinates, but the click goes to the list
        // widget, so the centre is mapped from the viewport to the widget.
        const QRect rect = widget->visualItemRect(widget->item(index));
        const QPoint at = widget->viewport()->mapTo(widget, rect.center());
        MouseClick(box, at.x(), at.y());
        // Picking an item closes the list, so the helper waits for that before the caller checks
        // the result.
        ASSERT_TRUE(RunUntil([&] { return !box->Visible(); }, kPatience)) << item;
        RunFor(100);
    }

    // The link texts over the sheet, by what they open.
    std::vector<std::string> LinkTargets()
    {
        std::vector<std::string> targets;
        auto* group = Part<TiGroup>(*window, "adresy_grupa");
        for (int i = 0; i < group->MemberCount(); ++i) {
            // Members that are not texts, or are hidden, are skipped, so only the links shown on
            // the current sheet are collected.
            auto* text = dynamic_cast<TiEffectText*>(group->Members(i));
            if (text && text->Visible())
                targets.push_back(text->TagString);
        }
        return targets;
    }

    bool Contains(const std::vector<std::string>& list, const std::string& item)
    {
        return std::find(list.begin(), list.end(), item) != list.end();
    }
};

TEST_F(AddressesTest, TheMapAndTheListsLeadToTheSheetOfTheChosenDistrictAndCommune)
{
    ASSERT_NO_FATAL_FAILURE(OpenAddresses());
    EXPECT_FALSE(Button("adres_powiat_button")->Enabled()) << "no voivodeship yet";
    EXPECT_TRUE(Items("adres_powiat_list").empty());
    EXPECT_FALSE(Part<TControl>(*window, "teksty_body_grupa")->Visible());
    // Taken before any choice, so later snapshots can be compared pixel by pixel against it.
    const QImage before = Snapshot(pages);

    // The north-west region of the map is Nadrzeckie, voivodeship 1.
    ClickMap(60, 70);
    EXPECT_EQ(window->Voivodeship(), 1);
    EXPECT_EQ(Part<TiEffectMap>(*window, "adresy_mapa")->FilePressed(), 0);
    const QImage chosen = Snapshot(pages);
    KeepSnapshot(chosen, "adresy_mapa");
    auto* map = Part<TControl>(*window, "adresy_mapa");
    // (40, 60) lies in the chosen region and (200, 60) in another one, so only the first may
    // change.
    EXPECT_NE(Pixel(chosen, map->Left() + 40, map->Top() + 60), Pixel(before, map->Left() + 40, map->Top() + 60))
        << "the chosen region is tinted";
    EXPECT_EQ(Pixel(chosen, map->Left() + 200, map->Top() + 60), Pixel(before, map->Left() + 200, map->Top() + 60))
        << "the others are not";
    EXPECT_TRUE(Button("adres_powiat_button")->Enabled());
    EXPECT_EQ(Part<TiEffectText>(*window, "adres_powiat_text")->Text(), "(wybierz)");
    const std::vector<std::string> districts = {"Lipnica (miasto na prawach powiatu)", "lipnicki (powiat ziemski)",
                                                Text("olszański (powiat ziemski)")};
    // The list holds the districts sorted and not in their stored order.
    EXPECT_EQ(Items("adres_powiat_list"), districts) << "sorted";
    // Three items: (3 + 1) x 14 + 2 pixels, right above the button.
    auto* list = Part<TControl>(*window, "adres_powiat_list");
    auto* button = Part<TControl>(*window, "adres_powiat_button");
    EXPECT_EQ(list->Height(), 58);
    // The list opens just above its button: its bottom edge meets the button's top and their left
    // edges match.
    EXPECT_EQ(list->Top() + list->Height(), button->Top());
    EXPECT_EQ(list->Left(), button->Left());

    // A district of three communes: the commune list opens, no sheet yet.
    ASSERT_NO_FATAL_FAILURE(Pick("adres_powiat_button", "adres_powiat_list", "lipnicki (powiat ziemski)"));
    EXPECT_FALSE(list->Visible());
    EXPECT_FALSE(Button("adres_powiat_button")->Pressed());
    // The button's text drops the bracketed kind of district.
    EXPECT_EQ(Part<TiEffectText>(*window, "adres_powiat_text")->Text(), "lipnicki");
    EXPECT_TRUE(Button("adres_gmina_button")->Enabled());
    EXPECT_EQ(Part<TiEffectText>(*window, "adres_gmina_text")->Text(), "(wybierz)");
    // A district with several communes waits for a commune before showing the sheet.
    EXPECT_FALSE(window->SheetShown());

    ASSERT_NO_FATAL_FAILURE(Pick("adres_gmina_button", "adres_gmina_list", Text("Kępa Nadrzeczna (gmina miejsko-wiejska)")));
    ASSERT_TRUE(window->SheetShown());
    EXPECT_EQ(Part<TiEffectText>(*window, "adresy_body_title")->Text(), Text("Kępa Nadrzeczna - gmina miejsko-wiejska"));
    EXPECT_EQ(Part<TiEffectText>(*window, "adresy_body_subtitle")->Text(), Text("POWIAT LIPNICKI, WOJEWÓDZTWO NADRZECKIE"));
    // The sheet arrives with a page transition. Only after it ends and the titles' group has had
    // time to appear is the group checked.
    ASSERT_TRUE(RunUntil([&] { return !pages->InTransition(); }, kPatience));
    RunFor(600); // the titles' group covers itself in
    EXPECT_TRUE(Part<TControl>(*window, "teksty_body_grupa")->Visible());
    // Commune, district, two voivodeship offices, one regional and two
    // central institutions, each with its e-mail and web address.
    const std::vector<std::string> links = LinkTargets();
    EXPECT_EQ(links.size(), 14u);
    for (const char* target : {"mailto:umig@kepa.example", "http://www.kepa-nadrzeczna.example",
                               "mailto:starostwo@powiat-lipnicki.example", "mailto:winb@nadrzeckie.example",
                               "http://www.rdos-lipnica.example", "http://www.gunb.example"})
        EXPECT_TRUE(Contains(links, target)) << target;
    const QImage sheet = Snapshot(pages);
    KeepSnapshot(sheet, "adresy_arkusz");
    auto* body = Part<TControl>(*window, "adresy_body");
    EXPECT_EQ(body->Left(), 50);
    EXPECT_GT(body->Height(), 300) << "three sections of offices";
    // Near-black pixels are counted on every second column of the body, with rows cut off at 540.
    int ink = 0;
    for (int y = body->Top(); y < std::min(body->Top() + body->Height(), 540); ++y) {
        for (int x = body->Left(); x < body->Left() + body->Width(); x += 2)
            ink += Near(Pixel(sheet, x, y), 0x000000, 60) ? 1 : 0;
    }
    EXPECT_GT(ink, 100) << "the offices' names in black";
    EXPECT_TRUE(Part<TControl>(*window, "teksty_scroller")->Enabled()) << "the sheet is taller than the text area";

    // The city district has one commune: its sheet shows at once, and the
    // commune button stays disabled and blank.
    ASSERT_NO_FATAL_FAILURE(Pick("adres_powiat_button", "adres_powiat_list", "Lipnica (miasto na prawach powiatu)"));
    // A district with a single commune shows its sheet without a commune being chosen, so Commune
    // stays null and its button stays off.
    EXPECT_TRUE(window->SheetShown());
    EXPECT_EQ(window->Commune(), nullptr);
    EXPECT_FALSE(Button("adres_gmina_button")->Enabled());
    EXPECT_EQ(Part<TiEffectText>(*window, "adres_gmina_text")->Text(), "");
    EXPECT_EQ(Part<TiEffectText>(*window, "adresy_body_title")->Text(), "Lipnica - miasto na prawach powiatu");
    EXPECT_EQ(Part<TiEffectText>(*window, "adresy_body_subtitle")->Text(), Text("WOJEWÓDZTWO NADRZECKIE"));
    EXPECT_TRUE(Contains(LinkTargets(), "http://www.lipnica.example"));
    EXPECT_FALSE(Contains(LinkTargets(), "mailto:umig@kepa.example")) << "the previous sheet's links are gone";

    // Another voivodeship clears the choice and the sheet.
    ClickMap(200, 180);
    EXPECT_EQ(window->Voivodeship(), 4);
    EXPECT_FALSE(window->SheetShown());
    EXPECT_EQ(window->District(), nullptr);
    EXPECT_FALSE(Button("adres_gmina_button")->Enabled());
    EXPECT_TRUE(LinkTargets().empty());
    EXPECT_EQ(Items("adres_powiat_list").size(), 2u);
}

TEST_F(AddressesTest, AClickBesideAnOpenListClosesItAndTheSheetPrintsAsAPdf)
{
    ASSERT_NO_FATAL_FAILURE(OpenAddresses());
    ClickMap(200, 70); // Wrzosowe
    EXPECT_EQ(window->Voivodeship(), 2);
    Click("adres_powiat_button");
    ASSERT_TRUE(RunUntil([&] { return Part<TControl>(*window, "adres_powiat_list")->Visible(); }, kPatience));
    EXPECT_TRUE(Button("adres_powiat_button")->Pressed());
    // The wait keeps this click from joining the button's click into a double click.
    RunFor(500);
    // (300, 560) lies outside the open list.
    MouseClick(pages, 300, 560);
    RunFor(100);
    EXPECT_FALSE(Part<TControl>(*window, "adres_powiat_list")->Visible()) << "the glass behind the list closes it";
    EXPECT_FALSE(Button("adres_powiat_button")->Pressed());

    ASSERT_NO_FATAL_FAILURE(Pick("adres_powiat_button", "adres_powiat_list", "borowiecki (powiat ziemski)"));
    ASSERT_NO_FATAL_FAILURE(Pick("adres_gmina_button", "adres_gmina_list", Text("Wrzosówka (gmina wiejska)")));
    ASSERT_TRUE(window->SheetShown());

    TempFolder folder;
    const std::string pdf = folder.File("adresy.pdf");
    int dialogs = 0;
    // The hook stands in for the print dialog. It counts how often it is shown, sends the output
    // to the temporary PDF and accepts by returning true.
    TScopedPrinterDialog dialog([&](TPrinter& printer) {
        ++dialogs;
        printer.SetOutputFile(pdf);
        return true;
    });
    RunFor(500);
    Click("iEffectButton1");
    // The test goes on only once the dialog has been shown once and the printer has finished.
    ASSERT_TRUE(RunUntil([&] { return dialogs == 1 && !Printer().Printing(); }, kPatience));
    // Resetting the output file keeps later printing out of the temporary folder.
    Printer().SetOutputFile("");
    const std::string bytes = TempFolder::Read(pdf);
    EXPECT_TRUE(bytes.starts_with("%PDF")) << "printed into " << pdf;
    EXPECT_NE(bytes.find("/Type /Page"), std::string::npos);

    // A cancelled set-up prints nothing.
    TScopedPrinterDialog cancel([&](TPrinter&) { return false; });
    // The earlier PDF is removed, so the check below can only see a file written by this second
    // print.
    std::filesystem::remove(pdf);
    RunFor(500);
    Click("iEffectButton1");
    RunFor(300);
    // The second hook returns false, which cancels the set-up, and no file is written.
    EXPECT_FALSE(std::filesystem::exists(pdf));
}

} // namespace
