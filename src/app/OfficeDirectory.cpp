/*
 * Parses the four semicolon-separated address files into TiAdres records and keeps one list per
 * file in TiOfficeDirectory. ReadAddressFile converts the bytes, drops the header and blank lines,
 * and maps each line's fields through the list's column layout; Load runs it for every list
 * through the loader. The lookups return pointers into those lists, which stay valid only until
 * Set or Load replaces the list.
 */
#include "app/OfficeDirectory.h"

#include "core/CodePages.h"
#include "core/iStrings.h"
#include "resources/iLoaders.h"

#include <exception>

namespace {

constexpr size_t kNone = std::string_view::npos;

// Column positions of each file, -1 where the file has no such column.
struct TColumns {
    int voivodeship, district, commune, kind, name, office;
};

// Voivodeship lines hold a number, a name and an office. District lines add a district number and
// a kind, and commune lines also add a commune number. Other institutions hold only a number and
// an office.
TColumns ColumnsOf(TiAddressList list)
{
    switch (list) {
    case TiAddressList::alVoivodeships: return {0, -1, -1, -1, 1, 2};
    case TiAddressList::alDistricts: return {0, 1, -1, 2, 3, 4};
    case TiAddressList::alCommunes: return {0, 1, 2, 3, 4, 5};
    case TiAddressList::alOthers: return {0, -1, -1, -1, -1, 1};
    }
    // Reached only for a value outside the enumeration, which is then treated like alOthers.
    return {0, -1, -1, -1, -1, 1};
}

std::string Field(const std::vector<std::string>& fields, int column)
{
    // A column of -1, or one past the line's end, yields an empty text, so short lines leave their
    // trailing fields empty.
    return column >= 0 && static_cast<size_t>(column) < fields.size() ? fields[static_cast<size_t>(column)] : std::string();
}

TiAdres RecordOf(const std::vector<std::string>& fields, TiAddressList list)
{
    // For example, a district line's office is column 4, so its address, e-mail and web address
    // are columns 5, 6 and 7.
    const TColumns columns = ColumnsOf(list);
    TiAdres record;
    record.Wojewodztwo = ToInt(Field(fields, columns.voivodeship));
    record.Powiat = ToInt(Field(fields, columns.district));
    record.Gmina = ToInt(Field(fields, columns.commune));
    record.Rodzaj = Field(fields, columns.kind);
    record.Nazwa = Replace(Field(fields, columns.name), "<br>", " ");
    record.Urzad = Replace(Field(fields, columns.office), "<br>", " ");
    // The optional address, e-mail and web columns follow the office name.
    record.Adres = Replace(Field(fields, columns.office + 1), "<br>", "\n");
    record.Email = Field(fields, columns.office + 2);
    record.Www = Field(fields, columns.office + 3);
    return record;
}

std::string FileText(std::string_view bytes)
{
    // The text is decoded as Windows-1250 into UTF-8 first, then re-encoded in the program's code
    // page.
    std::string text = CodePageToUtf8(bytes, TCodePage::cp1250);
    return CodePageFromUtf8(text);
}

} // namespace

std::string TiAdres::ListText() const
{
    return Nazwa + " (" + Rodzaj + ")";
}

std::vector<std::string> SplitAddressLine(std::string_view line)
{
    std::vector<std::string> fields;
    size_t at = 0;
    while (true) {
        while (at < line.size() && line[at] == ' ')
            ++at;
        size_t end;
        // A quoted field runs to the next quote, or to the line's end when the quote is never
        // closed; anything after the closing quote up to the next ";" is dropped.
        if (at < line.size() && line[at] == '"') {
            const size_t closing = line.find('"', at + 1);
            const size_t stop = closing == kNone ? line.size() : closing;
            fields.emplace_back(line.substr(at + 1, stop - at - 1));
            end = closing == kNone ? line.size() : closing + 1;
        } else {
            const size_t semicolon = line.find(';', at);
            end = semicolon == kNone ? line.size() : semicolon;
            fields.emplace_back(line.substr(at, end - at));
        }
        // Traced: a; "b;c" ;d gives a, b;c and d. An empty line gives one empty field, and a
        // trailing ";" gives a final empty one.
        const size_t next = line.find(';', end);
        if (next == kNone)
            return fields;
        at = next + 1;
    }
}

