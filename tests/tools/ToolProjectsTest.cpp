// hearth-tool projects: a projects file to its text form and back, byte for
// byte, the title's text sources included; malformed texts and damaged files
// are refused with their place.
#include "ToolCommands.h"
#include "ToolProjectsText.h"
#include "app/ProjektyFile.h"
#include "support/SourceFolder.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// Holds the status and error text of one run; standard output is not kept.
struct TToolRun {
    int code;
    std::string err;
};

// Puts "projects" in front, so callers pass only the subcommand and its files.
TToolRun RunProjects(const ToolArguments& arguments)
{
    std::ostringstream out;
    std::ostringstream err;
    ToolArguments all = {"projects"};
    all.insert(all.end(), arguments.begin(), arguments.end());
    const int code = RunTool(all, ToolOutput{out, err});
    return {code, err.str()};
}

// A file with what a hand-edited text rarely has: bytes the code page leaves
// undefined, control bytes, negative and reserved numbers, room lists of
// different lengths, and bytes after the last design.
std::string OddFile()
{
    // Builds the catalogue in memory and then serialises it with WriteProjekty. It holds a second
    // design left at its defaults, so the text form must also write a design with nothing set.
    TiProjekty projekty;
    // The first author has a quote and a backslash that the text must escape. The second is two
    // bytes, given with an explicit length, one of them a control byte.
    projekty.Autorzy = {"Ann \"Q\" \\ Lis", std::string("\x98\x01", 2)};
    auto design = std::make_unique<TiProjekt>();
    design->Kod = "d1";
    design->Nazwa = "\xA3\xF3\x64\xBF"; // "Łódż" in Windows-1250
    design->Opis = "two\r\nlines\tand a tab";
    design->Autorzy = {1, -7};
    // Written this way because the literal 2147483648 does not fit an int, so "-2147483648" would
    // not be the int minimum.
    design->Rezerwa2 = -2147483647 - 1;
    design->Kolory[8] = -1;
    // Three lists of lengths two, one and zero, so the text form must keep lists of different
    // lengths.
    design->Rzuty.push_back({"Ground", {"1", "2"}, {"Hall"}, {}});
    projekty.Projekty.push_back(std::move(design));
    projekty.Projekty.push_back(std::make_unique<TiProjekt>());
    // The explicit length 5 keeps the leading zero byte, at which a plain C string would end.
    return WriteProjekty(projekty) + std::string("\0tail", 5);
}

} // namespace

