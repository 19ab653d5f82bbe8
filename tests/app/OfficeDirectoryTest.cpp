// The directory of public offices: its files read line by line as the
// title writes them, damaged and missing files, and the sheet a district
// and a commune make.
#include "app/AddressSheet.h"
#include "app/OfficeDirectory.h"
#include "core/CodePages.h"
#include "core/Files.h"
#include "resources/iLoaders.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

// Converts UTF-8 test text into the cp1250 bytes that the directory's files hold, so the reader is
// fed the same encoding as real files.
std::string Cp1250(const char* utf8)
{
    return CodePageFromUtf8(utf8, TCodePage::cp1250);
}

// Converts to the code page that the one-argument call of CodePageFromUtf8 uses. Fields read from
// cp1250 files are compared in this form, so non-ASCII expectations go through it.
std::string Program(const char* utf8)
{
    return CodePageFromUtf8(utf8);
}

// Leading spaces are trimmed but trailing ones kept ("  b " gives "b "). A quoted field keeps its
// semicolons, and text after the closing quote up to the next semicolon is dropped. Empty fields
// survive, so a trailing semicolon adds one. An unclosed quote runs to the line's end. An empty
// line still gives one empty field.
TEST(OfficeDirectory, LinesSplitAtSemicolonsWithQuotedFieldsKeepingTheirs)
{
    struct TCase {
        const char* line;
        std::vector<std::string> fields;
    } cases[] = {
        {"1;2;3", {"1", "2", "3"}},
        {"  1;  b ;c", {"1", "b ", "c"}},
        {"a;\"x; y\";z", {"a", "x; y", "z"}},
        {"\"quoted\" tail;next", {"quoted", "next"}},
        {"a;;c;", {"a", "", "c", ""}},
        {"\"never closed;x", {"never closed;x"}},
        {"", {""}},
        {";", {"", ""}},
    };
    // Streaming the line makes a failing case name itself.
    for (const TCase& c : cases)
        EXPECT_EQ(SplitAddressLine(c.line), c.fields) << c.line;
}

TEST(OfficeDirectory, EachFileFillsItsColumnsAndSkipsTheHeaderAndBlankLines)
{
    // The first line is a header and is skipped, as is the line of spaces. "<br>" becomes a space
    // in the name and office but a line break in the address.
    const std::string communes = Cp1250("woj;pow;gm;rodzaj;nazwa;urząd;adres;e-mail;www\r\n"
                                        "1;2;3;gmina wiejska;Zielony<br>Gaj;Urząd<br>Gminy;\"ul. Leśna 1<br>11-310 Gaj\";ug@gaj.example;www.gaj.example\r\n"
                                        "   \r\n"
                                        "x;7;;gmina miejska;Krótka\r\n");
    const std::vector<TiAdres> read = ReadAddressFile(communes, TiAddressList::alCommunes);
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0].Wojewodztwo, 1);
    EXPECT_EQ(read[0].Powiat, 2);
    EXPECT_EQ(read[0].Gmina, 3);
    EXPECT_EQ(read[0].Rodzaj, "gmina wiejska");
    EXPECT_EQ(read[0].Nazwa, "Zielony Gaj");
    EXPECT_EQ(read[0].Urzad, Program("Urząd Gminy"));
    EXPECT_EQ(read[0].Adres, Program("ul. Leśna 1\n11-310 Gaj"));
    EXPECT_EQ(read[0].Email, "ug@gaj.example");
    EXPECT_EQ(read[0].Www, "www.gaj.example");
    // The list text is the name followed by the kind in parentheses.
    EXPECT_EQ(read[0].ListText(), "Zielony Gaj (gmina wiejska)");
    // Not a number counts as 0; missing trailing columns stay empty.
    EXPECT_EQ(read[1].Wojewodztwo, 0);
    EXPECT_EQ(read[1].Powiat, 7);
    EXPECT_EQ(read[1].Gmina, 0);
    EXPECT_EQ(read[1].Nazwa, Program("Krótka"));
    EXPECT_TRUE(read[1].Urzad.empty() && read[1].Adres.empty() && read[1].Email.empty() && read[1].Www.empty());

    const std::vector<TiAdres> others =
        ReadAddressFile("nr;urzad\n0;Central office;Street 1;c@x.example;www.x.example\n", TiAddressList::alOthers);
    ASSERT_EQ(others.size(), 1u);
    EXPECT_EQ(others[0].Urzad, "Central office");
    EXPECT_EQ(others[0].Www, "www.x.example");
    const std::vector<TiAdres> districts =
        ReadAddressFile("h\n4;2;powiat ziemski;trzcinski;Starostwo\n", TiAddressList::alDistricts);
    ASSERT_EQ(districts.size(), 1u);
    EXPECT_EQ(districts[0].Nazwa, "trzcinski");
    EXPECT_EQ(districts[0].Urzad, "Starostwo");
}

