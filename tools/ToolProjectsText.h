#pragma once
// The text form of a projects file: UTF-8, one field per line, editable by
// hand, and converted back to exactly the same bytes.
//
//   codepage 1250                  the code page of the file's strings
//   author "Name"                  one line per author, in file order
//   design                         a design record; its fields follow
//     Kod "aster"                  strings are quoted: \" \\ \r \n \t, and
//     Aktywny 1                    \xNN for a byte the code page leaves undefined
//     Autorzy 0 2                  numbers in decimal or $ and 8 hex digits
//     Rzut "Ground floor"          a level; its rooms follow as
//       room "1" "Hall" "8,5"      number, name and area, one line each
//     Kolory $00FFFFFF ...         the nine colours
//   end
//   trailing 0a0b                  bytes after the last design (hex), if any
//
// Fields of a design may come in any order; a field left out keeps the
// default of a new record. Lines starting with "#" are comments.

#include "app/Projekty.h"
#include "core/CodePages.h"

#include <string>

struct TProjektyText {
    TiProjekty Projekty;
    TCodePage CodePage = TCodePage::cp1250;
    std::string Trailing;
};

// The text form; every field is written, in file order.
std::string ProjektyToText(const TProjektyText& file);
// Reads the text form; EToolError "WHERE:LINE: WHAT" for a malformed line
// or a character the code page cannot hold. With codePage given, the
// strings are in that code page whatever the text's "codepage" line says
// (the title build writes each language's file in its own).
TProjektyText ProjektyFromText(const std::string& text, const std::string& where, const TCodePage* codePage = nullptr);

// The code page of a number (1250, 1251, 1257); false otherwise.
bool CodePageOfNumber(int number, TCodePage& codePage);
int CodePageNumber(TCodePage codePage);
