/*
 * Animates a control toward a target point, size, scroll offset or mask alpha, one value per
 * frame, within the TiAction framework. TiActionPosition does the work for the three point
 * actions: Prepare measures the straight distance from the snapshot to (X, Y), ApplyFrame places
 * each frame's point, and ApplyFinal puts down the exact target. TiActionSize and TiActionScroll
 * only change which pair of values ReadPoint and ApplyPoint read and write. TiActionAlpha follows
 * the same Prepare, ApplyFrame, ApplyFinal order on one integer. Each action reaches its target
 * through ActionFor() with a dynamic_cast, and reads or writes nothing when the cast fails.
 */
#include "animation/iActionsControls.h"

#include "core/CodePages.h"
#include "platform/Controls.h"
#include "components/Properties.h"

#include <cmath>

// --- TiActionPosition ---

const TClassInfo& TiActionPosition::StaticClassInfo()
{
    static const TClassInfo info = TClassInfo::Make<TiActionPosition>("TiActionPosition", {
        Property("X", &TiActionPosition::X),
        Property("Y", &TiActionPosition::Y),
    });
    return info;
}

TiActionPosition::TiActionPosition(TComponent* owner) : TiAction(owner) {}

TControl* TiActionPosition::TargetControl() const
{
    return dynamic_cast<TControl*>(ActionFor());
}

bool TiActionPosition::Accepts(TComponent* target) const
{
    // Any TControl is accepted; TiActionSize inherits this check, while TiActionScroll narrows it
    // to scroll targets.
    return dynamic_cast<TControl*>(target) != nullptr;
}

bool TiActionPosition::ReadPoint(int& x, int& y) const
{
    const TControl* control = TargetControl();
    // Without a control target nothing is written, so x and y keep their previous values.
    if (!control)
        return false;
    x = control->Left();
    y = control->Top();
    return true;
}

void TiActionPosition::ApplyPoint(int x, int y)
{
    if (TControl* control = TargetControl())
        control->SetBounds(x, y, control->Width(), control->Height());
}

void TiActionPosition::ReadFromTarget()
{
    // ReadPoint is virtual, so the subclasses fill X and Y with a width and height or with scroll
    // offsets; with no target, X and Y stay as they were.
    ReadPoint(X, Y);
}

void TiActionPosition::Prepare()
{
    // The base Prepare runs first, and the snapshot is read only after it.
    TiAction::Prepare();
    const auto* start = static_cast<const TiActionPosition*>(Snapshot());
    // dx_ and dy_ are the offsets from the snapshot's point to the target; with no snapshot both
    // are 0, so the action takes no frames.
    dx_ = start ? double(X) - start->X : 0;
    dy_ = start ? double(Y) - start->Y : 0;
    // e is the straight-line length: from (0, 0) to (30, 40), dx_ = 30 and dy_ = 40, so e = 50 and
    // the motion is computed over 50 units.
    const double e = std::sqrt(dx_ * dx_ + dy_ * dy_);
    if (e > 0) {
        // Along the path; each axis travels dx / e (dy / e) of it.
        motion_ = ComputeMotion(e, 0);
        SetFrameCount(motion_.Frames);
    } else {
        // A zero-length move gets an empty motion and zero frames.
        motion_ = TiMotion();
        SetFrameCount(0);
    }
}

void TiActionPosition::ApplyFrame()
{
    const auto* start = static_cast<const TiActionPosition*>(Snapshot());
    // Without a snapshot, or once the last frame is reached, the exact target is applied instead
    // of an interpolated point.
    if (!start || FrameNumber() >= FrameCount()) {
        ApplyFinal();
        return;
    }
    const uint32_t n = FrameNumber();
    // Each axis adds motion_.Travel of its own offset to the snapshot's coordinate, so both axes
    // share one motion and arrive together.
    ApplyPoint(RoundFrameValue(start->X + motion_.Travel(dx_, n)), RoundFrameValue(start->Y + motion_.Travel(dy_, n)));
}

void TiActionPosition::ApplyFinal()
{
    // ApplyFinal writes (X, Y) through the virtual ApplyPoint, so the size and scroll actions land
    // on their own exact targets.
    ApplyPoint(X, Y);
}

std::string TiActionPosition::DisplayName() const
{
    // The display name is a UTF-8 literal passed through CodePageFromUtf8.
    return CodePageFromUtf8("położenie");
}

