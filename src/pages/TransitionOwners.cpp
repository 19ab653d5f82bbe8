/*
 * Chooses how a transition's owner is repainted: only part of it when the owner is an engine
 * control or engine window, otherwise the whole control.
 */
#include "pages/TransitionOwners.h"

#include "pages/iControls.h"

bool CanInvalidatePart(const TControl* owner)
{
    // A null owner matches neither type and gives false.
    return dynamic_cast<const TiControl*>(owner) || dynamic_cast<const TiWinControl*>(owner);
}

void InvalidateOwnerPart(TControl* owner, const TRect& r)
{
    if (auto* control = dynamic_cast<TiControl*>(owner))
        control->InvalidateLocal(r);
    else if (auto* window = dynamic_cast<TiWinControl*>(owner))
        window->InvalidateLocal(r);
}

void InvalidateOwnerRect(TControl* owner, const TRect& r)
{
    // A null owner falls through to InvalidateOwner, which ignores it.
    if (CanInvalidatePart(owner))
        InvalidateOwnerPart(owner, r);
    else
        InvalidateOwner(owner);
}

void InvalidateOwner(TControl* owner)
{
    if (owner)
        owner->Invalidate();
}
