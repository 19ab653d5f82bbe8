#pragma once
// The control base shared by windowless and windowed controls: bounds in
// the parent's client coordinates, visibility, enabling, cursor, hint,
// alignment, the parent link, z-order and the standard mouse events.
//
// A windowless control (a direct TControl descendant) has no window of its
// own: it lives inside its windowed parent, which finds it under the mouse
// (topmost first among visible children, asking HitTest), hands it mouse
// messages in its own coordinates, tells it when the mouse enters and leaves
// it, and lets it paint on the parent's canvas (PaintControl).

#include "core/iColors.h"
#include "core/iPoints.h"
#include "core/iRects.h"
#include "components/Components.h"
#include "platform/Cursors.h"
#include "components/EnumNames.h"
#include "components/Events.h"
#include "platform/Input.h"

#include <string>

enum class TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };
HEARTH_ENUM_NAMES(TAlign, "alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient");

class TCanvas;
class TCustomForm;
class TWinControl;

class TControl : public TComponent {
    HEARTH_CLASS(TControl, TComponent)
    explicit TControl(TComponent* owner);
    ~TControl() override;

    // --- Parent ---

    TWinControl* Parent() const { return parent_; }
    // Moves the control into parent's children (on top of them), or out of
    // any parent with null.
    virtual void SetParent(TWinControl* parent);
    // A stream's child record joins its enclosing windowed control.
    void SetParentComponent(TComponent* parent) override;
    TComponent* GetParentComponent() const override;
    bool HasParent() const { return parent_ != nullptr; }

    // --- Bounds (in the parent's client coordinates) ---

    int Left() const { return left_; }
    int Top() const { return top_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    void SetLeft(int value) { SetBounds(value, top_, width_, height_); }
    void SetTop(int value) { SetBounds(left_, value, width_, height_); }
    void SetWidth(int value) { SetBounds(left_, top_, value, height_); }
    void SetHeight(int value) { SetBounds(left_, top_, width_, value); }
    // The standard move: a windowless control repaints its old and its new
    // area in the parent.
    virtual void SetBounds(int left, int top, int width, int height);
    TRect BoundsRect() const { return MakeRect(left_, top_, width_, height_); }
    void SetBoundsRect(const TRect& r) { SetBounds(r.Left, r.Top, r.Width, r.Height); }
    virtual int ClientWidth() const { return width_; }
    virtual int ClientHeight() const { return height_; }
    TRect ClientRect() const { return MakeRect(0, 0, ClientWidth(), ClientHeight()); }
    // Screen coordinates of the control's client point (0, 0).
    virtual TPoint ClientOrigin() const;
    TPoint ClientToScreen(const TPoint& point) const;
    TPoint ScreenToClient(const TPoint& point) const;

    // --- State ---

    bool Visible() const { return visible_; }
    void SetVisible(bool visible);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    // Visible, and every parent up to a shown form too.
    virtual bool Showing() const;
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    TCursor Cursor() const { return cursor_; }
    void SetCursor(TCursor cursor);
    // Shown as a tooltip while the mouse rests on the control, when
    // ShowHint is on (the part before the first "|").
    const std::string& Hint() const { return hint_; }
    void SetHint(const std::string& hint) { hint_ = hint; }
    bool ShowHint() const { return showHint_; }
    void SetShowHint(bool value) { showHint_ = value; }
    TAlign Align() const { return align_; }
    void SetAlign(TAlign align);
    TColor Color() const { return color_; }
    virtual void SetColor(TColor color);

    // --- Z-order among the parent's children ---

    void BringToFront();
    void SendToBack();

    // --- Painting ---

    // Asks for a repaint of the control's area (windowless: in the parent).
    virtual void Invalidate();
    // Invalidate, then paint what is pending at once.
    virtual void Repaint();
    // Paints whatever is pending in the window that shows the control.
    virtual void Update();
    // Paints a windowless control on its parent's canvas; the canvas's
    // origin is the control's top-left corner and it is clipped to the
    // control's bounds. The base paints nothing.
    virtual void PaintControl(TCanvas& canvas);

    // --- Mouse ---

    // Whether (x, y), in the control's coordinates, hits the control. The
    // parent asks only visible controls whose bounds hold the point.
    virtual bool HitTest(int x, int y) const;
    bool MouseCapture() const;
    // Sends every mouse message to this control until released.
    void SetMouseCapture(bool capture);
    // A mouse message for this control (in its coordinates); the standard
    // handling captures the mouse while the left button is down and fires
    // OnMouseDown, OnMouseMove, OnMouseUp, OnClick and OnDblClick.
    virtual void MouseMessage(const TMouseMessage& message);
    // The mouse came over the control / left it.
    virtual void MouseEnter();
    virtual void MouseLeave();
    virtual void Click();
    virtual void DblClick();

    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;
    TMouseMoveEvent OnMouseMove;

    // The form the control is on (itself for a form), or null.
    TCustomForm* ParentForm() const;

protected:
    virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
    virtual void MouseMove(TShiftState shift, int x, int y);
    virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);

    // Moves the control without the standard repaint (for controls that
    // repaint their old and new area themselves).
    void ApplyBounds(int left, int top, int width, int height);
    // After the bounds changed (by SetBounds, ApplyBounds or the window
    // system). The base does nothing.
    virtual void BoundsChanged();
    // After Visible changed. The base repaints a windowless control's area.
    virtual void VisibleChanged();
    virtual void EnabledChanged();
    // After the parent changed.
    virtual void ParentChanged();

    void Notification(TComponent* component, TOperation operation) override;

private:
    friend class TWinControl;

    TWinControl* parent_ = nullptr;
    int left_ = 0;
    int top_ = 0;
    int width_ = 0;
    int height_ = 0;
    bool visible_ = true;
    bool enabled_ = true;
    bool showHint_ = false;
    bool clicked_ = false;
    TCursor cursor_ = crDefault;
    std::string hint_;
    TAlign align_ = TAlign::alNone;
    TColor color_ = clBtnFace;
};