TEST(OfficeDirectory, MissingEmptyAndDamagedFilesLeaveTheirListsAndNothingElse)
{
    TempFolder folder;
    // The header plus one line of a voivodeship office.
    folder.Write("i/teksty/adresy/wojewodztwa.csv", "nr;nazwa\n1;Jeziorne;Urząd\n");
    // An empty file gives an empty list.
    folder.Write("i/teksty/adresy/powiaty.csv", "");
    // A damaged file: binary garbage, a line of NULs, a lone quote, no newline.
    static const char damaged[] = "\xff\xfe\0\0;;\"\x01\x02\n\0\0\0;\"";
    // Building the string with sizeof minus one keeps the embedded NULs, which a plain C-string
    // constructor would stop at, and drops only the literal's terminator.
    folder.Write("i/teksty/adresy/gminy.csv", std::string(damaged, sizeof damaged - 1));
    TiLoader loader;
    loader.SetBaseDir(TitlePath(folder.Path().string()));
    TiOfficeDirectory directory;
    directory.Load(loader);
    // Loading counts as done even with one file missing and another damaged.
    EXPECT_TRUE(directory.Loaded());
    EXPECT_EQ(directory.Voivodeships().size(), 1u);
    EXPECT_TRUE(directory.Districts().empty());
    // The damaged file's first "\n" ends its header, and everything after it is one entry.
    EXPECT_EQ(directory.Communes().size(), 1u) << "the line after the header, however damaged";
    EXPECT_TRUE(directory.Others().empty()) << "inne.csv is missing";

    // The same with the loader's cache, which raises for a missing name.
    TiLoader cached;
    cached.SetBaseDir(TitlePath(folder.Path().string()));
    // With the cache on, the missing file must still leave only its own list empty rather than
    // stop the load.
    cached.SetCache(true);
    TiOfficeDirectory again;
    again.Load(cached);
    EXPECT_EQ(again.Voivodeships().size(), 1u);
    EXPECT_TRUE(again.Others().empty());
}

// Fills the lists through Set instead of files. Voivodeship 1 has two offices and voivodeship 2
// has one. The districts are lipnicki (1,1), borowiecki (2,1) and zagubiony (9,1), with no
// voivodeship 9. The communes Olszynka and Kępa lie in district 1 of voivodeship 1, and Borowiec
// in district 1 of voivodeship 2. Others numbered 0 are central, and the rest carry a voivodeship
// number.
TiOfficeDirectory Directory()
{
    TiOfficeDirectory directory;
    directory.Set(TiAddressList::alVoivodeships,
                  ReadAddressFile(Cp1250("h\n1;Nadrzeckie;Urząd A\n1;Nadrzeckie;Nadzór A\n2;Wrzosowe;Urząd B\n"),
                                  TiAddressList::alVoivodeships));
    directory.Set(TiAddressList::alDistricts,
                  ReadAddressFile(Cp1250("h\n1;1;powiat ziemski;lipnicki;Starostwo L\n2;1;powiat ziemski;borowiecki;Starostwo B\n"
                                  "9;1;powiat ziemski;zagubiony;Starostwo Z\n"),
                                  TiAddressList::alDistricts));
    directory.Set(TiAddressList::alCommunes,
                  ReadAddressFile(Cp1250("h\n1;1;1;gmina wiejska;Olszynka;UG O\n1;1;2;gmina miejska;Kępa;UM K\n"
                                  "2;1;1;gmina miejska;Borowiec;UM B\n"),
                                  TiAddressList::alCommunes));
    directory.Set(TiAddressList::alOthers,
                  ReadAddressFile(Cp1250("h\n0;Centrala 1\n1;Regionalna 1\n2;Regionalna 2\n0;Centrala 2\n"), TiAddressList::alOthers));
    return directory;
}

