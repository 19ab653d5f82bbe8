// TiControl and the mouse: hit testing, enter and leave (menu items and
// pop-up context controls), and drag-scrolling with its limits and cursors.

#include "pages/iControls.h"

#include "platform/Forms.h"
#include "platform/MenuClients.h"
#include "platform/MousePosition.h"
#include "platform/Screens.h"

namespace {

// Yields null for any component that is not a menu item client, so such a touchMenu_ does nothing.
TMenuItemClient* MenuItemOf(TComponent* component)
{
    return dynamic_cast<TMenuItemClient*>(component);
}

// Puts CR LF between lines, with none at the end. For example, "a" and "b" give "a\r\nb", and an
// empty list gives an empty string.
std::string JoinLines(const TStringList& lines)
{
    std::string text;
    for (int i = 0; i < lines.Count(); ++i) {
        if (i > 0)
            text += "\r\n";
        text += lines[i];
    }
    return text;
}

} // namespace

// --- Hit testing ---

bool TiControl::HitTest(int x, int y) const
{
    // The hit area is the visible rectangle, cut further by the group's clip. A control whose
    // group chain is hidden is never hit.
    TRect area = GetVisibleRect();
    if (TiGroup* group = group_) {
        if (!IsVisibleChain(group))
            return false;
        area = RectIntersect(area, group->GetClipRect());
    }
    // x and y are in the control's own coordinates, so the area is shifted by -Left and -Top. The
    // 64-bit sums keep Left + Width from overflowing int.
    area = RectOffset(area, -Left(), -Top());
    const bool inside = x >= area.Left && y >= area.Top && int64_t(x) < int64_t(area.Left) + area.Width &&
                        int64_t(y) < int64_t(area.Top) + area.Height;
    return inside && Enabled();
}

// --- Messages ---

void TiControl::MouseMessage(const TMouseMessage& message)
{
    const bool left = message.Button == TMouseButton::mbLeft;
    // The parent is saved before the handlers run, because a press can move the control to another
    // page.
    TWinControl* const parent = Parent();
    if (message.Kind == TMouseMessageKind::mmDown && left)
        DoLButtonDown(message);
    else if (message.Kind == TMouseMessageKind::mmUp && left)
        DoLButtonUp(message);
    else if (message.Kind == TMouseMessageKind::mmMove)
        DoMouseMove(message);
    TControl::MouseMessage(message);
    // A press that changed the page may have moved a borrowed control (a
    // header button) to the next page: the release goes to the page that
    // was left, so the control must not keep the mouse, or the next press
    // would come back to it.
    if (message.Kind == TMouseMessageKind::mmDown && left && Parent() != parent)
        SetMouseCapture(false);
}

void TiControl::MouseEnter()
{
    DoMouseEnter();
}

void TiControl::MouseLeave()
{
    DoMouseLeave();
}

void TiControl::DoMouseEnter()
{
    if (TMenuItemClient* item = MenuItemOf(touchMenu_))
        item->RequestEject();
    if (TiControl* context = touchContext_)
        context->ShowContextText(JoinLines(touchContextText_));
    if (OnMouseEnter)
        OnMouseEnter(this);
}

void TiControl::DoMouseLeave()
{
    if (OnMouseLeave)
        OnMouseLeave(this);
    if (TMenuItemClient* item = MenuItemOf(touchMenu_))
        item->RequestHide();
    if (TiControl* context = touchContext_)
        context->HideContext();
    if (shownAsContext_)
        HideContext();
}

void TiControl::DoLButtonDown(const TMouseMessage& message)
{
    // A drag starts only when something can move. The start point is kept in screen coordinates,
    // which stay fixed while the control or its form moves under the mouse.
    if (CanScroll()) {
        scrollNow_ = true;
        lastDrag_ = ClientToScreen(MakePoint(message.X, message.Y));
        if (scrollCursor_) {
            // The current screen cursor is saved so the release can restore it.
            savedCursor_ = ScreenCursor();
            SetScreenCursor(crHandClosed);
        }
    }
    // A press hides this control's pop-up.
    if (TiControl* context = touchContext_)
        context->HideContext();
}

void TiControl::DoMouseMove(const TMouseMessage& message)
{
    if (scrollNow_) {
        const TPoint point = ClientToScreen(MakePoint(message.X, message.Y));
        int dx = point.X - lastDrag_.X;
        int dy = point.Y - lastDrag_.Y;
        // The next step starts from where the mouse is, whatever the limits
        // let through now.
        lastDrag_ = point;
        ScrollBy(dx, dy, scrollBorder_);
    }
    // The pop-up follows the mouse unless the left button is held, which is the case during a
    // drag.
    if (TiControl* context = touchContext_; context && !message.Shift.Contains(TShiftStateFlag::ssLeft))
        context->ShowAsContext();
}

