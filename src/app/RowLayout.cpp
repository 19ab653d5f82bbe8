/*
 * Lines up rows of controls: each control first loads its pictures and takes their width, then is
 * placed a gap away from the last placed control, left to right or right to left.
 */
#include "app/RowLayout.h"

#include "imaging/iEffects.h"
#include "pages/iEffectButtonDrawing.h"
#include "pages/iEffectImages.h"

namespace {

// The tiles a strip of a tile button holds across.
int TileCount(const TiEffectButtonTile& button)
{
    // One tile is always there; each state the button has adds another. E.g. with hovered and
    // pressed set there are 3 tiles, so a 240-pixel strip gives each tile 80 pixels.
    return 1 + int(button.TileHovered()) + int(button.TilePressed()) + int(button.TilePressedHovered()) +
           int(button.TileDisabled());
}

// Loads the control's pictures and gives it the width of its picture.
void FitToPicture(TControl& control, TiLoader* loader)
{
    auto* effectControl = dynamic_cast<TiEffectControl*>(&control);
    if (!effectControl)
        return;
    effectControl->SetLoadCache(true);
    effectControl->Load(loader);
    if (auto* tile = dynamic_cast<TiEffectButtonTile*>(&control)) {
        const int width = tile->Effect()->Bitmap()->ImageWidth();
        // A horizontal strip is split by its tile count, any other strip keeps the whole picture
        // width; a width of 0 leaves the bounds alone.
        if (width > 0 && tile->TileOrientation() == TiOrientation::ioHorz)
            tile->SetBounds(tile->Left(), tile->Top(), width / TileCount(*tile), tile->Height());
        else if (width > 0)
            tile->SetBounds(tile->Left(), tile->Top(), width, tile->Height());
    } else if (auto* image = dynamic_cast<TiEffectImage*>(&control)) {
        // Auto width is switched on to take the picture's width and off again, leaving that width
        // in place.
        image->SetAutoWidth(true);
        image->SetAutoWidth(false);
    } else if (auto* button = dynamic_cast<TiEffectButton*>(&control)) {
        button->SetAutoWidth(true);
        button->SetAutoWidth(false);
    }
}

} // namespace

void LayoutRow(const std::vector<TControl*>& controls, int gap, TiLoader* loader)
{
    TControl* previous = nullptr;
    for (TControl* control : controls) {
        FitToPicture(*control, loader);
        // The first control is the anchor, visible or not, and keeps its position.
        if (!previous) {
            previous = control;
            continue;
        }
        // Hidden controls are still fitted but take no place in the row and never become the
        // anchor.
        if (!control->Visible())
            continue;
        control->SetBounds(previous->Left() + previous->Width() + gap, control->Top(), control->Width(),
                           control->Height());
        previous = control;
    }
}

void LayoutRowLeft(const std::vector<TControl*>& controls, int gap, TiLoader* loader)
{
    TControl* previous = nullptr;
    for (TControl* control : controls) {
        // The right edge is taken before fitting changes the width; e.g. Left 500 and Width 100
        // fitted to 80 gives Left 520, keeping the edge at 600.
        const int right = control->Left() + control->Width();
        FitToPicture(*control, loader);
        if (!previous) {
            control->SetBounds(right - control->Width(), control->Top(), control->Width(), control->Height());
            previous = control;
            continue;
        }
        if (!control->Visible())
            continue;
        control->SetBounds(previous->Left() - gap - control->Width(), control->Top(), control->Width(),
                           control->Height());
        previous = control;
    }
}
