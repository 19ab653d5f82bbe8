/*
 * Dispatches the title command. "--help" or "-h" alone prints the usage to standard output;
 * "check" passes its arguments unchanged to the check command. "build" runs the build, timed on a
 * steady clock, and prints one summary line with the counts and the seconds taken.
 */
#include "ToolTitle.h"

#include "ToolTitleBuild.h"
#include "ToolTitleCheck.h"
#include "ToolTitleErrors.h"

#include <chrono>
#include <cstdio>
#include <ostream>

namespace {

constexpr const char* cUsage = "usage: hearth-tool title build SRC OUT [--cache DIR]\n"
                               "       hearth-tool title check DATAFOLDER [--language L] [--edition E]\n";

} // namespace

int RunTitleCommand(const ToolArguments& arguments, ToolOutput output)
{
    if (arguments.size() == 1 && (arguments[0] == "--help" || arguments[0] == "-h")) {
        output.out << cUsage;
        return 0;
    }
    if (!arguments.empty() && arguments[0] == "check")
        return RunTitleCheckCommand(arguments, output);
    // Only "build SRC OUT" (three words) and "build SRC OUT --cache DIR" (five words) are
    // accepted; any other form prints the usage to the error stream and returns 2.
    const bool withCache = arguments.size() == 5 && arguments[3] == "--cache";
    if ((arguments.size() != 3 && !withCache) || arguments[0] != "build") {
        output.err << cUsage;
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    try {
        const TTitleBuildResult result = BuildTitle(arguments[1], arguments[2], withCache ? arguments[4] : "");
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        char time[32];
        // The elapsed seconds are printed with two decimals, so 3.456 prints as "3.46".
        std::snprintf(time, sizeof time, "%.2f", seconds);
        output.out << "title: " << result.Products << " products, " << result.Made << " made, " << result.Written
                   << " files written, " << result.Removed << " removed (" << time << " s)\n";
        return 0;
    } catch (const std::exception& error) {
        output.err << "hearth-tool title: " << error.what() << "\n";
        return 1;
    }
}
