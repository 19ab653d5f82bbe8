#pragma once
// Repaints that a transition asks of the control that shows it (its owner)
// as its frames change.

#include "core/iRects.h"

class TControl;

// Whether the owner can repaint a part of itself: an engine control (in its
// container) or an engine window (in its own window). Any other control can
// only be repainted whole.
bool CanInvalidatePart(const TControl* owner);
// Repaints r (owner coordinates) of an owner that CanInvalidatePart;
// nothing for any other.
void InvalidateOwnerPart(TControl* owner, const TRect& r);
// Repaints r where the owner can do that, else the whole owner.
void InvalidateOwnerRect(TControl* owner, const TRect& r);
// Repaints the whole owner; nothing without one.
void InvalidateOwner(TControl* owner);
