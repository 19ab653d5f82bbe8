// The print and order windows of a design page on the offscreen title,
// driven with the mouse: the options and their states, the live preview's
// pixels, printing to a PDF file (its pages, their size and what they show
// rendered back), a cancelled set-up, printers that cannot print, and the
// order page opened through the shell.
#include "ShellFixtures.h"

#include "app/OrderAddress.h"
#include "app/PrintSources.h"
#include "app/iChromesOld.h"
#include "imaging/iBitmapsOld.h"
#include "pages/iControls.h"
#include "platform/Printers.h"
#include "support/ScopedHooks.h"
#include "support/ScopedPlatformHooks.h"
#include "support/TempFolder.h"

#include <QProcess>
#include <QRegularExpression>

using namespace title_test;

namespace {

// Plans of every level 500 pixels high (with their margins): each takes a
// page of its own.
class TTallPlans : public TiDesignPrintSources {
public:
    using TiDesignPrintSources::TiDesignPrintSources;
    std::unique_ptr<TiBitmap24> LevelPlan(const TiProjekt&, int, const std::string&) override
    {
        auto plan = std::make_unique<TiBitmap24>();
        plan->SetSize(400, 500);
        plan->FillRect(MakeRect(0, 0, 400, 500), 0x0000C0);
        return plan;
    }
    // Only the plans: the design's site plan and section would add a page.
    std::unique_ptr<TiBitmap24> SitePlan(const TiProjekt&) override { return nullptr; }
    std::unique_ptr<TiBitmap24> Section(const TiProjekt&) override { return nullptr; }
};

// What a PDF file holds, read from its bytes.
struct TPdf {
    int Pages = 0;
    // Every page's box, in points.
    std::vector<QSizeF> Sizes;
};

TPdf ReadPdf(const std::string& file)
{
    const QString bytes = QString::fromLatin1(QByteArray::fromStdString(TempFolder::Read(file)));
    TPdf pdf;
    pdf.Pages = static_cast<int>(bytes.count(QRegularExpression("/Type\\s*/Page(?![s\\w])")));
    QRegularExpressionMatchIterator boxes =
        QRegularExpression("/MediaBox\\s*\\[\\s*([\\d.]+)\\s+([\\d.]+)\\s+([\\d.]+)\\s+([\\d.]+)").globalMatch(bytes);
    while (boxes.hasNext()) {
        const QRegularExpressionMatch box = boxes.next();
        pdf.Sizes.emplace_back(box.captured(3).toDouble() - box.captured(1).toDouble(),
                               box.captured(4).toDouble() - box.captured(2).toDouble());
    }
    return pdf;
}

// A page of a PDF rendered back at 30 pixels per inch by the distribution's
// renderer.
QImage RenderPdfPage(const std::string& file, int page, const std::string& folder)
{
    const QString out = QString::fromStdString(folder + "/page");
    QProcess renderer;
    renderer.start("pdftoppm", {"-r", "30", "-png", "-f", QString::number(page), "-l", QString::number(page),
                                "-singlefile", QString::fromStdString(file), out});
    if (!renderer.waitForFinished(60000) || renderer.exitCode() != 0)
        return {};
    return QImage(out + ".png");
}

// How many pixels of r are mostly green (the repainted house).
int GreenPixels(const QImage& image, const QRect& r)
{
    int count = 0;
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x) {
            const QRgb c = image.pixel(x, y);
            if (qGreen(c) > 120 && qGreen(c) > qRed(c) + 60 && qGreen(c) > qBlue(c) + 60)
                ++count;
        }
    }
    return count;
}

int DifferingPixels(const QImage& a, const QImage& b, const QRect& r)
{
    int count = 0;
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x)
            count += !Near(a.pixel(x, y) & 0xFFFFFF, b.pixel(x, y) & 0xFFFFFF, 8);
    }
    return count;
}

class PrintTest : public ShellTest {
protected:
    void TearDown() override
    {
        Printer().SetOutputFile("");
        Printer().SetPrinterName("");
        ShellTest::TearDown();
    }

