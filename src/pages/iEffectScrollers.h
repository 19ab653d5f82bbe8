#pragma once
// TiEffectScroller: a scroll bar bound to a group of controls
// (ScrollGroupControl). Its thumb shows which part of the group's members
// the group lets through: dragging the thumb or turning the wheel moves the
// members the other way, and whenever the members move (by a drag on the
// group itself, an action, or another scroller) the thumb follows.
//
// Only the thumb is hit. The title draws its scrollers itself (OnPaint);
// without a handler the scroller draws a thin track and the thumb, whose
// colour shows whether it is dragged or under the mouse.

#include "pages/iControls.h"

class TiEffectScroller;

enum class TiEffectScrollerType { isScrollX, isScrollY };
HEARTH_ENUM_NAMES(TiEffectScrollerType, "isScrollX", "isScrollY");

// (scroller, bitmap): the page's back buffer being composed.
using TiEffectScrollerOnPaint = TEvent<TiEffectScroller*, TiBitmap24*>;

class TiEffectScroller : public TiControl {
    HEARTH_CLASS(TiEffectScroller, TiControl)
    explicit TiEffectScroller(TComponent* owner);
    // Leaves its group's scrollers.
    ~TiEffectScroller() override;

    TiEffectScrollerOnPaint OnPaint;

    // The group whose members the scroller moves. Binding takes the group's
    // present scroll position and fits the thumb to it.
    TiGroup* ScrollGroupControl() const { return group_; }
    void SetScrollGroupControl(TiGroup* group);
    // The axis.
    TiEffectScrollerType ScrollType() const { return scrollType_; }
    void SetScrollType(TiEffectScrollerType value);

    // The thumb's position along the track (scroller pixels), kept within
    // the track. Setting it does not move the group.
    int ScrollX() const { return scrollX_; }
    int ScrollY() const { return scrollY_; }
    void SetScrollX(int value) override;
    void SetScrollY(int value) override;
    int GetScrollX() const override { return scrollX_; }
    int GetScrollY() const override { return scrollY_; }
    // The thumb's length; negative values count as 0.
    int ScrollXPage() const { return scrollXPage_; }
    void SetScrollXPage(int value);
    int ScrollYPage() const { return scrollYPage_; }
    void SetScrollYPage(int value);
    // Members' pixels per thumb pixel.
    double HorzRatio() const { return horzRatio_; }
    double VertRatio() const { return vertRatio_; }
    // The mouse is over the thumb.
    bool ScrollMouseOver() const { return scrollMouseOver_; }

    // The thumb's rectangle, in the scroller's own coordinates.
    TRect ThumbRect() const;

    // --- TiControl ---

    void Paint(TiBitmap24& buffer) override;
    bool HitTest(int x, int y) const override;
    // A press on the thumb always starts a drag.
    bool CanScroll() const override;
    // Bound to a group: only along the axis, and the thumb stays on the track.
    void ClampScroll(int& dx, int& dy, TiScrollBorder border) override;
    // Bound to a group: the thumb moves and the members follow it.
    void ScrollBy(int& dx, int& dy, TiScrollBorder border) override;
    // 12 pixels along the track per notch, upwards for a turn away.
    void MouseWheel(const TWheelMessage& message) override;
    // The thumb follows the group's members.
    void GroupScrolled() override;
    void DoMouseEnter() override;
    void DoMouseLeave() override;
    void DoLButtonDown(const TMouseMessage& message) override;
    void DoLButtonUp(const TMouseMessage& message) override;
    // The group named in the stream is bound once every reference is read.
    void Loaded() override;

private:
    // One axis of the fit: the thumb's length and position, and the ratio.
    struct TAxisFit {
        int Page = 0;
        int Position = 0;
        double Ratio = 1.0;
    };
    static TAxisFit FitAxis(int track, int groupStart, int groupLength, int membersStart, int membersLength);
    void Bind();
    void UpdateFromGroup();
    void SetThumb(int& field, int value, int limit);
    void PaintBar(TiBitmap24& buffer) const;

    TComponentRef<TiGroup> group_;
    TiEffectScrollerType scrollType_ = TiEffectScrollerType::isScrollX;
    int scrollX_ = 0;
    int scrollY_ = 0;
    int scrollXPage_ = 0;
    int scrollYPage_ = 0;
    double horzRatio_ = 1.0;
    double vertRatio_ = 1.0;
    bool scrollMouseOver_ = false;
};
