#pragma once
// The title's SVG drawings are templates. Placeholders in double braces are
// replaced before a drawing is rendered:
//
//   {{name}}       the value of a variable (itself expanded): the palette's
//                  colours, a recipe line's own settings, the state of a
//                  button tile, "lang" (the language of the picture)
//   {{text:key}}   the language text of the picture's language, with the
//                  characters XML gives a meaning escaped
//   {{= expr}}     a number worked out from variables (TitleExpressions.h)
//
// A name that is not defined, or a text where the picture has no language,
// is an error naming the drawing. Deferred names are left in place with
// every placeholder that uses them, for a second expansion once their
// values are known (the width of a button fitted to its label).

#include <map>
#include <set>
#include <string>
#include <vector>

class TTitleTexts;

using TTemplateScope = std::map<std::string, std::string>;

struct TTemplateContext {
    // Searched in order: the first scope holding a name gives its value.
    std::vector<const TTemplateScope*> Scopes;
    const TTitleTexts* Texts = nullptr;
    std::string Language; // empty: the drawing cannot use texts
    std::set<std::string> Deferred;
    bool EscapeTexts = true;
    std::string Where; // the drawing, for messages
};

std::string ExpandTemplate(const std::string& text, const TTemplateContext& context);

// The value of one variable, expanded; ETitleError when it is not defined.
std::string TemplateValue(const std::string& name, const TTemplateContext& context);
