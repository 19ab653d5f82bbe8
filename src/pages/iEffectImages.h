#pragma once
// TiEffectImage: a control that draws one effect (a picture with its
// placement, tiles, mask, transparency and filters) over its bounds.
//
// It can take its picture's size, be hit only where its mask is opaque
// enough, and let a drag pan its picture or its mask inside its bounds;
// a panned picture starts unpanned each time its page is shown. Its mask's
// transparency can be animated.

#include "animation/ActionTargets.h"
#include "imaging/iEffects.h"
#include "pages/iEffectControls.h"

class TiEffectImage : public TiEffectControl, public TiAlphaTarget {
    HEARTH_CLASS(TiEffectImage, TiEffectControl)
    explicit TiEffectImage(TComponent* owner);

    // What is drawn.
    TiEffect* Effect() const { return &effect_; }

    // Hit only where the effect's mask is opaque enough.
    bool MaskShape() const { return maskShape_; }
    void SetMaskShape(bool value) { maskShape_ = value; }
    // Take the width or height of the effect's picture (when it has one).
    bool AutoWidth() const { return autoWidth_; }
    void SetAutoWidth(bool value);
    bool AutoHeight() const { return autoHeight_; }
    void SetAutoHeight(bool value);
    // A drag pans the picture or the mask inside the control.
    bool ScrollBitmap() const { return scrollBitmap_; }
    void SetScrollBitmap(bool value) { scrollBitmap_ = value; }
    bool ScrollMask() const { return scrollMask_; }
    void SetScrollMask(bool value) { scrollMask_ = value; }

    // --- TiControl ---

    void Paint(TiBitmap24& buffer) override;
    bool HitTest(int x, int y) const override;
    bool CanScroll() const override;
    // The base limits, then the picture and the mask that pan keep within
    // the same border rule against the control's size.
    void ClampScroll(int& dx, int& dy, TiScrollBorder border) override;
    // The base steps, then the picture and the mask that pan move.
    void ScrollBy(int& dx, int& dy, TiScrollBorder border) override;
    // The panned picture's offset (else the panned mask's; else 0).
    int GetScrollX() const override;
    int GetScrollY() const override;
    // Sets the offset of the picture and the mask that pan.
    void SetScrollX(int value) override;
    void SetScrollY(int value) override;
    // Unpans the picture and the mask.
    void BeforeShow() override;

    // --- TiAlphaTarget: the Alpha of the effect's mask ---

    uint8_t GetActionAlpha() const override;
    void SetActionAlpha(uint8_t alpha) override;

protected:
    void LoadMedia(TiLoader* loader) override;
    void UnloadMedia() override;

private:
    void ApplyAutoSize();
    // The layers a drag pans, as the scroll settings choose them.
    std::vector<TiEffectLayer*> PannedLayers() const;
    // Runs move on each panned layer, redrawing the control once.
    template<class F>
    void PanLayers(F&& move);

    // Mutable: the effect's accessors are not const, reading it included.
    mutable TiEffect effect_;
    bool maskShape_ = false;
    bool autoWidth_ = false;
    bool autoHeight_ = false;
    bool scrollBitmap_ = false;
    bool scrollMask_ = false;
};
