#pragma once
// TiEffectTextImage: a text drawn smoothly at any size. The text is drawn
// Smooth times larger in black on white into a gray picture of its own,
// which is then reduced to the control's size: each pixel the mean of the
// block it covers. That coverage mask is painted into the page in Color
// (and first in ShadowColor for the shadow). The mask is made again
// whenever the text's look or the control's size changes, while the
// control is loaded.

#include "pages/iEffectTexts.h"
#include "platform/Canvases.h"

#include <memory>

class TiBitmap8;

class TiEffectTextImage : public TiEffectText {
    HEARTH_CLASS(TiEffectTextImage, TiEffectText)
    // Color (the text's colour) is the window colour, Smooth 1.
    explicit TiEffectTextImage(TComponent* owner);
    ~TiEffectTextImage() override;

    // How many times larger the text is drawn before it is reduced (0 is
    // taken as 1; the title uses 4).
    uint8_t Smooth() const { return smooth_; }
    void SetSmooth(uint8_t value);

    // The coverage mask: 0 where the text covers a pixel fully, 255 where
    // it does not touch it. Null when not loaded or when the margins leave
    // no room.
    const TiBitmap8* CoverageMask() const { return mask_.get(); }

    // Makes the coverage mask again (when loaded).
    void TextChanged() override;

    void Paint(TiBitmap24& buffer) override;

protected:
    void LoadMedia(TiLoader* loader) override;
    void UnloadMedia() override;
    // The text measured as it is drawn into the mask.
    TFitFrame FitFrame() const override;
    void BoundsChanged() override;

private:
    int Scale() const { return smooth_ == 0 ? 1 : smooth_; }
    // The room inside the margins; empty when there is none.
    TSize TextRoom() const;
    TFont ScaledFont() const;
    void BuildMask();

    uint8_t smooth_ = 1;
    std::unique_ptr<TiBitmap8> mask_;
    // The control's size the mask was made for.
    TSize maskFor_;
};
