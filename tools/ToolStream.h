#pragma once
// hearth-tool stream: converts whole component streams between the binary
// form and the text form.
//   hearth-tool stream tobinary IN OUT
//   hearth-tool stream totext IN OUT
// A malformed input is reported with its line or byte position and leaves
// OUT untouched.

#include "ToolCommands.h"

int RunStreamCommand(const ToolArguments& arguments, ToolOutput output);
