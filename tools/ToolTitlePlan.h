#pragma once
// From the recipes to the products of the title build: each product is one
// recipe line for one language (a name with "~" is made once per language,
// "~" replaced by its code), the files it gives, the key of everything it
// is made from, and how to make it. Two products with the same key give
// the same bytes, so a product whose key is already in the cache is never
// made again.

#include "ToolTitleLanguages.h"
#include "ToolTitlePalette.h"
#include "ToolTitleRecipes.h"

#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

// Where a file of a product goes: an entry of an archive of the data
// folder, or (no archive) a file of the data folder itself. Names are in
// title form ("i\layout\ekran\bg.png").
struct TTitleTarget {
    std::string Archive;
    std::string Name;
};

// Fonts are made first: the pictures draw their texts with them.
enum class TProductStage { Fonts, Media };

struct TTitleProduct {
    std::string Where; // the recipe line, with the language when it has one
    std::vector<TTitleTarget> Targets;
    std::string Key;
    TProductStage Stage = TProductStage::Media;
    bool Drawn = false; // made by drawing: needs the fonts registered
    // The bytes of each target, in order. Gets the font families registered
    // for the build.
    std::function<std::vector<std::string>(const std::set<std::string>& families)> Make;
};

// What every recipe line may draw on: the language tables (languages/*.tsv)
// and the palette (art/palette.txt), read and checked once.
struct TTitleSources {
    std::filesystem::path Folder;
    std::map<std::string, TLanguageTable> Tables; // by file name relative to the folder
    TTitleTexts Texts;
    TTitlePalette Palette;
};

TTitleSources ReadTitleSources(const std::filesystem::path& folder);

// Every recipe of the folder (recipes/*.txt, in name order), read.
std::vector<TRecipeLine> ReadTitleRecipes(const std::filesystem::path& folder);

// ETitleError naming the recipe line for anything wrong in it.
std::vector<TTitleProduct> PlanTitle(const std::vector<TRecipeLine>& lines, const TTitleSources& sources);

// Names the data folder holds: lower-case ASCII letters, digits, "_", "-",
// "." and "#", folders separated by "\"; and none of the files other parts
// of the build put there. ETitleError naming where otherwise.
void CheckDataName(const std::string& name, const std::string& where);
