#pragma once
// The language the title runs in: set once by the starter (to the build's
// language), read by everything that shows text or names media. With it go
// the code page of engine strings and the character set the title's fonts
// are given.

#include "platform/Fonts.h"

#include <string>

class TiLoader;

// Empty until the starter sets it.
const std::string& CurrentLanguage();
// Also makes the language's code page the one engine strings are in.
void SetCurrentLanguage(const std::string& language);

// 186 (Baltic) for "lt" and "lv", 204 (Cyrillic) for "ru", 238 (East
// European) for every other language.
TFontCharset FontCharsetOf(const std::string& language);

// The character set the title's fonts get (ApplyLanguageFonts sets it).
TFontCharset FontCharset();
void SetFontCharset(TFontCharset charset);

// Appends a language file of the title's archives to the language table, in
// the current language's column. A file the loader cannot find raises
// Exception "Can't open language file 'PATH'" (the path it would have in the
// data folder); a damaged one, the errors of the language table
// (core/LanguageTables.h), marked with the file's name.
void LoadLanguageFile(TiLoader& loader, const std::string& name);
