#pragma once
// hearth-tool title: the demo title's build.
//
//   title build SRC OUT
//       Makes the data folder OUT from the title's sources in SRC (see
//       title/README.md): archives, language tables, fonts, pictures drawn
//       from SVG, synthesised sounds and music, window streams. Only what
//       changed since the last run is made again; the run ends with one
//       line saying what it did.

#include "ToolCommands.h"

int RunTitleCommand(const ToolArguments& arguments, ToolOutput output);
