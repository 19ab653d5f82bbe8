/*
 * Turns recipe lines into planned products. Source reads each named file of the title's folder
 * once and caches its text by path; Add records a product with its checked target names, key,
 * maker and stage; the free helpers check a line's word count, setting names and numbers, and
 * split comma lists.
 */
#include "ToolTitlePlanner.h"

#include "ToolTitleErrors.h"
#include "ToolTitleFiles.h"

namespace fs = std::filesystem;

const std::string& TTitlePlanner::Source(const TRecipeLine& line, const std::string& name)
{
    const fs::path path = sources_.Folder / name;
    const auto found = files_.find(path.string());
    if (found != files_.end())
        return found->second;
    if (!fs::is_regular_file(path))
        throw ETitleError(line.Where + ": no file '" + name + "'");
    // The map keeps each file's text for the planner's life, and references into a std::map stay
    // valid as more files are added, so a returned reference survives later calls.
    return files_.emplace(path.string(), ReadTitleFile(path)).first->second;
}

TTitleProduct& TTitlePlanner::Add(const TRecipeLine& line, const std::vector<std::string>& names, const std::string& key,
                                  decltype(TTitleProduct::Make) make, TProductStage stage)
{
    TTitleProduct product;
    product.Where = line.Where;
    for (const std::string& name : names) {
        CheckDataName(name, line.Where);
        product.Targets.push_back(TTitleTarget{line.Archive, name});
    }
    product.Key = key;
    product.Make = std::move(make);
    product.Stage = stage;
    products_.push_back(std::move(product));
    // The reference points into a vector, so it holds only until the next Add.
    return products_.back();
}

void NeedWords(const TRecipeLine& line, size_t count, const char* shape)
{
    if (line.Words.size() != count)
        throw ETitleError(line.Where + ": expected \"" + line.Kind + " " + shape + "\"");
}

void NoSettingsBut(const TRecipeLine& line, const std::set<std::string>& allowed)
{
    for (const auto& [name, value] : line.Settings) {
        if (!allowed.count(name))
            throw ETitleError(line.Where + ": \"" + line.Kind + "\" has no setting \"" + name + "\"");
    }
}

std::vector<std::string> SplitList(const std::string& text)
{
    std::vector<std::string> items;
    size_t start = 0;
    for (;;) {
        const size_t comma = text.find(',', start);
        // With no comma left, the rest of the text is one item: "a,b" gives a then b, "" gives one
        // empty item, and "a,,b" keeps an empty middle item.
        items.push_back(text.substr(start, comma - start));
        if (comma == std::string::npos)
            return items;
        start = comma + 1;
    }
}

int WholeNumber(const TRecipeLine& line, const std::string& name, const std::string& text)
{
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    // end must reach the end of the text, so "12px" fails; values outside ±100000 are refused
    // before the cast to int.
    if (text.empty() || *end != '\0' || value < -100000 || value > 100000)
        throw ETitleError(line.Where + ": " + name + " takes whole numbers, not \"" + text + "\"");
    return static_cast<int>(value);
}
