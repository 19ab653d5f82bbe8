#pragma once
// What actions animate. Actions live below the page engine, so they reach
// their targets only through these small interfaces, which the page engine's
// classes implement:
//
//   - position and size: any control (the platform's TControl: Left, Top,
//     Width, Height and SetBounds), nothing to implement;
//   - scroll offset: TiScrollTarget, implemented by every page control
//     (TiControl; groups, images and scrollers give the offsets a meaning,
//     the others answer 0 and ignore a new value);
//   - transparency: TiAlphaTarget, implemented by the effect controls whose
//     mask can fade (images, colour buttons and picture buttons through
//     their mask, state-effect buttons through all five state masks).
//
// An action accepts a target when it is a component of the right kind
// (dynamic_cast to the interface).

#include <cstdint>

// A control whose content can be scrolled by an offset.
class TiScrollTarget {
public:
    virtual ~TiScrollTarget() = default;
    virtual int GetScrollX() const = 0;
    virtual int GetScrollY() const = 0;
    virtual void SetScrollX(int value) = 0;
    virtual void SetScrollY(int value) = 0;

protected:
    TiScrollTarget() = default;
    TiScrollTarget(const TiScrollTarget&) = default;
    TiScrollTarget& operator=(const TiScrollTarget&) = default;
};

// A control drawn through a mask whose Alpha (0 opaque, 255 invisible) can
// change.
class TiAlphaTarget {
public:
    virtual ~TiAlphaTarget() = default;
    // The Alpha of the control's mask (the normal state's mask where there
    // are several).
    virtual uint8_t GetActionAlpha() const = 0;
    // Sets the Alpha of the control's mask (of every state's mask where there
    // are several) and redraws the control.
    virtual void SetActionAlpha(uint8_t alpha) = 0;

protected:
    TiAlphaTarget() = default;
    TiAlphaTarget(const TiAlphaTarget&) = default;
    TiAlphaTarget& operator=(const TiAlphaTarget&) = default;
};
