/*
 * Renders an SVG file to a square PNG. The width and height attributes are rewritten to the
 * requested size, the document is drawn through RenderSvg, and the image is saved as PNG.
 */
#include "ToolIcon.h"

#include "ToolFiles.h"
#include "ToolTitleGui.h"
#include "ToolTitleSvg.h"

#include <QImage>

#include <ostream>
#include <regex>

namespace {

constexpr const char* cUsage = "usage: hearth-tool icon SVG SIZE OUT.png\n";

// The document with its width and height set to size; its view box keeps
// the drawing whole.
std::string AtSize(const std::string& svg, int size)
{
    // Only the first width= and the first height= holding a plain number in quotes are replaced.
    // For size 256, "48" becomes "256", while "48px" is left as it was.
    static const std::regex width(R"(width="[0-9.]+")");
    static const std::regex height(R"(height="[0-9.]+")");
    const std::string pixels = std::to_string(size);
    std::string sized = std::regex_replace(svg, width, "width=\"" + pixels + "\"", std::regex_constants::format_first_only);
    return std::regex_replace(sized, height, "height=\"" + pixels + "\"", std::regex_constants::format_first_only);
}

} // namespace

int RunIconCommand(const ToolArguments& arguments, ToolOutput output)
{
    // A wrong word count, a SIZE that is not a number (atoi gives 0) or a SIZE above 1024 shows
    // the usage and exits with 2.
    const int size = arguments.size() == 3 ? std::atoi(arguments[1].c_str()) : 0;
    if (size < 1 || size > 1024) {
        output.err << cUsage;
        return 2;
    }
    try {
        TTitleGui gui;
        gui.EnsureApplication();
        const QImage icon = RenderSvg(AtSize(ReadToolFile(arguments[0]), size), {}, arguments[0]);
        if (!icon.save(QString::fromStdString(arguments[2]), "png")) {
            output.err << "hearth-tool icon: cannot write " << arguments[2] << "\n";
            return 1;
        }
        return 0;
    } catch (const std::exception& error) {
        output.err << "hearth-tool icon: " << error.what() << "\n";
        return 1;
    }
}
