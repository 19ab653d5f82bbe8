/*
 * Tests the archive subcommand by calling RunTool in-process with captured output streams and
 * checking the archives it writes against TiStorageWriter and TiStorage. RunArchive puts "archive"
 * before the arguments and returns the exit code with both streams' text. Each test owns a
 * TempFolder, so its files vanish afterwards. The cases cover create from name=file pairs and from
 * a folder, list output, extract, case-insensitive lookup, error texts, keeping an existing
 * archive after a failed create, and names in the active code page.
 */
#include "ToolCommands.h"
#include "core/CodePages.h"
#include "core/Streams.h"
#include "resources/StorageWriters.h"
#include "resources/iStorages.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace {

// Exit code and everything one run wrote to its out and err streams.
struct ToolRun {
    int code;
    std::string out;
    std::string err;
};

ToolRun RunArchive(ToolArguments arguments)
{
    // Callers pass only the verb and its operands, e.g. {"list", path} runs as {"archive", "list",
    // path}.
    arguments.insert(arguments.begin(), "archive");
    std::ostringstream out;
    std::ostringstream err;
    const int code = RunTool(arguments, ToolOutput{out, err});
    return ToolRun{code, out.str(), err.str()};
}

class ToolArchiveTest : public ::testing::Test {
protected:
    std::string File(const std::string& name) const { return folder.File(name); }
    std::string Write(const std::string& name, const std::string& bytes) const { return folder.Write(name, bytes); }

    TempFolder folder;
};

} // namespace

TEST_F(ToolArchiveTest, CreatedArchiveOpensWithTheSameEntriesAndBytes)
{
    const std::string bg = Write("art/bg.png", "PNG picture");
    const std::string wav = Write("art/enter.wav", "RIFF");
    const std::string empty = Write("art/empty.txt", "");
    // Entry names mix backslashes and forward slashes; the listing below shows both stored with
    // backslashes.
    const ToolRun create = RunArchive({"create", File("data4.i"), "i\\layout\\ekran\\bg.png=" + bg,
                                "i/sound/enter.wav=" + wav, "i\\empty.txt=" + empty});
    ASSERT_EQ(create.code, 0) << create.err;

    // Exactly the writer's layout.
    TMemoryStream expected;
    // The writer, given the same entries in the same order, must produce byte-identical output, so
    // the tool keeps argument order.
    TiStorageWriter writer(expected);
    writer.Add("i\\layout\\ekran\\bg.png", "PNG picture");
    writer.Add("i\\sound\\enter.wav", "RIFF");
    writer.Add("i\\empty.txt", "");
    writer.Finish();
    EXPECT_EQ(TempFolder::Read(File("data4.i")), expected.Bytes());

    TiStorage storage(nullptr);
    storage.OpenFile(File("data4.i"));
    ASSERT_EQ(storage.EntryCount(), 3);
    TMemoryStream bytes;
    // The upper-cased name still finds the entry, so lookup ignores case.
    storage.Extract("I\\LAYOUT\\EKRAN\\BG.PNG", bytes);
    EXPECT_EQ(bytes.Bytes(), "PNG picture");

    const ToolRun list = RunArchive({"list", File("data4.i")});
    EXPECT_EQ(list.code, 0);
    // Each line is offset, size and name: the 11 bytes of "PNG picture" start at 0, the 4 of
    // "RIFF" at 11, and the empty file at 11+4=15 with size 0.
    EXPECT_EQ(list.out, "0 11 i\\layout\\ekran\\bg.png\n11 4 i\\sound\\enter.wav\n15 0 i\\empty.txt\n");

    const ToolRun extract = RunArchive({"extract", File("data4.i"), "I\\Sound\\Enter.WAV", File("out.wav")});
    EXPECT_EQ(extract.code, 0) << extract.err;
    EXPECT_EQ(TempFolder::Read(File("out.wav")), "RIFF");
}

TEST_F(ToolArchiveTest, CreateFromAFolderUsesLowerCasedSortedRelativeNames)
{
    Write("src/I/Layout/BG.png", "bg");
    Write("src/a.txt", "a");
    Write("src/I/Sound/Enter.WAV", "wav");
    // An archive written into the folder it packs does not pack itself.
    const ToolRun first = RunArchive({"create", File("src/data.i"), "--from", File("src")});
    ASSERT_EQ(first.code, 0) << first.err;
    // The second run finds the first run's data.i inside src; the listing holds only the three
    // source files, so the archive being written is left out.
    const ToolRun again = RunArchive({"create", File("src/data.i"), "--from", File("src")});
    ASSERT_EQ(again.code, 0) << again.err;
    // Names are relative to src, lower-cased and sorted, so a.txt comes first, and offsets
    // accumulate as 0, 1, 1+2=3.
    EXPECT_EQ(RunArchive({"list", File("src/data.i")}).out,
              "0 1 a.txt\n1 2 i\\layout\\bg.png\n3 3 i\\sound\\enter.wav\n");

    // Two files that would get the same name are refused, naming both.
    Write("src/i/layout/bg.png", "other");
    // I/Layout/BG.png and i/layout/bg.png lower-case to the same name; the error must name both
    // and no clash.i may be left.
    const ToolRun clash = RunArchive({"create", File("clash.i"), "--from", File("src")});
    EXPECT_NE(clash.code, 0);
    EXPECT_NE(clash.err.find("BG.png"), std::string::npos) << clash.err;
    EXPECT_NE(clash.err.find("layout/bg.png"), std::string::npos) << clash.err;
    EXPECT_FALSE(std::filesystem::exists(File("clash.i")));
}

