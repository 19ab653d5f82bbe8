#pragma once
// hearth-tool projects: converts a projects file to its text form and back.
//   hearth-tool projects totext [--codepage 1250|1251|1257] IN OUT
//   hearth-tool projects tobinary IN OUT
// The text names its code page, so the round trip gives the same bytes.
// A damaged file or a malformed text is reported and leaves OUT untouched.

#include "ToolCommands.h"

int RunProjectsCommand(const ToolArguments& arguments, ToolOutput output);