std::vector<TiAdres> ReadAddressFile(std::string_view bytes, TiAddressList list)
{
    const std::string text = FileText(bytes);
    std::vector<TiAdres> records;
    std::string_view rest(text);
    // The first line is skipped as the header even when it holds data.
    bool header = true;
    while (!rest.empty()) {
        const size_t newline = rest.find('\n');
        std::string_view line = rest.substr(0, newline);
        rest = newline == kNone ? std::string_view() : rest.substr(newline + 1);
        // Strips the "\r" of a CRLF line end so that it is not kept in the last field.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (header) {
            header = false;
            continue;
        }
        // Lines that Trim leaves empty are skipped; the trimmed copy is used only for this test.
        if (Trim(std::string(line)).empty())
            continue;
        records.push_back(RecordOf(SplitAddressLine(line), list));
    }
    return records;
}

// --- The directory -------------------------------------------------------------

const char* TiOfficeDirectory::FileName(TiAddressList list)
{
    switch (list) {
    case TiAddressList::alVoivodeships: return "i\\teksty\\adresy\\wojewodztwa.csv";
    case TiAddressList::alDistricts: return "i\\teksty\\adresy\\powiaty.csv";
    case TiAddressList::alCommunes: return "i\\teksty\\adresy\\gminy.csv";
    case TiAddressList::alOthers: return "i\\teksty\\adresy\\inne.csv";
    }
    return "";
}

void TiOfficeDirectory::Set(TiAddressList list, std::vector<TiAdres> records)
{
    switch (list) {
    case TiAddressList::alVoivodeships: voivodeships_ = std::move(records); break;
    case TiAddressList::alDistricts: districts_ = std::move(records); break;
    case TiAddressList::alCommunes: communes_ = std::move(records); break;
    case TiAddressList::alOthers: others_ = std::move(records); break;
    }
}

void TiOfficeDirectory::Load(TiLoader& loader)
{
    for (const TiAddressList list : {TiAddressList::alVoivodeships, TiAddressList::alDistricts,
                                     TiAddressList::alCommunes, TiAddressList::alOthers}) {
        std::vector<TiAdres> records;
        // Each file is read and converted in its own try, so one failure empties only that file's
        // list.
        try {
            if (const TiLoaderStream stream = loader.OpenStreamHeld(FileName(list)))
                records = ReadAddressFile(stream->ReadRest(), list);
        } catch (const std::exception&) {
            // A file that cannot be read leaves its list empty.
        }
        // Set runs even when nothing was read, so any earlier records of that list are replaced.
        Set(list, std::move(records));
    }
    // Set only after all four lists have been replaced, whatever each file's outcome.
    loaded_ = true;
}

std::vector<const TiAdres*> TiOfficeDirectory::DistrictsOf(int voivodeship) const
{
    std::vector<const TiAdres*> found;
    for (const TiAdres& district : districts_) {
        if (district.Wojewodztwo == voivodeship)
            found.push_back(&district);
    }
    return found;
}

std::vector<const TiAdres*> TiOfficeDirectory::CommunesOf(const TiAdres& district) const
{
    // District numbers repeat from one voivodeship to the next, so a commune
    // belongs to a district by both numbers.
    std::vector<const TiAdres*> found;
    for (const TiAdres& commune : communes_) {
        if (commune.Powiat == district.Powiat && commune.Wojewodztwo == district.Wojewodztwo)
            found.push_back(&commune);
    }
    return found;
}

const TiAdres* TiOfficeDirectory::Find(const std::vector<const TiAdres*>& list, const std::string& text)
{
    for (const TiAdres* record : list) {
        // When two records share the same text, the first one wins.
        if (record->ListText() == text)
            return record;
    }
    return nullptr;
}

const TiAdres* TiOfficeDirectory::Voivodeship(int voivodeship) const
{
    for (const TiAdres& record : voivodeships_) {
        if (record.Wojewodztwo == voivodeship)
            return &record;
    }
    return nullptr;
}