TEST(ToolProjects, TextFormRoundTripsToTheSameBytes)
{
    TempFolder folder;
    struct TCase {
        const char* name;
        std::string bytes;
        const char* codePage;
    };
    // The title's real source is read from the repository. The ASSERT keeps the round trip from
    // passing on an empty read.
    const std::string title = TempFolder::Read((SourceFolder() / "title/projects/projekty_lt.txt").string());
    ASSERT_FALSE(title.empty());
    const std::string titleText = folder.Write("title.txt", title);
    // The title's binary is made from its text first, so the "title lt" case starts from bytes the
    // tool itself wrote.
    ASSERT_EQ(RunProjects({"tobinary", titleText, folder.File("title.i")}).code, 0);
    // Each case goes to text in its code page and back again, and the result must equal the
    // starting bytes. The odd file is tried in two code pages, and the empty catalogue is eight
    // zero bytes.
    const TCase cases[] = {
        {"odd", OddFile(), "1250"},
        {"odd in 1251", OddFile(), "1251"},
        {"title lt", TempFolder::Read(folder.File("title.i")), "1257"},
        {"empty catalogue", std::string(8, '\0'), "1250"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        // in.i, out.txt and back.i are reused by every case, and each run overwrites them.
        const std::string binary = folder.Write("in.i", c.bytes);
        const TToolRun toText = RunProjects({"totext", "--codepage", c.codePage, binary, folder.File("out.txt")});
        ASSERT_EQ(toText.code, 0) << toText.err;
        const TToolRun back = RunProjects({"tobinary", folder.File("out.txt"), folder.File("back.i")});
        ASSERT_EQ(back.code, 0) << back.err;
        EXPECT_EQ(TempFolder::Read(folder.File("back.i")), c.bytes);
    }
    // The text a user edits shows the names in UTF-8 and keeps what the code
    // page cannot show as escapes.
    folder.Write("in.i", OddFile());
    // This run gives no --codepage, yet the UTF-8 name searched for below must still come out.
    ASSERT_EQ(RunProjects({"totext", folder.File("in.i"), folder.File("out.txt")}).code, 0);
    const std::string text = TempFolder::Read(folder.File("out.txt"));
    EXPECT_NE(text.find("Nazwa \"\xC5\x81\xC3\xB3\x64\xC5\xBC\""), std::string::npos);
    // The author with a control byte is kept as \x escapes rather than characters.
    EXPECT_NE(text.find("author \"\\x98\\x01\""), std::string::npos);
    EXPECT_NE(text.find("Opis \"two\\r\\nlines\\tand a tab\""), std::string::npos);
    // The five bytes after the last design come out as hex after the word "trailing".
    EXPECT_NE(text.find("trailing 007461696c"), std::string::npos);
}

TEST(ToolProjects, TheTitleSourcesAreWholeCataloguesInEveryLanguage)
{
    // Each language's source must parse into a whole catalogue of at least 16 designs and two
    // authors.
    for (const char* language : {"pl", "en", "lt"}) {
        SCOPED_TRACE(language);
        const std::string text =
            TempFolder::Read((SourceFolder() / "title/projects" / (std::string("projekty_") + language + ".txt")).string());
        // Parsed in-process with ProjektyFromText rather than through the tool. The second
        // argument is the language.
        const TProjektyText file = ProjektyFromText(text, language);
        EXPECT_GE(file.Projekty.Projekty.size(), 16u);
        EXPECT_GE(file.Projekty.Autorzy.size(), 2u);
    }
}

TEST(ToolProjects, MalformedTextsAndDamagedFilesAreRefusedWithTheirPlace)
{
    TempFolder folder;
    struct TCase {
        const char* text;
        const char* message;
    };
    // Every text is written to t.txt, so each message starts with "t.txt:" and its line. The
    // missing "end" has no line because it is found only when the input runs out.
    const TCase cases[] = {
        {"design\n  Nazwa \"A\"\n", "the last design has no \"end\""},
        {"design\n  Garaz 300\nend\n", "t.txt:2: 300 is out of range (0..255)"},
        {"design\n  Dach 3\nend\n", "t.txt:2: \"Dach\" is not a field of a design"},
        {"design\n  Nazwa \"A\nend\n", "t.txt:2: a text without its closing quote"},
        {"design\n  Sypialnie three\nend\n", "t.txt:2: \"three\" is not a number"},
        {"design\n  room \"1\" \"Hall\" \"2\"\nend\n", "t.txt:2: \"room\" before its level (Rzut)"},
        {"codepage 1250\ndesign\n  Nazwa \"\xD0\x96\"\nend\n",
         "t.txt:3: \"\xD0\x96\" has a character that code page 1250 cannot hold (or is not UTF-8)"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string in = folder.Write("t.txt", c.text);
        const TToolRun run = RunProjects({"tobinary", in, folder.File("t.i")});
        EXPECT_EQ(run.code, 1);
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        // A refused text leaves no binary behind.
        EXPECT_FALSE(std::filesystem::exists(folder.File("t.i")));
    }
    const std::string whole = OddFile();
    // Cutting the last 100 bytes removes the five trailing bytes and reaches into the designs. The
    // expected message says that 0 designs were read whole.
    const std::string cut = folder.Write("cut.i", whole.substr(0, whole.size() - 100));
    const TToolRun damaged = RunProjects({"totext", cut, folder.File("cut.txt")});
    EXPECT_EQ(damaged.code, 1);
    EXPECT_EQ(damaged.err, "hearth-tool projects: " + cut +
                               ": the projects file is truncated or damaged (0 designs read whole before the damage)\n");
    // A damaged binary leaves no partial text file behind.
    EXPECT_FALSE(std::filesystem::exists(folder.File("cut.txt")));
}
