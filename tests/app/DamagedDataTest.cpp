// The title started from a data folder with one file cut in half or
// removed: never a signal, always a message that says what and where, and
// a failed start ends with a non-zero status. The program runs as a child
// process (the runner beside the tests), offscreen.
#include "TitleFixtures.h"

#include "core/Exceptions.h"
#include "core/ReadingFiles.h"
#include "core/SharedLibraries.h"
#include "imaging/PixelLibrary.h"
#include "media/Mp3Library.h"
#include "media/VideoCodecLibrary.h"
#include "resources/StorageWriters.h"
#include "resources/iStorages.h"
#include "support/TempFolder.h"

#include <QProcess>

#include <elf.h>

#include <filesystem>
#include <fstream>

using namespace title_test;
namespace fs = std::filesystem;

namespace {

fs::path NativeDataFolder()
{
    return fs::path(NativePath(DataFolder()));
}

// A copy of the data folder in folder (links to the built files), with the
// file at relative path cut to half its length, or left out.
enum class Damage { CutInHalf, Removed };

void CopyDataFolder(const fs::path& folder, const std::string& damaged, Damage damage)
{
    const fs::path source = NativeDataFolder();
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(source)) {
        const fs::path relative = fs::relative(entry.path(), source);
        const fs::path target = folder / relative;
        if (entry.is_directory())
            fs::create_directories(target);
        else if (relative != damaged)
            fs::create_symlink(entry.path(), target);
        else if (damage == Damage::CutInHalf) {
            fs::copy_file(entry.path(), target);
            fs::resize_file(target, fs::file_size(target) / 2);
        }
    }
}

struct TRun {
    bool Signalled = false;
    bool Finished = false;
    int Status = -1;
    std::string Out;
    std::string Err;
};

// Runs the title from folder for at most quitAfterMs (then it ends as the
// title's own ending would).
TRun RunTitleFrom(const fs::path& folder, int quitAfterMs)
{
    const fs::path runner = fs::read_symlink("/proc/self/exe").parent_path() / "hearth_title_runner";
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    process.setProcessEnvironment(environment);
    process.start(QString::fromStdString(runner.string()),
                  {QString::fromStdString((folder / "hearth").string()), QString::number(quitAfterMs)});
    TRun run;
    run.Finished = process.waitForFinished(quitAfterMs + 60000);
    if (!run.Finished) {
        process.kill();
        process.waitForFinished();
    }
    run.Signalled = process.exitStatus() == QProcess::CrashExit;
    run.Status = process.exitCode();
    run.Out = process.readAllStandardOutput().toStdString();
    run.Err = process.readAllStandardError().toStdString();
    return run;
}

// The lines of text that start with prefix.
std::vector<std::string> Lines(const std::string& text, const std::string& prefix)
{
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        if (line.rfind(prefix, 0) == 0)
            lines.push_back(line);
    }
    return lines;
}

// Where the last segment that the system's loader maps ends in a library.
uint64_t MappedLength(const fs::path& library)
{
    std::ifstream file(library, std::ios::binary);
    Elf64_Ehdr header{};
    file.read(reinterpret_cast<char*>(&header), sizeof header);
    uint64_t end = 0;
    for (int i = 0; i < header.e_phnum; ++i) {
        Elf64_Phdr segment{};
        file.seekg(static_cast<std::streamoff>(header.e_phoff + i * sizeof segment));
        file.read(reinterpret_cast<char*>(&segment), sizeof segment);
        if (segment.p_type == PT_LOAD)
            end = std::max<uint64_t>(end, segment.p_offset + segment.p_filesz);
    }
    return end;
}

} // namespace

TEST(DamagedDataTest, EachDamagedFileEndsInItsMessageNeverInASignal)
{
    const struct {
        std::string File;
        Damage How;
        int Status;          // 0: the title runs on until it ends
        // "@" stands for the data folder, "%" for the length of the cut file.
        std::string Box;     // the message box, or empty for none
        std::string Problem; // the line on standard error, after "hearth: "
    } cases[] = {
        {"i/data2.i", Damage::CutInHalf, 0, "", "Can't find DLL. (reading '@/i/data2.i')"},
        {"tistarter.dfm", Damage::CutInHalf, 1, "TISTARTER: unexpected end of stream at byte %.",
         "TISTARTER: unexpected end of stream at byte % (reading '@/tistarter.dfm')"},
        {"tistarter.dfm", Damage::Removed, 1, "Resource TISTARTER not found.",
         "Resource TISTARTER not found (reading '@/tistarter.dfm')"},
        {"i/data3.i", Damage::Removed, 1, "Can't open iStorage file '@/i/data3.i'",
         "Can't open iStorage file '@/i/data3.i' (reading '@/tistarter.dfm')"},
        {"i/data3.i", Damage::CutInHalf, 1, "Bad iStorage file format.",
         "Bad iStorage file format (reading '@/i/data3.i')"},
    };
    for (const auto& c : cases) {
        TempFolder data;
        CopyDataFolder(data.Path(), c.File, c.How);
        const std::string where = c.File + (c.How == Damage::Removed ? " removed" : " cut in half");
        const std::string cutLength = std::to_string(fs::file_size(NativeDataFolder() / c.File) / 2);
        const auto expand = [&](std::string text) {
            for (size_t at; (at = text.find_first_of("@%")) != std::string::npos;)
                text.replace(at, 1, text[at] == '@' ? data.Path().string() : cutLength);
            return text;
        };
        const TRun run = RunTitleFrom(data.Path(), 3000);
        ASSERT_TRUE(run.Finished) << where;
        EXPECT_FALSE(run.Signalled) << where << "\n" << run.Err;
        EXPECT_EQ(run.Status, c.Status) << where << "\n" << run.Err;
        const std::vector<std::string> boxes = Lines(run.Out, "box: ");
        if (c.Box.empty())
            EXPECT_TRUE(boxes.empty()) << where << ": " << run.Out;
        else
            EXPECT_EQ(boxes, std::vector<std::string>{"box: " + expand(c.Box)}) << where;
        EXPECT_EQ(Lines(run.Err, "hearth: "), std::vector<std::string>{"hearth: " + expand(c.Problem)}) << where;
    }
}

