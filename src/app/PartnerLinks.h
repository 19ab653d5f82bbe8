#pragma once
// Partner content: the title's tables of partner links, the forms a link
// text takes, and the title's folder written "^" in them.
//
//   "pdf://" + file        a document, opened with the desktop's viewer
//   "http://" + rest       a web address
//   "ppt://" + file        a presentation, shown by the title's viewer
//   program + " " + parameters   a program started with its parameters
//   program or file        started or opened without parameters

#include <string>

enum class TiLinkForm { lfNothing, lfDocument, lfWeb, lfPresentation, lfProgram };

struct TiLinkPlan {
    TiLinkForm Form = TiLinkForm::lfNothing;
    std::string Target;     // the document, address, presentation or program
    std::string Parameters; // a program's parameters
};

// The title's presentation viewer.
constexpr const char* kPresentationViewer = "^i\\pliki\\viewery\\ppt\\pptview.exe";

// What a link text asks for ("" → nothing).
TiLinkPlan PlanLink(const std::string& link);

// text with every "^" replaced by folder (which ends with "\"). False when
// a name written from "^" reaches outside folder (a ".." among its folders,
// or an absolute path after it): such a name is refused.
bool ExpandTitleFolder(const std::string& text, const std::string& folder, std::string& expanded);
// The same for a program's parameters, each checked on its own.
bool ExpandTitleParameters(const std::string& parameters, const std::string& folder, std::string& expanded);

// Entry number (1-based) of the table for the language and edition; ""
// where the table has none.
const std::string& PartnerLink(int number, const std::string& language, int edition);