TEST(OfficeDirectory, ACommuneBelongsToItsDistrictByBothNumbers)
{
    const TiOfficeDirectory directory = Directory();
    // The argument is a voivodeship number: only lipnicki has voivodeship 1.
    const std::vector<const TiAdres*> districts = directory.DistrictsOf(1);
    ASSERT_EQ(districts.size(), 1u);
    const std::vector<const TiAdres*> communes = directory.CommunesOf(*districts[0]);
    ASSERT_EQ(communes.size(), 2u) << "Borowiec has district number 1 too, in another voivodeship";
    EXPECT_EQ(communes[0]->Nazwa, "Olszynka");
    // Find matches the list text exactly in the program's code page. "Kepa" lacks both the ogonek
    // and the kind, so nothing matches.
    EXPECT_EQ(TiOfficeDirectory::Find(communes, Program("Kępa (gmina miejska)")), communes[1]);
    EXPECT_EQ(TiOfficeDirectory::Find(communes, "Kepa"), nullptr);
}

TEST(OfficeDirectory, TheSheetListsLocalRegionalAndCentralOfficesWithItsTitles)
{
    const TiOfficeDirectory directory = Directory();
    const TiAdres& district = *directory.DistrictsOf(1)[0];
    // Index 1 is Kępa, the second commune in file order.
    const TiAdres& commune = *directory.CommunesOf(district)[1];

    // Local offices list the commune before the district. Regional ones list the voivodeship's
    // offices in file order, then the others numbered with that voivodeship. Central ones are the
    // others numbered 0, in file order.
    const TiAddressSheet withCommune = MakeAddressSheet(directory, district, &commune);
    ASSERT_TRUE(withCommune.Valid);
    EXPECT_EQ(withCommune.Title, Program("Kępa - gmina miejska"));
    EXPECT_EQ(withCommune.Subtitle, Program("POWIAT LIPNICKI, WOJEWÓDZTWO NADRZECKIE"));
    EXPECT_EQ(withCommune.PrintTitle, Program("Kępa"));
    EXPECT_EQ(withCommune.PrintLine, Program("Kępa (gmina miejska), powiat lipnicki, województwo Nadrzeckie"));
    ASSERT_EQ(withCommune.Sections.size(), 3u);
    auto offices = [](const TiAddressSheet::TSection& section) {
        std::vector<std::string> names;
        for (const TiAdres* entry : section.Entries)
            names.push_back(entry->Urzad);
        return names;
    };
    EXPECT_EQ(withCommune.Sections[0].Heading, Program("instytucje powiatowe i gminne"));
    EXPECT_EQ(offices(withCommune.Sections[0]), (std::vector<std::string>{"UM K", "Starostwo L"}));
    EXPECT_EQ(withCommune.Sections[1].Heading, Program("instytucje okręgowe"));
    EXPECT_EQ(offices(withCommune.Sections[1]), (std::vector<std::string>{Program("Urząd A"), Program("Nadzór A"), "Regionalna 1"}));
    EXPECT_EQ(withCommune.Sections[2].Heading, Program("instytucje centralne"));
    EXPECT_EQ(offices(withCommune.Sections[2]), (std::vector<std::string>{"Centrala 1", "Centrala 2"}));

    // Without a commune the district's name leads, and the subtitle keeps only the voivodeship.
    const TiAddressSheet districtOnly = MakeAddressSheet(directory, district, nullptr);
    EXPECT_EQ(districtOnly.Title, "lipnicki - powiat ziemski");
    EXPECT_EQ(districtOnly.Subtitle, Program("WOJEWÓDZTWO NADRZECKIE"));
    EXPECT_EQ(districtOnly.PrintLine, Program("lipnicki (powiat ziemski), województwo Nadrzeckie"));
    EXPECT_EQ(offices(districtOnly.Sections[0]), (std::vector<std::string>{"Starostwo L"}));

    // A district whose voivodeship the directory lacks has no sheet.
    EXPECT_FALSE(MakeAddressSheet(directory, *directory.DistrictsOf(9)[0], nullptr).Valid);
}

} // namespace
