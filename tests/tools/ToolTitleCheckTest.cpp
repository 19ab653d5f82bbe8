// hearth-tool title check on the demo title (nothing missing) and on a copy
// of its data folder with one fault of each kind put into the main
// window's stream: each is named with the stream, the component, the
// property and the byte, and the run fails.
#include "ToolCommands.h"
#include "ToolTitleCheck.h"

#include "core/Files.h"
#include "stream/StreamConversions.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

fs::path DataFolder()
{
    // The executable's own path is read through the /proc/self/exe link, so this runs only where
    // procfs exists, and the title folder is taken as the sibling "title" of the folder holding
    // the executable; weakly_canonical normalizes the path even if its last parts do not exist.
    return fs::weakly_canonical(fs::read_symlink("/proc/self/exe").parent_path() / ".." / "title");
}

// A copy of the data folder (links to the built files) whose main window
// stream has each replacement made once.
void CopyWithFaults(const fs::path& target, const std::vector<std::pair<std::string, std::string>>& faults)
{
    const fs::path source = DataFolder();
    // Directories are recreated and every other file is linked rather than copied, so the copy
    // costs no data; only tiforma.dfm is left out, because it is written afresh below.
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(source)) {
        const fs::path relative = fs::relative(entry.path(), source);
        if (entry.is_directory())
            fs::create_directories(target / relative);
        else if (relative != "tiforma.dfm")
            fs::create_symlink(entry.path(), target / relative);
    }
    // The binary stream is turned into text so that each fault can be put in as a plain text
    // replacement, then turned back into binary before it is written; both conversions name the
    // stream TIFORMA.
    std::string text = StreamBinaryToText(TempFolder::Read((source / "tiforma.dfm").string()), "TIFORMA");
    for (const auto& [from, to] : faults) {
        // Only the first match of each text is replaced. A text that is not found fails fatally,
        // and ASSERT_NE then returns from this void function only, which is why the caller wraps
        // it in ASSERT_NO_FATAL_FAILURE.
        const size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
    }
    // The temporary ofstream is closed at the end of this statement, so the file is complete
    // before the check runs on it.
    std::ofstream(target / "tiforma.dfm", std::ios::binary) << StreamTextToBinary(text, "TIFORMA");
}

std::string RunCheck(const std::vector<std::string>& arguments, int& status)
{
    std::ostringstream out;
    std::ostringstream err;
    // Standard output and standard error go to separate buffers and are joined output-first, so a
    // test can look for a message without knowing which stream carries it.
    status = RunTool(arguments, {out, err});
    return out.str() + err.str();
}

} // namespace

TEST(ToolTitleCheckTest, TheDemoTitleHasNothingMissingInAnyLanguage)
{
    for (const char* language : {"pl", "en", "lt", "ru"}) {
        int status = -1;
        const std::string said =
            RunCheck({"title", "check", DataFolder().string(), "--language", language, "--edition", "2"}, status);
        EXPECT_EQ(status, 0) << said;
        EXPECT_EQ(said, std::string("title check (") + language + ", edition 2): nothing missing\n");
    }
}

TEST(ToolTitleCheckTest, EachKindOfFaultIsNamedWithItsStreamAndPlace)
{
    TempFolder folder;
    ASSERT_NO_FATAL_FAILURE(CopyWithFaults(
        folder.Path(), {
                           {"OnPress = spis_projekt_click", "OnPress = spis_projekt_clik"},
                           {"Loader.Storage = iStorage\n", "Loader.Storage = iStorageNowhere\n"},
                           {"'i\\budowa\\start\\~\\scena.png'", "'i\\budowa\\start\\~\\scena9.png'"},
                           {"TagString = 'porady_tytul'", "TagString = 'porady_tytul9'"},
                           {"TagString = 'przepisy_plan'", "TagString = 'przepisy_plan9'"},
                           {"object bg_pages: TiPages\n", "object bg_pages: TiPages\n    Lefty = 1\n"},
                       }));
    int status = -1;
    const std::string said = RunCheck({"title", "check", folder.Path().string(), "--language", "en"}, status);
    // Status 1 is expected when faults are found, as against 0 for a clean title and 2 for a bad
    // command line.
    EXPECT_EQ(status, 1);
    // Each line is matched as a substring because the byte offset after "at byte " depends on the
    // stream's layout. The picture's '~' in the replaced name is expected back as "en", and the
    // last line checks the count of six faults.
    const char* const expected[] = {
        "OnPress: the handler spis_projekt_clik is not published by TiFormaTitle at byte ",
        ".Loader.Storage: the component iStorageNowhere does not exist at byte ",
        ("TIFORMA: budowa_start_scena.Effect.Bitmap.FileName: 'i\\budowa\\start\\en\\scena9.png' is in no archive "
         "and no file of the data folder at byte "),
        "TIFORMA: porady_tytul.TagString: the language table has no key porady_tytul9 for en at byte ",
        "TIFORMA: budowa_krok1_wiecej.TagString: the page przepisy_plan9 does not exist at byte ",
        "TIFORMA: bg_pages.Lefty: TiPages publishes no such property at byte ",
        "): 6 missing\n",
    };
    for (const char* line : expected)
        EXPECT_NE(said.find(line), std::string::npos) << line << "\n---\n" << said;
}

TEST(ToolTitleCheckTest, AWrongCommandLineOrAMissingFolderIsSaid)
{
    int status = -1;
    // An unknown language is refused with status 2 before any reading; a folder that does not
    // exist gives status 1 and names the stream that could not be read.
    RunCheck({"title", "check", DataFolder().string(), "--language", "xx"}, status);
    EXPECT_EQ(status, 2);
    const std::string said = RunCheck({"title", "check", "/nonexistent/folder"}, status);
    EXPECT_EQ(status, 1);
    EXPECT_NE(said.find("TIFORMA: cannot be read"), std::string::npos) << said;
}
