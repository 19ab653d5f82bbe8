#pragma once
// What the plans of the lines that fill in drawings (pictures, strips,
// films) share: the line, its language, the planner, and the line's
// settings that are variables of its drawings - every setting the kind of
// line does not read itself.

#include "ToolTitleErrors.h"
#include "ToolTitlePlanner.h"
#include "ToolTitleTemplates.h"

#include <set>
#include <string>

class TDrawingLinePlan {
protected:
    TDrawingLinePlan(const TRecipeLine& line, const std::string& language, TTitlePlanner& planner,
                     const std::set<std::string>& ownSettings)
        : line_(line), language_(language), planner_(planner), languageScope_{{"lang", language}}
    {
        for (const auto& [name, value] : line.Settings) {
            if (!ownSettings.count(name))
                variables_[name] = value;
        }
    }

    [[noreturn]] void Fail(const std::string& why) const { throw ETitleError(line_.Where + ": " + why); }

    // The setting's value; empty when the line does not give it.
    std::string Setting(const char* name) const
    {
        const auto found = line_.Settings.find(name);
        return found == line_.Settings.end() ? std::string() : found->second;
    }

    const TRecipeLine& line_;
    const std::string& language_;
    TTitlePlanner& planner_;
    TTemplateScope variables_;
    const TTemplateScope languageScope_;
};
