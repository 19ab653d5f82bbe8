#pragma once
// Transitions as their owners see them. A page set changes pages through a
// transition from a picture of the old page to a picture of the new one (a
// slide show does the same from slide to slide):
//
//   1. the owner asks a TiTransitionProperty (the presentation's setting:
//      style, direction, colour, sizes, steps) for a transition object;
//   2. it sets the transition's Owner (the control that shows it and is
//      redrawn at every step), Source and Target (the two pictures, not
//      owned; either may be missing) and OnFinished, then calls Start;
//   3. Start registers the transition's rule with the frame director of the
//      nearest page set at or above the owner; every frame advances one
//      step, and the owner paints the current frame with PaintToDC (on its
//      window) or PaintToBuffer (into a rectangle of a buffer);
//   4. after the last step OnFinished is called exactly once, from a frame;
//      the owner then lets go of the pictures and frees the transition
//      later (freeing stops it).
//
// The plain TiTransition (style tsNone) paints nothing and finishes on its
// first frame. The animated styles derive from it (iTransitions.h); a
// property creates them by its style, or through a maker set with
// SetTransitionMaker (which tests use to supply transitions of their own).

#include "core/Methods.h"
#include "core/iColors.h"
#include "core/iRects.h"
#include "imaging/iAligns.h"
#include "imaging/iPersistents.h"
#include "pages/TransitionRules.h"

#include <cstdint>
#include <memory>

class TCanvas;
class TControl;
class TiBitmap24;
class TiTransition;

enum class TiTransitionStyle {
    tsNone, tsPush, tsEject, tsHide, tsCover, tsCoverTwice, tsLines, tsAlpha, tsColor, tsTile,
    tsTileSmooth, tsRandom
};
HEARTH_ENUM_NAMES(TiTransitionStyle, "tsNone", "tsPush", "tsEject", "tsHide", "tsCover", "tsCoverTwice",
                  "tsLines", "tsAlpha", "tsColor", "tsTile", "tsTileSmooth", "tsRandom");

// Called with the transition once its last step has been shown.
using TiTransitionFinished = TiMethod<TiTransition*>;

// The frame a transition paints: Step clamped into 0 .. Steps, and a
// transition without steps (Steps 0 or less) at its one and last frame.
struct TiTransitionFrame {
    int32_t Step = 0;
    int32_t Steps = 1;
    // s / N, in floating point.
    double Fraction() const { return double(Step) / double(Steps); }
    bool FirstHalf() const { return 2 * int64_t(Step) < Steps; }
    // value * s div N, in integers.
    int32_t Scaled(int64_t value) const { return int32_t(value * Step / Steps); }
};

class TiTransition : public TiPersistent {
    HEARTH_CLASS(TiTransition, TiPersistent)
    TiTransition();
    // Stops the transition first.
    ~TiTransition() override;

    int32_t Steps() const { return steps_; }
    void SetSteps(int32_t steps) { steps_ = steps; }
    int32_t Step() const { return step_; }
    // Stores the step and redraws the whole owner. Animated styles update
    // what they show here.
    virtual void SetStep(int32_t step);

    // The pictures being left and entered; not owned, may be null.
    TiBitmap24* Source() const { return source_; }
    void SetSource(TiBitmap24* source) { source_ = source; }
    TiBitmap24* Target() const { return target_; }
    void SetTarget(TiBitmap24* target) { target_ = target; }
    // The control that shows the transition; not owned.
    TControl* Owner() const { return owner_; }
    void SetOwner(TControl* owner) { owner_ = owner; }
    TiTransitionFinished OnFinished;
    TiTransitionRule& Rule() { return rule_; }

    // The current frame at (0, 0) of a window's canvas. The plain
    // transition draws nothing.
    virtual void PaintToDC(TCanvas& dc);
    // The current frame into buffer at rect, within the buffer's ClipArea.
    // The plain transition draws nothing.
    virtual void PaintToBuffer(TiBitmap24& buffer, const TRect& rect);
    // One frame: the next step, true while there are more; after the last
    // step (at once for the plain transition; and for a step set beyond
    // Steps) OnFinished, and false. OnFinished runs once per Start, even
    // when it raised and the director asks again.
    virtual bool NextStep();
    // Registers the rule with the director of the nearest page set at or
    // above the owner. Without one the transition never advances.
    virtual void Start();
    // Takes the rule off its director.
    virtual void Stop();

protected:
    // The frame at step, and at the current step.
    TiTransitionFrame FrameAt(int32_t step) const;
    TiTransitionFrame PaintFrame() const { return FrameAt(step_); }
    // Sets the step without redrawing (for styles that redraw what changed).
    void StoreStep(int32_t step) { step_ = step; }

private:
    int32_t steps_ = 50;
    int32_t step_ = 0;
    bool finished_ = false;
    TiTransitionRule rule_;
    TiBitmap24* source_ = nullptr;
    TiBitmap24* target_ = nullptr;
    TComponentRef<TControl> owner_;
};

// The presentation's description of a transition.
class TiTransitionProperty : public TPersistent {
    HEARTH_CLASS(TiTransitionProperty, TPersistent)
    TiTransitionStyle Style = TiTransitionStyle::tsNone;
    TiDirection Direction = TiDirection::idLeft;
    TColor Color = clBlack;
    int32_t Size = 10;
    int32_t Steps = 20;
    int32_t Length = 10;
    int32_t Fading = 3;

    void Assign(const TPersistent& source) override;
    // A new transition of the style, with Steps from this property.
    std::unique_ptr<TiTransition> CreateTransition() const;
};

// Makes the transition object of a property's style (its own fields taken
// from the property). Registered once by the transition styles.
using TiTransitionMaker = std::unique_ptr<TiTransition> (*)(const TiTransitionProperty& property);
void SetTransitionMaker(TiTransitionMaker maker);
