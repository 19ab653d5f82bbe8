/*
 * Checks the tool that turns tab-separated language sources into the runtime's language file:
 * ReadLanguageSource parses and validates a source, LanguageFileBytes writes the table, and
 * LoadLanguageTable with LanguageText reads it back as the runtime does. Each refusal is checked
 * by its full message, file name and line included. TTitleTexts joins several tables and answers
 * lookups across them, refusing a key that two tables share. LoadLanguageTable fills a shared
 * table, so TearDown clears it after every test.
 */
#include "ToolTitleErrors.h"
#include "ToolTitleLanguages.h"
#include "core/LanguageTables.h"
#include "core/Streams.h"

#include <gtest/gtest.h>

namespace {

// A header naming every language column; later sources add their rows after it.
const std::string cHeader = "key\tpl\ten\tde\tlt\tru\n";

// Builds the expected UTF-16LE bytes: the byte-order mark FF FE, then each code unit low byte
// first, so u'Д' (0x0414) becomes 0x14 0x04.
std::string Utf16(const std::u16string& text)
{
    std::string bytes = "\xFF\xFE";
    for (const char16_t unit : text) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

// Returns the refusal message, or "no error" when the source is accepted, so each case compares
// with one string.
std::string ErrorOf(const std::string& source)
{
    try {
        ReadLanguageSource(source, "languages/t.tsv");
    } catch (const ETitleError& error) {
        return error.what();
    }
    return "no error";
}

class ToolTitleLanguagesTest : public ::testing::Test {
protected:
    // The loaded table is shared, so it is emptied to keep one test's language out of the next.
    void TearDown() override { ClearLanguageTable(); }
};

} // namespace

TEST_F(ToolTitleLanguagesTest, WritesTheFileTheRuntimeReadsInEveryLanguage)
{
    // The source mixes a UTF-8 byte-order mark, a comment line, CR LF and bare LF endings and a
    // blank line, none of which may reach the written file.
    const std::string source = "\xEF\xBB\xBF# comment\r\n" + cHeader +
                               "\n"
                               "title\tDom\tHouse\t\tNamas\tДом\r\n"
                               "count\tza # s\tin # s\tin # s\tpo # s\tчерез # с\n";
    const TLanguageTable table = ReadLanguageSource(source, "languages/t.tsv");

    // UTF-16LE with a byte-order mark, CR LF after every line, the German
    // text not yet translated written as the English one.
    EXPECT_EQ(LanguageFileBytes(table), Utf16(u"key\tpl\ten\tde\tlt\tru\r\n"
                                              u"title\tDom\tHouse\tHouse\tNamas\tДом\r\n"
                                              u"count\tza # s\tin # s\tin # s\tpo # s\tчерез # с\r\n"));

    TMemoryStream lithuanian(LanguageFileBytes(table));
    // Loads only the "lt" column; the key "TITLE" still finds "title", so lookups ignore case.
    LoadLanguageTable(lithuanian, "lt");
    EXPECT_EQ(LanguageText("TITLE"), "Namas");
    // Cleared before the next load so the Russian lookup cannot be answered from the Lithuanian
    // table.
    ClearLanguageTable();
    TMemoryStream russian(LanguageFileBytes(table));
    LoadLanguageTable(russian, "ru");
    EXPECT_EQ(LanguageText("count"), "\xF7\xE5\xF0\xE5\xE7 # \xF1"); // Windows-1251
}

TEST_F(ToolTitleLanguagesTest, RefusesSourcesTheRuntimeWouldMisread)
{
    // Line numbers count every source line from 1, the header included; the "Title"/"title" case
    // shows keys are compared without case, and the last cases require each text to fit its
    // language's single-byte code page and to keep the English text's number of "#".
    const struct {
        std::string Source;
        std::string Error;
    } cases[] = {
        {"# only a comment\n", "languages/t.tsv: no header line (\"key\" and the language codes, tab-separated)"},
        {"id\tpl\ten\tlt\n", "languages/t.tsv:1: the header must start with \"key\""},
        {"key\tpl\ten\tfr\tlt\n", "languages/t.tsv:1: \"fr\" is not one of the title's languages"},
        {"key\tpl\ten\ten\tlt\n", "languages/t.tsv:1: the language \"en\" has two columns"},
        {"key\tpl\ten\tru\n", "languages/t.tsv:1: the header has no \"lt\" column"},
        {cHeader + "a\tx\tx\tx\tx\n", "languages/t.tsv:2: 5 cells, but the header has 6"},
        {cHeader + "a b\tx\tx\tx\tx\tx\n",
         "languages/t.tsv:2: \"a b\" is not a key (ASCII letters, digits, \"_\", \"-\" and \".\")"},
        {cHeader + "Title\tx\tx\tx\tx\tx\ntitle\ty\ty\ty\ty\ty\n",
         "languages/t.tsv:3: the key \"title\" is already defined above"},
        {cHeader + "a\tx\tx\tx\t\tx\n", "languages/t.tsv:2: \"a\" has no \"lt\" text"},
        {cHeader + "a\tx\tx\tx\tx\tДомą\n",
         "languages/t.tsv:2: the \"ru\" text of \"a\" has characters Windows-1251 lacks: \"ą\""},
        {cHeader + "a\tx\tx\tx\tжř\tx\n",
         "languages/t.tsv:2: the \"lt\" text of \"a\" has characters Windows-1257 lacks: \"ж\", \"ř\""},
        {cHeader + "a\tza # s\tin # s\tin # s\tpo s\tчерез # с\n",
         "languages/t.tsv:2: the \"lt\" text of \"a\" has not as many \"#\" as the English one"},
        {cHeader + "a\tx\t\xC3\x28\tx\tx\tx\n", "languages/t.tsv:2: not UTF-8 text"},
    };
    for (const auto& item : cases)
        EXPECT_EQ(ErrorOf(item.Source), item.Error) << item.Source;
}

TEST_F(ToolTitleLanguagesTest, TextsAreLookedUpAcrossTablesThatNeverShareAKey)
{
    TTitleTexts texts;
    // a.tsv leaves the German cell empty, which the lookup below answers with the English text.
    texts.Add(ReadLanguageSource(cHeader + "title\tDom\tHouse\t\tNamas\tДом\n", "languages/a.tsv"));
    // b.tsv has no "de" or "ru" column at all.
    texts.Add(ReadLanguageSource("key\tpl\ten\tlt\nexit\tWyjście\tExit\tIšeiti\n", "languages/b.tsv"));
    EXPECT_EQ(texts.Text("Title", "lt", "here"), "Namas");
    EXPECT_EQ(texts.Text("title", "de", "here"), "House");
    EXPECT_EQ(texts.Text("exit", "pl", "here"), "Wyjście");

    // Runs the action and returns its ETitleError message, or "no error".
    const auto error = [&](auto action) {
        try {
            action();
        } catch (const ETitleError& e) {
            return std::string(e.what());
        }
        return std::string("no error");
    };
    // The third argument of Text is the place the message names.
    EXPECT_EQ(error([&] { texts.Text("none", "pl", "art/x.svg"); }), "art/x.svg: no language text \"none\"");
    EXPECT_EQ(texts.Text("exit", "ru", "here"), "Exit") << "no column of its own: the English text";
    // "TITLE" clashes with a.tsv's "title" despite the case, and Add refuses it, naming the file
    // loaded earlier.
    EXPECT_EQ(error([&] { texts.Add(ReadLanguageSource("key\tpl\ten\tlt\nTITLE\ta\tb\tc\n", "languages/c.tsv")); }),
              "languages/c.tsv:2: the key \"TITLE\" is already in languages/a.tsv (the table loaded first would always win)");
}
