/*
 * Runs the stream command. It checks the verb and the two paths, reads IN whole, and converts it
 * in memory in the chosen direction. It writes OUT only after the conversion succeeds, so a
 * conversion error never reaches the write.
 */
#include "ToolStream.h"

#include "ToolFiles.h"
#include "stream/StreamConversions.h"
#include "stream/StreamErrors.h"

#include <ostream>

namespace {

constexpr const char* cUsage = "usage: hearth-tool stream tobinary|totext IN OUT";

} // namespace

int RunStreamCommand(const ToolArguments& arguments, ToolOutput output)
{
    // Exit code 2 means a usage error, 1 a failed read, conversion or write, and 0 success.
    if (arguments.size() != 3 || (arguments[0] != "tobinary" && arguments[0] != "totext")) {
        output.err << cUsage << "\n";
        return 2;
    }
    const std::string& in = arguments[1];
    const std::string& out = arguments[2];
    try {
        const std::string input = ReadToolFile(in);
        RefuseOverwritingInput(out, {in});
        const std::string converted =
            arguments[0] == "tobinary" ? StreamTextToBinary(input, in) : StreamBinaryToText(input, in);
        WriteReplacing(out, converted);
    } catch (const Exception& error) {
        output.err << "hearth-tool stream: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
