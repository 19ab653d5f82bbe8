/*
 * Implements the control base: its published properties, the parent link, bounds, state, z-order,
 * painting requests and mouse handling. Setters return at once when nothing changes, so a repeated
 * value causes no repaint or realign. A change to bounds, visibility or alignment asks the parent
 * to realign only while an alignment is set and the component is not loading. Mouse messages
 * become events, with capture held while the left button is down and a click needing both press
 * and release on the control.
 */
#include "platform/Controls.h"

#include "core/Exceptions.h"

#include "platform/Forms.h"
#include "platform/MouseTracking.h"
#include "components/Properties.h"
#include "platform/WinControls.h"

const TClassInfo& TControl::StaticClassInfo()
{
    // Each published bound is written through SetBounds, so a streamed value repaints and realigns
    // like one set in code.
    static const TClassInfo info = TClassInfo::Make<TControl>("TControl", {
        Property("Left", &TControl::Left, &TControl::SetLeft),
        Property("Top", &TControl::Top, &TControl::SetTop),
        Property("Width", &TControl::Width, &TControl::SetWidth),
        Property("Height", &TControl::Height, &TControl::SetHeight),
    });
    return info;
}

TControl::TControl(TComponent* owner) : TComponent(owner) {}

TControl::~TControl()
{
    // Mouse tracking is told to forget the control before it leaves its parent.
    ForgetMouseControl(this);
    if (parent_)
        parent_->RemoveControl(this);
}

// --- Parent ---

void TControl::SetParent(TWinControl* parent)
{
    if (parent == parent_)
        return;
    // Checked before the old parent is left, so a refused call leaves the control where it was.
    if (parent == this)
        throw Exception("A control cannot have itself as its parent");
    // parent_ is not assigned here; the parent's RemoveControl and InsertControl are relied on to
    // change it.
    if (parent_)
        parent_->RemoveControl(this);
    if (parent)
        parent->InsertControl(this);
    ParentChanged();
}

void TControl::SetParentComponent(TComponent* parent)
{
    // A parent that is not a windowed control is ignored, and the control keeps its current
    // parent.
    if (auto* windowed = dynamic_cast<TWinControl*>(parent))
        SetParent(windowed);
}

TComponent* TControl::GetParentComponent() const
{
    return parent_;
}

void TControl::ParentChanged() {}

void TControl::Notification(TComponent* component, TOperation operation)
{
    TComponent::Notification(component, operation);
}

TCustomForm* TControl::ParentForm() const
{
    // The walk starts at the control itself, so a form finds itself.
    for (const TControl* control = this; control; control = control->parent_) {
        if (auto* form = dynamic_cast<const TCustomForm*>(control))
            return const_cast<TCustomForm*>(form);
    }
    return nullptr;
}

// --- Bounds ---

void TControl::SetBounds(int left, int top, int width, int height)
{
    if (left == left_ && top == top_ && width == width_ && height == height_)
        return;
    // Decided before the move: the old area is invalidated before ApplyBounds and the new one
    // after it, so a move from (0, 0, 10, 10) to (50, 0, 10, 10) repaints both places.
    const bool repaint = parent_ && visible_;
    if (repaint)
        parent_->InvalidateRect(BoundsRect());
    ApplyBounds(left, top, width, height);
    if (repaint)
        parent_->InvalidateRect(BoundsRect());
}

void TControl::ApplyBounds(int left, int top, int width, int height)
{
    if (left == left_ && top == top_ && width == width_ && height == height_)
        return;
    left_ = left;
    top_ = top;
    // Negative sizes become 0; left and top are kept as given.
    width_ = width < 0 ? 0 : width;
    height_ = height < 0 ? 0 : height;
    BoundsChanged();
    if (parent_ && align_ != TAlign::alNone && !IsLoading())
        parent_->Realign();
}

void TControl::BoundsChanged() {}

TPoint TControl::ClientOrigin() const
{
    // Without a parent, left and top are taken as screen coordinates; with a parent at (100, 50),
    // a control at (10, 5) has its origin at (110, 55).
    if (!parent_)
        return MakePoint(left_, top_);
    const TPoint origin = parent_->ClientOrigin();
    return MakePoint(origin.X + left_, origin.Y + top_);
}

TPoint TControl::ClientToScreen(const TPoint& point) const
{
    const TPoint origin = ClientOrigin();
    return MakePoint(point.X + origin.X, point.Y + origin.Y);
}

TPoint TControl::ScreenToClient(const TPoint& point) const
{
    const TPoint origin = ClientOrigin();
    return MakePoint(point.X - origin.X, point.Y - origin.Y);
}

