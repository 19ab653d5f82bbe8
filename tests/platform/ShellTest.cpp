// The desktop shell behind ShellOpen and OpenURL: what is opened how, and
// programs started with their parameters as plain arguments.
#include "core/Files.h"
#include "platform/Shell.h"
#include "support/OffscreenApplication.h"
#include "support/ScopedHooks.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

using TKind = TShellAction::TKind;

// Splitting follows command-line quoting: whitespace separates, double quotes group, a doubled
// quote inside quotes gives one quote, and "" gives one empty argument; shell syntax such as
// $(...), backticks, ; and | stays plain text.
TEST(Shell, ParametersSplitLikeACommandLineWithoutAShell)
{
    const struct {
        const char* parameters;
        std::vector<std::string> arguments;
    } cases[] = {
        {"", {}},
        {"  a  b ", {"a", "b"}},
        {"\"two words\" x", {"two words", "x"}},
        {"\"say \"\"hi\"\"\"", {"say \"hi\""}},
        {"$(rm -rf x); echo `id` | tee", {"$(rm", "-rf", "x);", "echo", "`id`", "|", "tee"}},
        {"\"\"", {""}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SplitParameters(c.parameters), c.arguments) << c.parameters;
}

// Planning decides what a request names without running anything: an address with a scheme, in any
// case, opens as an address, an existing title path opens as a document with its parameters
// dropped, and a file found in the given folder starts as a program.
TEST(Shell, RequestsArePlannedByWhatTheyName)
{
    UseOffscreenApplication();
    TempFolder folder;
    const std::string document = folder.Write("docs/guide.pdf", "%PDF-1.4");
    const std::string program = folder.Write("setup.sh", "#!/bin/sh\n");
    chmod(program.c_str(), 0755);
    const std::string base = TitlePath(folder.Path().string());

    TShellAction address = PlanShellRequest({"HTTP://example.org/a?b=1", "", "", 0, TShellShow::ssNormal});
    EXPECT_EQ(address.Kind, TKind::skOpenAddress);
    EXPECT_EQ(address.Target, "HTTP://example.org/a?b=1");
    EXPECT_EQ(PlanShellRequest({"mailto:biuro@example.org", "", "", 0, {}}).Kind, TKind::skOpenAddress);

    // The backslashed title path maps to the real file under the temporary folder.
    TShellAction doc = PlanShellRequest({base + "\\docs\\guide.pdf", "ignored", "", 0, {}});
    EXPECT_EQ(doc.Kind, TKind::skOpenDocument);
    EXPECT_EQ(doc.Target, document);

    TShellAction start = PlanShellRequest({"setup.sh", "/s \"C:\\a b\"", base, 0, {}});
    EXPECT_EQ(start.Kind, TKind::skStartProgram);
    EXPECT_EQ(start.Target, program);
    EXPECT_EQ(start.Arguments, (std::vector<std::string>{"/s", "C:\\a b"}));
    EXPECT_EQ(start.Folder, folder.Path().string());

    // A missing file or an empty name plans nothing.
    EXPECT_EQ(PlanShellRequest({base + "\\missing.pdf", "", "", 0, {}}).Kind, TKind::skNothing);
    EXPECT_EQ(PlanShellRequest({"", "", "", 0, {}}).Kind, TKind::skNothing);
}

TEST(Shell, AProgramStartsWithItsParametersNeverInterpreted)
{
    UseOffscreenApplication();
    TempFolder folder;
    const std::string out = folder.File("args.txt");
    // The script appends each argument it receives on a line of its own, so the file shows exactly
    // how the parameters were split.
    const std::string program =
        folder.Write("echoargs.sh", "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> \"" + out + "\"; done\n");
    chmod(program.c_str(), 0755);
    bool started = false;
    {
        // The scoped hook limits the installed desktop shell to this block.
        TScopedShellOpen shell;
        InstallDesktopShell();
        started = ShellOpen(TitlePath(program), "\"a b\" $(touch pwned) ;touch pwned2",
                            TitlePath(folder.Path().string()), 0, 0);
    }
    ASSERT_TRUE(started);
    // 26 is the length of the expected output, so waiting ends once every argument has been
    // written.
    ASSERT_TRUE(RunUntil([&] { return TempFolder::Read(out).size() >= 26; }));
    EXPECT_EQ(TempFolder::Read(out), "a b\n$(touch\npwned)\n;touch\npwned2\n");
    // Neither touch command ran, so no shell read the parameters.
    EXPECT_FALSE(std::filesystem::exists(folder.File("pwned")));
    EXPECT_FALSE(std::filesystem::exists(folder.File("pwned2")));
}
