#pragma once
// The demo title started for real, offscreen: the program's set-up, the data
// folder the build made (build/title, beside the test programs' folder), a
// silent sound device, and the starter created from its stream as the
// program creates it. Header-only.

#include "app/ProgramSetup.h"
#include "core/Files.h"
#include "core/LanguageTables.h"
#include "pages/iPages.h"
#include "platform/Application.h"
#include "platform/Cursors.h"
#include "platform/SoundDeviceSilent.h"
#include "support/InputEvents.h"
#include "support/OffscreenApplication.h"
#include "windows/BuildSettings.h"
#include "windows/NamedParts.h"
#include "windows/ProgramEntry.h"
#include "windows/forma.h"
#include "windows/starter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace title_test {

// The data folder the build made (title form, with its trailing "\").
inline std::string DataFolder()
{
    static const std::string folder = [] {
        const std::filesystem::path tests = std::filesystem::read_symlink("/proc/self/exe").parent_path();
        return TitlePath(std::filesystem::weakly_canonical(tests / ".." / "title").string()) + "\\";
    }();
    return folder;
}

// The colour of a pixel of a snapshot as 0xRRGGBB.
inline uint32_t Pixel(const QImage& image, int x, int y)
{
    return image.pixel(x, y) & 0xFFFFFF;
}

// Whether two colours differ by at most tolerance in every channel.
inline bool Near(uint32_t a, uint32_t b, int tolerance = 12)
{
    for (int shift = 0; shift <= 16; shift += 8) {
        const int ca = static_cast<int>((a >> shift) & 0xFF);
        const int cb = static_cast<int>((b >> shift) & 0xFF);
        if (std::abs(ca - cb) > tolerance)
            return false;
    }
    return true;
}

// With HEARTH_SNAPSHOTS set to a folder, keeps the picture there as
// NAME.png, to look at what a test saw.
inline void KeepSnapshot(const QImage& image, const std::string& name)
{
    if (const char* folder = std::getenv("HEARTH_SNAPSHOTS"))
        image.save(QString::fromStdString(std::string(folder) + "/" + name + ".png"));
}

// Page changes and transitions run on the frame director's timer; a loaded
// machine may be slow, so every wait is generous.
constexpr int kPatience = 20000;

class TitleTest : public testing::Test {
protected:
    void SetUp() override
    {
        UseOffscreenApplication();
        SetProgramFileName(DataFolder() + "hearth");
        SetUpProgram();
        SetSoundDeviceFactory([] { return std::make_unique<TSilentSoundDevice>(); });
        TitleSettings() = BuildSettings();
        ProgramState().FirstInstance = true;
    }

    void TearDown() override
    {
        SetMainWindowFactory({});
        CloseWindows();
        SetSoundDeviceFactory({});
        SetScreenCursor(crDefault);
        ClearLanguageTable();
        if (!ExpectMessages) {
            for (const TMessageBoxRequest& box : Messages.Requests)
                ADD_FAILURE() << "message box: " << box.Text;
        }
    }

    // The main window and the starter closed, as when the title ends.
    void CloseWindows()
    {
        for (TComponentRef<TCustomForm>* form : {&ProgramState().MainWindow, &ProgramState().Starter}) {
            if (TCustomForm* live = form->Get()) {
                *form = nullptr;
                live->Free();
            }
        }
    }

    // Every message box is answered (and, unless a test expects them,
    // reported as a failure).
    TMessageBoxAnswers Messages;
    bool ExpectMessages = false;

    // The starter as the program creates it, waited for until its first page
    // is on screen.
    TiStarter* StartStarter()
    {
        auto* starter = CreateForm<TiStarter>(nullptr);
        ProgramState().Starter = starter;
        Application().SetMainForm(starter);
        auto* pages = NamedPart<TiPages>(*starter, "iPages");
        EXPECT_TRUE(RunUntil([&] { return starter->Showing() && pages->ActivePage() && !pages->InTransition(); },
                             kPatience));
        return starter;
    }

    // Presses the start button of the second design (editions 1 to 6).
    void PressStart(TiStarter* starter)
    {
        auto* button = Part<TControl>(*starter, "button2_start");
        auto* pages = Part<TiPages>(*starter, "iPages");
        MouseClick(pages, button->Left() + button->Width() / 2, button->Top() + button->Height() / 2);
    }

    // The title started and handed over: the main window shows its first
    // page. Returns the main page set.
    TiPages* StartTitle()
    {
        TiStarter* starter = StartStarter();
        Application().ActivationChanged(true);
        PressStart(starter);
        EXPECT_TRUE(WaitForPage("budowa_start"));
        return MainWindow() ? MainWindow()->MainPages() : nullptr;
    }

    TiForma* MainWindow() const { return dynamic_cast<TiForma*>(ProgramState().MainWindow.Get()); }

    // Waits until the main page set shows the named page, its transition over.
    bool WaitForPage(const std::string& name)
    {
        TiForma* window = MainWindow();
        TiPages* pages = window ? window->MainPages() : nullptr;
        return pages && RunUntil(
                            [&] {
                                return pages->ActivePage() && pages->ActivePage()->Name() == name &&
                                       !pages->InTransition();
                            },
                            kPatience);
    }

    template<class T>
    static T* Part(const TComponent& owner, const std::string& name)
    {
        T* part = NamedPart<T>(owner, name);
        EXPECT_NE(part, nullptr) << name;
        return part;
    }
};

} // namespace title_test
