// The cache that cover and tile transitions build their frames in, the
// cover (the target uncovering behind a coloured band) and the double wipe
// with a bar (buffers only).

#include "core/iFunctions.h"
#include "imaging/iBitmapsOld.h"
#include "pages/TransitionAxes.h"
#include "pages/TransitionOwners.h"
#include "pages/TransitionParts.h"
#include "pages/iTransitions.h"
#include "platform/Controls.h"

#include <algorithm>

// --- Cache ---

const TClassInfo& TiTransitionCache::StaticClassInfo()
{
    static const TClassInfo info = TClassInfo::Make<TiTransitionCache>("TiTransitionCache", {});
    return info;
}

TiTransitionCache::TiTransitionCache() : cache_(std::make_unique<TiBitmap24>()) {}

TiTransitionCache::~TiTransitionCache() = default;

void TiTransitionCache::Start()
{
    if (!CopyPicture(*cache_, Source(), Target()))
        cache_->SetSize(0, 0);
    Prepare();
    // Without steps the only frame is the last one.
    if (Steps() <= 0)
        CopyFromTarget(cache_->View());
    TiTransition::Start();
}

void TiTransitionCache::PaintToDC(TCanvas& dc)
{
    CopyToDC(dc, *cache_, cache_->VisibleRect(), 0, 0);
}

void TiTransitionCache::PaintToBuffer(TiBitmap24& buffer, const TRect& rect)
{
    const TRect part = MakeRect(0, 0, std::min(cache_->VisibleWidth(), rect.Width),
                                std::min(cache_->VisibleHeight(), rect.Height));
    CopyToBuffer(buffer, *cache_, part, rect.Left, rect.Top);
}

void TiTransitionCache::RestoreFromSource(const TRect& part)
{
    if (const TiBitmap24* source = Source())
        source->Draw(*cache_, part, part.Left, part.Top);
    else
        cache_->FillRect(part, clBlack);
}

void TiTransitionCache::CopyFromTarget(const TRect& part)
{
    if (const TiBitmap24* target = Target())
        target->Draw(*cache_, part, part.Left, part.Top);
}

void TiTransitionCache::PartChanged(const TRect& part)
{
    if (CanInvalidatePart(Owner()))
        InvalidateOwnerPart(Owner(), part);
    else
        wholeChanged_ = true;
}

void TiTransitionCache::CommitChanges()
{
    if (!wholeChanged_)
        return;
    wholeChanged_ = false;
    InvalidateOwner(Owner());
}

// --- Cover ---

const TClassInfo& TiTransitionCover::StaticClassInfo()
{
    static const TClassInfo info = TClassInfo::Make<TiTransitionCover>("TiTransitionCover", {});
    return info;
}

void TiTransitionCover::SetStep(int32_t step)
{
    if (step == Step())
        return;
    const double from = FrameAt(Step()).Fraction();
    const TiTransitionFrame to = FrameAt(step);
    TiBitmap24& cache = MutableCache();
    const int32_t w = cache.VisibleWidth(), h = cache.VisibleHeight();
    const int32_t band = std::max(0, Size());
    // The target's part that appeared, the band ahead of it, and what to repaint.
    // Along the axis: q and r bound the revealed part, the band runs ahead.
    const TTransitionAxis axis(Direction());
    const int32_t l = axis.Along(w, h), across = axis.Across(w, h);
    TRect revealed, bar, changed;
    if (axis.Forward()) {
        const int32_t r = Round(l * (1 - from)), q = Round(l * (1 - to.Fraction()));
        revealed = axis.Band(q, r - q, 0, across);
        bar = axis.Band(q - band, band, 0, across);
        changed = axis.Band(q - band, r + band - q, 0, across);
    } else {
        const int32_t q = Round(l * from), r = Round(l * to.Fraction());
        revealed = axis.Band(q, r - q, 0, across);
        bar = axis.Band(r, band, 0, across);
        changed = axis.Band(q, r + band - q, 0, across);
    }
    if (!RectEmpty(revealed))
        CopyFromTarget(revealed);
    if (band > 0 && to.Step < to.Steps)
        cache.FillRect(bar, Color());
    if (!RectEmpty(changed))
        PartChanged(changed);
    CommitChanges();
    StoreStep(step);
}