TEST(DamagedDataTest, AnUndamagedTitleStartsAndEndsWithoutAProblem)
{
    TempFolder data;
    CopyDataFolder(data.Path(), "", Damage::Removed);
    const TRun run = RunTitleFrom(data.Path(), 3000);
    ASSERT_TRUE(run.Finished);
    EXPECT_FALSE(run.Signalled);
    EXPECT_EQ(run.Status, 0);
    EXPECT_EQ(run.Out, "");
    EXPECT_TRUE(Lines(run.Err, "hearth: ").empty()) << run.Err;
}

TEST(DamagedDataTest, APictureThatCannotBeReadIsNamedOnceOnStandardError)
{
    // The starter's archive with its background picture cut in half.
    const std::string picture = "i\\starter\\budowa\\lt\\bg.png";
    TempFolder data;
    CopyDataFolder(data.Path(), "i/data3.i", Damage::Removed);
    TiStorage source(nullptr);
    source.OpenFile((NativeDataFolder() / "i/data3.i").string());
    {
        TFileStream file((data.Path() / "i/data3.i").string(), TFileMode::fmCreate);
        TiStorageWriter writer(file);
        for (int i = 0; i < source.EntryCount(); ++i) {
            const std::string& name = source.Entry(i).Name;
            TMemoryStream bytes;
            source.Extract(name, bytes);
            std::string content = bytes.Bytes();
            if (name == picture)
                content.resize(content.size() / 2);
            writer.Add(name, content);
        }
        writer.Finish();
    }
    ASSERT_GE(source.IndexOf(picture), 0);

    const TRun run = RunTitleFrom(data.Path(), 3000);
    ASSERT_TRUE(run.Finished);
    EXPECT_FALSE(run.Signalled);
    EXPECT_EQ(run.Status, 0);
    EXPECT_EQ(run.Out, ""); // no message box: the picture is left out
    const std::vector<std::string> lines = Lines(run.Err, "hearth: ");
    ASSERT_EQ(lines.size(), 1u) << run.Err;
    EXPECT_EQ(lines[0].rfind("hearth: picture 'i/starter/budowa/lt/bg.png' left out: png - ", 0), 0u) << lines[0];
}

TEST(DamagedDataTest, RunTimeLibrariesCutInHalfAreRefusedWithTheTitlesError)
{
    // Each library is cut in the middle of what the system's loader maps
    // (a build with debugging information keeps that in its first half).
    TempFolder folder;
    const auto half = [&](const std::string& name) {
        const fs::path target = folder.Path() / name;
        fs::create_directories(target.parent_path());
        fs::copy_file(NativeDataFolder() / name, target);
        fs::resize_file(target, MappedLength(target) / 2);
        return target.string();
    };
    const auto loadError = [](const std::function<void()>& load) {
        try {
            load();
        } catch (const Exception& error) {
            return error.Message() + " " + ReadingFileOf(error);
        }
        return std::string("loaded");
    };
    // Whatever earlier tests of this process loaded is let go first.
    UnloadPixelLibrary();
    UnloadMp3Library();
    UnloadCodecLibrary();
    const std::string data2 = half("i/data2.i");
    const std::string link1 = half("link1.i");
    const std::string link2 = half("link2.i");
    const std::string title = TitlePath(folder.Path().string());

    EXPECT_EQ(loadError([&] { LoadPixelLibrary(TitlePath(data2)); }), "Can't find DLL. " + data2);
    EXPECT_EQ(PixelRoutines().AlphaSimple, &PlainAlphaSimple); // the plain routines serve
    EXPECT_EQ(loadError([&] { LoadMp3Library(title); }), "Can't find DLL. " + link1);
    EXPECT_EQ(Mp3Library(), nullptr);
    EXPECT_EQ(loadError([&] { LoadCodecLibrary(title); }), "Can't find DLL. " + link2);
    EXPECT_FALSE(CodecLibraryLoaded());

    // The whole files load.
    for (const char* name : {"i/data2.i", "link1.i", "link2.i"})
        EXPECT_EQ(loadError([&] { TSharedLibrary((NativeDataFolder() / name).string()); }), "loaded") << name;
}
