/*
 * Gives a group its covering in and out, along with paint hooks. RunTransition stops any running
 * transition, copies one of the two stored settings into it, shows its step and starts it.
 * BeforeHide completes a running transition after the base handling.
 */
#include "pages/iEffectGroups.h"

#include "components/Properties.h"

const TClassInfo& TiEffectGroup::StaticClassInfo()
{
    using C = TiEffectGroup;
    static const TClassInfo info = TClassInfo::Make<C>("TiEffectGroup", {
        Property("OnPaint", &C::OnPaint),
        Property("OnPaintRect", &C::OnPaintRect),
        Property("GroupEject", &C::GroupEject, &C::SetGroupEject),
        Property("Transition", &C::Transition).NotStored(),
        Property("TransitionEject", &C::TransitionEject),
        Property("TransitionHide", &C::TransitionHide),
        Property("OnTransitionEject", &C::OnTransitionEject),
        Property("OnTransitionHide", &C::OnTransitionHide),
    });
    return info;
}

TiEffectGroup::TiEffectGroup(TComponent* owner) : TiGroup(owner) {}

TiEffectGroup::~TiEffectGroup() = default;

void TiEffectGroup::EjectGroup()
{
    RunTransition(transitionEject_);
}

void TiEffectGroup::HideGroup()
{
    RunTransition(transitionHide_);
}

void TiEffectGroup::RunTransition(const TiEffectGroupTransition& settings)
{
    transition_.StopTransition();
    // Assign copies Step too, so ApplyStep first shows the settings' own step. StartTransition
    // then resets the step to 0.
    transition_.Assign(settings);
    transition_.ApplyStep();
    transition_.StartTransition();
}

TRect TiEffectGroup::GetClipRect() const
{
    TRect rect = TiGroup::GetClipRect();
    // The const_cast is needed because the handler takes a non-const group.
    if (OnPaintRect)
        OnPaintRect(const_cast<TiEffectGroup*>(this), rect);
    return rect;
}

void TiEffectGroup::Paint(TiBitmap24& buffer)
{
    transition_.DrawEdges(buffer);
    if (OnPaint)
        OnPaint(this, &buffer);
}

void TiEffectGroup::BeforeHide()
{
    TiGroup::BeforeHide();
    transition_.StopTransition();
}
