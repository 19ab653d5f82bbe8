/*
 * Passes the command-line arguments to RunTool, with standard output and error as the tool's
 * output.
 */
#include "ToolCommands.h"

#include <iostream>

int main(int argc, char* argv[])
{
    // argv + 1 skips the program name; RunTool's result becomes the exit status.
    return RunTool(ToolArguments(argv + 1, argv + argc), ToolOutput{std::cout, std::cerr});
}