TEST_F(ToolArchiveTest, ExtractTakesTheFirstOfARepeatedName)
{
    TMemoryStream archive;
    TiStorageWriter writer(archive);
    // The two names differ only in case, so extract has to choose, and it takes the one written
    // first.
    writer.Add("a.txt", "first");
    writer.Add("A.TXT", "second");
    writer.Finish();
    archive.SaveToFile(File("twice.i"));

    EXPECT_EQ(RunArchive({"extract", File("twice.i"), "a.TXT", File("a.txt")}).code, 0);
    EXPECT_EQ(TempFolder::Read(File("a.txt")), "first");
    // An absent name fails with the name quoted in the message and writes no output file.
    const ToolRun missing = RunArchive({"extract", File("twice.i"), "b.txt", File("b.txt")});
    EXPECT_NE(missing.code, 0);
    EXPECT_NE(missing.err.find("no entry 'b.txt'"), std::string::npos) << missing.err;
    EXPECT_FALSE(std::filesystem::exists(File("b.txt")));
}

TEST_F(ToolArchiveTest, DamagedOrMissingArchivesGiveTheArchivesErrorText)
{
    Write("bad.i", "not an archive at all");
    const ToolRun bad = RunArchive({"list", File("bad.i")});
    EXPECT_NE(bad.code, 0);
    // The message is the tool and subcommand, the archive path, then the storage's own error text.
    EXPECT_EQ(bad.err, "hearth-tool archive list: " + File("bad.i") + ": Bad iStorage file format\n");

    const ToolRun missing = RunArchive({"extract", File("none.i"), "a", File("a")});
    EXPECT_NE(missing.code, 0);
    // Here the path appears only inside the storage's own text, with no prefix before it.
    EXPECT_EQ(missing.err, "hearth-tool archive extract: Can't open iStorage file '" + File("none.i") + "'\n");
}

TEST_F(ToolArchiveTest, FailedCreateKeepsAnExistingArchive)
{
    Write("data.i", "previous");
    // The missing source fails the run; data.i keeps its old bytes and is still the only file in
    // the folder, so no partial file remains.
    const ToolRun run = RunArchive({"create", File("data.i"), "a=" + File("missing.png")});
    EXPECT_NE(run.code, 0);
    EXPECT_NE(run.err.find("missing.png"), std::string::npos) << run.err;
    EXPECT_EQ(TempFolder::Read(File("data.i")), "previous");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);

    // No verb, create without entries, an entry without '=', list without an archive and an
    // unknown verb must each fail with text on err.
    for (const ToolArguments& wrong : {ToolArguments{}, ToolArguments{"create", File("x.i")},
                                       ToolArguments{"create", File("x.i"), "nameonly"},
                                       ToolArguments{"list"}, ToolArguments{"pack"}}) {
        const ToolRun usage = RunArchive(wrong);
        EXPECT_NE(usage.code, 0);
        EXPECT_FALSE(usage.err.empty());
    }
}

TEST_F(ToolArchiveTest, NamesAreStoredInTheTitlesCodePage)
{
    // The active code page is process-wide, so the previous one is saved here and set again at the
    // end.
    const TCodePage previous = ActiveCodePage();
    SetActiveCodePage(TCodePage::cp1250);
    const std::string file = Write("f.txt", "x");
    const ToolRun create = RunArchive({"create", File("cp.i"), "i\\Źródło.txt=" + file});
    ASSERT_EQ(create.code, 0) << create.err;
    TiStorage storage(nullptr);
    storage.OpenFile(File("cp.i"));
    // The stored name holds the code page's single-byte encoding, not the UTF-8 source text.
    EXPECT_EQ(storage.Entry(0).Name, "i\\\x8f" "r\xf3" "d\xb3o.txt"); // Windows-1250 bytes
    // list turns the stored bytes back into the name as it was given.
    EXPECT_EQ(RunArchive({"list", File("cp.i")}).out, "0 1 i\\Źródło.txt\n");
    EXPECT_EQ(RunArchive({"extract", File("cp.i"), "i\\Źródło.txt", File("out.txt")}).code, 0);

    // Characters the active code page cannot encode make create fail with a message that mentions
    // the code page.
    const ToolRun foreign = RunArchive({"create", File("cp2.i"), "i\\日本.txt=" + file});
    EXPECT_NE(foreign.code, 0);
    EXPECT_NE(foreign.err.find("code page"), std::string::npos) << foreign.err;
    SetActiveCodePage(previous);
}
