#pragma once
// TDXDrawDisplay: the display mode a scene display asks for when it runs
// full screen (doFullScreen): the size and colour depth, and whether the
// depth, the aspect ratio and the size must be kept exactly. Windowed
// displays, the only kind the runtime shows, keep the settings and let the
// window's own size and depth stand.

#include "components/Components.h"

#include <cstdint>

class TDXDrawDisplay : public TPersistent {
    HEARTH_CLASS(TDXDrawDisplay, TPersistent)
    TDXDrawDisplay();

    int32_t BitCount() const { return bitCount_; }
    void SetBitCount(int32_t value) { bitCount_ = value; }
    bool FixedBitCount() const { return fixedBitCount_; }
    void SetFixedBitCount(bool value) { fixedBitCount_ = value; }
    bool FixedRatio() const { return fixedRatio_; }
    void SetFixedRatio(bool value) { fixedRatio_ = value; }
    bool FixedSize() const { return fixedSize_; }
    void SetFixedSize(bool value) { fixedSize_ = value; }
    int32_t Width() const { return width_; }
    void SetWidth(int32_t value) { width_ = value; }
    int32_t Height() const { return height_; }
    void SetHeight(int32_t value) { height_ = value; }

private:
    int32_t bitCount_ = 8;
    bool fixedBitCount_ = true;
    bool fixedRatio_ = true;
    bool fixedSize_ = false;
    int32_t width_ = 640;
    int32_t height_ = 480;
};
