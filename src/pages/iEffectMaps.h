#pragma once
// TiEffectMap: an image map. Each region is an 8-bit mask of the control's
// size (one file per line of FileNames): a pixel belongs to the region where
// the mask is not white. The region under the mouse is hovered; pressing it
// selects it (FilePressed) and fires OnPress. Each region is painted in the
// colour of its state, in the states ColorVisible names. The map is hit
// only over a region.

#include "core/StringLists.h"
#include "pages/iEffectControls.h"
#include "components/Sets.h"

#include <memory>
#include <vector>

class TiBitmap8;

enum class TiEffectMapState { mvNormal, mvHovered, mvPressed, mvPressedHovered };
HEARTH_ENUM_NAMES(TiEffectMapState, "mvNormal", "mvHovered", "mvPressed", "mvPressedHovered");
using TiEffectMapVisible = TSet<TiEffectMapState>;

class TiEffectMap : public TiEffectControl {
    HEARTH_CLASS(TiEffectMap, TiEffectControl)
    // Nothing hovered or selected; every state painted, in white.
    explicit TiEffectMap(TComponent* owner);
    ~TiEffectMap() override;

    // One region mask file per line; empty lines give empty regions.
    TStringList* FileNames() { return &fileNames_; }
    // The loaded region masks, one per line (null: none).
    int RegionCount() const { return static_cast<int>(regions_.size()); }
    const TiBitmap8* Region(int index) const;

    // The selected region and the region under the mouse; -1: none.
    int FilePressed() const { return filePressed_; }
    void SetFilePressed(int value);
    int FileHovered() const { return fileHovered_; }
    void SetFileHovered(int value);

    // Color (inherited) tints a region in its normal state.
    TColor ColorPressed() const { return colorPressed_; }
    void SetColorPressed(TColor value);
    TColor ColorHovered() const { return colorHovered_; }
    void SetColorHovered(TColor value);
    TColor ColorPressedHovered() const { return colorPressedHovered_; }
    void SetColorPressedHovered(TColor value);
    // The states in which a region is painted.
    TiEffectMapVisible ColorVisible() const { return colorVisible_; }
    void SetColorVisible(TiEffectMapVisible value);

    // A new region was selected.
    TNotifyEvent OnPress;

    // The first region whose mask covers (x, y) (control coordinates): the
    // mask's value there is not 255. Column 0 and row 0 of a mask never
    // count. -1 when none does.
    int RegionAt(int x, int y) const;

    // --- TiControl ---

    void Paint(TiBitmap24& buffer) override;
    bool HitTest(int x, int y) const override;
    void DoMouseMove(const TMouseMessage& message) override;
    void DoMouseLeave() override;
    void DoLButtonDown(const TMouseMessage& message) override;

protected:
    void LoadMedia(TiLoader* loader) override;
    void UnloadMedia() override;

private:
    TiEffectMapState StateOfRegion(int index) const;
    TColor ColorOf(TiEffectMapState state) const;
    void SetTint(TColor& field, TColor value);

    TStringList fileNames_;
    std::vector<std::unique_ptr<TiBitmap8>> regions_;
    int filePressed_ = -1;
    int fileHovered_ = -1;
    TColor colorPressed_ = clWhite;
    TColor colorHovered_ = clWhite;
    TColor colorPressedHovered_ = clWhite;
    TiEffectMapVisible colorVisible_{TiEffectMapState::mvNormal, TiEffectMapState::mvHovered,
                                     TiEffectMapState::mvPressed, TiEffectMapState::mvPressedHovered};
};
