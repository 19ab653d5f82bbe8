#pragma once
// What an effect bitmap and an effect mask share: a picture file placed with
// an offset that scrolling changes, positioned relative to the drawing
// rectangle or in container coordinates, and drawn for a control-sized tile.

#include "core/iRects.h"
#include "imaging/iPersistents.h"

#include <cstdint>
#include <string>

class TiBitmap24;
class TiBitmapAbstract;

// A picture file name, resolved by the loader ("i\layout\ekran\bg.png").
using TiBitmapFileName = std::string;

// The part of the buffer's ClipArea that lies on the buffer: nothing beyond
// it can be drawn, so copies and tile runs stop there.
TRect DrawableArea(const TiBitmapAbstract& buffer);

// Positions are worked out in 64 bits and handed to the drawing operations
// cut to 32 bits: anything that far out lies outside every buffer anyway.
int32_t SaturateToInt32(int64_t value);

class TiEffectLayer : public TiPersistent {
    HEARTH_CLASS(TiEffectLayer, TiPersistent)
    TiEffectLayer() = default;

    const TiBitmapFileName& FileName() const { return fileName_; }
    // When different: store, Reload, Changed.
    void SetFileName(const TiBitmapFileName& value);
    bool CoordinateParent() const { return coordinateParent_; }
    // When different: store, Changed.
    void SetCoordinateParent(bool value);

    // The shift of the picture, changed by scrolling; Changed when it moves.
    int32_t OffsetX() const { return offsetX_; }
    int32_t OffsetY() const { return offsetY_; }
    void SetOffsetX(int32_t value) { MoveTo(value, offsetY_); }
    void SetOffsetY(int32_t value) { MoveTo(offsetX_, value); }
    void MoveBy(int32_t dx, int32_t dy);

    // Visible size of the loaded picture; 0 when there is none.
    virtual int32_t ImageWidth() const = 0;
    virtual int32_t ImageHeight() const = 0;

    // Limits a proposed scroll (dx, dy) of the picture against the area
    // (0, 0, width, height): mode 1 keeps the picture inside the area, mode 2
    // keeps a larger picture covering it; other modes change nothing.
    void ClampImageScroll(int32_t& dx, int32_t& dy, int32_t width, int32_t height, int mode) const;

    // Draws into buffer for the drawing rectangle rect (buffer coordinates),
    // the picture shifted left and up by the tile offsets; limited to the
    // buffer's ClipArea.
    virtual void Paint(TiBitmap24& buffer, const TRect& rect, int32_t tileOffsetY,
                       int32_t tileOffsetX) = 0;

protected:
    // Decodes FileName into buffer through the loader, or from the file
    // itself without one. A file found nowhere leaves the buffer as it is;
    // a decoder's error raises.
    void LoadPicture(TiBitmapAbstract& buffer, TiLoader* loader) const;

private:
    void MoveTo(int32_t x, int32_t y);

    TiBitmapFileName fileName_;
    bool coordinateParent_ = false;
    int32_t offsetX_ = 0;
    int32_t offsetY_ = 0;
};
