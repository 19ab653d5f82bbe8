#pragma once
// The title's language tables. Their sources are UTF-8 text with tab-separated
// columns (title/languages/*.tsv): a header line "key", then language codes;
// then one line per key. Blank lines and lines starting with "#" are
// comments. The build writes each as the runtime reads it: UTF-16LE with a
// byte-order mark, CR LF between lines, the same columns.
//
// Checks, each failing with the file, line, key and language:
//   - the header names only known language codes, each once, and at least
//     "pl", "en" and "lt"; every line has as many cells as the header;
//   - keys are ASCII letters, digits, "_", "-" and "." and are not repeated
//     (ignoring case) within a table or across the tables;
//   - every "pl", "en" and "lt" text is there; an empty text of another
//     language is written as the English one, so the program never shows an
//     empty place for a text not yet translated;
//   - every text can be written in its language's code page;
//   - every text has as many "#" (where the program puts a number) as the
//     English one.

#include <map>
#include <string>
#include <vector>

// The languages the title is made for, in the order the tables list them.
const std::vector<std::string>& TitleLanguages();

struct TLanguageRow {
    int Line = 0;
    std::string Key;
    std::vector<std::string> Texts; // UTF-8, one per column, empty ones filled
};

struct TLanguageTable {
    std::string Source; // the file, for messages
    std::vector<std::string> Columns;
    std::vector<TLanguageRow> Rows;
};

TLanguageTable ReadLanguageSource(const std::string& utf8, const std::string& source);

// The file the runtime reads.
std::string LanguageFileBytes(const TLanguageTable& table);

// Every text of every table, for the pictures that show texts.
class TTitleTexts {
public:
    // ETitleError when a key of the table is already in an earlier one.
    void Add(const TLanguageTable& table);
    // The UTF-8 text; the English one for a language the key's table has no
    // column for. ETitleError naming where when there is no such key.
    std::string Text(const std::string& key, const std::string& language, const std::string& where) const;

private:
    struct TEntry {
        std::string Source;
        std::map<std::string, std::string> ByLanguage;
    };
    std::map<std::string, TEntry> entries_; // by key in lower case
};
