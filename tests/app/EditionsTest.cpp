// Every edition and every language of the title starts: the starter takes
// the edition's design and title and speaks the language, and the main
// window reads its language table.
#include "TitleFixtures.h"

#include "core/CodePages.h"
#include "pages/iEffectTexts.h"

#include <set>

using namespace title_test;

namespace {

// Fixture with two helpers: one counts the colours of a starter snapshot, the other tears the
// starter down so that each loop case below starts from a fresh starter and language table.
class EditionsTest : public TitleTest {
protected:
    // How many colours the starter shows: a design that drew is not flat.
    static size_t Colours(const QImage& image)
    {
        // Samples every 7th pixel in both directions, and the set keeps only distinct values. A
        // flat image gives 1, and a 700×500 image gives 100×72 samples.
        std::set<uint32_t> colours;
        for (int y = 0; y < image.height(); y += 7)
            for (int x = 0; x < image.width(); x += 7)
                colours.insert(Pixel(image, x, y));
        return colours.size();
    }

    void CloseStarter()
    {
        // The program state's pointer is cleared before the form is freed, so the state never
        // points at a freed starter. With no starter, only the language table is cleared.
        if (TCustomForm* starter = ProgramState().Starter.Get()) {
            ProgramState().Starter = nullptr;
            starter->Free();
        }
        // Cleared so that the next case does not start with the previous case's language table.
        ClearLanguageTable();
    }
};

} // namespace

TEST_F(EditionsTest, EveryEditionShowsItsDesignAndTitle)
{
    // Each case pairs an edition with the page its starter should open on, the expected bounds of
    // "button2_grupa" and the title in UTF-8.
    struct TCase {
        int edition;
        const char* page;
        TRect group;
        std::string title;
    };
    const TCase cases[] = {
        {0, "starter", MakeRect(160, 230, 225, 60), "Namų projektai ir statybų vadovas"},
        {1, "starter_teksty", MakeRect(160, 230, 225, 60), "Hearth – Permits and formalities"},
        {2, "starter_teksty", MakeRect(88, 230, 225, 60), "Namo statyba žingsnis po žingsnio"},
        {3, "starter_teksty", MakeRect(88, 230, 225, 60), "Hearth – Interiors"},
        {4, "starter_teksty", MakeRect(170, 170, 225, 60), "Fenwary Homes"},
        {5, "starter_teksty", MakeRect(88, 230, 225, 60), "Talmoren Estate"},
        {6, "starter_teksty", MakeRect(88, 230, 225, 60), "Talmoren Estate"},
    };
    for (const TCase& c : cases) {
        // The edition must be set before StartStarter, because the starter takes its design and
        // title when it is built.
        TitleSettings().Edition = c.edition;
        TiStarter* starter = StartStarter();
        auto* pages = Part<TiPages>(*starter, "iPages");
        EXPECT_EQ(pages->ActivePage()->Name(), c.page) << c.edition;
        EXPECT_EQ(Part<TControl>(*starter, "button2_grupa")->BoundsRect(), c.group) << c.edition;
        // The group's members went with it.
        EXPECT_EQ(Part<TControl>(*starter, "button2_start")->Left(), c.group.Left + 4) << c.edition;
        // The title is held in a code page, so both the application title and the starter caption
        // are converted before being compared with the UTF-8 strings.
        EXPECT_EQ(CodePageToUtf8(Application().Title), c.title) << c.edition;
        EXPECT_EQ(CodePageToUtf8(starter->Caption()), c.title) << c.edition;
        const QImage picture = Snapshot(starter);
        KeepSnapshot(picture, "starter_edition" + std::to_string(c.edition));
        // A design that drew gives more than 20 sampled colours.
        EXPECT_GT(Colours(picture), 20u) << c.edition;
        CloseStarter();
    }
}

TEST_F(EditionsTest, EveryLanguageSpeaksItsOwnTexts)
{
    struct TCase {
        const char* language;
        std::string countdown, home;
    };
    const TCase cases[] = {
        {"pl", "Program uruchomi się sam za 20 s", "Start"},
        {"en", "The guide opens by itself in 20 s", "Home"},
        {"de", "Der Ratgeber öffnet sich in 20 s", "Start"},
        {"cz", "Průvodce se sám otevře za 20 s", "Úvod"},
        {"lt", "Vadovas atsidarys pats po 20 s", "Pradžia"},
        {"lv", "Ceļvedis atvērsies pats pēc 20 s", "Sākums"},
        {"ru", "Гид откроется сам через 20 с", "Главная"},
    };
    for (const TCase& c : cases) {
        TitleSettings().Language = c.language;
        TiStarter* starter = StartStarter();
        EXPECT_EQ(CodePageToUtf8(Part<TiEffectText>(*starter, "text2")->Text()), c.countdown) << c.language;
        KeepSnapshot(Snapshot(starter), std::string("starter_") + c.language);
        // The main window is created after the starter has spoken its language. It must be freed
        // before CloseStarter clears the table.
        auto* window = CreateMainWindow();
        EXPECT_EQ(CodePageToUtf8(LanguageText("menu_home")), c.home) << c.language;
        EXPECT_EQ(window->MainPages()->Loader()->Language(), c.language);
        window->Free();
        CloseStarter();
    }
}
