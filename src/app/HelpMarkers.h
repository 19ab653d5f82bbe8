#pragma once
// Help markers: hint balloons that point at a button keep pointing at it
// when the row layout moves the button (its place depends on the width of
// the language's pictures). A marker is attached with its offset from the
// button as the stream places both, and placed again after the layout.

#include "components/Components.h"
#include "core/iPoints.h"

#include <vector>

class TControl;

class TiHelpMarkers {
public:
    // Remembers marker's offset from control (control − marker, both axes).
    void Attach(TControl* control, TControl* marker);
    // Moves every marker to its control's place minus its offset; markers or
    // controls destroyed since are left out.
    void Place() const;
    void Clear() { links_.clear(); }

private:
    struct TLink {
        TComponentRef<TControl> Control;
        TComponentRef<TControl> Marker;
        TPoint Offset;
    };
    std::vector<TLink> links_;
};
