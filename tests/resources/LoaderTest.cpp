/*
 * Tests the loader that resolves resource names and hands out streams. A name is localized by
 * replacing every "~" with the language, lower-cased, and joined to the base folder or else the
 * program's folder. Archives in the storage slots are asked before that folder, and a later slot
 * wins over an earlier one. Streams come from OpenStream and go back through Release: with the
 * cache off each call makes a new stream for the caller, with it on one stream per localized name
 * is kept and reused. The fixture builds two archives and loose files under a program folder and
 * uses the language lt.
 */
#include "ArchiveFixtures.h"
#include "support/ScopedHooks.h"

#include "core/Exceptions.h"
#include "components/Properties.h"
#include "resources/iLoaders.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Every stream must be handed out at position 0; a null stream shows as a marker text.
std::string Contents(TStream* stream)
{
    if (!stream)
        return "<none>";
    EXPECT_EQ(stream->Position(), 0);
    return stream->ReadRest();
}

// A data folder with two archives and a few loose files.
class LoaderTest : public ::testing::Test {
protected:
    LoaderTest()
    {
        // Both archives hold both.txt, spelled in different case, so the answering archive is
        // visible, while only4.txt sits under lt in data4 alone.
        program.Write("i/data4.i", ArchiveOf({{"i\\both.txt", "archive 4"}, {"i\\lt\\only4.txt", "four"}}));
        program.Write("i/data6.i", ArchiveOf({{"I\\BOTH.TXT", "archive 6"}}));
        program.Write("i/both.txt", "folder");
        program.Write("i/lt/loose.txt", "loose");
        Open(first, "i\\data4.i");
        Open(second, "i\\data6.i");
        loader.SetLanguage("lt");
    }

    static void Open(TiStorage& storage, const std::string& name)
    {
        storage.SetFileName(name);
        storage.Open();
    }

    // Open, read, then release: the order every caller of the loader follows.
    std::string Read(const std::string& name)
    {
        TStream* stream = loader.OpenStream(name);
        const std::string contents = Contents(stream);
        loader.Release(stream);
        return contents;
    }

    ProgramFolderFixture program;
    TiStorage first{nullptr};
    TiStorage second{nullptr};
    TiLoader loader;
};

} // namespace

TEST(Loader, LocalizesAndJoinsNamesToTheBaseFolder)
{
    TiLoader loader;
    // A new loader starts with the language pl.
    EXPECT_EQ(loader.Language(), "pl");
    loader.SetLanguage("lt");
    EXPECT_EQ(loader.Localize("i\\starter\\~\\bg.png"), "i\\starter\\lt\\bg.png");
    // Every "~" is replaced, even one inside a file name.
    EXPECT_EQ(loader.Localize("~\\a_~.png"), "lt\\a_lt.png");

    // The scoped program file makes C:\Title the program's folder for the rest of this test.
    TScopedProgramFile program("C:\\Title\\start.exe");
    const struct {
        std::string baseDir, name, expected;
    } cases[] = {
        {"", "i\\Starter\\~\\bg.png", "C:\\Title\\i\\starter\\lt\\bg.png"},
        {"", "\\i\\a.png", "C:\\Title\\i\\a.png"},
        {"", "", "C:\\Title\\"},
        {"", "C:\\x\\Y.png", "C:\\x\\Y.png"},
        {"", "\\\\server\\share\\Y.png", "\\\\server\\share\\Y.png"},
        {"D:\\data\\", "I\\A.PNG", "D:\\data\\i\\a.png"},
        {"D:\\Data", "I\\A.PNG", "D:\\Data\\i\\a.png"},
    };
    // Relative names are lower-cased and joined to the base folder, or to the program folder when
    // none is set, and a leading backslash is dropped; drive and UNC paths stay as given, and an
    // empty name gives the folder with its separator. A base folder keeps its case and gains a
    // separator when it lacks one.
    for (const auto& c : cases) {
        loader.SetBaseDir(c.baseDir);
        EXPECT_EQ(loader.FullPath(c.name), c.expected) << c.baseDir << " " << c.name;
    }
}