void TiControl::DoLButtonUp(const TMouseMessage&)
{
    // A release with no drag in progress changes nothing.
    if (!scrollNow_)
        return;
    scrollNow_ = false;
    if (scrollCursor_)
        SetScreenCursor(savedCursor_);
}

// --- Pop-up context ---

void TiControl::ShowAsContext()
{
    TWinControl* parent = Parent();
    if (!parent)
        return;
    const TPoint mouse = parent->ScreenToClient(MouseCursorPos());
    // Beside the mouse, or flipped to its left or above it when the control
    // would reach past the parent's edge.
    const int left = parent->Width() < mouse.X + Width() + 10 ? mouse.X - Width() - 5 : mouse.X + 10;
    const int top = parent->Height() < mouse.Y + Height() + 10 ? mouse.Y - Height() : mouse.Y + 10;
    SetBounds(left, top, Width(), Height());
    // Show notifications run only when the control was hidden, so repeated calls just move it.
    if (!Visible()) {
        BeforeShow();
        SetVisible(true);
        AfterShow();
    }
    shownAsContext_ = true;
}

void TiControl::HideContext()
{
    // Hide notifications run only when the control is visible. shownAsContext_ is cleared in every
    // case.
    if (Visible()) {
        BeforeHide();
        SetVisible(false);
        AfterHide();
    }
    shownAsContext_ = false;
}

// --- Drag-scrolling ---

void TiControl::SetScrollCursor(bool value)
{
    // Turning the flag off does not restore the previous Cursor.
    scrollCursor_ = value;
    if (value)
        SetCursor(crHandOpened);
}

bool TiControl::CanScroll() const
{
    // ScrollGroup counts only while the control belongs to a group.
    return (scrollGroup_ && group_) || scrollSelf_ || scrollWindow_;
}

void TiControl::ClampSelf(int& dx, int& dy, TiScrollBorder border) const
{
    // The control stays within its group's bounds, or else within the parent's client area. With
    // neither, the limit uses an empty rectangle.
    TRect bounds;
    if (TiGroup* group = group_)
        bounds = group->BoundsRect();
    else if (Parent())
        bounds = MakeRect(0, 0, Parent()->Width(), Parent()->Height());
    LimitScrollBy(dx, dy, bounds, BoundsRect(), border);
}

void TiControl::ClampWindow(int& dx, int& dy, TiScrollBorder border) const
{
    // The form is kept within the screen.
    if (TCustomForm* form = ParentForm())
        LimitScrollBy(dx, dy, MakeRect(0, 0, Screen().Width(), Screen().Height()), form->BoundsRect(), border);
}

// Each enabled limit narrows dx and dy in turn, so the result satisfies all of them.
void TiControl::ClampScroll(int& dx, int& dy, TiScrollBorder border)
{
    if (scrollSelf_)
        ClampSelf(dx, dy, border);
    if (scrollWindow_)
        ClampWindow(dx, dy, border);
    if (TiGroup* group = group_; group && scrollGroup_)
        group->ClampMembers(dx, dy, border);
}

void TiControl::ScrollBy(int& dx, int& dy, TiScrollBorder border)
{
    ClampScroll(dx, dy, border);
    // The group's members are shifted with slNone, because dx and dy have already been limited
    // above.
    if (TiGroup* group = group_; group && scrollGroup_) {
        group->ClampMembers(dx, dy, border);
        group->ShiftMembers(dx, dy, TiScrollBorder::slNone);
    }
    if (scrollSelf_)
        SetBounds(Left() + dx, Top() + dy, Width(), Height());
    // The form is moved by the same amount as the control.
    if (TCustomForm* form = ParentForm(); form && scrollWindow_)
        form->SetBounds(form->Left() + dx, form->Top() + dy, form->Width(), form->Height());
    if (OnScroll)
        OnScroll(this, dx, dy);
}

void TiControl::ScrollStep(int direction)
{
    // For example, direction 3 gives dy = -20. An unknown direction leaves both at 0, but ScrollBy
    // still fires OnScroll.
    int dx = 0;
    int dy = 0;
    switch (direction) {
    case 1: dx = -20; break;
    case 2: dx = 20; break;
    case 3: dy = -20; break;
    case 4: dy = 20; break;
    default: break;
    }
    ScrollBy(dx, dy, scrollBorder_);
}
