// The projects file as the catalogue reads it at start: the exact layout,
// the defaults of a new record, and damaged files, which keep the designs
// read before the damage and never take memory the file does not hold.
#include "app/ProjektyFile.h"
#include "core/Exceptions.h"
#include "resources/iLoaders.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace {

// Little-endian pieces of a file, written by hand so that the test checks
// the layout rather than the writer.
struct TBytes {
    // Holds the bytes appended so far, in call order; each helper returns *this so a record can be
    // built as one chain of calls.
    std::string b;
    // Copies the four bytes of v as the host holds them in memory.
    TBytes& Int(int32_t v)
    {
        char raw[4];
        std::memcpy(raw, &v, 4);
        b.append(raw, 4);
        return *this;
    }
    TBytes& Byte(uint8_t v)
    {
        b += static_cast<char>(v);
        return *this;
    }
    // Writes a 32-bit length and then the raw characters with no terminator, so "Jan" takes 4 + 3
    // = 7 bytes.
    TBytes& Str(const std::string& s)
    {
        Int(static_cast<int32_t>(s.size()));
        b += s;
        return *this;
    }
};

// One design record with every field set to a value of its own.
void AppendDesign(TBytes& f, const std::string& kod)
{
    // The zero byte between the identifier and the name is what makes IsActive() read false for
    // these records.
    f.Str(kod).Str("ID-" + kod).Byte(0).Str("Name " + kod);
    // Count 2, then indices 1 and 0 into the file's author list, which AuthorNames turns into
    // "Jan, Anna".
    f.Int(2).Int(1).Int(0);                                     // Autorzy
    // 0x15 sets bits 0, 2 and 4, so InCollection(0), (2) and (4) hold and InCollection(1) does
    // not.
    f.Byte(2).Byte(3).Byte(0x15).Byte(1).Byte(0);                 // Kondygnacje Styl Kolekcje Szeregowy Blizniak
    // Fourteen distinct values, 1001 to 1014, so a field read from the wrong offset shows up as a
    // wrong number.
    for (int32_t v = 1001; v <= 1014; ++v)                        // PowUzytkowa .. DzialkaSzerokosc
        f.Int(v);
    f.Byte(2).Byte(1).Byte(0).Byte(1).Byte(1).Byte(0);            // Garaz .. Rozbudowa
    f.Int(4).Int(-1).Int(2).Int(-3).Int(6);                       // Sypialnie Rezerwa2 Lazienki Rezerwa3 Mieszkancy
    f.Str("Opis").Str("Tech").Str("Wyk").Int(123456789);
    f.Int(1).Str("Parter");                                       // Rzuty: one level
    // Three counted string lists; the test reads the second back as the rooms and the third as
    // their areas.
    f.Int(2).Str("1").Str("2").Int(2).Str("Hol").Str("Kuchnia").Int(2).Str("8,5").Str("12,0");
    f.Str("meble");
    // Colour c is 0x010203 * c, so the last of the nine is 0x081018, checked to prove the record
    // was read to its end.
    for (int32_t c = 0; c < 9; ++c)
        f.Int(0x010203 * c);
}

std::string TwoDesigns()
{
    TBytes f;
    // Header: author count 2, the two names, then the design count 2.
    f.Int(2).Str("Anna").Str("Jan").Int(2);
    AppendDesign(f, "d01");
    AppendDesign(f, "d02");
    return f.b;
}

} // namespace

TEST(ProjektyFile, ReadsEveryFieldInFileOrder)
{
    TiProjekty projekty;
    std::string trailing;
    // Bytes past the last design are handed back through the pointer instead of failing the read.
    ReadProjekty(TwoDesigns() + "xy", projekty, &trailing);
    EXPECT_EQ(trailing, "xy");
    ASSERT_EQ(projekty.Autorzy, (std::vector<std::string>{"Anna", "Jan"}));
    ASSERT_EQ(projekty.Projekty.size(), 2u);
    // The second record is checked so that any misalignment left by reading the first would show.
    const TiProjekt& p = *projekty.Projekty[1];
    EXPECT_EQ(p.Kod, "d02");
    EXPECT_EQ(p.Folder(), "i\\projekty\\d02\\");
    EXPECT_EQ(p.Identyfikator, "ID-d02");
    EXPECT_FALSE(p.IsActive());
    EXPECT_EQ(p.Nazwa, "Name d02");
    EXPECT_EQ(projekty.AuthorNames(p), "Jan, Anna");
    EXPECT_EQ(p.Kondygnacje, 2);
    EXPECT_EQ(p.Styl, 3);
    EXPECT_TRUE(p.InCollection(0) && !p.InCollection(1) && p.InCollection(2) && p.InCollection(4));
    EXPECT_EQ(p.Szeregowy, 1);
    EXPECT_EQ(p.PowUzytkowa, 1001);
    EXPECT_EQ(p.DachKat, 1011);
    EXPECT_EQ(p.Rezerwa1, 1012);
    EXPECT_EQ(p.DzialkaDlugosc, 1013);
    EXPECT_EQ(p.DzialkaSzerokosc, 1014);
    EXPECT_EQ(p.Garaz, 2);
    EXPECT_EQ(p.Oranzeria, 1);
    EXPECT_EQ(p.Rozbudowa, 0);
    EXPECT_EQ(p.Sypialnie, 4);
    EXPECT_EQ(p.Lazienki, 2);
    EXPECT_EQ(p.Mieszkancy, 6);
    EXPECT_EQ(p.Wykonczenie, "Wyk");
    EXPECT_EQ(p.Kosztorys, 123456789);
    ASSERT_EQ(p.Rzuty.size(), 1u);
    EXPECT_EQ(p.Rzuty[0].Nazwa, "Parter");
    EXPECT_EQ(p.Rzuty[0].Pomieszczenia, (std::vector<std::string>{"Hol", "Kuchnia"}));
    EXPECT_EQ(p.Rzuty[0].Powierzchnie, (std::vector<std::string>{"8,5", "12,0"}));
    EXPECT_EQ(p.Aranzacja, "meble");
    EXPECT_EQ(p.Kolory[8], 0x010203 * 8);
    // The writer gives the same bytes back.
    EXPECT_EQ(WriteProjekty(projekty), TwoDesigns());
}

