#pragma once
// The title started in a chosen edition and language, driven through its
// frame with the mouse. Header-only.

#include "TitleFixtures.h"

#include "app/FormaTitle.h"
#include "media/iMixers.h"
#include "pages/iEffectButtons.h"
#include "platform/SoundDeviceSilent.h"

#include <cmath>
#include <string>

namespace title_test {

// The loudness (root mean square) of the next frames of the silent device's
// mix.
inline double Loudness(TiMixer& mixer, int frames = 4410)
{
    const std::vector<int16_t> samples = dynamic_cast<TSilentSoundDevice&>(mixer.Device()).Render(frames);
    double sum = 0;
    for (const int16_t s : samples)
        sum += double(s) * s;
    return samples.empty() ? 0 : std::sqrt(sum / static_cast<double>(samples.size()));
}

class ShellTest : public TitleTest {
protected:
    // The title of that edition and language, handed over and showing its
    // first page.
    void Start(int edition, const std::string& language, const std::string& firstPage)
    {
        TitleSettings().Edition = edition;
        TitleSettings().Language = language;
        TiStarter* starter = StartStarter();
        Application().ActivationChanged(true);
        // Edition 0 starts from the starter's first page, the others from
        // the page of the edition's design.
        auto* button = Part<TControl>(*starter, edition == 0 ? "button_start" : "button2_start");
        MouseClick(Part<TiPages>(*starter, "iPages"), button->Left() + button->Width() / 2,
                   button->Top() + button->Height() / 2);
        ASSERT_TRUE(WaitForPage(firstPage)) << "showing " << ShownPageName();
        window = dynamic_cast<TiFormaTitle*>(MainWindow());
        ASSERT_NE(window, nullptr);
        pages = window->MainPages();
    }

    // The middle of a control of the page on screen, in the page set.
    void Click(const std::string& name)
    {
        auto* control = Part<TControl>(*window, name);
        MouseClick(pages, control->Left() + control->Width() / 2, control->Top() + control->Height() / 2);
    }

    void Go(const std::string& button, const std::string& page)
    {
        Click(button);
        ASSERT_TRUE(WaitForPage(page)) << button << " should lead to " << page;
        // Two clicks closer than the double-click time make a double click.
        RunFor(500);
    }

    // The title closed and started again in edition 2 with the same
    // settings file.
    void Restart(const std::string& language)
    {
        CloseWindows();
        ClearLanguageTable();
        window = nullptr;
        Start(2, language, "budowa_start");
    }

    // Clicks a control and waits for one of the pages it leads to, its
    // transition over, then lets it settle.
    void ClickTo(const std::string& control, std::initializer_list<const char*> targets, int settleMs = 300)
    {
        Click(control);
        ASSERT_TRUE(RunUntil(
            [&] {
                TiPage* page = pages->ActivePage();
                if (!page || pages->InTransition())
                    return false;
                for (const char* target : targets) {
                    if (page->Name() == target)
                        return true;
                }
                return false;
            },
            kPatience))
            << control;
        RunFor(settleMs);
    }

    // The page on screen, or what stands instead.
    std::string ShownPageName() const
    {
        if (!MainWindow())
            return "no main window";
        const TiPage* page = MainWindow()->MainPages()->ActivePage();
        return page ? page->Name() : "no page";
    }

    TiEffectButtonAbstract* Button(const std::string& name) { return Part<TiEffectButtonAbstract>(*window, name); }

    // The colour in the middle of a control, as shown.
    uint32_t ColourOf(const std::string& name)
    {
        auto* control = Part<TControl>(*window, name);
        return Pixel(Snapshot(pages), control->Left() + control->Width() / 2, control->Top() + control->Height() - 2);
    }

    TiFormaTitle* window = nullptr;
    TiPages* pages = nullptr;
};

} // namespace title_test
