/*
 * Dispatches hearth-tool's first word to a command group through one static table. The same table
 * supplies the help lines, so a group added to it becomes both runnable and listed.
 */
#include "ToolCommands.h"

#include "ToolArchive.h"
#include "ToolIcon.h"
#include "ToolProjects.h"
#include "ToolStream.h"
#include "ToolTitle.h"
#include "ToolVideo.h"

#include <ostream>

const std::vector<ToolCommandEntry>& ToolCommandTable()
{
    // The table is built once, on the first call, and its order is the order in which the help
    // prints the groups.
    static const std::vector<ToolCommandEntry> table = {
        {"archive", RunArchiveCommand, "archive create OUT NAME=PATH... | create OUT --from DIR | list A | extract A NAME OUT"},
        {"icon", RunIconCommand, "icon SVG SIZE OUT.png"},
        {"projects", RunProjectsCommand, "projects totext [--codepage 1250|1251|1257] IN OUT | tobinary IN OUT"},
        {"stream", RunStreamCommand, "stream tobinary|totext IN OUT"},
        {"title", RunTitleCommand, "title build SRC OUT | check DATAFOLDER [--language L] [--edition E]"},
        {"video", RunVideoCommand, "video encode --codec rgb|rgba|xvid --fps F [--keyint N] [--sound FILE] OUT FRAME.png... | info FILE"},
    };
    return table;
}

static void PrintUsage(std::ostream& stream)
{
    stream << "usage: hearth-tool COMMAND ...\n";
    for (const ToolCommandEntry& entry : ToolCommandTable())
        stream << "  " << entry.usage << "\n";
}

int RunTool(const ToolArguments& arguments, ToolOutput output)
{
    // No words at all is a usage error: the help goes to the error stream and the exit code is 2.
    // An explicit --help or -h prints the same help on the output stream and exits with 0.
    if (arguments.empty() || arguments[0] == "--help" || arguments[0] == "-h") {
        PrintUsage(arguments.empty() ? output.err : output.out);
        return arguments.empty() ? 2 : 0;
    }
    for (const ToolCommandEntry& entry : ToolCommandTable()) {
        if (arguments[0] == entry.name)
            return entry.run(ToolArguments(arguments.begin() + 1, arguments.end()), output);
    }
    output.err << "hearth-tool: unknown command '" << arguments[0] << "'\n";
    PrintUsage(output.err);
    return 2;
}
