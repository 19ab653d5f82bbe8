/*
 * Runs an effect group's cover-in or cover-out movement, one frame at a time. A
 * TiEffectGroupTransitionRule registered with the group's director calls Tick each frame, and Tick
 * advances step_ through SetStep. ApplyStep turns the step into a progress value, and CoverAt
 * turns that progress into a clip rectangle and edge lines that are applied to the group. The rule
 * and the transition point at each other. rule_ is cleared before every Detach, and once detached
 * the rule never reaches this object again. FinishTransition then raises the group's eject or hide
 * event.
 */
#include "pages/iEffectGroupTransitions.h"

#include "animation/iDirectorsOld.h"
#include "imaging/iBitmapsOld.h"
#include "pages/EasedOffsets.h"
#include "pages/iEffectGroups.h"
#include "platform/Idents.h"
#include "components/Properties.h"

#include <algorithm>
#include <limits>

// The director rule of a running group transition: one step per frame. The
// transition lets go of it (Detach) when it finishes, so that a group freed
// by a finishing handler is not reached through the rule afterwards.
class TiEffectGroupTransitionRule : public TiRule {
public:
    explicit TiEffectGroupTransitionRule(TiEffectGroupTransition& transition) : transition_(&transition) {}

    // A detached rule answers false, so the director stops it on the next frame.
    bool Tick() override { return transition_ && transition_->Tick(); }
    void Started() override
    {
        if (transition_)
            transition_->SetStep(0);
    }
    void Stopped() override
    {
        if (transition_)
            transition_->RuleStopped(this);
    }
    // Hiding the group's page removes it.
    bool IsFor(TObject* control) override { return transition_ && control == transition_->Group(); }
    void Detach() { transition_ = nullptr; }

private:
    TiEffectGroupTransition* transition_;
};

const TClassInfo& TiEffectGroupTransition::StaticClassInfo()
{
    using C = TiEffectGroupTransition;
    static const TClassInfo info = TClassInfo::Make<C>("TiEffectGroupTransition", {
        Property("Style", &C::Style, &C::SetStyle).AlwaysStored(),
        Property("State", &C::State, &C::SetState),
        Property("Direction", &C::Direction, &C::SetDirection).AlwaysStored(),
        Property("Color", &C::Color, &C::SetColor).WithIdents(&ColorIdents()),
        Property("Alpha", &C::Alpha, &C::SetAlpha),
        Property("Delay", &C::Delay, &C::SetDelay),
        Property("Steps", &C::Steps, &C::SetSteps),
        Property("Step", &C::Step, &C::SetStep).NotStored(),
        Property("Easing", &C::Easing, &C::SetEasing),
    });
    return info;
}

TiEffectGroupTransition::TiEffectGroupTransition(TiEffectGroup* group, TiEffectGroupTransitionState state)
    : group_(group), state_(state)
{
}

TiEffectGroupTransition::~TiEffectGroupTransition()
{
    // rule_ is cleared before Free, so this object never holds the freed rule. Detach keeps the
    // rule from reaching this transition as it goes.
    if (TiEffectGroupTransitionRule* rule = rule_) {
        rule_ = nullptr;
        rule->Detach();
        rule->Free();
    }
}

// --- Settings ---

int32_t TiEffectGroupTransition::ClampStep(int64_t value) const
{
    // The sum is taken in 64 bits, so steps_ + delay_ cannot overflow, and neither can
    // SetStep(INT32_MAX) from StopTransition. Example: with Steps 10 and Delay 5, every value
    // clamps into 0..15.
    const int64_t last = int64_t(steps_) + delay_;
    return int32_t(std::max<int64_t>(0, std::min(value, last)));
}

void TiEffectGroupTransition::SetStyle(TiEffectGroupTransitionStyle value)
{
    style_ = value;
    // The step is reset directly rather than through SetStep, then shown once in the new style.
    step_ = 0;
    ApplyStep();
}

void TiEffectGroupTransition::SetState(TiEffectGroupTransitionState value)
{
    state_ = value;
    ApplyStep();
}

void TiEffectGroupTransition::SetDelay(int32_t value)
{
    delay_ = value;
    // Shrinking Delay or Steps can leave step_ past the last frame, so step_ is clamped before the
    // step is shown again.
    step_ = ClampStep(step_);
    ApplyStep();
}

