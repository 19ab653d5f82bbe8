#pragma once
// The mask and transparency of an effect. The owner sets a paint callback
// that draws the effect's content; Paint composes that content over what
// lies underneath, through an 8-bit gray mask file (black shows the content,
// white keeps the underlying picture) and with a constant transparency
// (Alpha: 0 opaque, 255 invisible).
//
// While Alpha is 0 the loaded mask is kept inverted (255 - value), so that
// the most common masked case restores the underlying picture with a single
// masked blend; every change of Alpha across 0 inverts it again.

#include "core/Methods.h"
#include "imaging/iEffectLayers.h"

#include <memory>

class TiBitmap8;

// Draws content into a buffer for a drawing rectangle.
using TiPaintMethod = TiMethod<TiBitmap24&, const TRect&>;

class TiEffectMask : public TiEffectLayer {
    HEARTH_CLASS(TiEffectMask, TiEffectLayer)
    TiEffectMask();
    ~TiEffectMask() override;

    uint8_t Alpha() const { return alpha_; }
    void SetAlpha(uint8_t value);

    const TiPaintMethod& PaintCallback() const { return paintCallback_; }
    void SetPaintCallback(const TiPaintMethod& callback) { paintCallback_ = callback; }

    // The mask as held (inverted while Alpha is 0); null when none is loaded.
    const TiBitmap8* MaskImage() const { return mask_.get(); }

    int32_t ImageWidth() const override;
    int32_t ImageHeight() const override;

    // Nothing when loaded. A mask that cannot be decoded is left out: the
    // effect then draws unmasked.
    void Load(TiLoader* loader) override;
    void Unload() override;

    // Calls the paint callback and blends the result as described above.
    void Paint(TiBitmap24& buffer, const TRect& rect, int32_t tileOffsetY,
               int32_t tileOffsetX) override;

private:
    uint8_t alpha_ = 0;
    std::unique_ptr<TiBitmap8> mask_;
    TiPaintMethod paintCallback_;
};
