// Fonts a page set registers while it lives: files through the loader and
// resources of the program written to a temporary folder of the set's own,
// which is gone with the set.
#include "PageFixtures.h"

#include "platform/FontFiles.h"
#include "resources/RawResources.h"

#include <cstdlib>
#include <filesystem>

using namespace pages_test;

namespace {

// When no file exists at this path, SetUp skips every test of the fixture instead of failing it.
const char* const FontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";

class PageFontsTest : public testing::Test {
protected:
    void SetUp() override
    {
        UseOffscreenApplication();
        // The same bytes serve as the program resource and as the loader's file, so the fonts
        // written and registered can be compared against one known content.
        font = TempFolder::Read(FontFile);
        if (font.empty())
            GTEST_SKIP() << "no font file at " << FontFile;
        // TMPDIR is saved and pointed at temp, so the folder the set makes for resources lands
        // under temp.Path(); TearDown puts the old value back, or unsets it when none was saved.
        const char* previous = std::getenv("TMPDIR");
        savedTemp = previous ? previous : "";
        setenv("TMPDIR", temp.Path().c_str(), 1);
        // The "res:" entries of a font list resolve against this name; the bytes stay registered
        // until TearDown.
        RegisterRawResource("PAGEFONT.TTF", reinterpret_cast<const uint8_t*>(font.data()), font.size());
        std::filesystem::create_directory(data.Path() / "fonts");
        // The file lies in lower case under fonts, while the first test asks for "Fonts\\Mono.ttf"
        // and still expects the registered path to end in "\\fonts\\mono.ttf".
        data.Write("fonts/mono.ttf", font);
        pages = std::make_unique<TiPages>(nullptr);
        pages->Loader()->SetBaseDir(TitlePath(data.Path().string()));
    }
    void TearDown() override
    {
        // The set is destroyed first, so it drops its fonts and its folder while the resource and
        // TMPDIR are still as SetUp left them.
        pages.reset();
        UnregisterRawResource("PAGEFONT.TTF");
        if (savedTemp.empty())
            unsetenv("TMPDIR");
        else
            setenv("TMPDIR", savedTemp.c_str(), 1);
    }

    std::string font;
    std::string savedTemp;
    // Receives the set's own resource folder; data is the loader's base folder.
    TempFolder temp;
    TempFolder data;
    std::unique_ptr<TiPages> pages;
};

} // namespace

TEST_F(PageFontsTest, ResourcesAreWrittenToATemporaryFolderThatGoesWithTheSet)
{
    pages->Fonts()->Add("res:PAGEFONT.TTF");
    // An empty name, a refused escape and a missing resource each add nothing, which is why
    // exactly two fonts are expected below.
    pages->Fonts()->Add("");
    pages->Fonts()->Add("Fonts\\Mono.ttf");
    pages->Fonts()->Add("RES:..\\escape.ttf"); // would leave the folder: refused
    pages->Fonts()->Add("res:NO_SUCH_RESOURCE");
    EXPECT_TRUE(pages->FontFiles().Registered().empty()); // nothing before FontsLoad
    pages->SetFontsLoad(true);

    const std::string folder = pages->FontFiles().Folder();
    const std::string base = TitlePath(temp.Path().string()) + "\\";
    // The folder is base, a 20-character stamp and a trailing backslash, hence 21 characters more
    // than base.
    ASSERT_EQ(folder.size(), base.size() + 21);
    EXPECT_EQ(folder.substr(0, base.size()), base);
    EXPECT_EQ(folder.back(), '\\');
    const std::string stamp = folder.substr(base.size(), 20);
    EXPECT_EQ(stamp.find_first_not_of("0123456789ABCDEF"), std::string::npos);
    // Characters 4 to 11 of the stamp are read as one hexadecimal number and only checked to lie
    // within a range.
    const unsigned long date = std::stoul(stamp.substr(4, 8), nullptr, 16);
    EXPECT_GT(date, 738000u); // a day of this century
    EXPECT_LT(date, 780000u);

    const std::string written = folder + "PAGEFONT.TTF";
    const std::string loaded = TitlePath(data.Path().string()) + "\\fonts\\mono.ttf";
    // Registration follows the list order: the written resource first, then the loaded file.
    EXPECT_EQ(pages->FontFiles().Registered(), (std::vector<std::string>{written, loaded}));
    EXPECT_EQ(TempFolder::Read(NativePath(written)), font);
    EXPECT_FALSE(FontResourceFamilies(written).empty());
    EXPECT_FALSE(FontResourceFamilies(loaded).empty());
    // "..\\escape.ttf" taken inside the stamp folder would land directly in temp, so its absence
    // there shows the entry was refused.
    EXPECT_FALSE(std::filesystem::exists(temp.Path() / "escape.ttf"));

    // A new list while loaded: the old fonts go, the new ones come.
    pages->Fonts()->Assign(TStringList{"res:PAGEFONT.TTF"});
    EXPECT_EQ(pages->FontFiles().Registered(), (std::vector<std::string>{written}));
    EXPECT_TRUE(FontResourceFamilies(loaded).empty());

    // Destroying the set unregisters its fonts and deletes its resource folder with the file
    // written into it.
    pages.reset();
    EXPECT_TRUE(FontResourceFamilies(written).empty());
    EXPECT_FALSE(std::filesystem::exists(NativePath(folder)));
}

TEST_F(PageFontsTest, SwitchingFontsLoadOffUnregistersThem)
{
    pages->Fonts()->Add("fonts\\mono.ttf");
    pages->SetFontsLoad(true);
    const std::string loaded = pages->FontFiles().Registered().at(0);
    EXPECT_FALSE(FontResourceFamilies(loaded).empty());
    // The folder is made only for "res:" entries; a list of plain files leaves it empty.
    EXPECT_TRUE(pages->FontFiles().Folder().empty()); // no resource: no folder
    // Turning FontsLoad off unregisters the fonts and empties the registered list.
    pages->SetFontsLoad(false);
    EXPECT_TRUE(FontResourceFamilies(loaded).empty());
    EXPECT_TRUE(pages->FontFiles().Registered().empty());
}
