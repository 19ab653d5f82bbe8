#pragma once
// The variables every drawing of the title shares (title/art/palette.txt):
// the colours, the fonts and the look of each button state.
//
//   # comment
//   [palette]                 variables for every drawing
//   brick = #B4553A
//   [state hovered]           variables of the "hovered" tile of a strip
//   face = {{sand_light}}
//
// Values run to the end of the line and may use placeholders.

#include "ToolTitleTemplates.h"

#include <map>
#include <string>

struct TTitlePalette {
    TTemplateScope Common;
    std::map<std::string, TTemplateScope> States;
};

TTitlePalette ReadPalette(const std::string& text, const std::string& source);
