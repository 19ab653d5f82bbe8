#pragma once
// TiButtonFill: a scene button whose picture is a vertical strip of tiles,
// one row per state in FillStates, in state order. A state without a row
// falls back (pressed and hovered to pressed, disabled and pressed to
// disabled, anything else to enabled), so a strip of three rows serves all
// six states. TileX picks the column, so the buttons of a screen can share
// one gallery strip.

#include "scenes/iButtons.h"
#include "scenes/iFills.h"

class TiButtonFill : public TiButtonAbstract {
    HEARTH_CLASS(TiButtonFill, TiButtonAbstract)
    explicit TiButtonFill(TComponent* owner);
    ~TiButtonFill() override;

    TiFillPublic* Fill() { return &fill_; }
    const TiFillPublic& FillRef() const { return fill_; }
    TiButtonStates FillStates() const { return fillStates_; }
    void SetFillStates(TiButtonStates states);
    // The picture's height divided by the rows of the strip.
    int32_t TileHeight() const;
    // The row drawn for a state.
    int32_t StateRow(TiButtonState state) const;

    void StateChanged() override;
    bool DoPrepareOn() override;
    void DoPrepareOff() override;
    void BoundsUpdate() override;
    void DoFrameRender() override;

protected:
    TiPointReal NaturalSize() const override;

private:
    TiFillPublic fill_;
    bool changing_ = false;
    TiButtonStates fillStates_{TiButtonState::ibEnabled, TiButtonState::ibEnabledHovered, TiButtonState::ibPressed};
};
