// The pieces of the title's start that do not need its data folder: what
// each edition changes, the start page of the main window, the fonts that
// follow the language, and the language files read through a loader.
#include "core/CodePages.h"
#include "core/Files.h"
#include "core/LanguageTables.h"
#include "pages/iEffectRulers.h"
#include "pages/iEffectTexts.h"
#include "pages/iPages.h"
#include "platform/FlatComboBoxes.h"
#include "platform/FlatEdits.h"
#include "platform/Forms.h"
#include "support/OffscreenApplication.h"
#include "support/TempFolder.h"
#include "windows/BuildSettings.h"
#include "windows/Editions.h"
#include "windows/LanguageFonts.h"
#include "windows/ProgramLanguage.h"

#include <gtest/gtest.h>

#include <memory>
#include <tuple>

// Every edition number from 0 to 6 is checked against StarterEdition. In each row the expected
// group position is compared only when the edition moves the group.
TEST(EditionsTest, EachEditionHasItsStarterLookAndTitle)
{
    struct TCase {
        int edition;
        std::string page, background;
        int left, top;
        std::string key, title;
    };
    // Edition 0 keeps the plain starter page with no background and takes its title from the
    // "title" key. Editions 1 to 6 use the texts page with their own background. Each of them
    // names its title either through a key (only edition 2 here) or through a fixed string, never
    // both. Editions 5 and 6 differ only in their background.
    const TCase cases[] = {
        {0, "starter", "", 0, 0, "title", ""},
        {1, "starter_teksty", "i\\starter\\formalnosci\\bg.png", 160, 230, "", "Hearth – Permits and formalities"},
        {2, "starter_teksty", "i\\starter\\budowa\\~\\bg.png", 88, 230, "title_budowa", ""},
        {3, "starter_teksty", "i\\starter\\wnetrza\\bg.png", 88, 230, "", "Hearth – Interiors"},
        {4, "starter_teksty", "i\\starter\\fenwary\\bg.png", 170, 170, "", "Fenwary Homes"},
        {5, "starter_teksty", "i\\starter\\talmoren1\\bg.png", 88, 230, "", "Talmoren Estate"},
        {6, "starter_teksty", "i\\starter\\talmoren2\\bg.png", 88, 230, "", "Talmoren Estate"},
    };
    // Each expectation streams the edition number, so a failure names the row it came from.
    for (const TCase& c : cases) {
        const TStarterEdition edition = StarterEdition(c.edition);
        EXPECT_EQ(edition.StartPage, c.page) << c.edition;
        EXPECT_EQ(edition.Background, c.background) << c.edition;
        // The group is expected to move exactly when the edition is not 0. That is why row 0
        // carries zeros for left and top that are never compared.
        EXPECT_EQ(edition.MovesGroup, c.edition != 0) << c.edition;
        if (edition.MovesGroup) {
            EXPECT_EQ(edition.GroupLeft, c.left) << c.edition;
            EXPECT_EQ(edition.GroupTop, c.top) << c.edition;
        }
        EXPECT_EQ(edition.TitleKey, c.key) << c.edition;
        EXPECT_EQ(edition.FixedTitle, c.title) << c.edition;
    }
}

TEST(EditionsTest, TheMainWindowStartsOnTheEditionsAndLanguagesPage)
{
    // The start page depends on both edition and language. Edition 0 gets an intro page only in
    // Polish and "start" elsewhere. Edition 2 has its own page in Lithuanian but an empty name in
    // Polish. Editions 5 and 6 share one page. Editions 1 and 3 give an empty name for the
    // languages tried.
    const std::tuple<int, const char*, const char*> cases[] = {
        {0, "pl", "start_intro"}, {0, "en", "start"},           {0, "ru", "start"},
        {2, "lt", "budowa_start"}, {2, "pl", ""},              {5, "cz", "talmoren_start"},
        {6, "lt", "talmoren_start"}, {1, "lt", ""},            {3, "pl", ""},
        {4, "en", "fenwary_start"},
    };
    for (const auto& [edition, language, page] : cases)
        EXPECT_EQ(MainStartPageName(edition, language), page) << edition << " " << language;
}

