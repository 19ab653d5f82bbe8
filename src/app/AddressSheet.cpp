/*
 * Builds the address sheet of a district, or of one of its communes, from the office directory:
 * the titles for screen and paper, then three sections of office pointers. The entries point at
 * the directory's records and at the district and commune passed in, so all of those must outlive
 * the sheet. Every fixed word goes through Words, so all texts end up in the program's code page.
 */
#include "app/AddressSheet.h"

#include "core/CodePages.h"

namespace {

// The sheet's own words, written here in UTF-8 and used in the program's
// code page.
std::string Words(const char* utf8)
{
    return CodePageFromUtf8(utf8);
}

// Appends, in the records' order, a pointer to each record whose Wojewodztwo equals voivodeship.
// With 0 it picks the records stored with 0, which make up the central section.
void AddMatching(std::vector<const TiAdres*>& entries, const std::vector<TiAdres>& records, int voivodeship)
{
    for (const TiAdres& record : records) {
        if (record.Wojewodztwo == voivodeship)
            entries.push_back(&record);
    }
}

} // namespace

TiAddressSheet MakeAddressSheet(const TiOfficeDirectory& directory, const TiAdres& district, const TiAdres* commune)
{
    TiAddressSheet sheet;
    const TiAdres* voivodeship = directory.Voivodeship(district.Wojewodztwo);
    // Without the voivodeship's record the sheet stays empty with Valid false, and no title or
    // section is made.
    if (!voivodeship)
        return sheet;
    sheet.Valid = true;
    const std::string voivodeshipName = AnsiUpperCase(voivodeship->Nazwa);
    if (commune) {
        sheet.Title = commune->Nazwa + " - " + commune->Rodzaj;
        sheet.Subtitle = Words("POWIAT ") + AnsiUpperCase(district.Nazwa) + Words(", WOJEWÓDZTWO ") + voivodeshipName;
        sheet.PrintTitle = commune->Nazwa;
        sheet.PrintLine = commune->Nazwa + " (" + commune->Rodzaj + Words("), powiat ") + district.Nazwa +
                          Words(", województwo ") + voivodeship->Nazwa;
    } else {
        sheet.Title = district.Nazwa + " - " + district.Rodzaj;
        sheet.Subtitle = Words("WOJEWÓDZTWO ") + voivodeshipName;
        sheet.PrintTitle = district.Nazwa;
        sheet.PrintLine = district.Nazwa + " (" + district.Rodzaj + Words("), województwo ") + voivodeship->Nazwa;
    }

    TiAddressSheet::TSection local{Words("instytucje powiatowe i gminne"), {}};
    // The commune, when given, is listed before its district.
    if (commune)
        local.Entries.push_back(commune);
    local.Entries.push_back(&district);
    TiAddressSheet::TSection regional{Words("instytucje okręgowe"), {}};
    // The regional section lists the voivodeship records carrying the district's number first,
    // then the other offices with that number.
    AddMatching(regional.Entries, directory.Voivodeships(), district.Wojewodztwo);
    AddMatching(regional.Entries, directory.Others(), district.Wojewodztwo);
    TiAddressSheet::TSection central{Words("instytucje centralne"), {}};
    AddMatching(central.Entries, directory.Others(), 0);
    sheet.Sections = {std::move(local), std::move(regional), std::move(central)};
    return sheet;
}