    // The Lithuanian title on the first design's page.
    void OpenDesign()
    {
        ASSERT_NO_FATAL_FAILURE(Start(2, "lt", "budowa_start"));
        Click("header_menu_projekty");
        ASSERT_TRUE(RunUntil([&] { return ShownPageName() == "spis_A1" || ShownPageName() == "spis_A2"; }, kPatience));
        RunFor(300);
        Click("spis_projekt1_przycisk");
        ASSERT_TRUE(RunUntil([&] { return ShownPageName() == "projekt_1" || ShownPageName() == "projekt_2"; },
                             kPatience));
        RunFor(300);
    }
    bool Shown(const std::string& name) { return Part<TControl>(*window, name)->Visible(); }
    void Press(const std::string& name)
    {
        Click(name);
        RunFor(100);
    }
    // The preview's page i within the window's snapshot.
    static QRect PreviewPage(const TControl& strip, int i)
    {
        return QRect(strip.Left() + 136 * i + 3, strip.Top() + 2, 128, 182);
    }
    // The colour view's part of a preview page (20..190 x 30..163 mm reduced).
    static QRect ColourViewPart(const QRect& page) { return QRect(page.left() + 13, page.top() + 19, 103, 80); }

    TScopedRegistryFile registry;
    TempFolder folder;
};

