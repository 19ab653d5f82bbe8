/*
 * Plays a picture laid out as a grid of frames. The fill's picture is cut into tiles of the view
 * size, numbered row by row, and the active frame picks its tile through the fill's TileSet.
 * DoFramePrepare is given elapsed seconds and advances at most one frame per call. At the last
 * frame it loops or stays put.
 */
#include "scenes/iAnimations.h"

#include "components/Properties.h"

#include <algorithm>
#include <cmath>

const TClassInfo& TiAnimation::StaticClassInfo()
{
    static const TClassInfo info = TClassInfo::Make<TiAnimation>("TiAnimation", {
        Property("FrameActive", &TiAnimation::FrameActive, &TiAnimation::SetFrameActive),
        Property("FrameCount", &TiAnimation::FrameCount, &TiAnimation::SetFrameCount),
        Property("FrameInterval", &TiAnimation::FrameInterval, &TiAnimation::SetFrameInterval),
        Property("FrameFPS", &TiAnimation::FrameFPS, &TiAnimation::SetFrameFPS).NotStored(),
        Property("FramePlay", &TiAnimation::FramePlay, &TiAnimation::SetFramePlay),
        Property("FrameLoop", &TiAnimation::FrameLoop, &TiAnimation::SetFrameLoop),
        Property("FrameLoopJump", &TiAnimation::FrameLoopJump, &TiAnimation::SetFrameLoopJump),
    });
    return info;
}

TiAnimation::TiAnimation(TComponent* owner) : TiItemFill(owner) {}

int32_t TiAnimation::Columns() const
{
    const int32_t width = FillRef().FillSize().X;
    if (ViewSizeX() <= 0 || width <= 0)
        return 0;
    // A 400-wide picture with a 100-wide view gives 4 columns; a zero size on either side gives 0,
    // which also makes FramesInPicture 0.
    return int32_t(std::floor(width / ViewSizeX()));
}

int32_t TiAnimation::FramesInPicture() const
{
    const int32_t height = FillRef().FillSize().Y;
    if (ViewSizeY() <= 0 || height <= 0)
        return 0;
    return Columns() * int32_t(std::floor(height / ViewSizeY()));
}

void TiAnimation::SetFrameActive(int32_t frame)
{
    frame = std::max(frame, 0);
    // A FrameCount of 0 means every frame the picture holds; a limit of 0 still leaves frame 0.
    const int32_t limit = frameCount_ > 0 ? frameCount_ : FramesInPicture();
    frame = std::min(frame, std::max(limit - 1, 0));
    frameActive_ = frame;
    const int32_t columns = Columns();
    // Frame 6 with 4 columns selects tile (2, 1); with no columns the frame is stored but no tile
    // is set.
    if (columns > 0)
        Fill()->TileSet(frame % columns, frame / columns);
}

void TiAnimation::SetFrameCount(int32_t count)
{
    count = std::max(count, 0);
    // Before preparation the count is kept as given. Reapplying FrameActive below clamps the
    // active frame to the new count.
    if (Prepared())
        count = std::min(count, FramesInPicture());
    frameCount_ = count;
    SetFrameActive(frameActive_);
}

void TiAnimation::SetFrameInterval(double milliseconds)
{
    frameInterval_ = milliseconds > 0 ? milliseconds : 1;
}

void TiAnimation::SetFrameFPS(double fps)
{
    // 25 fps gives 40 ms; zero or negative fps gives 1000 ms.
    SetFrameInterval(fps > 0 ? 1000.0 / fps : 1000);
}

void TiAnimation::SetFramePlay(bool play)
{
    if (play == framePlay_)
        return;
    framePlay_ = play;
    // Starting or stopping resets the timer, so a new run waits a full interval.
    elapsed_ = 0;
}

void TiAnimation::DoFramePrepare(double seconds)
{
    if (!framePlay_)
        return;
    elapsed_ += seconds;
    // With a 40 ms interval and 0.016 s steps, the frame advances on the third step (48 ms) and
    // the extra 8 ms is dropped.
    if (elapsed_ * 1000 < frameInterval_)
        return;
    // The rest is dropped: never more than one frame per director frame.
    // Cleared first, as a redraw of the new frame may run a frame at once.
    elapsed_ = 0;
    const int32_t count = frameCount_ > 0 ? frameCount_ : FramesInPicture();
    // At the last frame without FrameLoop, the animation stays there while still playing; with it,
    // it jumps to FrameLoopJump, as clamped by SetFrameActive.
    if (frameActive_ + 1 < count)
        SetFrameActive(frameActive_ + 1);
    else if (frameLoop_)
        SetFrameActive(frameLoopJump_);
}
