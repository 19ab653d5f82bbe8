#pragma once
// TiAnimation: a fill item that shows one frame of a picture of frames at a
// time. The picture is a grid of cells of the item's view size, read left to
// right and top to bottom; while FramePlay is on the animation advances at
// most one frame per director frame, never faster than FrameInterval, and at
// the end jumps back to FrameLoopJump or stays on the last frame.

#include "scenes/iFills.h"

class TiAnimation : public TiItemFill {
    HEARTH_CLASS(TiAnimation, TiItemFill)
    explicit TiAnimation(TComponent* owner);

    int32_t FrameActive() const { return frameActive_; }
    void SetFrameActive(int32_t frame);
    int32_t FrameCount() const { return frameCount_; }
    void SetFrameCount(int32_t count);
    double FrameInterval() const { return frameInterval_; }
    void SetFrameInterval(double milliseconds);
    double FrameFPS() const { return 1000.0 / frameInterval_; }
    void SetFrameFPS(double fps);
    bool FramePlay() const { return framePlay_; }
    void SetFramePlay(bool play);
    bool FrameLoop() const { return frameLoop_; }
    void SetFrameLoop(bool loop) { frameLoop_ = loop; }
    int32_t FrameLoopJump() const { return frameLoopJump_; }
    void SetFrameLoopJump(int32_t frame) { frameLoopJump_ = frame; }

    // Whole cells of the view size in the picture; 0 without a picture.
    int32_t FramesInPicture() const;
    void DoFramePrepare(double seconds) override;

private:
    int32_t Columns() const;

    int32_t frameActive_ = 0;
    int32_t frameCount_ = 0;
    double frameInterval_ = 50;
    bool framePlay_ = false;
    bool frameLoop_ = true;
    int32_t frameLoopJump_ = 0;
    // Seconds since the last frame change.
    double elapsed_ = 0;
};