void TiEffectGroupTransition::SetSteps(int32_t value)
{
    steps_ = std::max(value, 1);
    step_ = ClampStep(step_);
    ApplyStep();
}

void TiEffectGroupTransition::SetStep(int32_t value)
{
    // An unchanged step returns early, so no edge is invalidated needlessly.
    value = ClampStep(value);
    if (value == step_)
        return;
    // The old step once more: its edge line is drawn over again.
    ApplyStep();
    step_ = value;
    ApplyStep();
}

void TiEffectGroupTransition::Assign(const TPersistent& source)
{
    // A source of another type goes to TPersistent::Assign. group_, rule_ and running_ are left
    // untouched, so the running copy keeps its own group.
    const auto* other = dynamic_cast<const TiEffectGroupTransition*>(&source);
    if (!other) {
        TPersistent::Assign(source);
        return;
    }
    style_ = other->style_;
    direction_ = other->direction_;
    state_ = other->state_;
    delay_ = other->delay_;
    steps_ = other->steps_;
    step_ = other->step_;
    alpha_ = other->alpha_;
    color_ = other->color_;
    easing_ = other->easing_;
}

// --- Geometry ---

int32_t TiEffectGroupTransition::Progress() const
{
    // Example: Delay 3, Steps 10 and step 5 give x = 2. Hiding turns that into 10 - 2 = 8, so the
    // cover starts full and shrinks.
    const int32_t x = int32_t(std::clamp<int64_t>(int64_t(step_) - delay_, 0, steps_));
    return state_ == TiEffectGroupTransitionState::igHide ? steps_ - x : x;
}

TiEffectGroupTransition::TCover TiEffectGroupTransition::CoverAt(int32_t progress) const
{
    // group_ is read without a check. Both callers, ApplyStep and DrawEdges, return early without
    // a group.
    const int32_t w = group_->Width();
    const int32_t h = group_->Height();
    const bool across = direction_ == TiDirection::idLeft || direction_ == TiDirection::idRight;
    // Hiding runs the same curve backwards, with the easing turned round.
    const int32_t easing = state_ == TiEffectGroupTransitionState::igHide ? -easing_ : easing_;
    TCover cover;
    // The group is clipped only while the movement is under way; at full progress it shows whole.
    cover.Clipped = progress < steps_;
    switch (style_) {
    case TiEffectGroupTransitionStyle::igCover: {
        const int32_t p = EasedOffset(progress, steps_, across ? w : h, easing);
        switch (direction_) {
        case TiDirection::idUp:
            // idUp clips to the top p rows and puts the edge on row p - 1. The other directions
            // mirror this from their own side.
            cover.Clip = MakeRect(0, 0, w, p);
            cover.Edges = {MakeRect(0, p - 1, w, 1)};
            break;
        case TiDirection::idRight:
            cover.Clip = MakeRect(w - p, 0, p, h);
            cover.Edges = {MakeRect(w - p, 0, 1, h)};
            break;
        case TiDirection::idDown:
            cover.Clip = MakeRect(0, h - p, w, p);
            cover.Edges = {MakeRect(0, h - p, w, 1)};
            break;
        case TiDirection::idLeft:
            cover.Clip = MakeRect(0, 0, p, h);
            cover.Edges = {MakeRect(p - 1, 0, 1, h)};
            break;
        }
        break;
    }
    case TiEffectGroupTransitionStyle::igCoverInto: {
        // Opens from the centre line outwards.
        const int32_t d = (across ? w : h) / 2;
        const int32_t p = EasedOffset(progress, steps_, d, easing);
        if (across) {
            cover.Clip = MakeRect(d - p, 0, 2 * p, h);
            cover.Edges = {MakeRect(d - p, 0, 1, h), MakeRect(d + p - 1, 0, 1, h)};
        } else {
            cover.Clip = MakeRect(0, d - p, w, 2 * p);
            cover.Edges = {MakeRect(0, d - p, w, 1), MakeRect(0, d + p - 1, w, 1)};
        }
        break;
    }
    case TiEffectGroupTransitionStyle::igStrobo:
        // Off on even frames, on on odd ones, and on at the end.
        cover.Clip = MakeRect(0, 0, 0, 0);
        // The clip is empty, so on an off frame nothing of the members shows. Example: with Steps
        // 10, progress 0, 2, 4, 6 and 8 is off, and progress 10 is on.
        cover.Clipped = progress % 2 == 0 && progress < steps_;
        break;
    case TiEffectGroupTransitionStyle::igNone:
        break;
    }
    return cover;
}

