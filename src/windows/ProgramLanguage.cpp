/*
 * Keeps the current language and the font character set in one function-local state. Setting the
 * language also switches the active code page. Loading a language file reads the table column of
 * the current language, so SetCurrentLanguage must come before LoadLanguageFile.
 */
#include "windows/ProgramLanguage.h"

#include "core/CodePages.h"
#include "core/Exceptions.h"
#include "core/Files.h"
#include "core/ReadingFiles.h"
#include "core/LanguageTables.h"
#include "resources/iLoaders.h"

namespace {

struct TLanguageState {
    std::string Language;
    TFontCharset Charset = EASTEUROPE_CHARSET;
};

TLanguageState& State()
{
    static TLanguageState state;
    return state;
}

} // namespace

const std::string& CurrentLanguage()
{
    return State().Language;
}

void SetCurrentLanguage(const std::string& language)
{
    State().Language = language;
    // cp1250 is only a starting value. When CodePageOfLanguage does not know the language, the
    // active code page stays as it was.
    TCodePage codePage = TCodePage::cp1250;
    if (CodePageOfLanguage(language, codePage))
        SetActiveCodePage(codePage);
}

TFontCharset FontCharsetOf(const std::string& language)
{
    if (language == "lt" || language == "lv")
        return BALTIC_CHARSET;
    if (language == "ru")
        return RUSSIAN_CHARSET;
    return EASTEUROPE_CHARSET;
}

TFontCharset FontCharset()
{
    return State().Charset;
}

void SetFontCharset(TFontCharset charset)
{
    State().Charset = charset;
}

void LoadLanguageFile(TiLoader& loader, const std::string& name)
{
    const TiLoaderStream stream = loader.OpenStreamHeld(name);
    if (!stream)
        throw Exception("Can't open language file '" + NativePath(loader.FullPath(name)) + "'");
    // Errors raised while reading are marked with the localized name; the open failure above names
    // the full path instead.
    WhileReading(NativePath(loader.Localize(name)), [&] { LoadLanguageTable(*stream, CurrentLanguage()); });
}
