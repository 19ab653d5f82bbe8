#include "core/LanguageTables.h"

#include "core/CodePages.h"
#include "core/Exceptions.h"
#include "core/iStrings.h"

#include <unordered_map>
#include <vector>

namespace {

// Keys and texts as two parallel lists in load order, with an index from the
// case-folded key to its first entry so that every caption is one lookup.
class TLanguageTable {
public:
    void Append(const std::string& key, const std::string& text)
    {
        keys_.push_back(key);
        texts_.push_back(text);
        if (indexedFor_ == ActiveCodePage())
            IndexEntry(keys_.size() - 1);
    }

    const std::string* Find(const std::string& key)
    {
        if (indexedFor_ != ActiveCodePage())
            Reindex();
        const auto found = firstEntry_.find(AnsiLowerCase(key));
        return found == firstEntry_.end() ? nullptr : &texts_[found->second];
    }

    void Clear()
    {
        keys_.clear();
        texts_.clear();
        firstEntry_.clear();
    }

private:
    // Folding depends on the code page, so the index is rebuilt when the
    // active one has changed since it was made.
    void Reindex()
    {
        firstEntry_.clear();
        indexedFor_ = ActiveCodePage();
        for (size_t entry = 0; entry < keys_.size(); ++entry)
            IndexEntry(entry);
    }

    void IndexEntry(size_t entry)
    {
        firstEntry_.emplace(AnsiLowerCase(keys_[entry]), entry); // keeps an earlier entry
    }

    std::vector<std::string> keys_;
    std::vector<std::string> texts_;
    std::unordered_map<std::string, size_t> firstEntry_;
    TCodePage indexedFor_ = ActiveCodePage();
};

TLanguageTable& ProgramLanguageTable()
{
    static TLanguageTable table;
    return table;
}

// Column 0 holds the keys, so only a later column can be the language's.
int LanguageColumn(const std::string& header, const std::string& language)
{
    TStringList cells;
    Split(header, cells, '\t');
    for (int column = 0; column < cells.Count(); ++column) {
        if (AnsiSameText(cells[column], language)) {
            if (column == 0)
                break;
            return column;
        }
    }
    throw Exception("Invalid language identifier.");
}

} // namespace

std::string ReadUnicodeText(TStream& stream, const std::string& language)
{
    stream.SetPosition(0);
    const std::string bytes = stream.ReadRest();
    if (bytes.size() < 2)
        return std::string();
    if (bytes.compare(0, 2, "\xFF\xFE") != 0) // the little-endian byte-order mark
        throw Exception("Invalid unicode language file");
    const auto byteAt = [&bytes](size_t i) { return static_cast<unsigned char>(bytes[i]); };

    std::u16string text((bytes.size() - 2) / 2, u'\0');
    for (size_t unit = 0; unit < text.size(); ++unit)
        text[unit] = static_cast<char16_t>(byteAt(2 + 2 * unit) | (byteAt(3 + 2 * unit) << 8));

    TCodePage codePage = TCodePage::cp1250;
    if (!CodePageOfLanguage(language, codePage))
        throw Exception("Unknown language");
    return CodePageFromUtf16(text, codePage);
}

void LoadLanguageTable(TStream& stream, const std::string& language)
{
    TStringList lines;
    SplitText(ReadUnicodeText(stream, language), lines, "\r\n");
    if (lines.Empty())
        throw Exception("Invalid language stream.");
    const int column = LanguageColumn(lines[0], language);

    TLanguageTable& table = ProgramLanguageTable();
    for (int line = 1; line < lines.Count(); ++line) {
        if (lines[line].empty())
            continue;
        TStringList cells;
        Split(lines[line], cells, '\t');
        // Both cells are taken before either is stored, so a short line
        // cannot leave a key without its text.
        const std::string& text = cells[column];
        table.Append(cells[0], text);
    }
}

std::string LanguageText(const std::string& key)
{
    const std::string* text = ProgramLanguageTable().Find(key);
    if (text == nullptr)
        throw Exception("Invalid sentence identifier.");
    return *text;
}

void ClearLanguageTable()
{
    ProgramLanguageTable().Clear();
}