void TiEffectGroupTransition::ApplyStep()
{
    if (!group_ || style_ == TiEffectGroupTransitionStyle::igNone)
        return;
    const TCover cover = CoverAt(Progress());
    group_->SetClipRect(cover.Clip);
    // Only the edge rectangles are invalidated, not the whole group.
    for (const TRect& edge : cover.Edges)
        group_->InvalidateLocal(edge);
    group_->SetGroupClip(cover.Clipped);
}

void TiEffectGroupTransition::DrawEdges(TiBitmap24& buffer) const
{
    if (!group_ || style_ == TiEffectGroupTransitionStyle::igNone)
        return;
    const int32_t progress = Progress();
    // No lines are drawn at either end: before the movement starts and once it is complete.
    if (progress == 0 || progress >= steps_)
        return;
    for (const TRect& edge : CoverAt(progress).Edges) {
        // Edges are in the group's coordinates and the buffer is the page's, so each edge is
        // offset by the group's position.
        const TRect line = RectOffset(edge, group_->Left(), group_->Top());
        if (alpha_ == 0)
            buffer.FillRect(line, color_);
        else
            buffer.FillRectAlpha(line, color_, alpha_);
    }
}

// --- Running ---

void TiEffectGroupTransition::StartTransition()
{
    // A second start while a rule is registered is ignored. Without a director nothing runs and
    // the group stays as it was.
    if (!group_ || rule_)
        return;
    TiDirectorOld* director = FindDirector(group_);
    if (!director)
        return;
    rule_ = new TiEffectGroupTransitionRule(*this);
    // Step 0 is applied before the group becomes visible, so the group appears already clipped.
    SetStep(0);
    group_->SetVisible(true);
    running_ = true;
    director->AddRule(rule_);
}

bool TiEffectGroupTransition::Tick()
{
    // Each frame adds one step, and the rule goes on while step_ is below Steps + Delay. Example:
    // Delay 5 and Steps 10 give a run of 15 frames.
    if (running_)
        SetStep(step_ + 1);
    if (running_ && step_ < int64_t(steps_) + delay_)
        return true;
    // Nothing of this object is touched afterwards: a finishing handler may
    // free the group.
    FinishTransition();
    return false;
}

void TiEffectGroupTransition::StopTransition()
{
    if (!running_)
        return;
    running_ = false;
    TiEffectGroupTransitionRule* rule = rule_;
    // A transition that is not running on a rule stops without completing and raises no event.
    if (!rule)
        return;
    // Stopping completes the movement: an eject ends uncovered.
    SetStep(std::numeric_limits<int32_t>::max());
    rule_ = nullptr;
    rule->Detach();
    rule->Free();
    FinishTransition();
}

void TiEffectGroupTransition::RuleStopped(TiEffectGroupTransitionRule* rule)
{
    // A rule other than rule_ leaves it untouched.
    if (rule == rule_)
        rule_ = nullptr;
}

void TiEffectGroupTransition::FinishTransition()
{
    // The director frees the rule once its tick has ended.
    if (TiEffectGroupTransitionRule* rule = rule_) {
        rule_ = nullptr;
        rule->Detach();
    }
    running_ = false;
    // The group is kept in a local, because the handler may free the group together with this
    // transition. After the handler runs, nothing of this object is used.
    TiEffectGroup* group = group_;
    // An eject ends with the group visible, as its last step left it. A hide turns off visibility
    // and clipping before its handler runs.
    if (state_ == TiEffectGroupTransitionState::igEject) {
        if (group->OnTransitionEject)
            group->OnTransitionEject(group);
        return;
    }
    group->SetVisible(false);
    group->SetGroupClip(false);
    if (group->OnTransitionHide)
        group->OnTransitionHide(group);
}