// Whatever language and edition the build chose must be valid: the language passes IsTitleLanguage
// and the edition lies in [0, TitleEditionCount).
TEST(EditionsTest, TheBuildSettingsAreATitleLanguageAndEdition)
{
    EXPECT_TRUE(IsTitleLanguage(BuildSettings().Language));
    EXPECT_GE(BuildSettings().Edition, 0);
    EXPECT_LT(BuildSettings().Edition, TitleEditionCount);
    // An unknown code is refused. So is "LT", the upper-case form of a code that FontCharsetOf
    // accepts in lower case.
    EXPECT_FALSE(IsTitleLanguage("xx"));
    EXPECT_FALSE(IsTitleLanguage("LT"));
}

TEST(ProgramLanguageTest, TheFontCharsetFollowsTheLanguageAndSoDoEngineStrings)
{
    // Lithuanian and Latvian share the Baltic charset, Russian has its own, and every other
    // language tried maps to the East European charset.
    for (const char* language : {"lt", "lv"})
        EXPECT_EQ(FontCharsetOf(language), BALTIC_CHARSET) << language;
    EXPECT_EQ(FontCharsetOf("ru"), RUSSIAN_CHARSET);
    for (const char* language : {"pl", "en", "de", "cz"})
        EXPECT_EQ(FontCharsetOf(language), EASTEUROPE_CHARSET) << language;

    // SetCurrentLanguage also switches the process-wide code page used for engine strings. The
    // active code page is saved here and put back at the end, so later tests see it as it was.
    const TCodePage saved = ActiveCodePage();
    SetCurrentLanguage("ru");
    EXPECT_EQ(CurrentLanguage(), "ru");
    // Russian selects code page 1251, and switching to Lithuanian then selects 1257. The same call
    // updates both the language and the code page.
    EXPECT_EQ(ActiveCodePage(), TCodePage::cp1251);
    SetCurrentLanguage("lt");
    EXPECT_EQ(ActiveCodePage(), TCodePage::cp1257);
    SetActiveCodePage(saved);
}

namespace {

// Each test gets an offscreen form holding one page set with a single page. Controls made by Add
// sit directly on that page, the level ApplyLanguageFonts adjusts.
class LanguageFontsTest : public testing::Test {
protected:
    void SetUp() override
    {
        UseOffscreenApplication();
        // The form is owned by the unique_ptr. The page set and the page name the form as their
        // owner, so they go with it at the end of the test.
        form = std::make_unique<TForm>(nullptr);
        pages = new TiPages(form.get());
        pages->SetParent(form.get());
        page = new TiPage(form.get());
        page->SetParent(pages);
    }

    // Add makes a control of type C owned by the form and parented on the page at (10, top), sized
    // 100 by 20. It gives the control the font name and style asked for and a height of -20. The
    // default top of 100 is the position the caption-moving checks compare against.
    template<class C>
    C* Add(const std::string& fontName, TFontStyles style = {}, int top = 100)
    {
        auto* control = new C(form.get());
        control->SetParent(page);
        control->SetBounds(10, top, 100, 20);
        control->Font()->SetName(fontName);
        control->Font()->SetStyle(style);
        control->Font()->SetHeight(-20);
        return control;
    }

    std::unique_ptr<TForm> form;
    TiPages* pages = nullptr;
    TiPage* page = nullptr;
};

} // namespace

TEST_F(LanguageFontsTest, RussianSwapsTheDisplayFontsAndMovesTheCaptionsDown)
{
    auto* heading = Add<TiEffectText>("Embed 6", {TFontStyle::fsBold});
    auto* caption = Add<TiEffectText>("Embed 5");
    auto* ruler = Add<TiEffectRuler>("Embed 5");
    auto* edit = Add<TFlatEdit>("Embed 6", {TFontStyle::fsItalic});
    auto* combo = Add<TFlatComboBox>("Embed 4", {TFontStyle::fsBold});

    // After this call the global FontCharset also reports the Russian charset.
    ApplyLanguageFonts(*pages, "ru");

    EXPECT_EQ(FontCharset(), RUSSIAN_CHARSET);
    // A bold "Embed 6" text becomes "Embed 4" with no style and keeps its top of 100.
    EXPECT_EQ(heading->Font()->Name(), "Embed 4");
    EXPECT_TRUE(heading->Font()->Style().Empty());
    EXPECT_EQ(heading->Top(), 100);
    for (TFont* font : {caption->Font(), ruler->Font()}) {
        // The "Embed 5" texts and rulers become bold "Embed 8" at size 12 and move down 3 pixels,
        // from top 100 to 103.
        EXPECT_EQ(font->Name(), "Embed 8");
        EXPECT_EQ(font->Style(), TFontStyles{TFontStyle::fsBold});
        EXPECT_EQ(font->Size(), 12);
    }
    EXPECT_EQ(caption->Top(), 103);
    EXPECT_EQ(ruler->Top(), 103);
    // An edit in "Embed 6" also becomes "Embed 4", even though it was italic, not bold.
    EXPECT_EQ(edit->Font()->Name(), "Embed 4");
    EXPECT_EQ(combo->Font()->Name(), "Embed 4"); // not a display font: kept
    EXPECT_EQ(combo->Font()->Style(), TFontStyles{TFontStyle::fsBold});
    // Every control on the page gets the Russian charset, whether or not its font name changed.
    for (TFont* font : {heading->Font(), caption->Font(), ruler->Font(), edit->Font(), combo->Font()})
        EXPECT_EQ(font->Charset(), RUSSIAN_CHARSET);
}

