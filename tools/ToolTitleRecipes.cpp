/*
 * Parses recipe text into lines of kind, plain words and name=value settings, skipping blank lines
 * and # lines. The archive and folder lines are not returned; they set the archive stamped on
 * every later line. SplitWords breaks a line at spaces outside double quotes, and IsSettingName
 * decides which words count as settings.
 */
#include "ToolTitleRecipes.h"

#include "ToolTitleErrors.h"
#include "ToolTitleFiles.h"

#include <cctype>

namespace {

bool IsSettingName(const std::string& name)
{
    if (name.empty() || !std::isalpha(static_cast<unsigned char>(name[0])))
        return false;
    for (const char c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_')
            return false;
    }
    return true;
}

std::vector<std::string> SplitWords(const std::string& line, const std::string& where)
{
    std::vector<std::string> words;
    size_t at = 0;
    while (at < line.size()) {
        if (std::isspace(static_cast<unsigned char>(line[at]))) {
            ++at;
            continue;
        }
        std::string word;
        bool quoted = false;
        // Quotes only toggle whether spaces end the word, and are dropped, so family="Embed 4"
        // becomes the single word family=Embed 4.
        while (at < line.size() && (quoted || !std::isspace(static_cast<unsigned char>(line[at])))) {
            if (line[at] == '"')
                quoted = !quoted;
            else
                word += line[at];
            ++at;
        }
        // A quote still open at the end of the line is an error, rather than a word that swallows
        // the rest of the line.
        if (quoted)
            throw ETitleError(where + ": a double quote is not closed");
        words.push_back(word);
    }
    return words;
}

} // namespace

std::vector<TRecipeLine> ReadRecipe(const std::string& text, const std::string& source)
{
    std::vector<TRecipeLine> lines;
    std::string archive;
    const std::vector<std::string> texts = TitleLines(text);
    for (size_t i = 0; i < texts.size(); ++i) {
        const std::string& line = texts[i];
        const std::string where = source + ":" + std::to_string(i + 1);
        const size_t first = line.find_first_not_of(" \t\r");
        // where counts lines from 1, skipped ones included, so messages match the file.
        if (first == std::string::npos || line[first] == '#')
            continue;
        const std::vector<std::string> words = SplitWords(line, where);
        if (words[0] == "archive") {
            if (words.size() != 2)
                throw ETitleError(where + ": expected \"archive NAME\"");
            // The archive stays in force until another archive line or a folder line.
            archive = words[1];
            continue;
        }
        if (words[0] == "folder") {
            if (words.size() != 1)
                throw ETitleError(where + ": \"folder\" takes nothing after it");
            archive.clear();
            continue;
        }
        TRecipeLine recipe{where, archive, words[0], {}, {}};
        for (size_t i = 1; i < words.size(); ++i) {
            const size_t equals = words[i].find('=');
            // Only a word whose part before the first = is a valid name is a setting: "x2=1" is
            // one, while "2x=1" and "=1" remain plain words.
            if (equals != std::string::npos && IsSettingName(words[i].substr(0, equals))) {
                // emplace fails on a name already present, so a setting given twice is refused.
                if (!recipe.Settings.emplace(words[i].substr(0, equals), words[i].substr(equals + 1)).second)
                    throw ETitleError(where + ": \"" + words[i].substr(0, equals) + "\" is set twice");
            } else {
                recipe.Words.push_back(words[i]);
            }
        }
        lines.push_back(recipe);
    }
    return lines;
}
