/*
 * Tests the archive reader and the writer the fixtures use. An archive holds the entries' bytes,
 * then a directory of a 32-bit count and one record per entry (offset, size, name length, name),
 * then a trailer of the directory's offset and the magic "iData". Opening reads the trailer and
 * then the directory; names are found in any case, including letters outside ASCII in the active
 * code page, and Extract copies one entry into a stream. Damaged archives written by the tests
 * show which faults raise the format error and which keep the records read whole.
 */
#include "ArchiveFixtures.h"

#include "core/CodePages.h"
#include "core/Exceptions.h"
#include "core/Files.h"
#include "components/ClassRegistry.h"
#include "components/Properties.h"
#include "resources/RawResources.h"
#include "resources/ResourceClasses.h"
#include "resources/iStorages.h"

#include <gtest/gtest.h>

namespace {

// Extracting into a fresh memory stream gives exactly the entry's bytes, or an empty string when
// nothing was copied.
std::string Extracted(TiStorage& storage, const std::string& name)
{
    TMemoryStream stream;
    storage.Extract(name, stream);
    return stream.Bytes();
}

// Returns the text of the storage error Open raises, or "opened" when it raises none.
std::string OpenError(TiStorage& storage)
{
    try {
        storage.Open();
    } catch (const TiStorageException& error) {
        return error.what();
    }
    return "opened";
}

// Opens archive bytes from a file in the program's folder.
class StorageTest : public ::testing::Test {
protected:
    // Every test reuses the name data4.i, so writing the file again replaces the archive before
    // the next Open.
    void OpenBytes(const std::string& bytes)
    {
        program.Write("i/data4.i", bytes);
        storage.SetFileName("i\\data4.i");
        storage.Open();
    }

    ProgramFolderFixture program;
    TiStorage storage{nullptr};
};

} // namespace

TEST(StorageWriter, LaysOutEntriesThenDirectoryThenTrailer)
{
    // Worked layout, with every integer 4 bytes and least significant first: "xyz" at offset 0,
    // count 2 at offset 3, record a as offset 0, size 3, length 1, record b\c as offset 3, size 0,
    // length 3, then the directory offset 3 and the magic.
    const std::string expected = std::string("xyz") + Int32Bytes(2) +
                                 Int32Bytes(0) + Int32Bytes(3) + Int32Bytes(1) + "a" +
                                 Int32Bytes(3) + Int32Bytes(0) + Int32Bytes(3) + "b\\c" +
                                 Int32Bytes(3) + "iData";
    EXPECT_EQ(ArchiveOf({{"a", "xyz"}, {"b\\c", ""}}), expected);
}

TEST_F(StorageTest, OpensFromTheProgramFolderAndFindsEntriesInAnyCase)
{
    OpenBytes(ArchiveOf({{"i\\layout\\ekran\\bg.png", "PNG"}, {"i\\sound\\enter.wav", "WAVE!"}}));
    EXPECT_TRUE(storage.Opened());
    // FullPath lower-cases the name and joins it to the program folder.
    EXPECT_EQ(storage.FullPath("i\\Data4.i"), program.TitleFolder() + "\\i\\data4.i");
    ASSERT_EQ(storage.EntryCount(), 2);
    EXPECT_EQ(storage.Entry(1).Name, "i\\sound\\enter.wav");
    // The second entry starts right after the first entry's three bytes.
    EXPECT_EQ(storage.Entry(1).Offset, 3);
    EXPECT_EQ(storage.Entry(1).Size, 5);

    EXPECT_TRUE(storage.Exists("I\\LAYOUT\\EKRAN\\BG.PNG"));
    // A folder prefix of an entry's name is not an entry.
    EXPECT_FALSE(storage.Exists("i\\layout\\ekran"));
    EXPECT_EQ(Extracted(storage, "I\\Sound\\Enter.WAV"), "WAVE!");
    EXPECT_EQ(Extracted(storage, "i\\layout\\ekran\\bg.png"), "PNG");
    // A missing name copies nothing and raises nothing.
    EXPECT_EQ(Extracted(storage, "missing"), "");

    // Once closed, lookups answer as if the archive were empty.
    storage.SetOpened(false);
    EXPECT_FALSE(storage.Opened());
    EXPECT_FALSE(storage.Exists("i\\sound\\enter.wav"));
    EXPECT_EQ(Extracted(storage, "i\\sound\\enter.wav"), "");

    // Reopening reads the directory afresh: one copy of each name.
    storage.SetOpened(true);
    // Open on an already open storage reads the directory again and keeps the count at 2, so no
    // entry appears twice; Close then clears the entries.
    storage.Open();
    EXPECT_EQ(storage.EntryCount(), 2);
    storage.Close();
    EXPECT_EQ(storage.EntryCount(), 0);
}

