/*
 * Two frame animations for pages. TiAnimationOld flips through a list of bitmaps, optionally with
 * masks, and paints the current one at its position. TiAnimationTileOld selects one tile of a grid
 * image, FrameCountX by FrameCountY. Each one has a clock that calls NextFrame, and the clock is
 * told when the page has been shown and before it hides. Frame values read from a stream are
 * stored as they come and fitted to the real frame count later.
 */
#include "pages/iAnimationsOld.h"

#include "imaging/iBitmapsOld.h"
#include "components/Properties.h"

#include <algorithm>

// --- TiAnimationOld ---

const TClassInfo& TiAnimationOld::StaticClassInfo()
{
    using C = TiAnimationOld;
    static const TClassInfo info = TClassInfo::Make<C>("TiAnimationOld", {
        Property("Bitmaps", &C::Bitmaps),
        Property("Masks", &C::Masks),
        Property("Frame", &C::Frame, &C::SetFrame),
        Property("Interval", &C::Interval, &C::SetInterval),
        Property("Animate", &C::Animate, &C::SetAnimate),
        Property("Loop", &C::Loop, &C::SetLoop),
    });
    return info;
}

TiAnimationOld::TiAnimationOld(TComponent* owner)
    : TiEffectControl(owner), clock_(this, [this] { NextFrame(); })
{
    // The bitmap and mask lists are adopted as parts of this control.
    AdoptPart(bitmaps_);
    AdoptPart(masks_);
}

TiAnimationOld::~TiAnimationOld() = default;

void TiAnimationOld::SetFrame(uint16_t value)
{
    // An unchanged value returns early, with no redraw.
    if (value == frame_)
        return;
    // While the stream is read there are no pictures yet to count round.
    if (IsLoading()) {
        // Stored without wrapping or redrawing, since the bitmaps have not been loaded yet.
        frame_ = value;
        return;
    }
    const int count = bitmaps_.Count();
    if (count == 0) {
        // With no pictures the frame is forced to 0 and nothing is redrawn.
        frame_ = 0;
        return;
    }
    // The value wraps around the pictures: with 4 bitmaps, 5 becomes frame 1.
    frame_ = uint16_t(value % count);
    Invalidate();
}

void TiAnimationOld::NextFrame()
{
    // The clock decides whether a further frame is due from the current frame and the count.
    // Stepping then goes through SetFrame, which wraps.
    if (clock_.NextFrameDue(frame_, bitmaps_.Count()))
        SetFrame(uint16_t(frame_ + 1));
}

void TiAnimationOld::Paint(TiBitmap24& buffer)
{
    TiBitmap24* picture = bitmaps_.Bitmap(frame_);
    // A frame index without a bitmap paints nothing.
    if (!picture)
        return;
    // Without any masks, every frame is drawn as a plain opaque picture.
    if (masks_.Count() == 0) {
        picture->Draw(buffer, Left(), Top());
        return;
    }
    // A frame whose mask is missing would show its whole box: it is left out.
    if (TiBitmap8* mask = masks_.Mask(frame_))
        buffer.DrawMasked(*picture, *mask, Left(), Top());
}

void TiAnimationOld::AfterShow()
{
    // The base handling runs before the clock is told the page is shown.
    TiEffectControl::AfterShow();
    clock_.PageShown();
}

void TiAnimationOld::BeforeHide()
{
    TiEffectControl::BeforeHide();
    // The clock is told the page is hiding after the base handling.
    clock_.PageHiding();
}

void TiAnimationOld::LoadMedia(TiLoader* loader)
{
    // Bitmaps and masks are loaded through the same loader, and may be null.
    bitmaps_.Load(loader);
    masks_.Load(loader);
}

void TiAnimationOld::UnloadMedia()
{
    bitmaps_.Unload();
    masks_.Unload();
}

// --- TiAnimationTileOld ---

const TClassInfo& TiAnimationTileOld::StaticClassInfo()
{
    using C = TiAnimationTileOld;
    static const TClassInfo info = TClassInfo::Make<C>("TiAnimationTileOld", {
        Property("FrameActive", &C::FrameActive, &C::SetFrameActive),
        Property("FrameCountX", &C::FrameCountX, &C::SetFrameCountX),
        Property("FrameCountY", &C::FrameCountY, &C::SetFrameCountY),
        Property("Interval", &C::Interval, &C::SetInterval),
        Property("Animate", &C::Animate, &C::SetAnimate),
        Property("Loop", &C::Loop, &C::SetLoop),
    });
    return info;
}

TiAnimationTileOld::TiAnimationTileOld(TComponent* owner)
    : TiEffectImage(owner), clock_(this, [this] { NextFrame(); })
{
}

TiAnimationTileOld::~TiAnimationTileOld() = default;

int64_t TiAnimationTileOld::FrameCount() const
{
    // Computed in 64 bits, so large grid sizes cannot overflow the product.
    return int64_t(frameCountX_) * frameCountY_;
}

void TiAnimationTileOld::SetFrameActive(int32_t value)
{
    // Equal values return early, even during loading.
    if (value == frameActive_)
        return;
    // The frame counts may follow in the stream: the frame is placed once
    // the stream has been read.
    if (IsLoading())
        frameActive_ = value;
    else
        ShowFrame(value);
}

void TiAnimationTileOld::ShowFrame(int32_t value)
{
    const int64_t count = FrameCount();
    // Negative values become 0, and others wrap around the grid. With 4 by 3 tiles, 14 becomes
    // frame 2.
    const int32_t frame = count > 0 ? int32_t(std::max(value, 0) % count) : 0;
    frameActive_ = frame;
    // The tile is chosen row by row. Frame 5 on a 4-wide grid is tile x 1, y 1. An empty grid
    // selects tile 0, 0.
    ChangePart(*Effect(), [&] {
        Effect()->SetTileX(count > 0 ? frame % frameCountX_ : 0);
        Effect()->SetTileY(count > 0 ? frame / frameCountX_ : 0);
    });
}

void TiAnimationTileOld::Loaded()
{
    TiEffectImage::Loaded();
    // Places the frame stored while loading, now that both frame counts are known.
    ShowFrame(frameActive_);
}

void TiAnimationTileOld::NextFrame()
{
    // Steps through SetFrameActive, which wraps via ShowFrame.
    if (clock_.NextFrameDue(frameActive_, FrameCount()))
        SetFrameActive(frameActive_ + 1);
}

void TiAnimationTileOld::AfterShow()
{
    TiEffectImage::AfterShow();
    // The base handling runs first, then the clock starts following the shown page.
    clock_.PageShown();
}

void TiAnimationTileOld::BeforeHide()
{
    TiEffectImage::BeforeHide();
    // The clock is told last, after the base class has prepared to hide.
    clock_.PageHiding();
}
