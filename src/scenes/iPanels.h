#pragma once
// TiItemPanel: a fill drawn as a nine-part frame. Its picture is divided
// into 3 × 3 tiles: the corners are drawn once, the edges and the centre are
// repeated to fill the item's rectangle, so that one small picture frames a
// panel of any size.

#include "scenes/iFills.h"

class TiItemPanel : public TiItemFill {
    HEARTH_CLASS(TiItemPanel, TiItemFill)
    explicit TiItemPanel(TComponent* owner);

    void DoFrameRender() override;
    bool CoversOpaquely(const TRect&) const override { return false; }

private:
    // Tile (x, y) of the picture at every step of a run along the edge or
    // across the centre, clipped to area.
    void DrawRun(TiGraphic& frame, TPoint tile, TPoint start, TPoint steps, const TRect& area);
};
