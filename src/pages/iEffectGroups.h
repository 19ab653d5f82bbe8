#pragma once
// TiEffectGroup: a group of controls (a panel) that covers itself in and
// out: EjectGroup shows it with the TransitionEject settings, HideGroup hides
// it with the TransitionHide settings, each a number of director frames
// (see iEffectGroupTransitions.h). Hiding its page completes a transition
// that is still running.
//
// The application can draw the group itself (OnPaint, after the moving
// edges) and change the rectangle its members are clipped to (OnPaintRect).

#include "pages/iControls.h"
#include "pages/iEffectGroupTransitions.h"

class TiEffectGroup;

// (group, bitmap): the page's back buffer being composed.
using TiEffectGroupOnPaint = TEvent<TiEffectGroup*, TiBitmap24*>;
// (group, rect): the members' clip rectangle, which the handler may change.
using TiEffectGroupOnPaintRect = TEvent<TiEffectGroup*, TRect&>;

class TiEffectGroup : public TiGroup {
    HEARTH_CLASS(TiEffectGroup, TiGroup)
    explicit TiEffectGroup(TComponent* owner);
    ~TiEffectGroup() override;

    TiEffectGroupOnPaint OnPaint;
    TiEffectGroupOnPaintRect OnPaintRect;
    // A mark for the application; the group does not read it.
    bool GroupEject() const { return groupEject_; }
    void SetGroupEject(bool value) { groupEject_ = value; }

    // The transition being run, and the settings for covering in and out.
    TiEffectGroupTransition* Transition() { return &transition_; }
    TiEffectGroupTransition* TransitionEject() { return &transitionEject_; }
    TiEffectGroupTransition* TransitionHide() { return &transitionHide_; }
    // An eject or a hide has finished.
    TNotifyEvent OnTransitionEject;
    TNotifyEvent OnTransitionHide;

    // Completes a running transition, then covers the group in (out) with
    // the settings of TransitionEject (TransitionHide).
    void EjectGroup();
    void HideGroup();

    // --- TiGroup ---

    // The group's clip, then OnPaintRect.
    TRect GetClipRect() const override;
    // The moving edges, then OnPaint.
    void Paint(TiBitmap24& buffer) override;
    // A running transition completes.
    void BeforeHide() override;

private:
    void RunTransition(const TiEffectGroupTransition& settings);

    bool groupEject_ = true;
    TiEffectGroupTransition transition_{this};
    TiEffectGroupTransition transitionEject_{nullptr, TiEffectGroupTransitionState::igEject};
    TiEffectGroupTransition transitionHide_{nullptr, TiEffectGroupTransitionState::igHide};
};