TEST_F(PrintTest, OptionsRebuildThePreviewAndPrintingWritesThePagesAsA4)
{
    ASSERT_NO_FATAL_FAILURE(OpenDesign());
    auto* strip = Part<TControl>(*window, "druk_mini");

    // The design shows its own colours: the view can only print in them.
    Press("menu_druk");
    EXPECT_TRUE(Shown("okno_druk_grupa"));
    EXPECT_TRUE(Shown("okno_szyba"));
    EXPECT_TRUE(Button("druk_karnacja_domyslna")->Pressed());
    EXPECT_FALSE(Button("druk_karnacja_domyslna")->Enabled());
    EXPECT_FALSE(Shown("druk_karnacja_uzytkownika"));
    EXPECT_TRUE(Shown("druk_karnacja_uzytkownika_off"));
    EXPECT_FALSE(Shown("druk_kosztorys"));
    EXPECT_TRUE(Shown("druk_kosztorys_szyba"));
    // The view with the parameters on one page, the plans on the next.
    ASSERT_EQ(window->PreviewPageCount(), 2);
    const QImage own = Snapshot(pages);
    KeepSnapshot(own, "print_window");
    // The page is white round its colour view.
    const QRect page = PreviewPage(*strip, 0);
    EXPECT_EQ(Pixel(own, page.left() + 2, page.top() + 2), 0xFFFFFFu);
    EXPECT_LT(GreenPixels(own, ColourViewPart(page)), 50);
    Press("okno_druk_close");
    EXPECT_FALSE(Shown("okno_druk_grupa"));
    EXPECT_FALSE(Shown("okno_szyba"));

    // Repainted green, the view prints in the current colours by default.
    auto* chrome = Part<TiChromeOld>(*window, "widok_chrome");
    chrome->SetChannelColors(std::vector<TColor>(9, 0x30D040));
    Press("menu_druk");
    EXPECT_TRUE(Button("druk_karnacja_domyslna")->Enabled());
    EXPECT_TRUE(Shown("druk_karnacja_uzytkownika"));
    // The own colours stay chosen until the user chooses the current ones.
    EXPECT_TRUE(Button("druk_karnacja_domyslna")->Pressed());
    Press("druk_karnacja_uzytkownika");
    const QImage repainted = Snapshot(pages);
    KeepSnapshot(repainted, "print_repainted");
    EXPECT_GT(GreenPixels(repainted, ColourViewPart(page)), 400);
    Press("druk_karnacja_domyslna");
    EXPECT_LT(GreenPixels(Snapshot(pages), ColourViewPart(page)), 50);
    Press("druk_karnacja_uzytkownika");

    // Without the colour view the parameters open the page.
    Press("druk_wizualizacja");
    EXPECT_FALSE(Shown("druk_karnacja_uzytkownika"));
    EXPECT_TRUE(Shown("druk_karnacja_domyslna_off"));
    const QImage noView = Snapshot(pages);
    EXPECT_GT(DifferingPixels(repainted, noView, ColourViewPart(page)), 1000);
    EXPECT_EQ(GreenPixels(noView, ColourViewPart(page)), 0);
    // No plans: the furniture options give way to their note.
    Press("druk_rzuty");
    EXPECT_FALSE(Shown("druk_aranzacja_uzytkownika"));
    EXPECT_TRUE(Shown("druk_aranzacja_off"));
    // Nothing chosen: no page.
    Press("druk_parametry");
    EXPECT_EQ(window->PreviewPageCount(), 0);
    EXPECT_FALSE(strip->Visible());
    for (const char* option : {"druk_wizualizacja", "druk_parametry", "druk_rzuty"})
        Press(option);
    EXPECT_TRUE(Shown("druk_aranzacja_uzytkownika"));
    ASSERT_EQ(window->PreviewPageCount(), 2);

    // Plans that take a page each: six pages, the strip scrolls a page at a
    // time.
    TiProjekt* projekt = window->CurrentProject();
    while (projekt->Rzuty.size() < 5)
        projekt->Rzuty.push_back(projekt->Rzuty.empty() ? TiProjektRzut{} : projekt->Rzuty.front());
    window->SetPrintSources(std::make_unique<TTallPlans>(*pages->Loader()));
    Press("druk_aranzacja_bez");
    ASSERT_EQ(window->PreviewPageCount(), 6);
    EXPECT_TRUE(Shown("druk_scroll_x2"));
    const QImage six = Snapshot(pages);
    KeepSnapshot(six, "print_six_pages");
    // Page 2 shows its plan (red) in the middle.
    const QRect second = PreviewPage(*strip, 1);
    EXPECT_TRUE(Near(Pixel(six, second.center().x(), second.top() + 100), 0xC00000, 30));
    const int left = strip->Left();
    Press("druk_scroll_x2");
    EXPECT_EQ(strip->Left(), left - 136);
    Press("druk_scroll_x1");
    EXPECT_EQ(strip->Left(), left);

    // Printed to a PDF file: the six pages at A4, the progress panel gone
    // with the window afterwards.
    const std::string pdf = folder.File("brochure.pdf");
    int dialogs = 0;
    TScopedPrinterDialog dialog([&](TPrinter& printer) {
        ++dialogs;
        EXPECT_TRUE(Shown("okno_druk_progress_grupa"));
        EXPECT_FALSE(Shown("okno_druk_grupa"));
        printer.SetOutputFile(pdf);
        return true;
    });
    Press("okno_druk_ok");
    EXPECT_EQ(dialogs, 1);
    EXPECT_FALSE(Shown("okno_druk_progress_grupa"));
    EXPECT_FALSE(Shown("okno_szyba"));
    const TPdf written = ReadPdf(pdf);
    EXPECT_EQ(written.Pages, 6);
    // Each page 210 x 297 mm (595.3 x 841.9 points).
    ASSERT_FALSE(written.Sizes.empty());
    for (const QSizeF& size : written.Sizes) {
        EXPECT_NEAR(size.width(), 210 / 25.4 * 72, 0.5);
        EXPECT_NEAR(size.height(), 297 / 25.4 * 72, 0.5);
    }
    // Rendered back: page 1 has the green house, page 3 its plan.
    const QImage first = RenderPdfPage(pdf, 1, folder.Path().string());
    ASSERT_FALSE(first.isNull()) << "pdftoppm (poppler-utils, scripts/install-deps.sh) renders the printout";
    KeepSnapshot(first, "print_pdf_page1");
    EXPECT_EQ(first.width(), 248); // 210 mm at 30 ppi
    EXPECT_GT(GreenPixels(first, QRect(40, 70, 170, 80)), 800);
    const QImage third = RenderPdfPage(pdf, 3, folder.Path().string());
    ASSERT_FALSE(third.isNull());
    EXPECT_TRUE(Near(third.pixel(124, 180) & 0xFFFFFF, 0xC00000, 30));
}

