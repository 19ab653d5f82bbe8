// The brochure's page composer on picture pages: millimetres to pixels, A4
// fitted into a printer's area, which block goes on which page and where,
// blocks that never fit, and nothing chosen.
#include "app/PrintComposer.h"
#include "app/PrintLayout.h"
#include "app/PrintSources.h"
#include "app/Projekty.h"
#include "core/CodePages.h"
#include "core/LanguageTables.h"
#include "core/Streams.h"
#include "imaging/iBitmapsOld.h"
#include "support/OffscreenApplication.h"

#include <QImage>
#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(PrintLayoutTest, MillimetresRoundEachEdgeOnItsOwn)
{
    const TiPageScale preview(364.0 / 297.0);
    EXPECT_EQ(preview.PageWidth(), 257);
    EXPECT_EQ(preview.PageHeight(), 364);
    // 20.5 mm and 21.5 mm at 1 px/mm: edges 21 and 22 (rounded half away
    // from zero), so the width is their difference, not round(1.0).
    const TiPageScale one(1.0);
    EXPECT_EQ(one.Rect({20.5, 10.4, 1.0, 0.2}), MakeRect(21, 10, 1, 1));
    EXPECT_EQ(one.Rect({0.4, 0.4, 0.2, 0.2}), MakeRect(0, 0, 1, 1));
    EXPECT_EQ(TiPageScale(22.22).Points(2.0), 44);
}

