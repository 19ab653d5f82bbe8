/*
 * Checks the build's language and edition at compile time, and keeps two settings objects: the
 * fixed build values and a changeable copy that starts equal to them.
 */
#include "windows/BuildSettings.h"

#include <array>
#include <string_view>

namespace {

constexpr std::array<std::string_view, 7> kLanguages = {"pl", "en", "de", "cz", "lt", "lv", "ru"};

constexpr bool KnownLanguage(std::string_view language)
{
    for (std::string_view known : kLanguages) {
        if (known == language)
            return true;
    }
    return false;
}

// A build with a language or an edition the title does not have stops here.
static_assert(KnownLanguage(HEARTH_LANGUAGE), "HEARTH_LANGUAGE must be one of pl en de cz lt lv ru");
static_assert(HEARTH_EDITION >= 0 && HEARTH_EDITION < TitleEditionCount, "HEARTH_EDITION must be 0 to 6");

} // namespace

const TTitleSettings& BuildSettings()
{
    // Built from the macros on the first call; every later call returns the same object.
    static const TTitleSettings settings{HEARTH_LANGUAGE, HEARTH_EDITION};
    return settings;
}

TTitleSettings& TitleSettings()
{
    // A copy made on the first call, so changes made through it leave BuildSettings untouched.
    static TTitleSettings settings = BuildSettings();
    return settings;
}

bool IsTitleLanguage(const std::string& language)
{
    return KnownLanguage(language);
}
