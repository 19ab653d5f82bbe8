#pragma once
// The commands of hearth-tool. Each takes the words after its own name and
// returns the process exit code; messages go to the given streams.

#include <iosfwd>
#include <string>
#include <vector>

using ToolArguments = std::vector<std::string>;

struct ToolOutput {
    std::ostream& out;
    std::ostream& err;
};

using ToolCommand = int (*)(const ToolArguments& arguments, ToolOutput output);

struct ToolCommandEntry {
    const char* name;
    ToolCommand run;
    const char* usage;
};

// Every command group, in the order the help lists them.
const std::vector<ToolCommandEntry>& ToolCommandTable();

// Runs "hearth-tool ARGUMENTS...": the first word picks the command group.
int RunTool(const ToolArguments& arguments, ToolOutput output);
