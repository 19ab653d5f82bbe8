/*
 * Converts projects files between binary and text form. The input is read whole, the output is
 * checked against it, and the full result is built before WriteReplacing runs. A read or parse
 * failure therefore leaves OUT untouched.
 */
#include "ToolProjects.h"

#include "ToolFiles.h"
#include "ToolProjectsText.h"
#include "app/ProjektyFile.h"

#include <ostream>

namespace {

constexpr const char* cUsage = "usage: hearth-tool projects totext [--codepage 1250|1251|1257] IN OUT | tobinary IN OUT";

std::string ToText(const std::string& bytes, TCodePage codePage, const std::string& in)
{
    TProjektyText file;
    file.CodePage = codePage;
    try {
        // On damage, the designs already read stay in the list, and their count goes into the
        // message.
        ReadProjekty(bytes, file.Projekty, &file.Trailing);
    } catch (const EReadError&) {
        throw EToolError(in + ": the projects file is truncated or damaged (" +
                         std::to_string(file.Projekty.Projekty.size()) + " designs read whole before the damage)");
    }
    return ProjektyToText(file);
}

std::string ToBinary(const std::string& text, const std::string& in)
{
    const TProjektyText file = ProjektyFromText(text, in);
    // Bytes after the last design are kept in Trailing and appended unchanged.
    return WriteProjekty(file.Projekty) + file.Trailing;
}

} // namespace

int RunProjectsCommand(const ToolArguments& arguments, ToolOutput output)
{
    ToolArguments words = arguments;
    TCodePage codePage = TCodePage::cp1250;
    // --codepage is accepted only right after totext, and only when there are exactly five words.
    // A non-number leaves 0, which CodePageOfNumber refuses. Erasing words 1 and 2 turns "totext
    // --codepage 1251 a b" into "totext a b".
    if (words.size() == 5 && words[0] == "totext" && words[1] == "--codepage") {
        int number = 0;
        try {
            number = std::stoi(words[2]);
        } catch (const std::exception&) {
        }
        if (!CodePageOfNumber(number, codePage)) {
            output.err << cUsage << "\n";
            return 2;
        }
        words.erase(words.begin() + 1, words.begin() + 3);
    }
    if (words.size() != 3 || (words[0] != "tobinary" && words[0] != "totext")) {
        output.err << cUsage << "\n";
        return 2;
    }
    const std::string& in = words[1];
    const std::string& out = words[2];
    try {
        const std::string input = ReadToolFile(in);
        RefuseOverwritingInput(out, {in});
        WriteReplacing(out, words[0] == "tobinary" ? ToBinary(input, in) : ToText(input, codePage, in));
    } catch (const Exception& error) {
        output.err << "hearth-tool projects: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
