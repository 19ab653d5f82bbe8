#pragma once
// hearth-tool title check: reads a title's data folder as the program would
// and names every reference in it that leads nowhere.
//
//   title check DATAFOLDER [--language L] [--edition E]
//
// For both window streams ("tistarter.dfm", "tiforma.dfm") it reports, one
// line each with the stream and the byte where the property starts:
//   - a class or property the program does not know (the stream would not read);
//   - a handler named in an event property that the window's class does not
//     publish;
//   - a component reference that names no component of the streams;
//   - a media name (a picture, mask, sound, film, font or archive file) that
//     no archive the streams open and no file of the data folder provides
//     for the language;
//   - a language key (the TagString of a text shown from the language table)
//     that the window's language table lacks for the language;
//   - a page that a link (TagString of a control that opens pages) names and
//     the stream lacks.
// Exit status 0 when nothing is missing, 1 when something is, 2 for a wrong
// command line.

#include "ToolCommands.h"

#include <string>
#include <vector>

struct TTitleCheckOptions {
    std::string DataFolder;
    std::string Language;
    int Edition = 0;
};

// The problems found, one line each.
std::vector<std::string> CheckTitle(const TTitleCheckOptions& options);

int RunTitleCheckCommand(const ToolArguments& arguments, ToolOutput output);
