#pragma once
// What a control or page draws: a picture (Bitmap), a filter chain (FX) and
// a mask with a constant transparency (Mask), over an optional fill, showing
// one control-sized tile of a picture strip. Paint composes it into a page's
// colour buffer within the buffer's ClipArea, which the caller narrows to the
// part of the control being repainted.

#include "core/iColors.h"
#include "imaging/iEffectBitmaps.h"
#include "imaging/iEffectFX.h"
#include "imaging/iEffectMasks.h"

class TiEffect : public TiPersistent {
    HEARTH_CLASS(TiEffect, TiPersistent)
    TiEffect();

    TiEffectBitmap* Bitmap() { return &bitmap_; }
    TiEffectFX* FX() { return &fx_; }
    TiEffectMask* Mask() { return &mask_; }

    bool FillBackground() const { return fillBackground_; }
    void SetFillBackground(bool value);
    TColor FillColor() const { return fillColor_; }
    void SetFillColor(TColor value);
    // Which tile of a strip of control-sized pictures is shown: the picture
    // and the mask move left by TileX widths and up by TileY heights of the
    // drawing rectangle.
    int32_t TileX() const { return tileX_; }
    void SetTileX(int32_t value);
    int32_t TileY() const { return tileY_; }
    void SetTileY(int32_t value);

    // Passed on to the bitmap, the filter chain and the mask.
    void SetContainer(TWinControl* container) override;
    void Load(TiLoader* loader) override;
    void Unload() override;

    // Draws the effect for the drawing rectangle rect (buffer coordinates)
    // through the mask.
    virtual void Paint(TiBitmap24& buffer, const TRect& rect);
    // The content the mask composes: fill, picture, filters.
    virtual void PaintContent(TiBitmap24& buffer, const TRect& rect);

private:
    int32_t TileOffsetX(const TRect& rect) const;
    int32_t TileOffsetY(const TRect& rect) const;

    TiEffectBitmap bitmap_;
    TiEffectFX fx_;
    TiEffectMask mask_;
    bool fillBackground_ = false;
    TColor fillColor_ = clBlack;
    int32_t tileX_ = 0;
    int32_t tileY_ = 0;
};
