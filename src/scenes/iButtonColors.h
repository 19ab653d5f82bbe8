#pragma once
// TiButtonColor: a scene button that draws its fill in a colour and a
// transparency of its own for each button state, for example a white mask
// that turns leaf green when hovered. With MouseHitGraphic the button takes
// the pointer only where its picture is mostly opaque.

#include "scenes/iButtons.h"
#include "scenes/iFills.h"

#include "core/iColors.h"

// The fill of a colour button.
class TiButtonColorFill : public TiFillPublic {
    HEARTH_CLASS(TiButtonColorFill, TiFillPublic)
    TiButtonColorFill() = default;
};

class TiButtonColor : public TiButtonAbstract {
    HEARTH_CLASS(TiButtonColor, TiButtonAbstract)
    explicit TiButtonColor(TComponent* owner);
    ~TiButtonColor() override;

    TiButtonColorFill* Fill() { return &fill_; }
    const TiButtonColorFill& FillRef() const { return fill_; }
    bool MouseHitGraphic() const { return mouseHitGraphic_; }
    void SetMouseHitGraphic(bool value) { mouseHitGraphic_ = value; }
    TColor StateColor(TiButtonState state) const { return colors_[int(state)]; }
    void SetStateColor(TiButtonState state, TColor color);
    uint8_t StateAlpha(TiButtonState state) const { return alphas_[int(state)]; }
    void SetStateAlpha(TiButtonState state, uint8_t alpha);
    // Whether the picture is mostly opaque at an item point.
    bool GraphicHit(TiPointReal point) const;

    void StateChanged() override;
    // With MouseHitGraphic, over its own rectangle and mostly opaque there.
    bool DoHitTest(TiPointReal point) override;
    bool DoPrepareOn() override;
    void DoPrepareOff() override;
    void BoundsUpdate() override;
    void DoFrameRender() override;

protected:
    TiPointReal NaturalSize() const override;

private:
    TiButtonColorFill fill_;
    bool changing_ = false;
    bool mouseHitGraphic_ = false;
    TColor colors_[6] = {};
    uint8_t alphas_[6] = {};
};