TEST_F(LanguageFontsTest, OtherLanguagesOnlySetTheCharset)
{
    auto* caption = Add<TiEffectText>("Embed 5");
    auto* heading = Add<TiEffectText>("Embed 6", {}, 50);

    // For Lithuanian, font names, positions and heights stay exactly as Add set them; only the
    // charset becomes Baltic.
    ApplyLanguageFonts(*pages, "lt");

    EXPECT_EQ(caption->Font()->Name(), "Embed 5");
    EXPECT_EQ(caption->Top(), 100);
    EXPECT_EQ(heading->Font()->Name(), "Embed 6");
    EXPECT_EQ(caption->Font()->Charset(), BALTIC_CHARSET);
    EXPECT_EQ(heading->Font()->Height(), -20);
}

TEST_F(LanguageFontsTest, OnlyControlsDirectlyOnPagesAreAdjusted)
{
    // A text on the page set itself, not on one of its pages.
    auto* loose = new TiEffectText(form.get());
    // The text's parent is the page set itself, so ApplyLanguageFonts leaves it alone even for
    // Russian: its font name and charset both stay.
    loose->SetParent(pages);
    loose->Font()->SetName("Embed 5");

    ApplyLanguageFonts(*pages, "ru");

    EXPECT_EQ(loose->Font()->Name(), "Embed 5");
    EXPECT_NE(loose->Font()->Charset(), RUSSIAN_CHARSET);
}

namespace {

// A language file in the title's format: UTF-16LE with its mark, CR LF.
std::string LanguageFile(const std::u16string& text)
{
    // The byte-order mark FF FE comes first. Each UTF-16 unit is then written low byte first, so
    // 'ś' (U+015B) becomes the bytes 5B 01. Characters outside the basic plane already arrive as
    // two units and pass through unchanged.
    std::string bytes = "\xFF\xFE";
    for (char16_t unit : text) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

} // namespace

TEST(LanguageFileTest, ALanguageFileIsReadThroughTheLoaderInTheCurrentLanguage)
{
    TempFolder folder;
    // The first row names the columns: the key, then one column per language. The second row gives
    // a key with its text in each language.
    folder.Write("language.txt", LanguageFile(u"key\tpl\tlt\r\nwitaj\tCześć\tLabas\r\n"));
    TiLoader loader;
    loader.SetBaseDir(TitlePath(folder.Path().string()));
    // The table is emptied first so entries left by earlier tests cannot answer the lookup. The
    // current language picks the "lt" column.
    ClearLanguageTable();
    SetCurrentLanguage("lt");

    LoadLanguageFile(loader, "language.txt");
    EXPECT_EQ(LanguageText("witaj"), "Labas");

    // Loading a path that does not exist throws an Exception. Its message holds the full path
    // under the loader's base folder, with the backslashes written as '/'.
    try {
        LoadLanguageFile(loader, "i\\layout\\language.txt");
        ADD_FAILURE() << "a missing file loaded";
    } catch (const Exception& error) {
        EXPECT_EQ(error.Message(), "Can't open language file '" + (folder.Path() / "i/layout/language.txt").string() + "'");
    }
    // The table and the current language are reset to what the build uses, so later tests start
    // from the usual state.
    ClearLanguageTable();
    SetCurrentLanguage(BuildSettings().Language);
}
