/*
 * Drives a transition from creation to finish. A property builds the transition through the
 * registered maker, or by its style when there is no maker or the maker gives nothing. Start hands
 * the transition's own rule to the director of the nearest page set, and the director then calls
 * NextStep once per frame. NextStep raises the step, and redrawing the owner, until Steps is
 * reached. It then fires OnFinished once per Start.
 */
#include "pages/TransitionHooks.h"

#include "pages/iPages.h"
#include "pages/iTransitions.h"
#include "platform/Idents.h"
#include "components/Properties.h"

#include <algorithm>

namespace {

TiTransitionMaker& Maker()
{
    // Null until SetTransitionMaker is called, so CreateTransition falls back to the style-based
    // factory.
    static TiTransitionMaker maker = nullptr;
    return maker;
}

} // namespace

void SetTransitionMaker(TiTransitionMaker maker)
{
    Maker() = maker;
}

// --- TiTransition ---

const TClassInfo& TiTransition::StaticClassInfo()
{
    // Step is streamed through SetStep, so restoring it also redraws the owner.
    static const TClassInfo info = TClassInfo::Make<TiTransition>("TiTransition", {
        Property("Steps", &TiTransition::Steps, &TiTransition::SetSteps),
        Property("Step", &TiTransition::Step, &TiTransition::SetStep),
    });
    return info;
}

TiTransition::TiTransition() : rule_(*this)
{
    // The transition owns its rule: the director must not free it.
    rule_.AutoFree = false;
}

TiTransition::~TiTransition()
{
    // Stopping first ensures no director is left holding this transition's rule.
    Stop();
}

void TiTransition::SetStep(int32_t step)
{
    step_ = step;
    // The owner is read through its component reference, so a freed or missing owner is skipped.
    if (TControl* owner = owner_)
        owner->Invalidate();
}

void TiTransition::PaintToDC(TCanvas&) {}

void TiTransition::PaintToBuffer(TiBitmap24&, const TRect&) {}

TiTransitionFrame TiTransition::FrameAt(int32_t step) const
{
    // With no steps the frame is the last one: Fraction() is 1.
    if (steps_ <= 0)
        return {1, 1};
    // For example, step 60 with Steps 50 gives {50, 50}, and step -3 gives {0, 50}.
    return {std::clamp(step, 0, steps_), steps_};
}

bool TiTransition::NextStep()
{
    // True only for an object whose class is exactly TiTransition, not one of the animated styles.
    const bool plain = &ClassInfo() == &TiTransition::StaticClassInfo();
    // A step beyond Steps would never come back to it: that ends the
    // transition too.
    if (step_ < steps_ && !plain) {
        // For example, with Steps 20 the call at step 19 moves to step 20 and answers true. The
        // next call finishes.
        SetStep(step_ + 1);
        return true;
    }
    // Guards against a second OnFinished when the director calls again after the finishing call.
    if (finished_)
        return false;
    // Set before the callback, so a callback that raises still counts as having finished.
    finished_ = true;
    // Nothing of this object may be touched after the owner has been told.
    const TiTransitionFinished finished = OnFinished;
    // The handler is called from a local copy because the call may free this transition.
    finished(this);
    return false;
}

void TiTransition::Start()
{
    finished_ = false;
    TControl* owner = owner_;
    // The owner may itself be the page set. Otherwise the search goes upward from the owner.
    TiPages* pages = dynamic_cast<TiPages*>(owner);
    if (!pages && owner)
        pages = FindPageSet(owner);
    // Without a page set or director the rule is not registered, and the transition stays at its
    // step.
    if (TiDirectorOld* director = pages ? pages->Director() : nullptr)
        director->AddRule(&rule_);
}

void TiTransition::Stop()
{
    // Only a rule that currently has a director is removed, so calling Stop twice, or before
    // Start, does nothing.
    if (TiDirectorOld* director = rule_.Director())
        director->RemoveRule(&rule_);
}

// --- TiTransitionProperty ---

const TClassInfo& TiTransitionProperty::StaticClassInfo()
{
    static const TClassInfo info = TClassInfo::Make<TiTransitionProperty>("TiTransitionProperty", {
        Property("Style", &TiTransitionProperty::Style),
        Property("Direction", &TiTransitionProperty::Direction),
        Property("Color", &TiTransitionProperty::Color).WithIdents(&ColorIdents()),
        Property("Size", &TiTransitionProperty::Size),
        Property("Steps", &TiTransitionProperty::Steps),
        Property("Length", &TiTransitionProperty::Length),
        Property("Fading", &TiTransitionProperty::Fading),
    });
    return info;
}

void TiTransitionProperty::Assign(const TPersistent& source)
{
    // Any other source is left to the base class.
    const auto* other = dynamic_cast<const TiTransitionProperty*>(&source);
    if (!other) {
        TPersistent::Assign(source);
        return;
    }
    Style = other->Style;
    Direction = other->Direction;
    Color = other->Color;
    Size = other->Size;
    Steps = other->Steps;
    Length = other->Length;
    Fading = other->Fading;
}

std::unique_ptr<TiTransition> TiTransitionProperty::CreateTransition() const
{
    std::unique_ptr<TiTransition> transition;
    // The maker may decline by giving null, and the style factory then builds the transition.
    if (Maker())
        transition = Maker()(*this);
    if (!transition)
        transition = CreateStyledTransition(*this);
    // Steps always comes from the property, overriding whatever the maker or factory set.
    transition->SetSteps(Steps);
    return transition;
}