TEST_F(LoaderTest, ArchivesComeBeforeTheFolderAndLaterArchivesWin)
{
    // Nothing set: the folder alone.
    EXPECT_EQ(Read("I\\Both.txt"), "folder");
    EXPECT_EQ(Read("i\\~\\loose.txt"), "loose");

    loader.SetStorage(&first);
    EXPECT_EQ(Read("i\\both.txt"), "archive 4");
    EXPECT_EQ(Read("i\\~\\only4.txt"), "four");
    // Storage2 is asked before Storage, so data6's copy wins, while names held by no archive still
    // come from the folder.
    loader.SetStorage2(&second);
    EXPECT_EQ(Read("i\\both.txt"), "archive 6");
    EXPECT_EQ(Read("i\\~\\loose.txt"), "loose");
    EXPECT_EQ(Read("i\\none.txt"), "<none>");

    EXPECT_TRUE(loader.Exists("I\\~\\ONLY4.TXT"));
    EXPECT_TRUE(loader.Exists("i\\~\\loose.txt"));
    EXPECT_FALSE(loader.Exists("i\\none.txt"));
    // A folder is not an existing entry.
    EXPECT_FALSE(loader.Exists("i\\lt"));

    // A destroyed archive is forgotten by the loader.
    {
        TiStorage temporary(nullptr);
        Open(temporary, "i\\data4.i");
        // The storage is destroyed as the block ends, and the slot is then expected to be null, so
        // the loader must learn when a storage it refers to goes away.
        loader.SetStorage3(&temporary);
    }
    EXPECT_EQ(loader.Storage3(), nullptr);
    // The lookup then goes on with the archives that remain.
    EXPECT_EQ(Read("i\\both.txt"), "archive 6");
}

TEST_F(LoaderTest, StreamsWithoutTheCacheBelongToTheCaller)
{
    loader.SetStorage(&first);
    TStream* a = loader.OpenStream("i\\both.txt");
    // Without the cache two opens of one name give two distinct streams, and an archive entry
    // comes as a memory stream.
    TStream* b = loader.OpenStream("i\\both.txt");
    EXPECT_NE(a, b);
    EXPECT_NE(dynamic_cast<TMemoryStream*>(a), nullptr);
    loader.Release(a);
    loader.Release(b);
    // Releasing null is accepted.
    loader.Release(nullptr);

    // A folder file comes as a file stream; the held form releases itself.
    TiLoaderStream held = loader.OpenStreamHeld("i\\~\\loose.txt");
    EXPECT_NE(dynamic_cast<TFileStream*>(held.get()), nullptr);
    EXPECT_EQ(Contents(held.get()), "loose");
}

TEST_F(LoaderTest, CacheKeepsOneStreamPerLocalizedName)
{
    loader.SetStorage(&first);
    loader.SetCache(true);
    TStream* a = loader.OpenStream("i\\~\\only4.txt");
    EXPECT_EQ(Contents(a), "four");
    // Under the cache Release keeps the stream, and the same localized name, in other case or with
    // "~" spelled out, returns that object rewound to 0.
    loader.Release(a);
    // Still usable after Release, and handed out again at position 0.
    TStream* again = loader.OpenStream("I\\LT\\ONLY4.TXT");
    EXPECT_EQ(again, a);
    EXPECT_EQ(Contents(again), "four");
    EXPECT_EQ(Contents(loader.OpenStream("i\\~\\loose.txt")), "loose");

    // A name found nowhere raises the file-open error, every time.
    EXPECT_THROW(loader.OpenStream("i\\none.txt"), EFOpenError);
    EXPECT_THROW(loader.OpenStream("i\\none.txt"), EFOpenError);
}

TEST_F(LoaderTest, PublishedPropertiesReferToArchives)
{
    const TClassInfo& info = TiLoader::StaticClassInfo();
    // The published properties reach the same slots as the setters: Storage1 by reference, Cache
    // by ordinal, Language and BaseDir by string.
    EXPECT_TRUE(info.FindProperty("Storage1")->SetReference(&loader, &second));
    EXPECT_EQ(loader.Storage1(), &second);
    info.FindProperty("Cache")->SetOrdinal(&loader, 1);
    EXPECT_TRUE(loader.Cache());
    info.FindProperty("Language")->SetString(&loader, "en");
    info.FindProperty("BaseDir")->SetString(&loader, "\\Data");
    // The base folder \Data keeps its case and gains a separator, and "~\X" becomes en\x.
    EXPECT_EQ(loader.FullPath("~\\X"), "\\Data\\en\\x");
    TComponent notAnArchive(nullptr);
    // The reference setter refuses a component that is not a storage and answers false.
    EXPECT_FALSE(info.FindProperty("Storage")->SetReference(&loader, &notAnArchive));
}
