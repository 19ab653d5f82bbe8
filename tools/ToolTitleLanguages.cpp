/*
 * Parses a tab-separated UTF-8 language table, writes it back as UTF-16LE, and merges tables for
 * lookup by key. TLanguageSourceReader takes the first non-comment line as the header and every
 * later one as a row, checked and filled before it is stored. The keys it has seen are kept in
 * lower case to catch repeats. TTitleTexts refuses a key that an earlier table already holds.
 */
#include "ToolTitleLanguages.h"

#include "ToolTitleErrors.h"
#include "ToolTitleFiles.h"
#include "core/CodePages.h"

#include <QList>
#include <QString>
#include <QStringDecoder>

#include <algorithm>
#include <set>

namespace {

const char* CodePageName(TCodePage page)
{
    // A value outside the three listed pages falls through to "?", so a message still has a name.
    switch (page) {
    case TCodePage::cp1250:
        return "Windows-1250";
    case TCodePage::cp1251:
        return "Windows-1251";
    case TCodePage::cp1257:
        return "Windows-1257";
    }
    return "?";
}

std::vector<std::string> SplitCells(const std::string& line)
{
    // Starts with one empty cell, so there is always at least one: an empty line gives one empty
    // cell, and a trailing tab adds an empty last cell.
    std::vector<std::string> cells(1);
    for (const char c : line) {
        if (c == '\t')
            cells.emplace_back();
        else
            cells.back() += c;
    }
    return cells;
}

bool IsKey(const std::string& key)
{
    return !key.empty() && std::all_of(key.begin(), key.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
               c == '-' || c == '.';
    });
}

class TLanguageSourceReader {
public:
    explicit TLanguageSourceReader(const std::string& source) { table_.Source = source; }

    TLanguageTable Read(const std::string& utf8)
    {
        // A leading UTF-8 byte-order mark is dropped, so it does not end up in the first header
        // cell and fail the "key" check.
        const std::vector<std::string> lines = TitleLines(utf8.rfind("\xEF\xBB\xBF", 0) == 0 ? utf8.substr(3) : utf8);
        // Line numbers count every line, comments and blanks included, so messages point at the
        // source's real lines.
        for (size_t i = 0; i < lines.size(); ++i) {
            if (!lines[i].empty() && lines[i][0] != '#')
                ReadLine(lines[i], static_cast<int>(i + 1));
        }
        if (table_.Columns.empty())
            throw ETitleError(table_.Source + ": no header line (\"key\" and the language codes, tab-separated)");
        return table_;
    }

private:
    std::string Place(int line) const { return table_.Source + ":" + std::to_string(line); }

    void ReadLine(const std::string& line, int number)
    {
        if (!ValidUtf8(line))
            throw ETitleError(Place(number) + ": not UTF-8 text");
        std::vector<std::string> cells = SplitCells(line);
        // Until a header is accepted the columns are empty, so the first line read becomes the
        // header; an accepted header has at least three columns.
        if (table_.Columns.empty())
            return ReadHeader(cells, number);
        // One key cell plus one per language: with columns pl, en and lt a row needs exactly four
        // cells.
        if (cells.size() != table_.Columns.size() + 1)
            throw ETitleError(Place(number) + ": " + std::to_string(cells.size()) + " cells, but the header has " +
                              std::to_string(table_.Columns.size() + 1));
        TLanguageRow row{number, cells[0], std::vector<std::string>(cells.begin() + 1, cells.end())};
        if (!IsKey(row.Key))
            throw ETitleError(Place(number) + ": \"" + row.Key +
                              "\" is not a key (ASCII letters, digits, \"_\", \"-\" and \".\")");
        // Compared in lower case, so "Menu.Start" after "menu.start" counts as a repeat.
        if (!keys_.insert(LowerCaseAscii(row.Key)).second)
            throw ETitleError(Place(number) + ": the key \"" + row.Key + "\" is already defined above");
        FillAndCheck(row);
        table_.Rows.push_back(row);
    }

    void ReadHeader(const std::vector<std::string>& cells, int number)
    {
        if (cells[0] != "key")
            throw ETitleError(Place(number) + ": the header must start with \"key\"");
        std::set<std::string> seen;
        for (size_t i = 1; i < cells.size(); ++i) {
            const std::vector<std::string>& known = TitleLanguages();
            if (std::find(known.begin(), known.end(), cells[i]) == known.end())
                throw ETitleError(Place(number) + ": \"" + cells[i] + "\" is not one of the title's languages");
            if (!seen.insert(cells[i]).second)
                throw ETitleError(Place(number) + ": the language \"" + cells[i] + "\" has two columns");
        }
        // These three languages never fall back to English, so their columns must exist.
        for (const char* needed : {"pl", "en", "lt"}) {
            if (!seen.count(needed))
                throw ETitleError(Place(number) + ": the header has no \"" + std::string(needed) + "\" column");
        }
        table_.Columns.assign(cells.begin() + 1, cells.end());
    }

    size_t Column(const std::string& language) const
    {
        return static_cast<size_t>(std::find(table_.Columns.begin(), table_.Columns.end(), language) -
                                   table_.Columns.begin());
    }

