#pragma once
// hearth-tool icon: the program's icon at the sizes of the desktop's icon
// themes.
//
//   icon SVG SIZE OUT.png
//       Draws the SVG document (square) at SIZE × SIZE pixels, with its
//       transparency, into OUT.png.

#include "ToolCommands.h"

int RunIconCommand(const ToolArguments& arguments, ToolOutput output);