TEST(PrintLayoutTest, A4FitsThePrintableAreaKeepingItsProportion)
{
    struct Case {
        int w, h, ppiX, ppiY;
        int width, height;
        double s;
    };
    const Case cases[] = {
        // 8 x 11 inches at 600 ppi: the height decides.
        {4800, 6600, 600, 600, 4667, 6600, 6600.0 / 297.0},
        // A short, wide area: the width decides.
        {4800, 8000, 600, 600, 4800, 6789, 4800.0 / 210.0},
        // Different resolutions across and down.
        {2400, 6600, 300, 600, 2333, 6600, 2333.0 / 210.0},
        // No printer: nothing to fit into.
        {0, 6600, 600, 600, 0, 0, 0},
        {4800, 6600, 0, 600, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const TiA4Fit fit = FitA4(c.w, c.h, c.ppiX, c.ppiY);
        EXPECT_EQ(fit.Width, c.width) << c.w << "x" << c.h;
        EXPECT_EQ(fit.Height, c.height) << c.w << "x" << c.h;
        EXPECT_NEAR(fit.PixelsPerMm, c.s, 1e-9) << c.w << "x" << c.h;
    }
}

// Plain pictures of one colour each, so every block can be found on a page.
class TFakeSources : public TiPrintSources {
public:
    static std::unique_ptr<TiBitmap24> Plain(int width, int height, TColor colour)
    {
        auto picture = std::make_unique<TiBitmap24>();
        picture->SetSize(width, height);
        picture->FillRect(MakeRect(0, 0, width, height), colour);
        return picture;
    }
    std::unique_ptr<TiBitmap24> ColourView(const TiProjekt&, const std::vector<TColor>& colours) override
    {
        viewColours = colours;
        return view ? Plain(kPrintViewWidth, kPrintViewHeight, kView) : nullptr;
    }
    std::unique_ptr<TiBitmap24> SitePlan(const TiProjekt&) override
    {
        return site ? Plain(255, 180, kSite) : nullptr;
    }
    std::unique_ptr<TiBitmap24> Section(const TiProjekt&) override { return nullptr; }
    std::unique_ptr<TiBitmap24> LevelPlan(const TiProjekt&, int level, const std::string& arrangement) override
    {
        arrangements.push_back(arrangement);
        return level <= static_cast<int>(planHeights.size())
                   ? Plain(400, planHeights[static_cast<size_t>(level - 1)], kPlan)
                   : nullptr;
    }
    std::unique_ptr<TiBitmap24> Icon(const std::string&, int) override { return Plain(26, 26, kIcon); }
    std::unique_ptr<TiBitmap24> Logo() override { return Plain(300, 80, kLogo); }

    static constexpr TColor kView = 0x0000FF;
    static constexpr TColor kSite = 0x00FF00;
    static constexpr TColor kPlan = 0xFF0000;
    static constexpr TColor kIcon = 0x00FFFF;
    static constexpr TColor kLogo = 0xFF00FF;
    bool view = true;
    bool site = false;
    std::vector<int> planHeights; // with their margins, per level
    std::vector<TColor> viewColours;
    std::vector<std::string> arrangements;
};

class PrintComposerTest : public testing::Test {
protected:
    void SetUp() override
    {
        UseOffscreenApplication();
        LoadTexts();
        projekt.Nazwa = "Test house";
        projekt.PowUzytkowa = 1234;
        for (const char* name : {"Ground floor", "Upper floor"}) {
            TiProjektRzut level;
            level.Nazwa = name;
            level.Numery = {"1", "2", "3"};
            level.Pomieszczenia = {"Hall", "Living room", "Kitchen"};
            level.Powierzchnie = {"6.2", "31.5", "9.8"};
            projekt.Rzuty.push_back(std::move(level));
        }
        job.Language = "en";
        job.Footer = "Footer";
    }

    void TearDown() override { ClearLanguageTable(); }

    // The texts the pages name, in English.
    static void LoadTexts()
    {
        ClearLanguageTable();
        std::string text = "key\ten\r\n";
        for (const char* key : {"dane_charakterystyka", "dane_technologia", "dane_wykonczenie", "dane_parametry",
                                "dane_pow_uzytkowa", "dane_pow_garaz", "dane_pow_piwnica", "dane_pow_strych",
                                "dane_pow_netto", "dane_pow_zabudowy", "dane_kubatura", "dane_szerokosc",
                                "dane_dlugosc", "dane_dzialka_szerokosc", "dane_dzialka_dlugosc", "dane_wysokosc",
                                "dane_dach_kat", "dane_sytuacja", "dane_przekroj", "tak", "nie",
                                "ikona_parterowy", "ikona_poddaszem", "ikona_pietrowy", "ikona_tradycyjny",
                                "ikona_valtrych", "ikona_brenika", "ikona_garaz", "ikona_letniskowy",
                                "ikona_mieszkancy", "ikona_garaz_0", "ikona_garaz_1", "ikona_garaz_2",
                                "ikona_kominek", "ikona_oranzeria", "ikona_rozbudowa", "ikona_piwnica",
                                "ikona_szeregowa", "ikona_blizniak"})
            text += std::string(key) + "\t" + key + "\r\n";
        std::string bytes = "\xFF\xFE";
        for (const char c : text) {
            bytes += c;
            bytes += '\0';
        }
        TMemoryStream stream(bytes);
        LoadLanguageTable(stream, "en");
    }

    // With HEARTH_SNAPSHOTS set, keeps the pages there.
    void Keep(const std::string& name) const
    {
        const char* folder = std::getenv("HEARTH_SNAPSHOTS");
        for (size_t i = 0; folder && pages && i < pages->Pages().size(); ++i) {
            const TiBitmap24& page = *pages->Pages()[i];
            QImage image(page.Width(), page.Height(), QImage::Format_RGB888);
            for (int y = 0; y < page.Height(); ++y) {
                const uint8_t* row = page.ScanLine(y);
                for (int x = 0; x < page.Width(); ++x)
                    image.setPixel(x, y, qRgb(row[3 * x + 2], row[3 * x + 1], row[3 * x]));
            }
            image.save(QString::fromStdString(std::string(folder) + "/" + name + "_" + std::to_string(i + 1) + ".png"));
        }
    }

    // Composes at 2 px/mm.
    int Compose()
    {
        pages = std::make_unique<TiPicturePages>(kScale);
        return TiPrintComposer(sources, projekt, job).Compose(*pages, kScale);
    }
    // Whether the pixel at (x, y) mm of a page has exactly the colour a
    // picture of that colour gets.
    bool Shows(int page, double x, double y, TColor colour) const
    {
        TiPixel24 expected, actual;
        TFakeSources::Plain(1, 1, colour)->PixelAt(0, 0, expected);
        pages->Pages()[static_cast<size_t>(page)]->PixelAt(static_cast<int>(std::lround(x * kScale)),
                                                           static_cast<int>(std::lround(y * kScale)), actual);
        return actual == expected;
    }

    static constexpr double kScale = 2.0;
    TiProjekt projekt;
    TiPrintJob job;
    TFakeSources sources;
    std::unique_ptr<TiPicturePages> pages;
};

TEST_F(PrintComposerTest, ColourViewParametersAndLegendsShareTheFirstPageUnderTheHeader)
{
    job.Colours = {0x112233, 0x445566};
    job.Arrangement = "furniture";
    ASSERT_EQ(Compose(), 1);
    Keep("composer_all");
    const TiBitmap24& page = *pages->Pages()[0];
    EXPECT_EQ(page.Width(), 420);
    EXPECT_EQ(page.Height(), 594);
    // The colour view fills 20..190 x 30..163.2 mm, in the job's colours.
    EXPECT_TRUE(Shows(0, 20.5, 30.5, TFakeSources::kView));
    EXPECT_TRUE(Shows(0, 189.5, 162.6, TFakeSources::kView));
    EXPECT_FALSE(Shows(0, 105, 164.5, TFakeSources::kView));
    EXPECT_EQ(sources.viewColours, job.Colours);
    // The icons start 5 mm below it, at x 135, 142 … 184.
    EXPECT_TRUE(Shows(0, 135.5, 168.7, TFakeSources::kIcon));
    EXPECT_TRUE(Shows(0, 189.5, 168.7, TFakeSources::kIcon));
    // The logo at the foot; the rule under the header.
    EXPECT_TRUE(Shows(0, 105, 275, TFakeSources::kLogo));
    EXPECT_FALSE(Shows(0, 105, 26.3, TFakeSources::kView));
    // The plans were asked for with the job's furniture.
    EXPECT_EQ(sources.arrangements, (std::vector<std::string>{"furniture", "furniture"}));
}

TEST_F(PrintComposerTest, BlocksThatDoNotFitStartANewPageAndTallBlocksEndTheirPageCut)
{
    // Plans 500 pixels high with their margins are 150 mm: two never share
    // a page, and neither fits below the view and the parameters.
    sources.planHeights = {500, 500};
    ASSERT_EQ(Compose(), 3);
    Keep("composer_plans");
    for (int page : {1, 2}) {
        // Centred in the band (400 px = 120 mm wide: x 45..165), below the
        // legend of four lines.
        EXPECT_TRUE(Shows(page, 105, 30 + 20 + 75, TFakeSources::kPlan)) << page;
        EXPECT_FALSE(Shows(page, 44, 30 + 20 + 75, TFakeSources::kPlan)) << page;
        EXPECT_FALSE(Shows(page, 105, 31, TFakeSources::kPlan)) << page;
    }

    // A plan taller than a page gets a page of its own, cut above the
    // footer; the next block starts a new page.
    sources.planHeights = {1200, 100};
    job.ColourView = false;
    job.Parameters = false;
    ASSERT_EQ(Compose(), 2);
    EXPECT_TRUE(Shows(0, 105, 267, TFakeSources::kPlan));
    EXPECT_FALSE(Shows(0, 105, 269, TFakeSources::kPlan));
    EXPECT_TRUE(Shows(0, 105, 275, TFakeSources::kLogo));
    EXPECT_TRUE(Shows(1, 105, 30 + 12 + 15, TFakeSources::kPlan));
}

TEST_F(PrintComposerTest, SitePlanFollowsTheParametersAndMissingPicturesLeaveTheirBlocksOut)
{
    sources.site = true;
    sources.view = false;
    job.Plans = false;
    ASSERT_EQ(Compose(), 1);
    // No view: the parameters open the page, the icons at 30 mm.
    EXPECT_TRUE(Shows(0, 135.5, 30.5, TFakeSources::kIcon));
    EXPECT_FALSE(Shows(0, 105, 60, TFakeSources::kView));
    // The site plan: 72.5 x 51.2 mm at x 25, 35 mm below the block's top.
    bool found = false;
    for (double y = 40; y < 238 && !found; y += 1)
        found = Shows(0, 60, y, TFakeSources::kSite);
    EXPECT_TRUE(found);
    EXPECT_FALSE(Shows(0, 24, 100, TFakeSources::kSite));
}

TEST_F(PrintComposerTest, PolishPagesCarryTheAuthorsAndTheDescriptionColumn)
{
    // Ink (anything not white) within a rectangle of millimetres of page 1.
    const auto ink = [&](const TiMmRect& r) {
        int count = 0;
        const TiPageScale scale(kScale);
        const TRect pixels = scale.Rect(r);
        for (int y = pixels.Top; y < pixels.Top + pixels.Height; ++y) {
            for (int x = pixels.Left; x < pixels.Left + pixels.Width; ++x) {
                TiPixel24 pixel;
                pages->Pages()[0]->PixelAt(x, y, pixel);
                count += !(pixel == TiPixel24{255, 255, 255});
            }
        }
        return count;
    };
    projekt.Opis = CodePageFromUtf8("Dom parterowy z poddaszem użytkowym i tarasem od ogrodu.", TCodePage::cp1250);
    projekt.Technologia = "Murowany.";
    projekt.Wykonczenie = "Tynk.";
    job.Authors = "Autorzy: Anna Brzoza";
    job.Plans = false;
    const TiMmRect description{20, 170, 82, 40}, authors{20, 23, 170, 4};
    job.Language = "en";
    ASSERT_EQ(Compose(), 1);
    EXPECT_EQ(ink(description), 0);
    // The name lies lower outside Polish, over part of the authors' line.
    const int nameOnly = ink(authors);
    job.Language = "pl";
    ASSERT_EQ(Compose(), 1);
    Keep("composer_pl");
    EXPECT_GT(ink(description), 100);
    EXPECT_GT(ink(authors), nameOnly + 10);
}

TEST_F(PrintComposerTest, NothingChosenStartsNoPage)
{
    job.ColourView = job.Parameters = job.Plans = false;
    EXPECT_EQ(Compose(), 0);
    EXPECT_TRUE(pages->Pages().empty());
    // Plans chosen but the design has no levels: no page either.
    job.Plans = true;
    projekt.Rzuty.clear();
    EXPECT_EQ(Compose(), 0);
}

} // namespace
