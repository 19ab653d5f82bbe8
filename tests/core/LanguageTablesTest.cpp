/*
 * Tests the language-table loader, which converts UTF-16LE text with a byte-order mark into the
 * code page of the requested language. The header row picks the column whose heading matches that
 * language, and each later row adds a key with its text. The table and the active code page are
 * global, and both the loader and LanguageText use them, so the fixture clears the table around
 * every test and restores the page. Load and Read wrap bytes in a memory stream, and ExpectError
 * compares the exact message of the raised Exception.
 */
#include "core/CodePages.h"
#include "core/Exceptions.h"
#include "core/LanguageTables.h"
#include "core/Streams.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// A language file as the title's tools write it: UTF-16LE with byte-order mark.
std::string Utf16File(std::u16string_view text)
{
    // A stream of two or more bytes that does not start with this mark is rejected as an invalid
    // unicode file, while an empty or one-byte stream reads as empty.
    std::string bytes = "\xFF\xFE";
    for (char16_t unit : text) {
        // Each UTF-16 unit is written low byte first, and a character outside the basic plane
        // comes from the u16 literal as two surrogate units.
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

// Cells are split by tabs and rows end in CR LF; column 0 of every row holds the key.
const std::u16string kThreeLanguages =
    u"key\tpl\tlt\tru\r\n"
    u"tytul\tZażółć gęślą jaźń\tĄžuolas šešėlis\tСъешь ещё\r\n"
    u"licznik\tStart za # s\tPradžia po # s\tСтарт через # с\r\n";

class LanguageTables : public ::testing::Test {
protected:
    // Clearing first matters because the first entry of a key wins, so an entry left by an earlier
    // test would hide this test's text.
    void SetUp() override { ClearLanguageTable(); }
    void TearDown() override
    {
        ClearLanguageTable();
        // Tests switch the active code page, which lookups use to fold case, so restoring it keeps
        // later tests independent.
        SetActiveCodePage(savedPage_);
    }

    static void Load(std::u16string_view text, const std::string& language)
    {
        TMemoryStream stream(Utf16File(text));
        LoadLanguageTable(stream, language);
    }

    static std::string Read(const std::string& bytes, const std::string& language)
    {
        TMemoryStream stream(bytes);
        return ReadUnicodeText(stream, language);
    }

    // Message() is compared rather than what(). An action that raises nothing is recorded with
    // ADD_FAILURE, so the test goes on, and an exception of any other type propagates and fails
    // the test.
    static void ExpectError(const std::function<void()>& action, const std::string& text)
    {
        try {
            action();
            ADD_FAILURE() << "expected \"" << text << "\"";
        } catch (const Exception& error) {
            EXPECT_EQ(error.Message(), text);
        }
    }

private:
    // Member initializers run when the fixture is built, before SetUp, so this holds the page that
    // was active before the test ran.
    TCodePage savedPage_ = ActiveCodePage();
};

} // namespace

TEST_F(LanguageTables, FilesOnDiskLoadInTheCodePageOfTheirLanguage)
{
    TempFolder folder;
    const std::string fileName = folder.Write("language.txt", Utf16File(kThreeLanguages));
    struct Case {
        const char* language;
        std::string title;
        std::string counter;
    };
    const Case cases[] = {
        {"pl", "Za\xBF\xF3\xB3\xE6 g\xEA\x9Cl\xB9 ja\x9F\xF1", "Start za # s"},
        {"lt", "\xC0\xFEuolas \xF0" "e\xF0\xEBlis", "Prad\xFEia po # s"},
        {"ru", "\xD1\xFA\xE5\xF8\xFC \xE5\xF9\xB8", "\xD1\xF2\xE0\xF0\xF2 \xF7\xE5\xF0\xE5\xE7 # \xF1"},
    };
    for (const Case& c : cases) {
        // Without clearing, the first language's entries would be kept and every later pass would
        // read them.
        ClearLanguageTable();
        TFileStream stream(fileName, TFileMode::fmOpenRead);
        LoadLanguageTable(stream, c.language);
        EXPECT_EQ(LanguageText("tytul"), c.title) << c.language;
        EXPECT_EQ(LanguageText("licznik"), c.counter) << c.language;
    }
}

TEST_F(LanguageTables, CharactersTheCodePageLacksBecomeSpaces)
{
    Load(u"key\tpl\tlt\tru\r\n"
         u"a\tДом ok \U0001F600!\tŁódź\tęx\r\n",
         "pl");
    // Д, о and м become three spaces and, with the space that follows them, make the four leading
    // spaces. The emoji is two units but yields one space, so "ok", space, emoji and "!" give "ok
    // !".
    EXPECT_EQ(LanguageText("a"), "    ok  !");
    ClearLanguageTable();
    Load(u"key\tpl\tlt\tru\r\n"
         u"a\tДом ok \U0001F600!\tŁódź\tęx\r\n",
         "lt");
    EXPECT_EQ(LanguageText("a"), "\xD9\xF3" "d\xEA");  // Windows-1257 has Ł, ó and ź
    ClearLanguageTable();
    Load(u"key\tpl\tlt\tru\r\n"
         u"a\tДом ok \U0001F600!\tŁódź\tęx\r\n",
         "ru");
    // Only the ru cell is converted, and its ę becomes one space before the x.
    EXPECT_EQ(LanguageText("a"), " x");
}

TEST_F(LanguageTables, ReadUnicodeTextChecksTheByteOrderMarkAndLanguage)
{
    EXPECT_EQ(Read("", "pl"), "");
    EXPECT_EQ(Read("\xFF", "pl"), "");
    EXPECT_EQ(Read("", "xx"), "");  // nothing to convert, so the language is not asked
    EXPECT_EQ(Read("\xFF\xFE", "pl"), "");
    EXPECT_EQ(Read(std::string("\xFF\xFE" "A\0" "B", 5), "pl"), "A");  // the odd byte is dropped
    // ReadUnicodeText returns the whole text with its CR LF intact; splitting it into rows is left
    // to LanguageTableLoad's caller, LoadLanguageTable.
    EXPECT_EQ(Read(Utf16File(u"a\r\nb"), "lv"), "a\r\nb");

    // A big-endian mark is rejected like a missing one.
    ExpectError([] { Read("\xFE\xFF\0A", "pl"); }, "Invalid unicode language file");
    ExpectError([] { Read("key\tpl\r\n", "pl"); }, "Invalid unicode language file");
    // A mark with no units after it still has the language checked, unlike an empty stream.
    ExpectError([] { Read("\xFF\xFE", "xx"); }, "Unknown language");
    // Language codes are case-sensitive here, although header headings are matched in any case.
    ExpectError([] { Read(Utf16File(u"key"), "PL"); }, "Unknown language");

    // The whole stream is read, wherever it stands.
    TMemoryStream stream(Utf16File(u"whole"));
    stream.Seek(0, TSeekOrigin::soEnd);
    EXPECT_EQ(ReadUnicodeText(stream, "de"), "whole");
}

TEST_F(LanguageTables, TheHeaderChoosesTheLanguageColumn)
{
    const std::u16string file = u"key\tpl\tlt\r\nk\tPolski\tLietuviu\r\n";
    Load(file, "lt");
    EXPECT_EQ(LanguageText("k"), "Lietuviu");

    ClearLanguageTable();
    Load(u"key\tPL\tpl\r\nk\tfirst\tsecond\r\n", "pl");  // the first match, any case
    EXPECT_EQ(LanguageText("k"), "first");

    // de is a known language, so conversion succeeds and the failure comes from the header, which
    // has no de column.
    ExpectError([&] { Load(file, "de"); }, "Invalid language identifier.");
    // Column 0 holds the keys even when its heading is a language code.
    ExpectError([] { Load(u"pl\tkey\tpl\r\nk\ta\tb\r\n", "pl"); }, "Invalid language identifier.");
    // "key" is no language: the text cannot be converted, so the header is never read.
    ExpectError([&] { Load(file, "key"); }, "Unknown language");
    // An empty file is one empty header line, which names no language.
    ExpectError([] { Load(u"", "pl"); }, "Invalid language identifier.");
    // A stream with no bytes at all, not even a mark, fails the same way as an empty UTF-16 file.
    ExpectError([] {
        TMemoryStream empty;
        LoadLanguageTable(empty, "pl");
    }, "Invalid language identifier.");
    ExpectError([&] { Load(file, "xx"); }, "Unknown language");
}

TEST_F(LanguageTables, TheFirstEntryOfAKeyWinsAndKeysIgnoreCase)
{
    // TYTUL repeats tytul when case is ignored, so Drugi is dropped.
    Load(u"key\tpl\r\ntytul\tPierwszy\r\nTYTUL\tDrugi\r\n", "pl");
    // This second load adds to the same table: its tytul is ignored, while nowy is new and is
    // added.
    Load(u"key\tpl\r\ntytul\tZ drugiego pliku\r\nnowy\tNowy\r\n", "pl");
    EXPECT_EQ(LanguageText("tytul"), "Pierwszy");
    EXPECT_EQ(LanguageText("Tytul"), "Pierwszy");
    EXPECT_EQ(LanguageText("nowy"), "Nowy");
    ExpectError([] { LanguageText("brak"); }, "Invalid sentence identifier.");
    // No row here has an empty key; a row can still define one, as the last test shows.
    ExpectError([] { LanguageText(""); }, "Invalid sentence identifier.");

    // Letter case is the code page's, not just ASCII's.
    SetActiveCodePage(TCodePage::cp1250);
    // The key is converted with the pl column's page, and lookups then fold case by cp1250 rules,
    // so a key that mixes the case of its non-ASCII letters still matches.
    Load(u"key\tpl\r\nŁąka\tłąka\r\n", "pl");
    EXPECT_EQ(LanguageText("\xB3\xA5KA"), "\xB3\xB9ka");  // łĄKA

    // Ё and ё are a pair in Windows-1251 only; lookups follow the active page.
    Load(u"key\tru\r\nЁ\tда\r\n", "ru");
    SetActiveCodePage(TCodePage::cp1251);
    // Under cp1251 the lower-case byte folds to the stored key.
    EXPECT_EQ(LanguageText("\xB8"), "\xE4\xE0");
    SetActiveCodePage(TCodePage::cp1250);
    // Under cp1250 the same byte no longer pairs with the stored one, and only the exact stored
    // byte still finds the entry.
    ExpectError([] { LanguageText("\xB8"); }, "Invalid sentence identifier.");
    EXPECT_EQ(LanguageText("\xA8"), "\xE4\xE0");

    ClearLanguageTable();
    // Clearing drops every entry, including keys that were loaded.
    ExpectError([] { LanguageText("tytul"); }, "Invalid sentence identifier.");
}

TEST_F(LanguageTables, AShortLineStopsLoadingButKeepsTheEntriesBeforeIt)
{
    const std::u16string file =
        u"key\tpl\tlt\r\n"
        u"a\tA pl\tA lt\r\n"
        u"\r\n"
        u"b\tB pl\tB lt\r\n"
        u"short\tS pl\r\n"
        u"c\tC pl\tC lt\r\n";
    try {
        // The short line has two cells, so asking for lt's column index 2 raises the string list's
        // index error, and loading stops at that line.
        Load(file, "lt");
        FAIL() << "a line with too few cells must raise";
    } catch (const EListError& error) {
        EXPECT_STREQ(error.what(), "List index out of bounds (2)");
    }
    // The empty line between a and b is passed over without error even though it has fewer cells
    // than index 2 needs.
    EXPECT_EQ(LanguageText("a"), "A lt");
    EXPECT_EQ(LanguageText("b"), "B lt");
    ExpectError([] { LanguageText("short"); }, "Invalid sentence identifier.");
    ExpectError([] { LanguageText("c"); }, "Invalid sentence identifier.");

    // The same file read for the column the short line has is complete.
    ClearLanguageTable();
    // Index 1 exists on every non-empty line, so reading for pl loads the whole file.
    Load(file, "pl");
    EXPECT_EQ(LanguageText("short"), "S pl");
    EXPECT_EQ(LanguageText("c"), "C pl");
}

TEST_F(LanguageTables, OnlyCarriageReturnWithLineFeedEndsALine)
{
    Load(u"key\tpl\r\n"
         u"multi\tone\ntwo\rthree\r\n"
         u"\t\tempty key\r\n"
         u"last\tno line end",
         "pl");
    // A lone LF or a lone CR stays inside the cell.
    EXPECT_EQ(LanguageText("multi"), "one\ntwo\rthree");
    // That row splits into "", "" and "empty key", so its key is empty and its pl text is the
    // empty second cell.
    EXPECT_EQ(LanguageText(""), "");
    // A last line without CR LF still loads.
    EXPECT_EQ(LanguageText("last"), "no line end");
}
