// Partner content and links: the forms of a link text, the title's folder
// written "^" (and names that would leave it), the address a link text
// opens, the document list, and the address sheet printed on A4.
#include "app/AddressPrintout.h"
#include "app/DocumentShelf.h"
#include "app/FormaLinks.h"
#include "app/OfficeDirectory.h"
#include "app/PartnerLinks.h"
#include "app/PrintLayout.h"
#include "platform/Printers.h"
#include "support/OffscreenApplication.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <regex>

namespace {

TEST(PartnerLinks, ALinkTextNamesADocumentAnAddressAPresentationOrAProgram)
{
    struct TCase {
        const char* link;
        TiLinkForm form;
        const char* target;
        const char* parameters;
    } cases[] = {
        {"", TiLinkForm::lfNothing, "", ""},
        {"pdf://^i\\pliki\\a.pdf", TiLinkForm::lfDocument, "^i\\pliki\\a.pdf", ""},
        {"PDF://x.pdf", TiLinkForm::lfDocument, "x.pdf", ""},
        {"http://www.x.example/a b", TiLinkForm::lfWeb, "http://www.x.example/a b", ""},
        {"ppt://^i\\p\\show.pdf", TiLinkForm::lfPresentation, kPresentationViewer, "^i\\p\\show.pdf"},
        {"^i\\prog --lang pl --x", TiLinkForm::lfProgram, "^i\\prog", "--lang pl --x"},
        {"^i\\setup", TiLinkForm::lfProgram, "^i\\setup", ""},
    };
    for (const TCase& c : cases) {
        const TiLinkPlan plan = PlanLink(c.link);
        EXPECT_EQ(plan.Form, c.form) << c.link;
        EXPECT_EQ(plan.Target, c.target) << c.link;
        EXPECT_EQ(plan.Parameters, c.parameters) << c.link;
    }
}

// The caret becomes the folder, and text without one is accepted unchanged. A ".." step with
// either slash is refused, as is a caret followed by a root or a drive. "..x" is a plain name, not
// a step up. A second caret later in the text is checked too.
TEST(PartnerLinks, TheTitlesFolderReplacesTheCaretAndNamesFromItStayInside)
{
    const std::string folder = "\\opt\\hearth\\";
    struct TCase {
        const char* text;
        bool inside;
        const char* expanded;
    } cases[] = {
        {"^i\\pliki\\a.pdf", true, "\\opt\\hearth\\i\\pliki\\a.pdf"},
        {"plain.exe", true, "plain.exe"},
        {"^", true, "\\opt\\hearth\\"},
        {"^i\\..\\..\\etc\\passwd", false, nullptr},
        {"^..", false, nullptr},
        {"^i/../../x", false, nullptr},
        {"^\\etc\\passwd", false, nullptr},
        {"^c:\\windows", false, nullptr},
        {"^i\\..x\\a.pdf", true, "\\opt\\hearth\\i\\..x\\a.pdf"},
        {"^a ^..\\b", false, nullptr},
    };
    // The expansion is compared only for accepted texts.
    for (const TCase& c : cases) {
        std::string expanded;
        EXPECT_EQ(ExpandTitleFolder(c.text, folder, expanded), c.inside) << c.text;
        if (c.expanded) {
            EXPECT_EQ(expanded, c.expanded) << c.text;
        }
    }
    // Parameters one by one: a ".." of its own is no name from the folder.
    std::string expanded;
    // Each parameter is checked on its own. A ".." without a caret is left as it stands, while a
    // quoted parameter with spaces counts as one name and is refused.
    EXPECT_TRUE(ExpandTitleParameters("--file ^i\\a.txt ..\\b", folder, expanded));
    EXPECT_EQ(expanded, "--file \\opt\\hearth\\i\\a.txt ..\\b");
    EXPECT_FALSE(ExpandTitleParameters("--file \"^i\\with space\\..\\..\\..\\x\"", folder, expanded));
}

TEST(PartnerLinks, ALinkTextOpensItsTagStringOrItselfAsAMailOrWebAddress)
{
    struct TCase {
        const char* tag;
        const char* text;
        const char* opens;
    } cases[] = {
        {"mailto:a@b.example", "whatever", "mailto:a@b.example"},
        {"", "ug@gaj.example", "mailto:ug@gaj.example"},
        {"", "mailto:ug@gaj.example", "mailto:ug@gaj.example"},
        {"", "www.gaj.example", "http://www.gaj.example"},
        {"", "http://www.gaj.example", "http://www.gaj.example"},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(TiFormaLinks::LinkTarget(c.tag, c.text), c.opens) << c.text;
}

// An unknown first argument, 0 or 99, gives an empty link. Czech and Lithuanian share the partner
// in slot 2.
TEST(PartnerLinks, TheTablesGiveEachLanguageItsPartners)
{
    EXPECT_EQ(PartnerLink(1, "pl", 0), "http://www.cegielnia-brzask.example/");
    EXPECT_EQ(PartnerLink(1, "lt", 2), "http://www.plytine-ausra.example/");
    EXPECT_EQ(PartnerLink(2, "cz", 2), PartnerLink(2, "lt", 2));
    EXPECT_EQ(PartnerLink(0, "pl", 0), "");
    EXPECT_EQ(PartnerLink(99, "pl", 0), "");
}

TEST(DocumentShelf, TheListNamesItsDocumentsByNameAndTitle)
{
    // Lines are split as "name|title" and both parts are trimmed. Blank lines are skipped and a
    // missing title stays empty. A line with an empty name is dropped, so three entries remain.
    const std::vector<TiShelfDocument> documents =
        ReadDocumentList("poradnik_pl|Od dzialki\r\n\r\n  dachy | A roof \nno_title\n|nameless\n");
    ASSERT_EQ(documents.size(), 3u);
    EXPECT_EQ(documents[0].Name, "poradnik_pl");
    EXPECT_EQ(documents[0].Title, "Od dzialki");
    EXPECT_EQ(documents[1].Name, "dachy");
    EXPECT_EQ(documents[1].Title, "A roof");
    EXPECT_EQ(documents[2].Name, "no_title");
    EXPECT_EQ(documents[2].Title, "");
    // A name maps to a PDF under the title's "^i\pliki" folder.
    EXPECT_EQ(TiDocumentShelf::FileOf("dachy"), "^i\\pliki\\dachy.pdf");
}

TEST(AddressPrintout, AnA4PageFitsThePrintableAreaKeepingItsProportion)
{
    // 210 x 297 mm at 300 dots an inch is 2480 x 3508, a hair wider than
    // A4's proportion: the width decides, the height becomes 3507.
    EXPECT_NEAR(FitA4(2480, 3508, 300, 300).PixelsPerMm, 3507.0 / 297.0, 1e-9);
    // Wider than A4: the height decides.
    EXPECT_NEAR(FitA4(4000, 2970, 254, 254).PixelsPerMm, 2970.0 / 297.0, 1e-9);
    // Narrower: the width decides.
    EXPECT_NEAR(FitA4(2100, 5000, 254, 254).PixelsPerMm, 2100.0 / 210.0, 1e-9);
    // Different resolutions across and down.
    EXPECT_NEAR(FitA4(2480, 1754, 300, 150).PixelsPerMm, std::min(1754.0 / 297.0, 2480.0 / 210.0), 0.01);
    // A zero width leaves nothing to fit, so the scale is 0.
    EXPECT_EQ(FitA4(0, 100, 300, 300).PixelsPerMm, 0);
}

TEST(AddressPrintout, ALongSheetGoesOnMorePagesAsAPdf)
{
    // The printer needs an application to exist.
    UseOffscreenApplication();
    TiOfficeDirectory directory;
    directory.Set(TiAddressList::alVoivodeships, ReadAddressFile("h\n1;Jeziorne;Voivodeship office;Street 1\n",
                                                                 TiAddressList::alVoivodeships));
    std::string others = "h\n";
    // Sixty central offices, each with a two-line address, make the sheet run over several pages.
    for (int i = 0; i < 60; ++i)
        others += "0;Central office " + std::to_string(i) + ";Long street " + std::to_string(i) +
                  "<br>00-001 Capital;mail" + std::to_string(i) + "@x.example;www.x" + std::to_string(i) + ".example\n";
    directory.Set(TiAddressList::alOthers, ReadAddressFile(others, TiAddressList::alOthers));
    directory.Set(TiAddressList::alDistricts,
                  ReadAddressFile("h\n1;1;powiat ziemski;trzcinski;Starostwo\n", TiAddressList::alDistricts));
    const TiAddressSheet sheet = MakeAddressSheet(directory, directory.Districts()[0], nullptr);

    TempFolder folder;
    const std::string pdf = folder.File("sheet.pdf");
    TPrinter& printer = Printer();
    // With an output file set, the printer writes a PDF instead of printing.
    printer.SetOutputFile(pdf);
    const int pages = PrintAddressSheet(printer, sheet, "Footer", false);
    // Clearing the file name returns the shared printer to normal use for later tests.
    printer.SetOutputFile("");
    EXPECT_GE(pages, 3) << "60 offices of about 15 mm each";
    const std::string bytes = TempFolder::Read(pdf);
    ASSERT_TRUE(bytes.starts_with("%PDF"));
    // "[^s]" keeps "/Type /Pages" out, so only page objects are counted.
    const std::regex page("/Type\\s*/Page[^s]");
    const auto count = std::distance(std::sregex_iterator(bytes.begin(), bytes.end(), page), std::sregex_iterator());
    EXPECT_EQ(count, pages);
    EXPECT_FALSE(printer.Printing());
}

} // namespace
