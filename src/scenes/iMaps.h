#pragma once
// The image map item: regions given by gray masks (one picture per line of
// FileNames; gray 255 lies outside the region), hovered and pressed with the
// mouse and painted in the colour of their state through their masks. The
// first listed region wins where masks overlap.

#include "components/Sets.h"
#include "core/StringLists.h"
#include "imaging/iBitmaps.h"
#include "scenes/iItems.h"

#include <memory>
#include <vector>

enum class TiMapVisible { ivNormal, ivHovered, ivPressed, ivPressedHovered };
HEARTH_ENUM_NAMES(TiMapVisible, "ivNormal", "ivHovered", "ivPressed", "ivPressedHovered");
using TiMapVisibles = TSet<TiMapVisible>;

class TiMap : public TiItem {
    HEARTH_CLASS(TiMap, TiItem)
    explicit TiMap(TComponent* owner);
    ~TiMap() override;

    // The region pressed last and the one under the pointer; -1 for none.
    int32_t FilePressed() const { return filePressed_; }
    void SetFilePressed(int32_t index);
    int32_t FileHovered() const { return fileHovered_; }
    void SetFileHovered(int32_t index);
    // One mask picture per region.
    TStringList* FileNames() { return &fileNames_; }
    TColor Color() const { return colors_[0]; }
    void SetColor(TColor color) { ColorSet(0, color); }
    TColor ColorHovered() const { return colors_[1]; }
    void SetColorHovered(TColor color) { ColorSet(1, color); }
    TColor ColorPressed() const { return colors_[2]; }
    void SetColorPressed(TColor color) { ColorSet(2, color); }
    TColor ColorPressedHovered() const { return colors_[3]; }
    void SetColorPressedHovered(TColor color) { ColorSet(3, color); }
    // Which states are painted.
    TiMapVisibles ColorVisible() const { return visible_; }
    void SetColorVisible(TiMapVisibles visible);
    TNotifyEvent OnPress;

    // The region at point (item coordinates), or -1.
    int32_t RegionAt(TiPointReal point) const;
    // Masks read (null for a region whose mask is missing or unreadable).
    int MaskCount() const { return static_cast<int>(masks_.size()); }
    const TiBitmap* Mask(int index) const { return masks_[size_t(index)].get(); }

    bool DoPrepareOn() override;
    void DoPrepareOff() override;
    bool DoHitTest(TiPointReal point) override;
    void DoMouse(const TiMouseEvent& event) override;
    void DoFrameRender() override;

private:
    void ColorSet(int state, TColor color);
    // The state of region i, as TiMapVisible's order.
    TiMapVisible StateOf(int32_t index) const;

    int32_t filePressed_ = -1;
    int32_t fileHovered_ = -1;
    TStringList fileNames_;
    TColor colors_[4] = {clWhite, clWhite, clWhite, clWhite};
    TiMapVisibles visible_{TiMapVisible::ivNormal, TiMapVisible::ivHovered, TiMapVisible::ivPressed,
                           TiMapVisible::ivPressedHovered};
    std::vector<std::unique_ptr<TiBitmap>> masks_;
};