TEST_F(StorageTest, NamesWithCapitalsOutsideAsciiAreFoundByBothLookups)
{
    const TCodePage previous = ActiveCodePage();
    // Case folding here follows the active code page, so cp1250 is set for the test and the
    // previous page restored at its end.
    SetActiveCodePage(TCodePage::cp1250);
    const std::string upper = "i\\\xaf" "ab\xaa.png"; // "i\ŻabŞ.png" in Windows-1250
    const std::string lower = "i\\\xbf" "ab\xba.png"; // "i\żabş.png"
    OpenBytes(ArchiveOf({{upper, "frog"}}));
    for (const std::string& name : {upper, lower}) {
        EXPECT_TRUE(storage.Exists(name));
        EXPECT_EQ(Extracted(storage, name), "frog");
    }
    // The stored name keeps the case it was written with.
    EXPECT_EQ(storage.Entry(0).Name, upper);
    SetActiveCodePage(previous);
}

TEST_F(StorageTest, DamagedTrailerOrDirectoryStartIsABadFormat)
{
    // The one entry "1234" puts the directory at offset 4, and body is all bytes before the 9-byte
    // trailer (4-byte offset plus 5-byte magic).
    const std::string good = ArchiveOf({{"a", "1234"}});
    const int32_t directory = 4;
    const std::string body = good.substr(0, good.size() - 9);
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty file", ""},
        {"fewer than 9 bytes", "12iData"},
        {"magic in the wrong case", body + Int32Bytes(directory) + "idata"},
        {"directory before the start", body + Int32Bytes(-5) + "iData"},
        {"directory at -1", body + Int32Bytes(-1) + "iData"},
        {"directory past the end", body + Int32Bytes(1000) + "iData"},
        {"count cut by the end", "ab" + Int32Bytes(static_cast<int32_t>(2 + 4 + 3)) + "iData"},
    };
    for (const auto& c : cases) {
        program.Write("i/data4.i", c.bytes);
        storage.SetFileName("i\\data4.i");
        EXPECT_EQ(OpenError(storage), "Bad iStorage file format") << c.what;
        // A failed open leaves no entries behind.
        EXPECT_EQ(storage.EntryCount(), 0) << c.what;
        EXPECT_FALSE(storage.Exists("a")) << c.what;
    }
    // The count read from the trailer's own bytes still makes a directory.
    OpenBytes(body + Int32Bytes(static_cast<int32_t>(body.size())) + "iData");
    EXPECT_EQ(storage.EntryCount(), 0);
}

TEST_F(StorageTest, MissingArchiveNamesItsFullPathAndStaysClosed)
{
    storage.SetFileName("I\\Data9.i");
    // The error names the full native path with the name lower-cased; a res: name with no such
    // resource is reported the same way, as a path under the folder.
    EXPECT_EQ(OpenError(storage), "Can't open iStorage file '" + NativePath(program.TitleFolder()) + "/i/data9.i'");
    EXPECT_FALSE(storage.Opened());

    storage.SetFileName("res:NoSuchResource");
    EXPECT_EQ(OpenError(storage), "Can't open iStorage file '" + NativePath(program.TitleFolder()) + "/res:nosuchresource'");

    // No name, no archive and no error.
    storage.SetFileName("");
    // An empty name opens nothing and raises nothing.
    EXPECT_EQ(OpenError(storage), "opened");
    EXPECT_FALSE(storage.Opened());
}