// --- Cover twice: wipe away, wipe in ---

const TClassInfo& TiTransitionCoverTwice::StaticClassInfo()
{
    static const TClassInfo info = TClassInfo::Make<TiTransitionCoverTwice>("TiTransitionCoverTwice", {});
    return info;
}

TiBitmap24* TiTransitionCoverTwice::PictureAt(const TiTransitionFrame& frame) const
{
    return frame.FirstHalf() ? Source() : Target();
}

TiTransitionCoverTwice::TWipe TiTransitionCoverTwice::WipeAt(const TiTransitionFrame& frame,
                                                             const TiBitmap24& picture,
                                                             const TRect& area) const
{
    const double s = frame.Step, n = frame.Steps;
    const bool first = frame.FirstHalf();
    // A: the edge moving from the start of the picture to its end and back
    // (the shown part lies after it); B: from the end to the start and back
    // (the shown part lies before it).
    auto along = [&](int32_t length) {
        return first ? Round(2 * s * length / n) : Round((2 - 2 * s / n) * length);
    };
    auto back = [&](int32_t length) {
        return first ? Round((1 - 2 * s / n) * length) : Round(length * (2 * s / n - 1));
    };
    const TTransitionAxis axis(Direction());
    const int32_t length = axis.Length(picture);
    const int32_t shown = std::min(length, axis.Along(area.Width, area.Height));
    const int32_t shownAcross = std::min(axis.Across(picture.VisibleWidth(), picture.VisibleHeight()),
                                         axis.Across(area.Width, area.Height));
    const int32_t start = axis.Along(area.Left, area.Top), side = axis.Across(area.Left, area.Top);
    const int32_t breadth = axis.Across(area.Width, area.Height), bar = Size();
    // At the middle the bar stands just inside the picture's far edge.
    const int32_t middle = 2 * frame.Step == frame.Steps ? bar : 0;
    TWipe wipe;
    if (axis.Forward()) {
        const int32_t e = std::min(back(length), shown);
        wipe.Part = axis.Band(0, e, 0, shownAcross);
        wipe.Edge = e;
        wipe.Bar = axis.Band(start + e - bar + middle, bar, side, breadth);
    } else {
        const int32_t e = along(length);
        wipe.Part = axis.Band(e, shown - e, 0, shownAcross);
        wipe.Edge = e;
        wipe.Bar = axis.Band(start + e - middle, bar, side, breadth);
    }
    return wipe;
}

void TiTransitionCoverTwice::PaintToBuffer(TiBitmap24& buffer, const TRect& rect)
{
    const TiTransitionFrame frame = PaintFrame();
    const TiBitmap24* picture = PictureAt(frame);
    if (!picture)
        return;
    const TWipe wipe = WipeAt(frame, *picture, rect);
    CopyToBuffer(buffer, *picture, wipe.Part, rect.Left + wipe.Part.Left, rect.Top + wipe.Part.Top);
    if (Size() > 0 && frame.Step < frame.Steps)
        buffer.FillRect(wipe.Bar, Color());
}

void TiTransitionCoverTwice::SetStep(int32_t step)
{
    const int32_t previous = Step();
    StoreStep(step);
    TControl* owner = Owner();
    if (step == previous || !owner)
        return;
    const TiTransitionFrame from = FrameAt(previous), to = FrameAt(step);
    // Past the middle the other picture is shown: everything changes.
    if (from.FirstHalf() != to.FirstHalf()) {
        InvalidateOwner(owner);
        return;
    }
    const TiBitmap24* picture = PictureAt(to);
    if (!picture)
        return;
    const TRect area = MakeRect(0, 0, std::min(owner->Width(), picture->VisibleWidth()),
                                std::min(owner->Height(), picture->VisibleHeight()));
    const int32_t a = WipeAt(from, *picture, area).Edge, b = WipeAt(to, *picture, area).Edge;
    // The band the edge crossed, widened by the bar on both sides (the bar
    // lies on either side of the edge, and moves by its size at the middle).
    const int32_t bar = std::max(0, Size());
    const int32_t first = std::min(a, b) - bar, end = std::max(a, b) + bar;
    const TTransitionAxis axis(Direction());
    InvalidateOwnerRect(owner, axis.Band(first, end - first, 0, axis.Across(owner->Width(), owner->Height())));
}
