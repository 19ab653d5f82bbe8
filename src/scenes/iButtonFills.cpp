/*
 * Draws a button from a strip of tiles, one row per state in FillStates. StateChanged maps the
 * button state to a row with StateRow and sets it as the fill's TileY. The natural size is one
 * tile: the picture width by TileHeight. Changes to FillStates or to the fill redo the bounds and
 * redraw.
 */
#include "scenes/iButtonFills.h"

#include "components/Properties.h"

const TClassInfo& TiButtonFill::StaticClassInfo()
{
    static const TClassInfo info = TClassInfo::Make<TiButtonFill>("TiButtonFill", {
        Property("Fill", &TiButtonFill::Fill),
        Property("FillStates", &TiButtonFill::FillStates, &TiButtonFill::SetFillStates),
    });
    return info;
}

TiButtonFill::TiButtonFill(TComponent* owner) : TiButtonAbstract(owner)
{
    fill_.SetChangeHandler(this, [this] {
        ChangeGuarded(changing_, [this] {
            BoundsUpdate();
            Invalidate(false);
        });
    });
}

TiButtonFill::~TiButtonFill()
{
    fill_.SetChangeHandler(nullptr, nullptr);
    if (Prepared())
        DoPrepareOff();
}

static int StateCount(TiButtonStates states)
{
    int count = 0;
    for (int s = 0; s < 6; ++s)
        count += states.Contains(TiButtonState(s)) ? 1 : 0;
    return count;
}

int32_t TiButtonFill::TileHeight() const
{
    // An empty set counts as one row, so the whole picture is the tile; otherwise integer division
    // applies, so 100 px and three states give 33.
    return fill_.FillSize().Y / std::max(StateCount(fillStates_), 1);
}

int32_t TiButtonFill::StateRow(TiButtonState state) const
{
    using S = TiButtonState;
    // With the default set {Enabled, EnabledHovered, Pressed}, PressedHovered falls back to
    // Pressed. DisabledPressed falls back to Disabled, which has no row, and so ends at Enabled.
    if (!fillStates_.Contains(state)) {
        if (state == S::ibPressedHovered)
            state = S::ibPressed;
        else if (state == S::ibDisabledPressed)
            state = S::ibDisabled;
        else
            state = S::ibEnabled;
        // One fallback step; enabled serves even when it has no row.
        if (!fillStates_.Contains(state))
            state = S::ibEnabled;
    }
    // The row is the number of states in the set that come earlier in the enum, so Pressed in the
    // default set is row 2.
    int32_t row = 0;
    for (int s = 0; s < int(state); ++s)
        row += fillStates_.Contains(TiButtonState(s)) ? 1 : 0;
    return row;
}

void TiButtonFill::SetFillStates(TiButtonStates states)
{
    if (states == fillStates_)
        return;
    fillStates_ = states;
    // The tile height, and with it the natural size, changes, and the current state may land on
    // another row.
    BoundsUpdate();
    StateChanged();
    Invalidate(false);
}

void TiButtonFill::StateChanged()
{
    TiButtonAbstract::StateChanged();
    fill_.SetTileY(StateRow(ButtonState()));
    Invalidate(false);
}

bool TiButtonFill::DoPrepareOn()
{
    if (!FillPrepareFor(fill_, *this))
        return false;
    // NaturalSize is empty until the fill is prepared, so the bounds are computed again once it
    // is.
    BoundsUpdate();
    return true;
}

void TiButtonFill::DoPrepareOff()
{
    FillUnprepare(fill_);
}

TiPointReal TiButtonFill::NaturalSize() const
{
    if (!fill_.Prepared())
        return {};
    return MakePointReal(fill_.FillSize().X, TileHeight());
}

void TiButtonFill::BoundsUpdate()
{
    TiButtonAbstract::BoundsUpdate();
    FillPlace(fill_, *this);
}

void TiButtonFill::DoFrameRender()
{
    FillRender(fill_, *this);
}
