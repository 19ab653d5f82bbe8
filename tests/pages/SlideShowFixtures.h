#pragma once
// Helpers of the tests of slide shows, effect groups, scrollers, rulers and
// frame animations: the shown page of the effect-control tests, with a frame
// director for its page set. Frames are stepped by the tests (Frames), or
// come from the director's own timer while the message loop runs. The form
// passes wheel turns to the page set, as the title's main form does.

#include "iEffectControlsFixtures.h"

#include "animation/iDirectorsOld.h"
#include "platform/FormClients.h"

#include <string>

namespace slides_test {

using namespace effects_test;
using pages_test::TSwatch;

constexpr TColor clSky = 0xE0A060;

// source drawn over dest with transparency alpha, on each channel.
inline TColor BlendColor(TColor source, TColor dest, int alpha)
{
    TColor result = 0;
    for (int shift = 0; shift < 24; shift += 8)
        result |= TColor(fixtures::Blend(int(source >> shift) & 255, int(dest >> shift) & 255, alpha)) << shift;
    return result;
}

// Every channel inverted.
inline TColor Inverted(TColor color)
{
    return ~color & 0xFFFFFF;
}

class SlidePageTest : public EffectPageTest {
protected:
    void SetUp() override
    {
        EffectPageTest::SetUp();
        director = new TiDirectorOld(form.get());
        director->SetInterval(10);
        pages->SetDirector(director);
        form->OnMouseWheel = TMouseWheelEvent([this](TObject*, TShiftState shift, int delta, TPoint at, bool& handled) {
            static_cast<TFormWheelClient*>(pages)->FormMouseWheel(TWheelMessage{delta, shift, at});
            handled = true;
        });
    }

    // n frames of the director; each renders what its rules changed.
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i)
            director->Frame();
    }
    // A page change without a transition ends on the next frame.
    void GoTo(TiPage* next)
    {
        pages->GoToPage(next);
        Frames(1);
    }

    TiDirectorOld* director = nullptr;
};

} // namespace slides_test
