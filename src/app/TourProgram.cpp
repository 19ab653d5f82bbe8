/*
 * Runs the program under a scripted tour: options name a script and a screenshot folder, the
 * script is read and parsed, and the program is isolated from the machine before its normal setup.
 * The clock, sound device, registry file and the message-box and shell handlers are replaced for
 * the run. The runner starts from the event loop once the starter window exists and then
 * terminates the application. Bad options give exit status 2; unreadable scripts, folders that
 * cannot be made and tour failures give 1.
 */
#include "app/TourProgram.h"

#include "app/ProgramSetup.h"
#include "app/TourRunner.h"
#include "core/iFunctions.h"
#include "pages/TransitionRandom.h"
#include "platform/Application.h"
#include "platform/Clocks.h"
#include "platform/MessageBoxes.h"
#include "platform/Registry.h"
#include "platform/SoundDeviceSilent.h"
#include "platform/TourInput.h"
#include "windows/ProgramEntry.h"
#include "windows/starter.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>

namespace fs = std::filesystem;

namespace {

// The silent device, playing along with the virtual clock: every 10 ms of
// tour time it mixes what would have been heard, so sounds end and
// streams move on as they would.
class TTourSoundDevice : public TSilentSoundDevice {
public:
    // The alarm re-arms itself after each ring, so mixing keeps pace with the virtual clock as
    // long as the device lives.
    TTourSoundDevice()
        : alarm_([this] {
              Render(kFramesPerRing);
              alarm_.SetIn(kRing);
          })
    {
        alarm_.SetIn(kRing);
    }

private:
    static constexpr std::chrono::milliseconds kRing{10};
    // 441 frames every 10 ms makes 44,100 frames a second.
    static constexpr int kFramesPerRing = 441;
    TClockAlarm alarm_;
};

// A folder of the tour's own for its settings and the single-instance
// locks, removed afterwards.
class TTourFolder {
public:
    TTourFolder()
    {
        std::string pattern = (fs::temp_directory_path() / "hearth-tour-XXXXXX").string();
        // mkdtemp fills in the XXXXXX in place; when it fails path_ stays empty and the destructor
        // removes nothing.
        if (mkdtemp(pattern.data()))
            path_ = pattern;
    }
    ~TTourFolder()
    {
        // The error_code overload of remove_all leaves removal failures unreported instead of
        // throwing.
        std::error_code ignored;
        if (!path_.empty())
            fs::remove_all(path_, ignored);
    }
    TTourFolder(const TTourFolder&) = delete;
    TTourFolder& operator=(const TTourFolder&) = delete;
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

bool ReadScript(const std::string& fileName, std::string& text)
{
    std::ifstream file(fileName, std::ios::binary);
    if (!file)
        return false;
    std::ostringstream content;
    content << file.rdbuf();
    text = content.str();
    // Only a hard read error counts as failure; an empty file gives an empty script.
    return !file.bad();
}

// Everything of the program that would depend on the machine, the moment or
// the user is made the same for every run.
void IsolateProgram(TTourRunner& runner, const TTourFolder& folder)
{
    // Called before SetUpProgram, so the clock, factories and handlers are in place before any
    // window starts.
    TVirtualClock::Start();
    HoldToolkitStill();
    SetTransitionRandSeed(RandomSeed());
    SetRegistryFile(folder.Path() + "/registry.ini");
    SetSoundDeviceFactory([] { return std::make_unique<TTourSoundDevice>(); });
    // Message boxes are logged and answered by the runner instead of waiting for a user; runner is
    // captured by reference and must outlive the run.
    SetMessageBoxHandler([&runner](const TMessageBoxRequest& request) {
        std::fprintf(stderr, "hearth: tour: message box: %s\n", request.Text.c_str());
        return runner.AnswerMessageBox(request.Text);
    });
    // Every request to open a file through the shell is logged and refused.
    SetShellOpenHandler([](const TShellRequest& request) {
        std::fprintf(stderr, "hearth: tour: not opened: %s\n", request.File.c_str());
        return false;
    });
}

} // namespace

TTourOptions ReadTourOptions(int argc, char** argv)
{
    TTourOptions options;
    // Only --tour and --shots are recognised; other arguments are skipped, and a repeated flag's
    // later value wins.
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument != "--tour" && argument != "--shots")
            continue;
        options.Wanted = true;
        // A flag with no value after it stops the scan with an error.
        if (i + 1 >= argc) {
            options.Error = argv[i];
            options.Error += " needs a value";
            return options;
        }
        (argument == "--tour" ? options.Script : options.Shots) = argv[++i];
    }
    // --shots alone sets Wanted but leaves Script empty, which is an error; with neither flag
    // Wanted stays false.
    if (options.Wanted && options.Script.empty())
        options.Error = "--shots needs --tour FILE";
    return options;
}

int RunTour(const TTourOptions& options)
{
    if (!options.Error.empty()) {
        std::fprintf(stderr, "hearth: %s\nusage: hearth --tour FILE [--shots DIR]\n", options.Error.c_str());
        return 2;
    }
    std::string text;
    if (!ReadScript(options.Script, text)) {
        std::fprintf(stderr, "hearth: cannot read the tour '%s'\n", options.Script.c_str());
        return 1;
    }
    std::error_code error;
    // Folders that already exist are accepted; any other failure is reported through error.
    fs::create_directories(options.Shots, error);
    if (error) {
        std::fprintf(stderr, "hearth: cannot make the folder '%s': %s\n", options.Shots.c_str(),
                     error.message().c_str());
        return 1;
    }
    try {
        // Parsing errors raise TTourError, caught at the end of this function.
        TTourRunner runner(ParseTour(text, options.Script), options.Script, options.Shots);
        TTourFolder folder;
        IsolateProgram(runner, folder);
        SetUpProgram();
        bool failed = false;
        const int status = RunProgram({[&] {
                                           auto* starter = CreateForm<TiStarter>(nullptr);
                                           // The tour runs from inside the event loop, after the
                                           // starter window has been made.
                                           CallFromLoop([&] {
                                               Application().ActivationChanged(true);
                                               try {
                                                   runner.Run();
                                               } catch (const TTourError& failure) {
                                                   std::fprintf(stderr, "%s\n", failure.what());
                                                   failed = true;
                                               }
                                               // Terminate runs whether the tour passed or failed,
                                               // so RunProgram returns.
                                               Application().Terminate();
                                           });
                                           return starter;
                                       },
                                       folder.Path()});
        TVirtualClock::Stop();
        // A failed tour turns into status 1 whatever status the program itself returned.
        return failed ? 1 : status;
    } catch (const TTourError& failure) {
        std::fprintf(stderr, "%s\n", failure.what());
        return 1;
    }
}
