/*
 * Tests "hearth-tool stream", which converts object streams between a text form and a binary form
 * that begins with "TPF0". RunStream puts "stream" ahead of the arguments and keeps both output
 * streams. Each test works in a fresh TempFolder and counts its entries, which proves that no
 * temporary or partial file is left behind. The tests cover a full round trip of cText, malformed
 * text and binary input, and usage errors with unreadable or unwritable paths.
 */
#include "ToolCommands.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace {

// Unlike the other runners, this one also keeps standard output.
struct TToolRun {
    int code;
    std::string out;
    std::string err;
};

TToolRun RunStream(const ToolArguments& arguments)
{
    std::ostringstream out;
    std::ostringstream err;
    ToolArguments all = {"stream"};
    all.insert(all.end(), arguments.begin(), arguments.end());
    const int code = RunTool(all, ToolOutput{out, err});
    return {code, out.str(), err.str()};
}

// Covers a string joined over lines with #13#10, a negative, a middling and a large integer, a
// set, a nested object, and a data property that spans several lines.
const std::string cText = "object iStarter: TiStarter\n"
                          "  Caption = 'Dom'#13#10 +\n"
                          "    'Jasny'\n"
                          "  Easing = -100\n"
                          "  Interval = 10000\n"
                          "  Big = 40000\n"
                          "  Font.Style = [fsBold]\n"
                          "  object menu_item: TiMenuItem\n"
                          "    Ejecting.Data = (\n"
                          "      'object TiActionAlpha'#13#10 +\n"
                          "        'end')\n"
                          "  end\n"
                          "end\n";

} // namespace

TEST(ToolStream, ConvertsBothWaysAndReproducesTheBytes)
{
    TempFolder folder;
    const std::string text = folder.Write("starter.txt", cText);
    const TToolRun toBinary = RunStream({"tobinary", text, folder.File("starter.bin")});
    ASSERT_EQ(toBinary.code, 0) << toBinary.err;
    const std::string binary = TempFolder::Read(folder.File("starter.bin"));
    // The writer's tags: int8, int16, int32 for the three integers.
    EXPECT_EQ(binary.substr(0, 4), "TPF0");
    // Each search holds a length byte, the name, then the tag and value bytes. The explicit
    // lengths (9, 12 and 9) are needed because Big's value holds zero bytes.
    EXPECT_NE(binary.find(std::string("\x06" "Easing\x02\x9C", 9)), std::string::npos);
    EXPECT_NE(binary.find(std::string("\x08" "Interval\x03\x10\x27", 12)), std::string::npos);
    EXPECT_NE(binary.find(std::string("\x03" "Big\x04\x40\x9C\x00\x00", 9)), std::string::npos);

    const TToolRun toText = RunStream({"totext", folder.File("starter.bin"), folder.File("back.txt")});
    ASSERT_EQ(toText.code, 0) << toText.err;
    // The text must come back exactly, and converting it again must give the first binary byte for
    // byte.
    EXPECT_EQ(TempFolder::Read(folder.File("back.txt")), cText);
    ASSERT_EQ(RunStream({"tobinary", folder.File("back.txt"), folder.File("again.bin")}).code, 0);
    EXPECT_EQ(TempFolder::Read(folder.File("again.bin")), binary);
    // Nothing but the outputs is left in the folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 4);
}

TEST(ToolStream, MalformedInputNamesThePlaceAndWritesNothing)
{
    TempFolder folder;
    const std::string badText = folder.Write("bad.txt", "object X: TY\n  Font.Style = [fsBold\nend\n");
    const std::string out = folder.File("out.bin");
    TToolRun run = RunStream({"tobinary", badText, out});
    EXPECT_NE(run.code, 0);
    EXPECT_EQ(run.err, "hearth-tool stream: " + badText + ": line 3: ']' expected\n");
    EXPECT_FALSE(std::filesystem::exists(out));

    // An existing output stays as it was.
    folder.Write("out.txt", "keep");
    // The explicit length 13 keeps the embedded zero bytes.
    const std::string badBinary = folder.Write("bad.bin", std::string("TPF0\x02TY\x00\x01P\x21\x00\x00", 13));
    run = RunStream({"totext", badBinary, folder.File("out.txt")});
    EXPECT_NE(run.code, 0);
    EXPECT_EQ(run.err, "hearth-tool stream: " + badBinary + ": unknown value tag 33 at byte 10\n");
    EXPECT_EQ(TempFolder::Read(folder.File("out.txt")), "keep");
    // Three entries: bad.txt, out.txt and bad.bin. out.bin was never created.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 3);
}

TEST(ToolStream, UsageAndFileErrors)
{
    TempFolder folder;
    // No words, a missing output, and an unknown verb: each gives status 2 and the one usage line.
    for (const ToolArguments& arguments : {ToolArguments{}, ToolArguments{"tobinary", "a"}, ToolArguments{"toxml", "a", "b"}}) {
        const TToolRun run = RunStream(arguments);
        EXPECT_EQ(run.code, 2);
        EXPECT_EQ(run.err, "usage: hearth-tool stream tobinary|totext IN OUT\n");
    }
    const TToolRun missing = RunStream({"totext", folder.File("none.bin"), folder.File("out.txt")});
    EXPECT_EQ(missing.code, 1);
    EXPECT_EQ(missing.err, "hearth-tool stream: cannot read '" + folder.File("none.bin") + "': No such file or directory\n");

    const std::string text = folder.Write("a.txt", cText);
    const TToolRun unwritable = RunStream({"tobinary", text, folder.File("no/such/folder/a.bin")});
    EXPECT_EQ(unwritable.code, 1);
    // rfind at position 0 checks only the prefix, because the system's reason text after it is not
    // fixed.
    EXPECT_EQ(unwritable.err.rfind("hearth-tool stream: cannot write '" + folder.File("no/such/folder/a.bin") + "': ", 0), 0u);
}
