// hearth-tool given bad input: a folder where a file belongs, an output that
// is one of the inputs, damaged archives and films, a missing source folder.
// Every case ends with its exit status and one line naming the command and
// the file, and leaves every input as it was.
#include "ToolCommands.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <png.h>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// Keeps what one run left behind: its exit status and all it wrote to its error stream. Standard
// output is dropped because no case here checks it.
struct ToolRun {
    int code;
    std::string err;
};

// Runs the tool in-process with string streams in place of the console, so a case can compare the
// error text exactly, its trailing newline included.
ToolRun RunHearthTool(const ToolArguments& arguments)
{
    std::ostringstream out;
    std::ostringstream err;
    const int code = RunTool(arguments, ToolOutput{out, err});
    return ToolRun{code, err.str()};
}

// A 4 x 4 grey picture.
std::string WritePng(const std::string& path)
{
    // libpng's simplified write API expects the zero-filled struct with its version set. The
    // sixteen bytes are one grey byte for each pixel of the 4 x 4 picture.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = 4;
    image.height = 4;
    image.format = PNG_FORMAT_GRAY;
    const std::vector<uint8_t> pixels(16, 0x80);
    // This is EXPECT rather than ASSERT because ASSERT_* returns from the function, and this
    // function returns a value.
    EXPECT_TRUE(png_image_write_to_file(&image, path.c_str(), 0, pixels.data(), 0, nullptr));
    return path;
}

// Every file below folder (or the file itself) with its bytes.
std::map<std::string, std::string> Contents(const fs::path& path)
{
    std::map<std::string, std::string> contents;
    // A path that is neither a file nor a folder, such as the missing archive, gives an empty map.
    // For that path, "left as it was" then means it still does not exist.
    if (fs::is_regular_file(path))
        contents[path.string()] = TempFolder::Read(path.string());
    else if (fs::is_directory(path))
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(path))
            contents[entry.path().string()] = entry.is_regular_file() ? TempFolder::Read(entry.path().string()) : "";
    return contents;
}

} // namespace

TEST(ToolBadInputTest, EveryCommandRefusesBadInputWithOneLineAndLeavesTheInputAsItWas)
{
    TempFolder folder;
    // dir and empty are real folders and bad is a file that holds no archive. missing and out are
    // only paths, never created.
    const std::string dir = folder.File("dir");
    fs::create_directories(dir);
    const std::string empty = folder.File("empty");
    fs::create_directories(empty);
    const std::string text = folder.Write("window.txt", "object iStarter: TiStarter\nend\n");
    const std::string picture = WritePng(folder.File("frame.png"));
    const std::string bad = folder.Write("data4.i", "not an archive at all");
    const std::string missing = folder.File("none.i");
    const std::string out = folder.File("out");

    // An archive and a film that work, then the film cut in half.
    const std::string archive = folder.File("data3.i");
    // ASSERT stops here if the good archive cannot be made, because the cases built on it would
    // then fail for the wrong reason.
    ASSERT_EQ(RunHearthTool({"archive", "create", archive, "a.txt=" + text}).code, 0);
    const std::string film = folder.File("film.iv");
    // Giving the same picture twice makes a two-frame film with the rgb codec at 25 frames a
    // second.
    ASSERT_EQ(RunHearthTool({"video", "encode", "--codec", "rgb", "--fps", "25", film, picture, picture}).code, 0);
    const std::string whole = TempFolder::Read(film);
    // The cut copy goes to its own file, half.iv, so film itself stays whole. Integer division
    // means a 1001-byte film keeps 500 bytes.
    const std::string half = folder.Write("half.iv", whole.substr(0, whole.size() / 2));

    const std::string isDir = "cannot read '" + dir + "': Is a directory";
    const auto same = [](const std::string& output) {
        // The message names the same path twice, once as the output and once as the input.
        return "the output '" + output + "' is the input '" + output + "'; writing it would destroy the input";
    };
    // Each case holds the arguments, the one path whose contents must not change, the expected
    // status, and the exact error line without its newline.
    const struct {
        ToolArguments Arguments;
        std::string Input; // left as it was
        int Code;
        std::string Line;
    } cases[] = {
        {{"stream", "totext", dir, out}, dir, 1, "hearth-tool stream: " + isDir},
        {{"archive", "list", dir}, dir, 1, "hearth-tool archive list: " + isDir},
        {{"archive", "extract", dir, "a.txt", out}, dir, 1, "hearth-tool archive extract: " + isDir},
        {{"archive", "create", out, "a=" + dir}, dir, 1, "hearth-tool archive create: " + isDir},
        {{"video", "info", dir}, dir, 1, "hearth-tool video info: " + isDir},
        {{"video", "encode", "--codec", "rgb", "--fps", "25", out, dir}, dir, 1, "hearth-tool video encode: " + isDir},
        {{"stream", "totext", text, text}, text, 1, "hearth-tool stream: " + same(text)},
        {{"archive", "extract", archive, "a.txt", archive}, archive, 1, "hearth-tool archive extract: " + same(archive)},
        {{"archive", "create", picture, "a=" + picture}, picture, 1, "hearth-tool archive create: " + same(picture)},
        {{"video", "encode", "--codec", "rgb", "--fps", "25", picture, picture}, picture, 1,
         "hearth-tool video encode: " + same(picture)},
        {{"archive", "list", bad}, bad, 1, "hearth-tool archive list: " + bad + ": Bad iStorage file format"},
        {{"archive", "extract", bad, "a.txt", out}, bad, 1,
         "hearth-tool archive extract: " + bad + ": Bad iStorage file format"},
        {{"archive", "list", missing}, missing, 1,
         "hearth-tool archive list: Can't open iStorage file '" + missing + "'"},
        {{"video", "info", half}, half, 1,
         "hearth-tool video info: " + half + ": the film is truncated or damaged (iStreamReadInteger - read error)"},
        {{"title", "build", missing, out}, missing, 1,
         "hearth-tool title: the title's source folder '" + missing + "' does not exist"},
        {{"archive", "create", out, "--from", empty}, empty, 1,
         "hearth-tool archive create: '" + empty + "' holds no files; an archive needs at least one entry"},
    };
    for (const auto& c : cases) {
        // The first two words name the case in failure messages, e.g. "archive list".
        const std::string command = c.Arguments[0] + " " + c.Arguments[1];
        // The snapshot is taken before the run and compared with a second one taken after it.
        const auto before = Contents(c.Input);
        const ToolRun run = RunHearthTool(c.Arguments);
        EXPECT_EQ(run.code, c.Code) << command << ": " << run.err;
        EXPECT_EQ(run.err, c.Line + "\n") << command;
        EXPECT_EQ(Contents(c.Input), before) << command;
        // Setup never creates out, so any case that writes it before failing is caught here. A
        // leftover out would also make every later case fail.
        EXPECT_FALSE(fs::exists(out)) << command;
    }
}
