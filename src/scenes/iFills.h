#pragma once
// Fill items: an item that shows a scene graphic (a picture, a mask painted
// in a colour, a colour fill) over its screen rectangle. TiFillPublic holds
// the graphic; TiItemFill prepares it through its director (display, kind of
// frame buffer, filer) and draws it into the frame each frame.

#include "imaging/iGraphics.h"
#include "scenes/iItems.h"

class TiFillPublic : public TPersistent {
    HEARTH_CLASS(TiFillPublic, TPersistent)
    TiFillPublic();
    TiGraphicPublic* Graphic() { return &graphic_; }
    const TiGraphicPublic& GraphicRef() const { return graphic_; }

private:
    TiGraphicPublic graphic_;
};

class TiItemFill : public TiItem {
    HEARTH_CLASS(TiItemFill, TiItem)
    explicit TiItemFill(TComponent* owner);
    ~TiItemFill() override;

    TiFillPublic* Fill() { return &fill_; }
    TiGraphic& Graphic() { return *fill_.Graphic(); }

    bool DoPrepareOn() override;
    void DoPrepareOff() override;
    void BoundsUpdate() override;
    void DoFrameRender() override;
    bool CoversOpaquely(const TRect& area) const override;

protected:
    TiPointReal NaturalSize() const override;

private:
    TiFillPublic fill_;
    bool changing_ = false;
};