TEST_F(PrintTest, ThePlanPageShowsTheFurnitureTheOptionsChoose)
{
    ASSERT_NO_FATAL_FAILURE(OpenDesign());
    auto* strip = Part<TControl>(*window, "druk_mini");
    Press("menu_druk");
    ASSERT_EQ(window->PreviewPageCount(), 2);
    const QRect plans = PreviewPage(*strip, 1);

    Press("druk_aranzacja_bez");
    const QImage bare = Snapshot(pages);
    Press("druk_aranzacja_domyslna");
    const QImage designs = Snapshot(pages);
    KeepSnapshot(designs, "print_plans_furnished");
    // The user has moved nothing: their arrangement is the design's.
    Press("druk_aranzacja_uzytkownika");
    const QImage users = Snapshot(pages);
    Press("druk_aranzacja_bez");
    const QImage bareAgain = Snapshot(pages);

    EXPECT_GT(DifferingPixels(designs, bare, plans), 40);
    EXPECT_EQ(DifferingPixels(users, designs, plans), 0);
    EXPECT_EQ(DifferingPixels(bareAgain, bare, plans), 0);
    // Only the plans change, not the first page.
    EXPECT_EQ(DifferingPixels(designs, bare, PreviewPage(*strip, 0)), 0);
}

TEST_F(PrintTest, ACancelledSetUpPrintsNothingAndAPrinterThatFailsIsToldWithTheChoicesKept)
{
    ASSERT_NO_FATAL_FAILURE(OpenDesign());
    const std::string pdf = folder.File("none.pdf");
    {
        TScopedPrinterDialog dialog([&](TPrinter& printer) {
            printer.SetOutputFile(pdf);
            return false;
        });
        Press("menu_druk");
        Press("druk_parametry");
        Press("okno_druk_ok");
    }
    EXPECT_FALSE(std::filesystem::exists(pdf));
    EXPECT_FALSE(Shown("okno_druk_grupa"));
    EXPECT_FALSE(Shown("okno_druk_progress_grupa"));
    EXPECT_FALSE(Shown("okno_szyba"));

    // A file that cannot be written: one clear message, nothing printed,
    // the options as they were when the window opens again.
    ExpectMessages = true;
    {
        TScopedPrinterDialog dialog([&](TPrinter& printer) {
            printer.SetOutputFile(folder.File("missing-folder/brochure.pdf"));
            return true;
        });
        Press("menu_druk");
        Press("okno_druk_ok");
    }
    ASSERT_EQ(Messages.Requests.size(), 1u);
    EXPECT_NE(Messages.Requests[0].Text.find(CodePageToUtf8(LanguageText("druk_blad"))), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(folder.File("missing-folder")));
    EXPECT_FALSE(Shown("okno_druk_progress_grupa"));
    Press("menu_druk");
    EXPECT_FALSE(Button("druk_parametry")->Pressed());
    EXPECT_TRUE(Button("druk_wizualizacja")->Pressed());
    Press("okno_druk_anuluj");
    EXPECT_FALSE(Shown("okno_druk_grupa"));

    // No printer to print on: told as well.
    {
        TScopedPrinterDialog dialog([&](TPrinter& printer) {
            printer.SetOutputFile("");
            printer.SetPrinterName("hearth-no-such-printer");
            return true;
        });
        Press("menu_druk");
        Press("okno_druk_ok");
    }
    ASSERT_EQ(Messages.Requests.size(), 2u);
    EXPECT_NE(Messages.Requests[1].Text.find(CodePageToUtf8(LanguageText("druk_blad"))), std::string::npos);
    EXPECT_FALSE(Shown("okno_druk_progress_grupa"));
    EXPECT_FALSE(Shown("okno_szyba"));

    // After the failures a good file prints.
    const std::string good = folder.File("good.pdf");
    {
        TScopedPrinterDialog dialog([&](TPrinter& printer) {
            printer.SetPrinterName("");
            printer.SetOutputFile(good);
            return true;
        });
        Press("menu_druk");
        Press("okno_druk_ok");
    }
    EXPECT_EQ(Messages.Requests.size(), 2u);
    EXPECT_EQ(ReadPdf(good).Pages, window->PreviewPageCount());
}

