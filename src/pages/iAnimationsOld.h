#pragma once
// The frame animations of the page engine. Each runs on a clock of its own
// (every Interval milliseconds, 50 at first) while Animate is on and its page
// is shown; at the last frame it starts again with Loop, or stops (Animate
// goes off).
//
// TiAnimationOld shows a sequence of pictures (Bitmaps), each drawn through
// the mask of the same number when there are masks (Masks).
//
// TiAnimationTileOld shows one tile of its effect's picture at a time: the
// picture holds FrameCountX frames per row and FrameCountY rows, and frame
// n is the tile in column n mod FrameCountX, row n div FrameCountX.

#include "pages/FrameClocks.h"
#include "pages/iBitmapLists.h"
#include "pages/iEffectImages.h"

#include <cstdint>

class TiTimerOld;

class TiAnimationOld : public TiEffectControl {
    HEARTH_CLASS(TiAnimationOld, TiEffectControl)
    explicit TiAnimationOld(TComponent* owner);
    ~TiAnimationOld() override;

    // The frames (colour pictures) and their masks (8-bit).
    TiBitmaps* Bitmaps() { return &bitmaps_; }
    TiBitmaps* Masks() { return &masks_; }

    // The frame shown; with frames, a value past the last counts round
    // (mod the count); without any it is 0.
    uint16_t Frame() const { return frame_; }
    void SetFrame(uint16_t value);
    uint16_t Interval() const { return clock_.Interval(); }
    void SetInterval(uint16_t value) { clock_.SetInterval(value); }
    bool Animate() const { return clock_.Animate(); }
    void SetAnimate(bool value) { clock_.SetAnimate(value, IsShowing()); }
    // After the last frame, start again (else stop).
    bool Loop() const { return clock_.Loop(); }
    void SetLoop(bool value) { clock_.SetLoop(value); }
    // The clock's timer (its ticks advance the frames).
    TiTimerOld* Timer() const { return clock_.Timer(); }

    // --- TiControl ---

    void Paint(TiBitmap24& buffer) override;
    void AfterShow() override;
    void BeforeHide() override;

protected:
    void LoadMedia(TiLoader* loader) override;
    void UnloadMedia() override;

private:
    void NextFrame();

    TiBitmaps bitmaps_{TiBitmapsKind::bss24BitsColor};
    TiBitmaps masks_{TiBitmapsKind::bss8BitsMask};
    uint16_t frame_ = 0;
    TiFrameClock clock_;
};

class TiAnimationTileOld : public TiEffectImage {
    HEARTH_CLASS(TiAnimationTileOld, TiEffectImage)
    explicit TiAnimationTileOld(TComponent* owner);
    ~TiAnimationTileOld() override;

    // The frame shown: negative values count as 0, values past the last
    // count round; 0 while there are no frames.
    int32_t FrameActive() const { return frameActive_; }
    void SetFrameActive(int32_t value);
    // Frames per row of the picture, and rows.
    int32_t FrameCountX() const { return frameCountX_; }
    void SetFrameCountX(int32_t value) { frameCountX_ = value; }
    int32_t FrameCountY() const { return frameCountY_; }
    void SetFrameCountY(int32_t value) { frameCountY_ = value; }
    // FrameCountX x FrameCountY.
    int64_t FrameCount() const;
    uint16_t Interval() const { return clock_.Interval(); }
    void SetInterval(uint16_t value) { clock_.SetInterval(value); }
    bool Animate() const { return clock_.Animate(); }
    void SetAnimate(bool value) { clock_.SetAnimate(value, IsShowing()); }
    bool Loop() const { return clock_.Loop(); }
    void SetLoop(bool value) { clock_.SetLoop(value); }
    TiTimerOld* Timer() const { return clock_.Timer(); }

    // --- TiControl ---

    void AfterShow() override;
    void BeforeHide() override;
    // A frame read from the stream is shown once the counts are known too.
    void Loaded() override;

private:
    void NextFrame();
    // The frame, counted round, becomes the effect's tile.
    void ShowFrame(int32_t value);

    int32_t frameActive_ = 0;
    int32_t frameCountX_ = 1;
    int32_t frameCountY_ = 1;
    TiFrameClock clock_;
};