// --- State ---

void TControl::SetVisible(bool visible)
{
    if (visible == visible_)
        return;
    visible_ = visible;
    VisibleChanged();
    if (parent_ && align_ != TAlign::alNone && !IsLoading())
        parent_->Realign();
}

void TControl::VisibleChanged()
{
    // Unlike Invalidate, this does not check visible_, which has already changed; on hiding,
    // Invalidate would do nothing and the old area would stay painted.
    if (parent_)
        parent_->InvalidateRect(BoundsRect());
}

bool TControl::Showing() const
{
    // Without a parent the base is never showing.
    return visible_ && parent_ && parent_->Showing();
}

void TControl::SetEnabled(bool enabled)
{
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    EnabledChanged();
}

void TControl::EnabledChanged()
{
    Invalidate();
}

void TControl::SetCursor(TCursor cursor)
{
    if (cursor == cursor_)
        return;
    cursor_ = cursor;
    // Mouse tracking is told, so a cursor change can take effect while the mouse is over the
    // control.
    MouseControlCursorChanged(this);
}

void TControl::SetAlign(TAlign align)
{
    if (align == align_)
        return;
    align_ = align;
    if (parent_ && !IsLoading())
        parent_->Realign();
}

void TControl::SetColor(TColor color)
{
    if (color == color_)
        return;
    color_ = color;
    Invalidate();
}

// --- Z-order ---

void TControl::BringToFront()
{
    if (parent_)
        parent_->MoveControl(this, true);
}

void TControl::SendToBack()
{
    if (parent_)
        parent_->MoveControl(this, false);
}

// --- Painting ---

void TControl::Invalidate()
{
    // A hidden or parentless control asks for nothing.
    if (parent_ && visible_)
        parent_->InvalidateRect(BoundsRect());
}

void TControl::Repaint()
{
    Invalidate();
    Update();
}

void TControl::Update()
{
    if (parent_)
        parent_->Update();
}

void TControl::PaintControl(TCanvas&) {}

// --- Mouse ---

bool TControl::HitTest(int, int) const
{
    return true;
}

bool TControl::MouseCapture() const
{
    return CaptureControl() == this;
}

void TControl::SetMouseCapture(bool capture)
{
    // Releasing clears the capture only when this control holds it, so another control's capture
    // is left alone.
    if (capture)
        SetCaptureControl(this);
    else if (MouseCapture())
        SetCaptureControl(nullptr);
}

void TControl::MouseMessage(const TMouseMessage& message)
{
    // Only the left button captures the mouse and makes clicks or double clicks.
    const bool left = message.Button == TMouseButton::mbLeft;
    switch (message.Kind) {
    case TMouseMessageKind::mmMove:
        MouseMove(message.Shift, message.X, message.Y);
        break;
    case TMouseMessageKind::mmDown:
        if (left) {
            SetMouseCapture(true);
            clicked_ = true;
        }
        MouseDown(message.Button, message.Shift, message.X, message.Y);
        break;
    case TMouseMessageKind::mmDblClick:
        // Comes right after the second press, which was a MouseDown of its
        // own; that press makes no click.
        if (left) {
            SetMouseCapture(true);
            // Clearing clicked_ stops the release that follows the double click from also firing
            // Click.
            clicked_ = false;
            DblClick();
        }
        break;
    case TMouseMessageKind::mmUp:
        if (left) {
            SetMouseCapture(false);
            // A click needs the press and the release on the control.
            if (clicked_) {
                clicked_ = false;
                // Capture brings the release here even outside the control; a release at (-3, 4)
                // is outside the client area and makes no click.
                if (message.X >= 0 && message.Y >= 0 && message.X < ClientWidth() &&
                    message.Y < ClientHeight())
                    Click();
            }
        }
        // MouseUp fires after Click, for every button.
        MouseUp(message.Button, message.Shift, message.X, message.Y);
        break;
    }
}

void TControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    if (OnMouseDown)
        OnMouseDown(this, button, shift, x, y);
}

void TControl::MouseMove(TShiftState shift, int x, int y)
{
    if (OnMouseMove)
        OnMouseMove(this, shift, x, y);
}

void TControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y)
{
    if (OnMouseUp)
        OnMouseUp(this, button, shift, x, y);
}

void TControl::MouseEnter() {}

void TControl::MouseLeave() {}

void TControl::Click()
{
    if (OnClick)
        OnClick(this);
}

void TControl::DblClick()
{
    if (OnDblClick)
        OnDblClick(this);
}
