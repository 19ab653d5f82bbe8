// The furniture's handlers of the plans: the panel of the selected piece,
// turning and removing it, and moving it with the arrow keys.

#include "app/FormaPlans.h"

#include "app/FormaHints.h"
#include "app/FurnitureOldItem.h"
#include "pages/iControls.h"
#include "pages/iEffectButtons.h"
#include "pages/iEffectTexts.h"
#include "platform/Input.h"
#include "windows/NamedParts.h"
#include "windows/forma.h"

#include <cmath>

namespace {

// Copies the caption character by character and turns each '^' into a Windows line break (CR LF).
// For example "Sofa^corner" becomes "Sofa", a line break, then "corner".
std::string WithLineBreaks(std::string caption)
{
    std::string text;
    for (const char c : caption) {
        if (c == '^')
            text += "\r\n";
        else
            text += c;
    }
    return text;
}

} // namespace

void TiFormaPlans::DeselectFurniture()
{
    // The selection is cleared through the master. With no master nothing happens.
    if (TiFurnitureOldMaster* master = Master())
        master->SetItemSelected(nullptr);
}

void TiFormaPlans::PlacePanel()
{
    TiFurnitureOldMaster* master = Master();
    TiFurnitureOldItem* piece = master ? master->ItemSelected() : nullptr;
    auto* panel = Part<TiGroup>("mebel_panel_grupa");
    if (!panel)
        return;
    // A piece without a group counts as no selection: the panel hides and the piece's hint topic
    // is turned off.
    if (!piece || !piece->Group()) {
        panel->SetVisible(false);
        hints_.TopicOff("projekt_mebel");
        return;
    }
    // A pressed ruler is released and hidden before the panel is shown.
    if (auto* ruler = Button("rzut_przycisk_miarka"); ruler && ruler->Pressed()) {
        ruler->SetPressed(false);
        ShowRuler(false);
    }
    const int w = piece->Width();
    const int h = piece->Height();
    // g is half the piece's diagonal, rounded, which is the farthest the piece reaches from its
    // centre when turned. For a piece 30 by 40 the diagonal is 50 and g is 25, so the panel starts
    // 15 + 25 = 40 pixels right of the piece's left edge.
    const int g = static_cast<int>(std::lround(std::sqrt(double(w) * w + double(h) * h) / 2));
    int left = piece->Left() + w / 2 + g;
    int top = piece->Top();
    // If the panel would pass the right or bottom edge of the as-drawn plan group, it moves to the
    // other side. It goes g left of the piece's centre, or so that it ends at the piece's top.
    if (TiGroup* plan = ScrollGroup(1)) {
        if (left + panel->Width() > plan->Left() + plan->Width())
            left = piece->Left() + w / 2 - g - panel->Width();
        if (top + panel->Height() > plan->Top() + plan->Height())
            top = piece->Top() - panel->Height();
    }
    // The panel's members move with it.
    panel->SetBounds(left, top, panel->Width(), panel->Height());
    // The caption text comes from the master's entry for the piece's item file and index.
    if (auto* caption = Part<TiEffectText>("mebel_opis"))
        caption->SetText(WithLineBreaks(master->Caption(piece->ItemFile(), piece->ItemIndex())));
    panel->SetVisible(true);
    hints_.TopicOn("projekt_mebel");
}

void TiFormaPlans::meble_master_selected(TObject*)
{
    PlacePanel();
}

void TiFormaPlans::meble_master_item_down(TObject* sender, TMouseButton, TShiftState, int, int)
{
    // Only a pressed piece with a template marks the new-furniture hint as seen. Every press marks
    // the moving hint.
    if (auto* piece = dynamic_cast<TiFurnitureOldItem*>(sender); piece && piece->ItemTemplate())
        hints_.MarkSeen("pomoc_rzuty_meble_nowe");
    hints_.MarkSeen("pomoc_rzuty_meble_przesuwanie");
    // The panel stays hidden while a piece is held down. The mouse-up handler places it again at
    // the piece's new position.
    SetVisible("mebel_panel_grupa", false);
    hints_.TopicOff("projekt_mebel");
}

void TiFormaPlans::meble_master_mouse_up(TObject*, TMouseButton, TShiftState, int, int)
{
    PlacePanel();
}

void TiFormaPlans::mebel_rotate_press(TObject* sender)
{
    hints_.MarkSeen("pomoc_rzuty_meble_obrot");
    TiFurnitureOldMaster* master = Master();
    TiFurnitureOldItem* piece = master ? master->ItemSelected() : nullptr;
    if (!piece)
        return;
    // Only the left-turn button turns by +1. Any other sender turns by -1.
    const bool left = sender == Part<TComponent>("mebel_rotate_left");
    piece->Turn(left ? 1 : -1);
    PlacePanel();
}

void TiFormaPlans::mebel_remove_press(TObject*)
{
    hints_.MarkSeen("pomoc_rzuty_meble_obrot");
    TiFurnitureOldMaster* master = Master();
    TiFurnitureOldItem* piece = master ? master->ItemSelected() : nullptr;
    if (!piece)
        return;
    // The selection is cleared before the piece is deleted, so the master never keeps a deleted
    // piece as its selection.
    master->SetItemSelected(nullptr);
    delete piece;
}

void TiFormaPlans::mebel_panel_close_click(TObject*, TMouseButton, TShiftState, int, int)
{
    DeselectFurniture();
}

void TiFormaPlans::MoveFurnitureWithKey(uint16_t key, TShiftState shift)
{
    TiFurnitureOldMaster* master = Master();
    TiFurnitureOldItem* piece = master ? master->ItemSelected() : nullptr;
    if (!piece || !piece->Group())
        return;
    // A step is 10 pixels with Shift and 1 pixel without it. Keys other than the four arrows
    // return before any hint is marked or the piece moves.
    const int step = shift.Contains(TShiftStateFlag::ssShift) ? 10 : 1;
    int dx = 0;
    int dy = 0;
    switch (key) {
    case VK_LEFT: dx = -step; break;
    case VK_RIGHT: dx = step; break;
    case VK_UP: dy = -step; break;
    case VK_DOWN: dy = step; break;
    default: return;
    }
    hints_.MarkSeen("pomoc_rzuty_meble_obrot");
    piece->MoveWithin(dx, dy);
    // The panel is placed again so that it follows the moved piece.
    PlacePanel();
}
