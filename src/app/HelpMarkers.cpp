/*
 * Keeps each marker's offset from its control so that Place can restore it after the controls
 * move.
 */
#include "app/HelpMarkers.h"

#include "platform/Controls.h"

void TiHelpMarkers::Attach(TControl* control, TControl* marker)
{
    if (!control || !marker)
        return;
    links_.push_back(
        TLink{control, marker, MakePoint(control->Left() - marker->Left(), control->Top() - marker->Top())});
}

void TiHelpMarkers::Place() const
{
    for (const TLink& link : links_) {
        TControl* control = link.Control.Get();
        TControl* marker = link.Marker.Get();
        // For example, a control at (100,40) and a marker at (90,10) give the offset (10,30). With
        // the control moved to (150,40), the marker goes to (140,10) and keeps its size.
        if (control && marker)
            marker->SetBounds(control->Left() - link.Offset.X, control->Top() - link.Offset.Y, marker->Width(),
                              marker->Height());
    }
}
