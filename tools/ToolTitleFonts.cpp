/*
 * Renames the family of a TrueType or OpenType font and reads its style name. TFontReader checks
 * the header and table directory, copies each table out, and parses the naming table into records.
 * Renamed swaps out the records that carry the family and adds fresh Mac and Windows ones;
 * NameTable writes them back as a version-0 naming table. FontFile then lays out a new file with
 * recomputed checksums. The digital signature table is dropped, and the head table's whole-file
 * checksum field is zeroed before the layout and filled in last.
 */
#include "ToolTitleFonts.h"

#include "ToolTitleErrors.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <tuple>
#include <vector>

namespace {

// Font files are big-endian throughout.
uint16_t Get16(const std::string& bytes, size_t at)
{
    return static_cast<uint16_t>((static_cast<uint8_t>(bytes[at]) << 8) | static_cast<uint8_t>(bytes[at + 1]));
}

uint32_t Get32(const std::string& bytes, size_t at)
{
    return (static_cast<uint32_t>(Get16(bytes, at)) << 16) | Get16(bytes, at + 2);
}

void Put16(std::string& bytes, uint16_t value)
{
    bytes += static_cast<char>(value >> 8);
    bytes += static_cast<char>(value & 0xFF);
}

void Put32(std::string& bytes, uint32_t value)
{
    Put16(bytes, static_cast<uint16_t>(value >> 16));
    Put16(bytes, static_cast<uint16_t>(value & 0xFFFF));
}

void Set32(std::string& bytes, size_t at, uint32_t value)
{
    for (size_t i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<char>((value >> (24 - 8 * i)) & 0xFF);
}

// The sum of the big-endian 32-bit words, the last one padded with zeros.
uint32_t Checksum(const std::string& bytes)
{
    uint32_t sum = 0;
    // The sum wraps modulo 2^32. For the bytes 01 02 03 04 05, it adds 0x01020304 and 0x05000000.
    for (size_t at = 0; at < bytes.size(); at += 4) {
        uint32_t word = 0;
        for (size_t i = 0; i < 4; ++i)
            word = (word << 8) | (at + i < bytes.size() ? static_cast<uint8_t>(bytes[at + i]) : 0);
        sum += word;
    }
    return sum;
}

struct TFontTable {
    uint32_t Tag;
    // Used to keep the source file's table order.
    uint32_t Offset; // in the source file, to keep its order
    std::string Data;
};

// Packs four characters with the first in the high byte, the same way Get32 reads a tag from the
// directory.
constexpr uint32_t Tag(const char (&name)[5])
{
    return (static_cast<uint32_t>(name[0]) << 24) | (static_cast<uint32_t>(name[1]) << 16) |
           (static_cast<uint32_t>(name[2]) << 8) | static_cast<uint32_t>(name[3]);
}

struct TNameRecord {
    uint16_t Platform;
    uint16_t Encoding;
    uint16_t Language;
    uint16_t NameId;
    std::string Text; // encoded as the platform stores it

    // The sort key of naming-table records: platform, encoding, language, then name ID.
    auto Order() const { return std::tie(Platform, Encoding, Language, NameId); }
};

enum : uint16_t {
    cFamily = 1,
    cStyle = 2,
    cUniqueId = 3,
    cFullName = 4,
    cPostScriptName = 6,
    cTypographicFamily = 16,
    cTypographicStyle = 17,
    cMacFullName = 18,
    cWwsFamily = 21,
    cWwsStyle = 22,
};
constexpr uint16_t cMacPlatform = 1;
constexpr uint16_t cWindowsPlatform = 3;

class TFontReader {
public:
    TFontReader(const std::string& bytes, const std::string& source) : bytes_(bytes), source_(source) {}

    // Accepts the three TrueType and OpenType version tags and refuses collections. Each table is
    // bounds-checked and copied out; a tag that occurs twice is refused.
    std::vector<TFontTable> Tables() const
    {
        Need(0, 12, "it is too short");
        const uint32_t version = Get32(bytes_, 0);
        if (version == Tag("ttcf"))
            Fail("it is a font collection; give one of its fonts");
        if (version != 0x00010000 && version != Tag("true") && version != Tag("OTTO"))
            Fail("it does not start like a TrueType or OpenType font");
        const uint16_t count = Get16(bytes_, 4);
        Need(12, size_t{16} * count, "its table directory is cut short");
        std::vector<TFontTable> tables;
        for (uint16_t i = 0; i < count; ++i) {
            const size_t record = 12 + size_t{16} * i;
            const uint32_t offset = Get32(bytes_, record + 8);
            const uint32_t length = Get32(bytes_, record + 12);
            Need(offset, length, "a table lies outside the file");
            const uint32_t tag = Get32(bytes_, record);
            if (std::any_of(tables.begin(), tables.end(), [tag](const TFontTable& t) { return t.Tag == tag; }))
                Fail("a table occurs twice");
            tables.push_back(TFontTable{tag, offset, bytes_.substr(offset, length)});
        }
        return tables;
    }

    std::vector<TNameRecord> Names(const std::string& table) const
    {
        if (table.size() < 6)
            Fail("its naming table is cut short");
        // The format field is not read. The count is at byte 2 and the start of the string storage
        // at byte 4; after the 6-byte header come 12-byte records whose text offset counts from
        // that storage.
        const uint16_t count = Get16(table, 2);
        const size_t storage = Get16(table, 4);
        if (table.size() < 6 + size_t{12} * count)
            Fail("its naming table is cut short");
        std::vector<TNameRecord> names;
        for (uint16_t i = 0; i < count; ++i) {
            const size_t record = 6 + size_t{12} * i;
            const size_t length = Get16(table, record + 8);
            const size_t offset = storage + Get16(table, record + 10);
            if (offset + length > table.size())
                Fail("a name lies outside its naming table");
            names.push_back(TNameRecord{Get16(table, record), Get16(table, record + 2), Get16(table, record + 4),
                                        Get16(table, record + 6), table.substr(offset, length)});
        }
        return names;
    }

    [[noreturn]] void Fail(const std::string& why) const
    {
        throw ETitleError("'" + source_ + "' cannot be used as a font: " + why);
    }

private:
    void Need(size_t offset, size_t length, const char* why) const
    {
        // Written as "length > size - offset" after offset has been checked, so large values from
        // the file cannot overflow the sum.
        if (offset > bytes_.size() || length > bytes_.size() - offset)
            Fail(why);
    }

    const std::string& bytes_;
    const std::string& source_;
};

// Names are written in ASCII: Mac Roman stores it as is, Windows as UTF-16BE.
std::string Encoded(uint16_t platform, const std::string& ascii)
{
    // On Windows each ASCII character becomes a 16-bit unit with a zero high byte.
    if (platform != cWindowsPlatform)
        return ascii;
    std::string text;
    for (const char c : ascii)
        Put16(text, static_cast<uint8_t>(c));
    return text;
}

std::string Decoded(const TNameRecord& record)
{
    // Windows units of 128 and above become '?', and an odd last byte is dropped.
    if (record.Platform != cWindowsPlatform)
        return record.Text;
    std::string ascii;
    for (size_t at = 0; at + 1 < record.Text.size(); at += 2) {
        const uint16_t unit = Get16(record.Text, at);
        ascii += unit < 128 ? static_cast<char>(unit) : '?';
    }
    return ascii;
}

// Language-tag records (languages from 0x8000) point into a version-1
// table's tag list, which a renamed font does not keep.
bool LanguageTagged(const TNameRecord& record)
{
    return record.Language >= 0x8000;
}

std::string StyleOf(const std::vector<TNameRecord>& names)
{
    // A Windows English name first, then any other; among equals the first
    // in the table's sorted order, so that the answer does not hang on how
    // the records were laid out.
    const auto rank = [](const TNameRecord& record) {
        const bool english = record.Platform == cWindowsPlatform && record.Language == 0x0409;
        return std::make_tuple(!english, record.Platform, record.Encoding, record.Language);
    };
    const TNameRecord* style = nullptr;
    for (const TNameRecord& record : names) {
        // Only style records (name ID 2) count, and language-tag records are skipped; with none
        // left, the style is empty.
        if (record.NameId == cStyle && !LanguageTagged(record) && (style == nullptr || rank(record) < rank(*style)))
            style = &record;
    }
    return style != nullptr ? Decoded(*style) : std::string();
}

std::string WithoutSpaces(std::string text)
{
    text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
    return text;
}

// The records that name the family are replaced; every other record (the
// style, copyright, licence, designer …) is kept. Language-tag records of a
// version-1 table go, since the table is written as version 0.
std::vector<TNameRecord> Renamed(const std::vector<TNameRecord>& names, const std::string& family)
{
    const std::string style = StyleOf(names);
    // Plain styles add no suffix: with family "My Font", style "Regular" gives the full name "My
    // Font" and the PostScript name "MyFont", while "Bold Italic" gives "My Font Bold Italic" and
    // "MyFont-BoldItalic".
    const bool plain = style.empty() || style == "Regular" || style == "Book";
    const auto joined = [plain](std::string name, const char* separator, const std::string& suffix) {
        if (!plain)
            name.append(separator).append(suffix);
        return name;
    };
    const std::map<uint16_t, std::string> replaced = {
        {cFamily, family},
        {cUniqueId, joined("Hearth: " + family, " ", style)},
        {cFullName, joined(family, " ", style)},
        {cPostScriptName, joined(WithoutSpaces(family), "-", WithoutSpaces(style))},
    };
    std::vector<TNameRecord> kept;
    for (const TNameRecord& record : names) {
        const uint16_t id = record.NameId;
        // Besides the four replaced IDs, the typographic, Mac full-name and WWS family and style
        // records are dropped, so only the new family and the kept style records name the font.
        const bool familyName = replaced.count(id) != 0 || id == cTypographicFamily || id == cTypographicStyle ||
                                id == cMacFullName || id == cWwsFamily || id == cWwsStyle;
        if (!familyName && !LanguageTagged(record))
            kept.push_back(record);
    }
    for (const uint16_t platform : {cMacPlatform, cWindowsPlatform}) {
        for (const auto& [id, text] : replaced) {
            // Windows records use encoding 1 and US English (0x0409); Mac records use encoding 0
            // and language 0.
            const uint16_t encoding = platform == cWindowsPlatform ? 1 : 0;
            const uint16_t language = platform == cWindowsPlatform ? 0x0409 : 0;
            kept.push_back(TNameRecord{platform, encoding, language, id, Encoded(platform, text)});
        }
    }
    // The records are written in sort-key order; the stable sort keeps duplicates in the order
    // they were collected.
    std::stable_sort(kept.begin(), kept.end(), [](const TNameRecord& a, const TNameRecord& b) { return a.Order() < b.Order(); });
    return kept;
}

std::string NameTable(const std::vector<TNameRecord>& names)
{
    std::string table;
    std::string storage;
    Put16(table, 0);
    Put16(table, static_cast<uint16_t>(names.size()));
    // The string storage starts right after the 6-byte header and the 12-byte records.
    Put16(table, static_cast<uint16_t>(6 + 12 * names.size()));
    for (const TNameRecord& record : names) {
        Put16(table, record.Platform);
        Put16(table, record.Encoding);
        Put16(table, record.Language);
        Put16(table, record.NameId);
        Put16(table, static_cast<uint16_t>(record.Text.size()));
        // Each text's offset is the storage written so far, so the texts follow each other in
        // record order.
        Put16(table, static_cast<uint16_t>(storage.size()));
        storage += record.Text;
    }
    if (storage.size() > 0xFFFF)
        throw ETitleError("the renamed font's names do not fit its naming table");
    return table + storage;
}

// The file: offset table, table directory in tag order, then the tables in
// the order they had in the source, each on a 4-byte boundary; finally the
// whole-file checksum goes into the head table.
std::string FontFile(uint32_t version, std::vector<TFontTable> tables)
{
    std::sort(tables.begin(), tables.end(), [](const TFontTable& a, const TFontTable& b) { return a.Tag < b.Tag; });
    const uint16_t count = static_cast<uint16_t>(tables.size());
    uint16_t selector = 0;
    // The largest power of two not above count, as an exponent: for 11 tables, selector is 3,
    // range is 16 << 3 = 128, and the shift written below is 11 * 16 - 128 = 48.
    while ((2u << selector) <= count)
        ++selector;
    const uint16_t range = static_cast<uint16_t>(16u << selector);

    std::vector<size_t> layout(tables.size());
    for (size_t i = 0; i < layout.size(); ++i)
        layout[i] = i;
    // Tables are laid out in the order of their source offsets, while the directory itself stays
    // sorted by tag.
    std::stable_sort(layout.begin(), layout.end(),
                     [&](size_t a, size_t b) { return tables[a].Offset < tables[b].Offset; });
    std::vector<uint32_t> offsets(tables.size());
    std::string data;
    const size_t start = 12 + 16 * tables.size();
    for (const size_t i : layout) {
        offsets[i] = static_cast<uint32_t>(start + data.size());
        data += tables[i].Data;
        // Pads each table to a 4-byte boundary. The directory's checksum of the unpadded data is
        // the same, because Checksum pads with zeros.
        data.append((4 - data.size() % 4) % 4, '\0');
    }

    std::string file;
    Put32(file, version);
    Put16(file, count);
    Put16(file, range);
    Put16(file, selector);
    Put16(file, static_cast<uint16_t>(count * 16 - range));
    size_t head = 0;
    for (size_t i = 0; i < tables.size(); ++i) {
        Put32(file, tables[i].Tag);
        Put32(file, Checksum(tables[i].Data));
        Put32(file, offsets[i]);
        Put32(file, static_cast<uint32_t>(tables[i].Data.size()));
        if (tables[i].Tag == Tag("head"))
            head = offsets[i];
    }
    file += data;
    // The head table's field at byte 8 is zeroed by the caller before this, so the file's sum is
    // taken with it at zero, and the field becomes 0xB1B0AFBA minus that sum.
    Set32(file, head + 8, 0xB1B0AFBAu - Checksum(file));
    return file;
}

} // namespace

std::string RenameFontFamily(const std::string& font, const std::string& family, const std::string& source)
{
    // The family must have 1 to 63 characters from 32 to 126.
    if (family.empty() || family.size() > 63 ||
        !std::all_of(family.begin(), family.end(), [](char c) { return c >= 32 && c < 127; }))
        throw ETitleError("the font family name '" + family + "' must be 1 to 63 plain ASCII characters");
    const TFontReader reader(font, source);
    std::vector<TFontTable> tables = reader.Tables();
    // A digital signature would no longer match the renamed font.
    tables.erase(std::remove_if(tables.begin(), tables.end(), [](const TFontTable& t) { return t.Tag == Tag("DSIG"); }),
                 tables.end());
    // The tables are searched only after the erase, because erasing moves the elements that
    // iterators would point to.
    const auto name = std::find_if(tables.begin(), tables.end(), [](const TFontTable& t) { return t.Tag == Tag("name"); });
    const auto head = std::find_if(tables.begin(), tables.end(), [](const TFontTable& t) { return t.Tag == Tag("head"); });
    if (name == tables.end())
        reader.Fail("it has no naming table");
    // The header must have at least 12 bytes, so the write at byte 8 below stays inside it.
    if (head == tables.end() || head->Data.size() < 12)
        reader.Fail("it has no font header");
    name->Data = NameTable(Renamed(reader.Names(name->Data), family));
    Set32(head->Data, 8, 0); // the whole-file checksum is worked out afresh
    // The version tag is copied from the source file's first four bytes.
    return FontFile(Get32(font, 0), tables);
}

std::string FontStyleName(const std::string& font)
{
    // The source is only named in error texts; a font that cannot be read throws, and a font
    // without a naming table gives an empty style.
    const std::string source = "font";
    const TFontReader reader(font, source);
    for (const TFontTable& table : reader.Tables()) {
        if (table.Tag == Tag("name"))
            return StyleOf(reader.Names(table.Data));
    }
    return "";
}