    void FillAndCheck(TLanguageRow& row) const
    {
        // The English text gives the other columns their fallback and the "#" count to match. A
        // copy made while it is still empty cannot be stored, since the loop throws on reaching
        // the empty English cell.
        const std::string& english = row.Texts[Column("en")];
        for (size_t i = 0; i < row.Texts.size(); ++i) {
            const std::string& language = table_.Columns[i];
            std::string& text = row.Texts[i];
            if (text.empty()) {
                if (language == "pl" || language == "en" || language == "lt")
                    throw ETitleError(Place(row.Line) + ": \"" + row.Key + "\" has no \"" + language + "\" text");
                // The copied English text is then checked against this language's code page too,
                // so it must fit that page as well.
                text = english;
            }
            CheckCodePage(row, language, text);
            // With an English "# of #", a translation must also hold exactly two marks, wherever
            // they stand.
            if (std::count(text.begin(), text.end(), '#') != std::count(english.begin(), english.end(), '#'))
                throw ETitleError(Place(row.Line) + ": the \"" + language + "\" text of \"" + row.Key +
                                  "\" has not as many \"#\" as the English one");
        }
    }

    void CheckCodePage(const TLanguageRow& row, const std::string& language, const std::string& text) const
    {
        TCodePage page;
        CodePageOfLanguage(language, page);
        std::string missing;
        // toUcs4 yields whole code points, so a character beyond the Basic Multilingual Plane is
        // tested once rather than as two surrogates.
        for (const char32_t c : QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).toUcs4()) {
            unsigned char byte;
            if (!UnicodeToChar(page, c, byte)) {
                const std::string character = QString::fromUcs4(&c, 1).toStdString();
                // Each lacking character is listed once, in the order first met: lacking
                // characters A, A, B give the list "A", "B".
                if (missing.find("\"" + character + "\"") == std::string::npos)
                    missing += (missing.empty() ? "\"" : ", \"") + character + "\"";
            }
        }
        if (!missing.empty())
            throw ETitleError(Place(row.Line) + ": the \"" + language + "\" text of \"" + row.Key +
                              "\" has characters " + CodePageName(page) + " lacks: " + missing);
    }

    static bool ValidUtf8(const std::string& text)
    {
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString decoded = decoder(QByteArrayView(text.data(), static_cast<qsizetype>(text.size())));
        return !decoder.hasError();
    }

    TLanguageTable table_;
    std::set<std::string> keys_;
};

void PutUtf16(std::string& bytes, const std::string& utf8)
{
    // Writes each UTF-16 code unit low byte first: U+0105 becomes 05 01, and a character beyond
    // U+FFFF becomes two units, four bytes.
    for (const QChar unit : QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()))) {
        bytes += static_cast<char>(unit.unicode() & 0xFF);
        bytes += static_cast<char>(unit.unicode() >> 8);
    }
}

} // namespace

const std::vector<std::string>& TitleLanguages()
{
    static const std::vector<std::string> languages = {"pl", "en", "de", "cz", "lt", "lv", "ru"};
    return languages;
}

TLanguageTable ReadLanguageSource(const std::string& utf8, const std::string& source)
{
    return TLanguageSourceReader(source).Read(utf8);
}

std::string LanguageFileBytes(const TLanguageTable& table)
{
    // The UTF-16LE byte-order mark comes first, then the header rebuilt from the stored columns in
    // source order; every line, the last included, ends in CR LF.
    std::string bytes = "\xFF\xFE";
    std::string header = "key";
    for (const std::string& column : table.Columns)
        header += "\t" + column;
    PutUtf16(bytes, header + "\r\n");
    for (const TLanguageRow& row : table.Rows) {
        std::string line = row.Key;
        for (const std::string& text : row.Texts)
            line += "\t" + text;
        PutUtf16(bytes, line + "\r\n");
    }
    return bytes;
}

void TTitleTexts::Add(const TLanguageTable& table)
{
    for (const TLanguageRow& row : table.Rows) {
        // On a repeat, emplace leaves the existing entry in place, and its Source names the
        // earlier table in the message.
        const auto [entry, added] = entries_.emplace(LowerCaseAscii(row.Key), TEntry{table.Source, {}});
        if (!added)
            throw ETitleError(table.Source + ":" + std::to_string(row.Line) + ": the key \"" + row.Key +
                              "\" is already in " + entry->second.Source +
                              " (the table loaded first would always win)");
        for (size_t i = 0; i < row.Texts.size(); ++i)
            entry->second.ByLanguage[table.Columns[i]] = row.Texts[i];
    }
}

std::string TTitleTexts::Text(const std::string& key, const std::string& language, const std::string& where) const
{
    const auto entry = entries_.find(LowerCaseAscii(key));
    if (entry == entries_.end())
        throw ETitleError(where + ": no language text \"" + key + "\"");
    // A language its table has no column for shows the English text, as an
    // empty text does.
    const auto text = entry->second.ByLanguage.find(language);
    // Texts are already filled, so this fallback only covers a missing column; a table from
    // ReadLanguageSource always has "en", so at() finds it.
    return text != entry->second.ByLanguage.end() ? text->second : entry->second.ByLanguage.at("en");
}