TEST(ProjektyFile, ANewRecordHasTheDefaults)
{
    const TiProjekt p;
    EXPECT_TRUE(p.IsActive());
    EXPECT_EQ(p.Styl, 1);
    EXPECT_EQ(p.Mieszkancy, 4);
    for (const int32_t colour : p.Kolory)
        EXPECT_EQ(colour, 0xFFFFFF);
    EXPECT_EQ(p.PowUzytkowa, 0);
    EXPECT_TRUE(p.Nazwa.empty() && p.Rzuty.empty() && p.Autorzy.empty());
}

TEST(ProjektyFile, DamagedFilesKeepTheDesignsReadBeforeTheDamage)
{
    const std::string whole = TwoDesigns();
    // The size of the header plus the first design, which is the offset where the second design
    // begins.
    const size_t firstEnds = [&] {
        TBytes f;
        f.Int(2).Str("Anna").Str("Jan").Int(2);
        AppendDesign(f, "d01");
        return f.b.size();
    }();
    // Patches a 32-bit value at an offset of the whole file.
    const auto patched = [&](size_t at, int32_t value) {
        std::string bytes = whole;
        std::memcpy(bytes.data() + at, &value, 4);
        return bytes;
    };
    struct TCase {
        const char* name;
        std::string bytes;
        size_t authors;
        size_t designs;
    };
    // 4 + 8 + 7 = 19 is the design count's offset (author count 4, "Anna" 4 + 4, "Jan" 4 + 3);
    // offset 4 is the first author's length; find("Parter") - 8 lands on the level count written
    // before that name's length.
    const TCase cases[] = {
        {"empty file", "", 0, 0},
        {"cut inside the author count", whole.substr(0, 2), 0, 0},
        {"cut inside an author", whole.substr(0, 10), 0, 0},
        {"cut before the design count", whole.substr(0, 4 + 8 + 7), 2, 0},
        {"cut inside the first design", whole.substr(0, firstEnds - 1), 2, 0},
        {"cut inside the second design", whole.substr(0, whole.size() - 1), 2, 1},
        {"negative author count", patched(0, -1), 0, 0},
        {"author count beyond the file", patched(0, 0x7FFFFFFF), 0, 0},
        {"author length beyond the file", patched(4, 0x40000000), 0, 0},
        {"negative author length", patched(4, -5), 0, 0},
        {"design count beyond the file", patched(4 + 8 + 7, 1000000), 2, 0},
        {"room count beyond the file", patched(whole.find("Parter") + 6, 0x10000000), 2, 0},
        {"level count beyond the file", patched(whole.find("Parter") - 8, 0x7FFFFFF0), 2, 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        TiProjekty projekty;
        // Every case must throw EReadError yet keep whatever was fully read before the damage.
        EXPECT_THROW(ReadProjekty(c.bytes, projekty), EReadError);
        EXPECT_EQ(projekty.Autorzy.size(), c.authors);
        EXPECT_EQ(projekty.Projekty.size(), c.designs);
        // A kept design must be whole, down to its last colour.
        if (c.designs) {
            EXPECT_EQ(projekty.Projekty[0]->Kolory[8], 0x010203 * 8);
        }
    }
}

TEST(ProjektyFile, LoadingThroughTheLoaderLeavesAMissingOrDamagedCatalogueUsable)
{
    TempFolder folder;
    TiLoader loader;
    loader.SetBaseDir(folder.Path().string());
    loader.SetLanguage("lt");
    TiProjekty missing;
    // A catalogue file that does not exist counts as success with no designs.
    EXPECT_TRUE(LoadProjekty(loader, "lt", missing));
    EXPECT_TRUE(missing.Projekty.empty());

    std::filesystem::create_directories(folder.Path() / "i" / "projekty");
    const std::string whole = TwoDesigns();
    folder.Write("i/projekty/projekty_lt.i", whole);
    TiProjekty good;
    EXPECT_TRUE(LoadProjekty(loader, "lt", good));
    EXPECT_EQ(good.Projekty.size(), 2u);

    // Cutting three bytes leaves the second design's last colour short, so only the first design
    // survives.
    folder.Write("i/projekty/projekty_lt.i", whole.substr(0, whole.size() - 3));
    TiProjekty damaged;
    // The loader reports the damage on stderr, naming the file, and returns false while keeping
    // the one intact design.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(LoadProjekty(loader, "lt", damaged));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(damaged.Projekty.size(), 1u);
    EXPECT_EQ(err, "hearth: Stream read error (reading '" + folder.File("i/projekty/projekty_lt.i") + "')\n");
}
