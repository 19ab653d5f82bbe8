#pragma once
// Layers: a page shows the controls of other pages of its set (a frame, a
// footer) under or above its own. While the page is shown, the controls of
// such a layer page move into it; when it has gone they move back. This is
// the list a page keeps of what it borrowed from one layer.

#include "platform/WinControls.h"

#include <vector>

enum class TiLayerSide { lsUnder, lsAbove };

class TiBorrowedControls {
public:
    explicit TiBorrowedControls(TiLayerSide side) : side_(side) {}

    // Moves every child of layer into page, keeping their order: under the
    // page's own controls, or above them.
    void Borrow(TWinControl& layer, TWinControl& page);
    // Every borrowed control still on page goes back to the layer it came
    // from, in borrowing order: to its bottom (under) or to its front
    // (above), so the layer gets its order back.
    void GiveBack(const TWinControl& page);

    int Count() const { return static_cast<int>(controls_.size()); }

private:
    TiLayerSide side_;
    TComponentRef<TWinControl> layer_;
    std::vector<TComponentRef<TControl>> controls_;
};
