#pragma once
// Windowed controls: a control with a window of its own (a widget of the
// toolkit behind this interface). It holds child controls in z-order,
// windowed and windowless alike, routes the mouse to its windowless children,
// keeps an update region that it paints on request or when the message queue
// runs empty, and receives key, wheel and posted messages.
//
// Painting: the window paints through PaintHandler with a canvas clipped to
// the region being repainted: PaintWindow draws the control itself, then
// PaintControls draws the visible windowless children bottom-up. Nothing is
// erased first.

#include "platform/Controls.h"
#include "platform/Messages.h"

#include <memory>
#include <vector>

class QWidget;
class TWidgetLink;

class TWinControl : public TControl {
    HEARTH_CLASS(TWinControl, TControl)
    explicit TWinControl(TComponent* owner);
    // Destroys the child controls too, the topmost first.
    ~TWinControl() override;

    // The window's handle: messages posted to it reach Dispatch.
    TWindowId Handle() const;

    // --- Children (bottom first) ---

    int ControlCount() const { return static_cast<int>(controls_.size()); }
    TControl* Controls(int index) const;
    // The windowless child under p (client coordinates): the topmost
    // visible one whose bounds hold p and whose HitTest agrees; disabled
    // children count only with allowDisabled.
    TControl* ControlAtPos(const TPoint& p, bool allowDisabled = false) const;
    // The child controls, for a stream writer (stored inside this record).
    void GetChildren(std::vector<TComponent*>& children) const override;
    // Lays out the aligned children in the client area.
    void Realign();
    // Whether a hidden child is aligned too (the base: only visible ones).
    virtual bool AlignWhenHidden() const { return false; }

    // --- Painting ---

    // Adds r (client coordinates) to the window's update region; nothing is
    // erased. Windowless children ask for their repaints through it. A
    // container that keeps its own dirty list overrides it and reaches the
    // window with TWinControl::InvalidateRect.
    virtual void InvalidateRect(const TRect& r);
    void ValidateRect(const TRect& r);
    std::vector<TRect> UpdateRects() const;
    void Invalidate() override;
    // Paints the update region now.
    void Update() override;
    void Repaint() override;
    virtual void PaintHandler(TCanvas& canvas);
    // Fills the area with Color.
    virtual void PaintWindow(TCanvas& canvas);
    virtual void PaintControls(TCanvas& canvas);

    // --- Keyboard and focus ---

    bool Focused() const;
    bool CanFocus() const;
    void SetFocus();
    TKeyEvent OnKeyDown;
    TKeyEvent OnKeyUp;
    TKeyPressEvent OnKeyPress;
    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;

    // --- Wheel, messages, size ---

    // A wheel turn over the control: OnMouseWheel, and when that does not
    // handle it, the parent's.
    virtual void WheelMessage(const TWheelMessage& message);
    TMouseWheelEvent OnMouseWheel;
    TNotifyEvent OnResize;
    // A message posted to the handle; the base ignores it.
    virtual void Dispatch(TMessage& message);

    bool Showing() const override;
    TPoint ClientOrigin() const override;
    void SetBounds(int left, int top, int width, int height) override;
    void SetColor(TColor color) override;

    // Entry points of the widget behind the control (platform use).
    TWidgetLink& Link() const { return *link_; }
    void RouteMouse(const TMouseMessage& message);
    void RouteKeyDown(uint16_t& key, TShiftState shift);
    void RouteKeyUp(uint16_t& key, TShiftState shift);
    void RouteKeyPress(char& key);
    // The widget's new geometry, in the toolkit's pixels.
    virtual void WidgetMoved(int left, int top, int width, int height);
    void WidgetShown(bool shown);
    // The form's pixel scale changed (or the control joined a form of
    // another scale): the widgets of this control and its windowed children
    // are laid out and drawn at the new scale.
    virtual void ScaleChanged();
    void WidgetFocus(bool focused);

protected:
    // For controls backed by a widget of their own kind (edits, lists).
    TWinControl(TComponent* owner, QWidget* widget);

    virtual void KeyDown(uint16_t& key, TShiftState shift);
    virtual void KeyUp(uint16_t& key, TShiftState shift);
    virtual void KeyPress(char& key);
    virtual void DoEnter();
    virtual void DoExit();
    // The window was shown or hidden (its own Visible or a parent's).
    virtual void ShowingChanged();

    void MouseMessageOnSelf(const TMouseMessage& message);
    // Every mouse message the window gets (client coordinates), before it
    // goes on to a windowless child or to the window itself. The base does
    // nothing.
    virtual void MousePreview(const TMouseMessage& message);
    // After a child joined (inserted) or left the control. The base does
    // nothing.
    virtual void ControlsChanged(TControl* control, bool inserted);
    void BoundsChanged() override;
    void VisibleChanged() override;
    void EnabledChanged() override;
    void ParentChanged() override;
    void Loaded() override;

private:
    friend class TControl;
    void InsertControl(TControl* control);
    void RemoveControl(TControl* control);
    void MoveControl(TControl* control, bool toFront);
    void AlignChild(TControl* child, TRect& area);
    // Places the widget where the bounds are, at the form's scale.
    void ApplyWidgetGeometry();

    std::unique_ptr<TWidgetLink> link_;
    std::vector<TControl*> controls_;
    bool aligning_ = false;
    bool pressedOnSelf_ = false;
    int appliedScale_ = 1;
};