// --- TiActionSize ---

const TClassInfo& TiActionSize::StaticClassInfo()
{
    static const TClassInfo info = TClassInfo::Make<TiActionSize>("TiActionSize", {});
    return info;
}

// TiActionSize inherits Prepare, ApplyFrame and ApplyFinal, so width and height move along the
// same straight line, with X as the width and Y as the height.
TiActionSize::TiActionSize(TComponent* owner) : TiActionPosition(owner) {}

bool TiActionSize::ReadPoint(int& x, int& y) const
{
    const TControl* control = TargetControl();
    if (!control)
        return false;
    x = control->Width();
    y = control->Height();
    return true;
}

void TiActionSize::ApplyPoint(int x, int y)
{
    if (TControl* control = TargetControl())
        control->SetBounds(control->Left(), control->Top(), x, y);
}

std::string TiActionSize::DisplayName() const
{
    return CodePageFromUtf8("rozmiar");
}

// --- TiActionScroll ---

const TClassInfo& TiActionScroll::StaticClassInfo()
{
    static const TClassInfo info = TClassInfo::Make<TiActionScroll>("TiActionScroll", {});
    return info;
}

TiActionScroll::TiActionScroll(TComponent* owner) : TiActionPosition(owner) {}

bool TiActionScroll::Accepts(TComponent* target) const
{
    // Only TiScrollTarget components are accepted, which overrides the control check of
    // TiActionPosition.
    return dynamic_cast<TiScrollTarget*>(target) != nullptr;
}

bool TiActionScroll::ReadPoint(int& x, int& y) const
{
    const auto* target = dynamic_cast<const TiScrollTarget*>(ActionFor());
    if (!target)
        return false;
    x = target->GetScrollX();
    y = target->GetScrollY();
    return true;
}

void TiActionScroll::ApplyPoint(int x, int y)
{
    if (auto* target = dynamic_cast<TiScrollTarget*>(ActionFor())) {
        // X is set before Y.
        target->SetScrollX(x);
        target->SetScrollY(y);
    }
}

std::string TiActionScroll::DisplayName() const
{
    return CodePageFromUtf8("przewijanie");
}

// --- TiActionAlpha ---

const TClassInfo& TiActionAlpha::StaticClassInfo()
{
    static const TClassInfo info = TClassInfo::Make<TiActionAlpha>("TiActionAlpha", {
        Property("Amount", &TiActionAlpha::Amount),
    });
    return info;
}

TiActionAlpha::TiActionAlpha(TComponent* owner) : TiAction(owner) {}

TiAlphaTarget* TiActionAlpha::Target() const
{
    return dynamic_cast<TiAlphaTarget*>(ActionFor());
}

bool TiActionAlpha::Accepts(TComponent* target) const
{
    return dynamic_cast<TiAlphaTarget*>(target) != nullptr;
}

void TiActionAlpha::ReadFromTarget()
{
    if (const TiAlphaTarget* target = Target())
        Amount = target->GetActionAlpha();
}

void TiActionAlpha::Prepare()
{
    TiAction::Prepare();
    const auto* start = static_cast<const TiActionAlpha*>(Snapshot());
    // The motion runs from the snapshot's Amount to the target Amount; with no snapshot, both ends
    // are the target.
    motion_ = ComputeMotion(Amount, start ? start->Amount : Amount);
    SetFrameCount(motion_.Frames);
}

void TiActionAlpha::ApplyFrame()
{
    const auto* start = static_cast<const TiActionAlpha*>(Snapshot());
    // The target is looked up before the frame check but is only used when a frame is applied.
    TiAlphaTarget* target = Target();
    if (!start || FrameNumber() >= FrameCount()) {
        ApplyFinal();
        return;
    }
    if (target) // the low 8 bits of the rounded value
        target->SetActionAlpha(static_cast<uint8_t>(RoundFrameValue(motion_.ValueAt(start->Amount, FrameNumber())) & 0xFF));
}

void TiActionAlpha::ApplyFinal()
{
    if (TiAlphaTarget* target = Target())
        target->SetActionAlpha(static_cast<uint8_t>(Amount & 0xFF));
}

std::string TiActionAlpha::DisplayName() const
{
    return CodePageFromUtf8("przeźroczystość");
}
