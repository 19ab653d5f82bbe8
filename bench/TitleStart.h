#pragma once
// The demo title started for a benchmark as the program starts it, from the
// data folder the build made (build/title, beside the benchmarks' folder),
// offscreen with a silent sound device. Header-only; the benchmark's own
// folder and tests/ are on its include path.

#include "animation/iDirectorsOld.h"
#include "app/ProgramSetup.h"
#include "core/Files.h"
#include "pages/iPages.h"
#include "platform/SoundDeviceSilent.h"
#include "support/InputEvents.h"
#include "support/OffscreenApplication.h"
#include "windows/BuildSettings.h"
#include "windows/NamedParts.h"
#include "windows/ProgramEntry.h"
#include "windows/forma.h"
#include "windows/starter.h"

#include <cstdio>
#include <filesystem>
#include <string>

// The demo title started as the program starts it, from the data folder the
// build made (build/title, beside the benchmarks' folder).
namespace bench_title {

inline TiForma* MainWindow()
{
    return dynamic_cast<TiForma*>(ProgramState().MainWindow.Get());
}

template<class T>
T* Part(const std::string& name)
{
    T* part = NamedPart<T>(*MainWindow(), name);
    if (!part)
        std::fprintf(stderr, "the title has no %s\n", name.c_str());
    return part;
}

inline bool PageShown(const std::string& name)
{
    TiPages* pages = MainWindow() ? MainWindow()->MainPages() : nullptr;
    return pages && pages->ActivePage() && pages->ActivePage()->Name() == name && !pages->InTransition();
}

inline void Press(TWinControl* pages, TControl* button)
{
    MouseClick(pages, button->Left() + button->Width() / 2, button->Top() + button->Height() / 2);
}

// Brings the page on screen with the button that leads there, and lets it
// settle.
inline void ShowPage(const std::string& page, const std::string& button)
{
    if (!PageShown(page)) {
        Press(MainWindow()->MainPages(), Part<TControl>(button));
        RunUntil([&] { return PageShown(page); }, 20000);
    }
    RunFor(1000);
}

inline uint32_t DirectorInterval()
{
    return Part<TiDirectorOld>("iDirector")->Interval();
}

inline bool Start()
{
    UseOffscreenApplication();
    const std::filesystem::path benches = std::filesystem::read_symlink("/proc/self/exe").parent_path();
    SetProgramFileName(TitlePath(std::filesystem::weakly_canonical(benches / ".." / "title").string()) + "\\hearth");
    SetUpProgram();
    SetSoundDeviceFactory([] { return std::make_unique<TSilentSoundDevice>(); });
    TitleSettings() = BuildSettings();
    ProgramState().FirstInstance = true;
    static TMessageBoxAnswers answers; // a message box must not stop the bench

    auto* starter = CreateForm<TiStarter>(nullptr);
    ProgramState().Starter = starter;
    Application().SetMainForm(starter);
    auto* starterPages = NamedPart<TiPages>(*starter, "iPages");
    if (!RunUntil([&] { return starter->Showing() && starterPages->ActivePage() && !starterPages->InTransition(); },
                  20000))
        return false;
    Application().ActivationChanged(true);
    Press(starterPages, NamedPart<TControl>(*starter, "button2_start"));
    if (!RunUntil([] { return PageShown("budowa_start"); }, 20000)) {
        std::fprintf(stderr, "the title did not reach its start page\n");
        return false;
    }
    return true;
}

} // namespace bench_title
