#pragma once
// Targets for the action and menu tests: controls that note every value an
// action gives them, a window named "iForma" that hosts the director, and a
// few helpers to build actions and step frames.

#include "animation/AnimationClasses.h"
#include "animation/iActionsControls.h"
#include "animation/iDirectorsOld.h"
#include "components/ClassRegistry.h"
#include "components/Components.h"
#include "platform/Controls.h"
#include "support/OffscreenApplication.h"
#include "support/TimerHostForm.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace actions_test {

// A plain control that notes every bounds change.
class TMovingControl : public TControl {
    HEARTH_CLASS(TMovingControl, TControl)
    explicit TMovingControl(TComponent* owner) : TControl(owner) {}
    void SetBounds(int left, int top, int width, int height) override
    {
        Changes.push_back(MakeRect(left, top, width, height));
        TControl::SetBounds(left, top, width, height);
    }
    std::vector<TRect> Changes;
};

// A control whose mask can fade; notes every Alpha it is given.
class TFadingControl : public TControl, public TiAlphaTarget {
    HEARTH_CLASS(TFadingControl, TControl)
    explicit TFadingControl(TComponent* owner) : TControl(owner) {}
    uint8_t GetActionAlpha() const override { return Alpha; }
    void SetActionAlpha(uint8_t alpha) override
    {
        Alpha = alpha;
        Alphas.push_back(alpha);
    }
    uint8_t Alpha = 0;
    std::vector<int> Alphas;
};

// A control with a scroll offset; notes every offset it is given.
class TScrollingControl : public TControl, public TiScrollTarget {
    HEARTH_CLASS(TScrollingControl, TControl)
    explicit TScrollingControl(TComponent* owner) : TControl(owner) {}
    int GetScrollX() const override { return X; }
    int GetScrollY() const override { return Y; }
    void SetScrollX(int value) override { X = value; }
    void SetScrollY(int value) override
    {
        Y = value;
        Offsets.push_back({X, Y});
    }
    int X = 0;
    int Y = 0;
    std::vector<TPoint> Offsets;
};

inline const TClassInfo& TMovingControl::StaticClassInfo()
{
    static const TClassInfo info = TClassInfo::Make<TMovingControl>("TMovingControl", {});
    return info;
}

inline const TClassInfo& TFadingControl::StaticClassInfo()
{
    static const TClassInfo info = TClassInfo::Make<TFadingControl>("TFadingControl", {});
    return info;
}

inline const TClassInfo& TScrollingControl::StaticClassInfo()
{
    static const TClassInfo info = TClassInfo::Make<TScrollingControl>("TScrollingControl", {});
    return info;
}

inline TMovingControl* NewMoving(TComponent* owner, const std::string& name, TRect bounds)
{
    auto* control = new TMovingControl(owner);
    control->SetName(name);
    control->SetBoundsRect(bounds);
    control->Changes.clear();
    return control;
}

inline TFadingControl* NewFading(TComponent* owner, const std::string& name, uint8_t alpha)
{
    auto* control = new TFadingControl(owner);
    control->SetName(name);
    control->Alpha = alpha;
    return control;
}

inline TScrollingControl* NewScrolling(TComponent* owner, const std::string& name)
{
    auto* control = new TScrollingControl(owner);
    control->SetName(name);
    return control;
}

template <class A>
std::unique_ptr<A> MakeAction(TComponent* target, TiTweeningStyle tweening, double easing = 0, uint32_t time = 0,
                              double speed = 0)
{
    auto action = std::make_unique<A>(nullptr);
    action->SetActionFor(target);
    action->Tweening = tweening;
    action->Easing = easing;
    action->Time = time;
    action->Speed = speed;
    return action;
}

// The main window "iForma" with a director; frames are stepped by hand.
class ActionsFixture : public testing::Test {
protected:
    void SetUp() override
    {
        UseOffscreenApplication();
        RegisterAnimationClasses();
        RegisterClasses<TMovingControl, TFadingControl, TScrollingControl>();
        form = std::make_unique<TTimerHostForm>();
        form->SetName("iForma");
        RegisterGlobalComponent(form.get());
        director = new TiDirectorOld(form.get());
    }
    void TearDown() override { form.reset(); }

    // Runs frames until the director has no rule left (at most limit).
    int RunFrames(int limit = 1000)
    {
        int frames = 0;
        while (director->RuleCount() > 0 && frames < limit) {
            director->Frame();
            ++frames;
        }
        return frames;
    }

    std::unique_ptr<TTimerHostForm> form;
    TiDirectorOld* director = nullptr;
};

} // namespace actions_test
