#pragma once
// hearth-tool archive: packs, lists and unpacks the title's data archives.
//
//   archive create OUT NAME=PATH...   the files, each under the entry name given, in that order
//   archive create OUT --from DIR     every file below DIR under its lower-cased relative
//                                     path with "\" between folders, in sorted order
//   archive list A                    one line per entry: offset, size, name
//   archive extract A NAME OUT        the bytes of the first entry of that name
//
// Names are written on the command line in UTF-8 and stored in the title's
// code page. Archives are written to a temporary file first, so a failed run
// never leaves a half-written or damaged OUT.

#include "ToolCommands.h"

int RunArchiveCommand(const ToolArguments& arguments, ToolOutput output);