TEST_F(StorageTest, TruncatedDirectoryKeepsTheEntriesReadWhole)
{
    const std::string full = ArchiveOf({{"one", "1"}, {"two", "22"}, {"three", "333"}});
    const int32_t directory = 6;
    // The count says three, but the file ends after the second record.
    const std::string cut = full.substr(0, static_cast<size_t>(directory) + 4 + 2 * 15);
    OpenBytes(cut + Int32Bytes(directory) + "iData");
    ASSERT_EQ(storage.EntryCount(), 2);
    EXPECT_EQ(Extracted(storage, "two"), "22");
    EXPECT_FALSE(storage.Exists("three"));

    // A count far beyond what follows, and a name length beyond the file.
    OpenBytes("x" + Int32Bytes(1 << 30) + Int32Bytes(0) + Int32Bytes(1) + Int32Bytes(1) + "a" +
              Int32Bytes(0) + Int32Bytes(1) + Int32Bytes(0x7fffffff) + Int32Bytes(1) + "iData");
    ASSERT_EQ(storage.EntryCount(), 1);
    EXPECT_EQ(Extracted(storage, "a"), "x");

    // A count of 0 at offset 0 with the trailer pointing there is a valid empty archive.
    OpenBytes(Int32Bytes(0) + Int32Bytes(0) + "iData");
    EXPECT_TRUE(storage.Opened());
    EXPECT_EQ(storage.EntryCount(), 0);
}

TEST_F(StorageTest, ExtractAppendsAtTheMemoryStreamsPositionWhichStays)
{
    // Two entries share the name abc, and lookups take the first in directory order.
    OpenBytes(ArchiveOf({{"abc", "ABC"}, {"empty", ""}, {"abc", "second"}}));

    TMemoryStream memory(std::string("0123456789"));
    memory.SetPosition(10);
    // The memory stream is written at its position (here the end, 10), growing it to 13, and its
    // position is left at 10, the start of the copied bytes.
    storage.Extract("ABC", memory);
    EXPECT_EQ(memory.Size(), 13);
    EXPECT_EQ(memory.Position(), 10);
    EXPECT_EQ(memory.Bytes(), "0123456789ABC"); // the first "abc" in directory order

    // An empty entry exists but adds nothing.
    EXPECT_TRUE(storage.Exists("empty"));
    storage.Extract("empty", memory);
    EXPECT_EQ(memory.Size(), 13);

    // Any other stream is written at its position, which advances.
    const std::string path = program.folder.File("copy.bin");
    {
        // A file stream moves past what was written: 1 byte of "<" plus 3 copied bytes gives
        // position 4.
        TFileStream file(path, TFileMode::fmCreate);
        file.WriteBuffer("<", 1);
        storage.Extract("abc", file);
        EXPECT_EQ(file.Position(), 4);
    }
    EXPECT_EQ(TempFolder::Read(path), "<ABC");
}

TEST_F(StorageTest, EntriesPointingOutsideTheArchiveCopyOnlyWhatIsThere)
{
    // Entry data "hello"; records: inside, past the end, before the start,
    // and one whose size runs past the end of the file.
    std::string directory = Int32Bytes(5);
    // Records are appended as offset, size, name length and name; the directory itself starts at
    // 5, right after "hello".
    const auto record = [&](int32_t offset, int32_t size, const std::string& name) {
        directory += Int32Bytes(offset) + Int32Bytes(size) + Int32Bytes(static_cast<int32_t>(name.size())) + name;
    };
    record(1, 3, "inside");
    record(5000, 10, "past");
    record(-3, 2, "before");
    record(-1, 2, "minus one"); // the value a failed seek answers
    // Offset 3 is inside the file, but the size runs far past its end.
    record(3, 0x7ffffff0, "huge");
    const std::string bytes = "hello" + directory + Int32Bytes(5) + "iData";
    OpenBytes(bytes);
    ASSERT_EQ(storage.EntryCount(), 5);
    EXPECT_EQ(Extracted(storage, "inside"), "ell");
    EXPECT_EQ(Extracted(storage, "minus one"), ""); // not the bytes after "ell"
    EXPECT_EQ(Extracted(storage, "past"), "");
    EXPECT_EQ(Extracted(storage, "before"), "");
    // The huge entry copies from offset 3 to the end of the file, so its bytes include the
    // directory and trailer.
    EXPECT_EQ(Extracted(storage, "huge"), bytes.substr(3));
}

