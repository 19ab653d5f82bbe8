/*
 * Reads a palette text into one common scope and one scope per named state. A "[palette]" or
 * "[state NAME]" header chooses the scope that later "name = value" lines go into. Blank lines and
 * lines starting with "#" are skipped, and errors name the source and its 1-based line.
 */
#include "ToolTitlePalette.h"

#include "ToolTitleErrors.h"
#include "ToolTitleFiles.h"

#include <cctype>

namespace {

// Strips spaces, tabs and carriage returns from both ends; a line of nothing else gives "".
std::string Trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return "";
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// A name is letters, digits and "_", and does not start with a digit.
bool IsName(const std::string& name)
{
    if (name.empty() || std::isdigit(static_cast<unsigned char>(name[0])))
        return false;
    for (const char c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_')
            return false;
    }
    return true;
}

} // namespace

TTitlePalette ReadPalette(const std::string& text, const std::string& source)
{
    TTitlePalette palette;
    TTemplateScope* section = nullptr;
    const std::vector<std::string> lines = TitleLines(text);
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string line = Trimmed(lines[i]);
        const std::string place = source + ":" + std::to_string(i + 1);
        if (line.empty() || line[0] == '#')
            continue;
        if (line == "[palette]") {
            section = &palette.Common;
        } else if (line.rfind("[state ", 0) == 0 && line.back() == ']') {
            // The name between "[state " and "]"; "[state ]" gives "" and throws. A state header
            // that comes again reopens the same scope.
            const std::string state = Trimmed(line.substr(7, line.size() - 8));
            if (!IsName(state))
                throw ETitleError(place + ": \"" + state + "\" is not a state name");
            section = &palette.States[state];
        } else {
            const size_t equals = line.find('=');
            if (equals == std::string::npos)
                throw ETitleError(place + ": expected \"name = value\", \"[palette]\" or \"[state NAME]\"");
            if (!section)
                throw ETitleError(place + ": a variable before the first section");
            const std::string name = Trimmed(line.substr(0, equals));
            if (!IsName(name))
                throw ETitleError(place + ": \"" + name + "\" is not a variable name");
            // A value may be empty ("face =" gives ""). The same name may be set both in the
            // common scope and in a state scope, but not twice in one scope.
            if (!section->emplace(name, Trimmed(line.substr(equals + 1))).second)
                throw ETitleError(place + ": \"" + name + "\" is already set in this section");
        }
    }
    return palette;
}
