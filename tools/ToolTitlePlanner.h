#pragma once
// What the planning of a recipe line works with: the title's sources, the
// files the recipes name (each read once), the products planned so far, and
// the small readers every kind of line uses.

#include "ToolTitlePlan.h"

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

// Bumped whenever a maker changes what it makes from the same sources, so
// that everything cached is made again.
inline constexpr const char* cTitleMakerVersion = "1";

class TTitlePlanner {
public:
    explicit TTitlePlanner(const TTitleSources& sources) : sources_(sources) {}

    const TTitleSources& Sources() const { return sources_; }
    // The key of all the title's fonts: pictures are drawn with them.
    const std::string& FontsKey() const { return fontsKey_; }
    void SetFontsKey(const std::string& key) { fontsKey_ = key; }

    // A file of the title's folder; ETitleError naming the line when missing.
    const std::string& Source(const TRecipeLine& line, const std::string& name);

    // A product of the line: its files (checked data-folder names in the
    // line's archive), key and maker.
    TTitleProduct& Add(const TRecipeLine& line, const std::vector<std::string>& names, const std::string& key,
                       decltype(TTitleProduct::Make) make, TProductStage stage = TProductStage::Media);
    const std::vector<TTitleProduct>& Products() const { return products_; }

private:
    const TTitleSources& sources_;
    std::vector<TTitleProduct> products_;
    std::map<std::string, std::string> files_;
    std::string fontsKey_;
};

// ETitleError unless the line has exactly count words (shape shows them).
void NeedWords(const TRecipeLine& line, size_t count, const char* shape);
// ETitleError for a setting not among allowed.
void NoSettingsBut(const TRecipeLine& line, const std::set<std::string>& allowed);
// "a,b,c" → a, b, c.
std::vector<std::string> SplitList(const std::string& text);
// A whole number of a setting; ETitleError naming the line otherwise.
int WholeNumber(const TRecipeLine& line, const std::string& name, const std::string& text);

// picture and strip lines (ToolTitlePlanPictures.cpp).
void PlanPictureLine(const TRecipeLine& line, const std::string& language, TTitlePlanner& planner);
// film lines (ToolTitlePlanFilms.cpp).
void PlanFilmLine(const TRecipeLine& line, const std::string& language, TTitlePlanner& planner);
// document and text lines (ToolTitlePlanDocuments.cpp).
void PlanDocumentLine(const TRecipeLine& line, const std::string& language, TTitlePlanner& planner);
void PlanTextLine(const TRecipeLine& line, TTitlePlanner& planner);
