/*
 * Tests two filers that turn item names into streams. A directory filer reads files below its path
 * and replaces "~" in a name with its language; a director filer asks its two archives first, in a
 * fixed order, and falls back to its folder only when neither holds the name. Items are made by
 * Add, load only when Acquire is called, and belong to the filer that made them. The fixture
 * writes loose files and two archives into a program folder and opens both archives before each
 * test.
 */
#include "ArchiveFixtures.h"

#include "core/Exceptions.h"
#include "resources/iFilers.h"

#include <gtest/gtest.h>

namespace {

// Acquire loads the item, and its stream is then read to the end; a failed load gives a marker
// text instead of throwing.
std::string Acquired(TiFilerItem& item)
{
    if (!item.Acquire())
        return "<not loaded>";
    return item.Stream()->ReadRest();
}

class FilersTest : public ::testing::Test {
protected:
    FilersTest()
    {
        program.Write("i/pl/a.png", "folder a");
        program.Write("i/b.png", "folder b");
        // Both archives hold i\pl\a.png with different bytes, so which archive answered shows in
        // the contents.
        program.Write("i/data5.i", ArchiveOf({{"i\\pl\\a.png", "archive 5"}}));
        program.Write("i/data6.i", ArchiveOf({{"i\\pl\\a.png", "archive 6"}, {"i\\c.png", "archive c"}}));
        five.SetFileName("i\\data5.i");
        five.Open();
        six.SetFileName("i\\data6.i");
        six.Open();
        folder = program.TitleFolder();
    }

    ProgramFolderFixture program;
    TiStorage five{nullptr};
    TiStorage six{nullptr};
    std::string folder;
};

} // namespace

TEST(Filer, ItemsBelongToTheirFilerAndBadIndexesAreNamed)
{
    TiFilerDirectory filer;
    TiFilerItem* a = filer.Add("a");
    filer.Add("b");
    filer.Add("c");
    EXPECT_EQ(filer.Count(), 3);
    EXPECT_EQ(filer.Item(0), a);
    EXPECT_EQ(&a->Owner(), &filer);
    try {
        filer.Item(5);
        FAIL() << "no error";
    } catch (const Exception& error) {
        // The message names the bad index and the valid range, 0 to Count - 1.
        EXPECT_STREQ(error.what(), "TiFile index (5) is out of bounds (0..2) in TiFiler.StreamGet.");
    }
    EXPECT_THROW(filer.Item(-1), Exception);

    // Free takes the item out of its filer, so the items after it move down one index.
    a->Free();
    EXPECT_EQ(filer.Count(), 2);
    EXPECT_EQ(filer.Item(0)->Name(), "b");
    // The remaining items go with the filer (checked by the leak sanitizer).
}

TEST_F(FilersTest, DirectoryFilerReadsFilesUnderItsPath)
{
    TiFilerDirectory filer;
    filer.SetPath(folder);
    EXPECT_EQ(filer.Path(), folder + "\\");
    // With the filer's starting language "~" resolves to the pl folder the fixture wrote, which
    // holds "folder a".
    TiFilerItem* a = filer.Add("i\\~\\a.png");
    TiFilerItem* later = filer.Add("i\\later.png");
    TiFilerItem* missing = filer.Add("i\\missing.png");
    EXPECT_FALSE(a->Loaded());

    EXPECT_EQ(Acquired(*a), "folder a");
    // A second Acquire rewinds the loaded stream, so the whole contents come back again.
    EXPECT_EQ(Acquired(*a), "folder a"); // a loaded item starts again at 0
    EXPECT_EQ(Acquired(*missing), "<not loaded>");
    EXPECT_EQ(missing->Stream(), nullptr);

    // Loading is lazy: a file written after the item was made is found.
    program.Write("i/later.png", "later");
    EXPECT_TRUE(filer.Exists("i\\later.png"));
    EXPECT_EQ(Acquired(*later), "later");
    // Unloading drops the stream, so Stream() stays null until the next Acquire.
    later->SetLoaded(false);
    EXPECT_FALSE(later->Loaded());
    EXPECT_EQ(later->Stream(), nullptr);

    // A name holding ":" is used as it is; the language replaces "~".
    program.Write("i/en/x:y.png", "colon");
    filer.SetLanguage("en");
    EXPECT_TRUE(filer.Exists(folder + "\\i\\~\\x:y.png"));
    EXPECT_EQ(Acquired(*filer.Add(folder + "\\i\\~\\x:y.png")), "colon");
    // After the switch to en, "~" points at i\en, where no a.png was written.
    EXPECT_FALSE(filer.Exists("i\\~\\a.png"));
}

TEST_F(FilersTest, DirectorFilerAsksItsArchivesInOrderBeforeTheFolder)
{
    TiDirectorFiler filer;
    filer.SetPath(folder);
    filer.SetStorage2(&six);
    filer.SetStorage5(&five);
    // Storage2 is asked before Storage5 whatever order they were set in, and entry names are
    // matched in any case.
    EXPECT_EQ(Acquired(*filer.Add("i\\~\\a.png")), "archive 6"); // the first archive holding it
    EXPECT_EQ(Acquired(*filer.Add("I\\C.PNG")), "archive c");
    EXPECT_EQ(Acquired(*filer.Add("i\\b.png")), "folder b");
    EXPECT_TRUE(filer.Exists("i\\c.png"));
    EXPECT_TRUE(filer.Exists("i\\b.png"));
    EXPECT_FALSE(filer.Exists("i\\d.png"));

    // Clearing a slot moves the lookup on to the next archive, and clearing both leaves only the
    // folder.
    filer.SetStorage2(nullptr);
    EXPECT_EQ(Acquired(*filer.Add("i\\~\\a.png")), "archive 5");
    filer.SetStorage5(nullptr);
    EXPECT_EQ(Acquired(*filer.Add("i\\~\\a.png")), "folder a");
}