TEST_F(PrintTest, TheOrderWindowOpensTheDesignsOrderPageThroughTheShell)
{
    ASSERT_NO_FATAL_FAILURE(OpenDesign());
    std::vector<std::string> opened;
    bool accept = true;
    TScopedShellOpen shell([&](const TShellRequest& request) {
        opened.push_back(request.File);
        return accept;
    });
    Press("menu_zamow");
    EXPECT_TRUE(Shown("okno_zamowienie_grupa"));
    EXPECT_TRUE(Shown("okno_zamowienie_lt_grupa"));
    EXPECT_TRUE(Shown("okno_szyba"));
    KeepSnapshot(Snapshot(pages), "order_window");
    Press("okno_zamowienie_ok");
    const TiProjekt* projekt = window->CurrentProject();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], "https://sklep.korvel-projekty.example/domek-zamow.php?KatID=3090300&ProjID=" +
                             projekt->Identyfikator);
    EXPECT_FALSE(Shown("okno_zamowienie_grupa"));
    EXPECT_FALSE(Shown("okno_zamowienie_lt_grupa"));
    EXPECT_FALSE(Shown("okno_szyba"));

    // The studio's site; a shell that cannot open it is told, once.
    Press("menu_zamow");
    accept = false;
    ExpectMessages = true;
    Press("okno_zamowienie_www");
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[1], "https://www.korvel-projekty.example/");
    ASSERT_EQ(Messages.Requests.size(), 1u);
    EXPECT_EQ(Messages.Requests[0].Text, CodePageToUtf8(LanguageText("zamowienie_blad")));
    Press("okno_zamowienie_anuluj");
    EXPECT_FALSE(Shown("okno_zamowienie_grupa"));

    // Leaving for the favourites closes an open window with its veil.
    Press("menu_druk");
    ASSERT_TRUE(Shown("okno_druk_grupa"));
    Click("header_menu_notes");
    ASSERT_TRUE(RunUntil([&] { return ShownPageName() == "spis_A1" || ShownPageName() == "spis_A2"; }, kPatience));
    EXPECT_FALSE(Shown("okno_druk_grupa"));
    EXPECT_FALSE(Shown("okno_szyba"));
}

TEST(OrderAddressTest, TheIdentifierStaysTheValueOfProjIdAndOnlyWebServersAreUsed)
{
    const std::string server = "https://shop.example/";
    const std::string page = "https://shop.example/domek-zamow.php?KatID=3090300&ProjID=";
    EXPECT_EQ(OrderAddress(server, "KV-104"), page + "KV-104");
    EXPECT_EQ(OrderAddress("http://shop.example", "a1"), "http://shop.example/domek-zamow.php?KatID=3090300&ProjID=a1");
    // What could add keys, a fragment or a path is encoded.
    EXPECT_EQ(OrderAddress(server, "1&KatID=9#x/../y z"), page + "1%26KatID%3D9%23x%2F..%2Fy%20z");
    EXPECT_EQ(OrderAddress(server, "\xB3\xF3"), page + "%B3%F3");
    for (const char* bad : {"", "shop.example", "file:///etc/", "javascript:alert(1)", "https://", "https:///x",
                            "https://shop.example/?a=1", "https://shop example/"})
        EXPECT_EQ(OrderAddress(bad, "1"), "") << bad;
}

} // namespace
