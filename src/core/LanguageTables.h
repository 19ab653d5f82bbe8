#pragma once
// Language tables: every text the user sees, looked up by key.
//
// A language file is UTF-16LE text with a byte-order mark; lines end with
// CR LF and cells are separated by tabs. The first line names the columns:
// the keys' column first, then one column per language code. Every later
// line is one key with its text in each language; texts may hold "#" where
// the program inserts a number.
//
// The program keeps one table. Each file loaded appends its entries, and a
// lookup answers with the first entry of the key, so a key that a later file
// repeats keeps the text of the earlier one. Keys match ignoring letter case
// the locale-aware way (AnsiSameText in the active code page).

#include "core/Streams.h"

#include <string>

// The whole stream, from its start, as text in the code page of language.
// A stream of fewer than 2 bytes gives an empty text; a trailing odd byte is
// ignored; a character the code page lacks becomes a space. Raises Exception
// "Invalid unicode language file" without the byte-order mark and
// "Unknown language" for a language code without a code page.
std::string ReadUnicodeText(TStream& stream, const std::string& language);

// Appends the entries of a language file for the column of language. Raises
// Exception "Invalid language stream." for a file without lines, "Invalid
// language identifier." when no column after the first is headed by the
// language code (compared ignoring case), the string list's index error for
// a line with too few cells, and the errors of ReadUnicodeText. Entries read
// before an error stay in the table.
void LoadLanguageTable(TStream& stream, const std::string& language);

// The text of the first entry with the key; Exception "Invalid sentence
// identifier." when there is none.
std::string LanguageText(const std::string& key);

// Empties the program's table.
void ClearLanguageTable();