TEST_F(StorageTest, RawResourceArchivesAreNamedWithResInAnyCase)
{
    static const std::string bytes = ArchiveOf({{"i\\starter\\bg.png", "picture"}});
    // Makes the bytes available as a raw resource named STARTERDATA; both the res: prefix and the
    // resource name are matched in any case.
    const TRawResourceRegistration registration("STARTERDATA",
                                                reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    for (const char* name : {"res:STARTERDATA", "RES:starterdata", "Res:StarterData"}) {
        storage.SetFileName(name);
        storage.Open();
        EXPECT_TRUE(storage.Opened()) << name;
        EXPECT_EQ(Extracted(storage, "I\\Starter\\BG.png"), "picture") << name;
    }
    // A resource is never written to.
    TRawResourceStream stream("starterdata");
    // A raw resource stream refuses writes with EStreamError and is still read whole from the
    // start afterwards.
    EXPECT_THROW(stream.WriteBuffer("x", 1), EStreamError);
    EXPECT_EQ(stream.ReadRest(), bytes);
}

TEST_F(StorageTest, BaseDirIsKeptLowerCasedWithATrailingSeparator)
{
    // The base folder is lower-cased and given a trailing separator; relative names, with or
    // without a leading backslash, join it, while drive paths are kept as given.
    storage.SetBaseDir("\\Data\\Title");
    EXPECT_EQ(storage.BaseDir(), "\\data\\title\\");
    EXPECT_EQ(storage.FullPath("I\\Data3.i"), "\\data\\title\\i\\data3.i");
    EXPECT_EQ(storage.FullPath("\\I\\A.png"), "\\data\\title\\i\\a.png");
    EXPECT_EQ(storage.FullPath("C:\\X\\Y.i"), "C:\\X\\Y.i");
    storage.SetBaseDir("");
    EXPECT_EQ(storage.BaseDir(), "");

    // A base folder given explicitly is used instead of the program's.
    const std::string bytes = ArchiveOf({{"a", "from base"}});
    program.Write("other/i/data3.i", bytes);
    // Names are then resolved under the given base folder, not under the program's folder.
    storage.SetBaseDir(program.TitleFolder() + "\\other");
    storage.SetFileName("i\\data3.i");
    storage.Open();
    EXPECT_EQ(Extracted(storage, "a"), "from base");
}

TEST(Storage, OpensFromAProgramFolderWithCapitals)
{
    // A subfolder with capitals and a space shows that the program folder keeps its case while the
    // archive name is lower-cased.
    ProgramFolderFixture program("Title Folder");
    program.Write("i/data4.i", ArchiveOf({{"a", "A"}}));
    TiStorage storage(nullptr);
    storage.SetFileName("I\\DATA4.I");
    storage.Open();
    EXPECT_EQ(storage.FullPath("I\\DATA4.I"), program.TitleFolder() + "\\i\\data4.i");
    EXPECT_EQ(Extracted(storage, "A"), "A");
}

TEST(Storage, PublishedPropertiesOpenTheArchiveInStreamOrder)
{
    // Registration lets FindClass find the resource classes by name.
    RegisterResourceClasses();
    ProgramFolderFixture program;
    program.Write("i/data3.i", ArchiveOf({{"a", "A"}}));
    const TClassInfo* info = FindClass("TiStorage");
    ASSERT_NE(info, nullptr);
    TComponent owner(nullptr);
    auto* storage = dynamic_cast<TiStorage*>(info->Create(&owner));
    ASSERT_NE(storage, nullptr);

    info->FindProperty("FileName")->SetString(storage, "i\\data3.i");
    // Setting Opened through its property opens with the FileName set just before it, the order in
    // which a stream would load them.
    info->FindProperty("Opened")->SetOrdinal(storage, 1);
    EXPECT_TRUE(storage->Exists("a"));
    EXPECT_EQ(info->FindProperty("Opened")->GetOrdinal(storage), 1);
    info->FindProperty("BaseDir")->SetString(storage, "\\X");
    // BaseDir set through its property is lower-cased and given a separator, just as the setter
    // does.
    EXPECT_EQ(storage->BaseDir(), "\\x\\");

    for (const char* name : {"TiLoader", "TiFilerDirectory", "TiDirectorFiler"})
        EXPECT_NE(FindClass(name), nullptr) << name;
}
