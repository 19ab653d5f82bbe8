#pragma once
// The title's single-byte code pages and the locale-aware text operations that
// depend on them. Engine strings are bytes in the program's code page
// (Windows-1250 for "pl", "en", "de", "cz"; Windows-1257 for "lt", "lv";
// Windows-1251 for "ru").
//
// Each page maps its 256 bytes to Unicode exactly as the published tables do;
// the bytes a page leaves undefined map to no character.
//
// Letter case: the upper- and lower-case letters of a page are the pairs that
// Unicode's case mapping forms between two of its letters (Latin-1, Latin
// Extended-A and Cyrillic letters). A letter without a partner in the same
// page ("ß", "µ") keeps its case.
//
// Sorting ("locale-aware" comparison), one rule for all three pages:
//   1. Characters compare by their place in an alphabet. Punctuation, digits
//      and other symbols come first, ordered by their Unicode code point;
//      then the Latin letters a to z, each base letter followed directly by
//      its letters with diacritics, in the order of the Lithuanian, Polish
//      and Latvian alphabets where they have one (a ą ā ..., e ę ė ē ...,
//      l ļ ... ł, u ų ū ..., z ž ź ż; "ß" after "ş", "ø" after "ô");
//      then the Cyrillic letters in alphabet order (а б в г ѓ ґ д ђ е ё є ...);
//      bytes the page leaves undefined come last. Upper- and lower-case forms
//      of a letter share its place.
//   2. When two strings are alike by that order (one is not a prefix of the
//      other and no place differs), the Str forms break the tie by the bytes,
//      so the order is total and stable: upper case before lower case. The
//      Text forms ignore letter case, so they report such strings as equal.
// Hence AnsiSameText(a, b) holds exactly when AnsiLowerCase(a) equals
// AnsiLowerCase(b).

#include <string>
#include <string_view>

enum class TCodePage { cp1250, cp1251, cp1257 };

// The code page of a language code; false when the language is unknown.
bool CodePageOfLanguage(const std::string& language, TCodePage& codePage);

// The code page engine strings are in. Starts as the build language's.
TCodePage ActiveCodePage();
void SetActiveCodePage(TCodePage codePage);

// Case mapping of the whole string in the active code page.
std::string AnsiLowerCase(const std::string& s);
std::string AnsiUpperCase(const std::string& s);
// Locale-aware comparisons (<0, 0, >0) in the active code page, by the rule
// above; the Text forms ignore letter case.
int AnsiCompareStr(const std::string& a, const std::string& b);
int AnsiCompareText(const std::string& a, const std::string& b);
bool AnsiSameText(const std::string& a, const std::string& b);

// Comparison ignoring the case of ASCII letters only.
int CompareTextAscii(const std::string& a, const std::string& b);
bool SameTextAscii(const std::string& a, const std::string& b);
std::string LowerCaseAscii(const std::string& s);
std::string UpperCaseAscii(const std::string& s);

// One character: the Unicode code point of a byte (false for a byte the page
// leaves undefined), and the byte of a code point (false when the page lacks it).
bool CharToUnicode(TCodePage codePage, unsigned char byte, char32_t& codePoint);
bool UnicodeToChar(TCodePage codePage, char32_t codePoint, unsigned char& byte);

// Unicode text into the code page. A character the page lacks becomes one
// space; so does a surrogate pair (one character) the page cannot hold, an
// unpaired surrogate, and every malformed UTF-8 sequence.
std::string CodePageFromUtf16(std::u16string_view text, TCodePage codePage = ActiveCodePage());
std::string CodePageFromUtf8(std::string_view text, TCodePage codePage = ActiveCodePage());
// Code page text into Unicode. A byte the page leaves undefined becomes the
// replacement character U+FFFD.
std::u16string CodePageToUtf16(std::string_view text, TCodePage codePage = ActiveCodePage());
std::string CodePageToUtf8(std::string_view text, TCodePage codePage = ActiveCodePage());
