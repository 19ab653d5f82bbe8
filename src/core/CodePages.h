#pragma once
// The title's single-byte code pages and the locale-aware text operations that
// depend on them. Engine strings are bytes in the program's code page
// (Windows-1250 for "pl", "en", "de", "cz"; Windows-1257 for "lt", "lv";
// Windows-1251 for "ru").

#include <string>

enum class TCodePage { cp1250, cp1251, cp1257 };

// The code page of a language code; false when the language is unknown.
bool CodePageOfLanguage(const std::string& language, TCodePage& codePage);

// The code page engine strings are in. Starts as the build language's.
TCodePage ActiveCodePage();
void SetActiveCodePage(TCodePage codePage);

// Case mapping of the whole string in the active code page.
std::string AnsiLowerCase(const std::string& s);
std::string AnsiUpperCase(const std::string& s);
// Locale-aware comparisons (<0, 0, >0): letters with diacritics sort after
// their base letter; the Text forms ignore letter case.
int AnsiCompareStr(const std::string& a, const std::string& b);
int AnsiCompareText(const std::string& a, const std::string& b);
bool AnsiSameText(const std::string& a, const std::string& b);

// Comparison ignoring the case of ASCII letters only.
int CompareTextAscii(const std::string& a, const std::string& b);
bool SameTextAscii(const std::string& a, const std::string& b);
std::string LowerCaseAscii(const std::string& s);
std::string UpperCaseAscii(const std::string& s);
