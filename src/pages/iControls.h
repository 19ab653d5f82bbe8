#pragma once
// The bases of every element of the page engine.
//
// TiControl: a windowless control that draws itself into the back buffer of
// the page that holds it (its container, a TiContainer). It never draws on
// the screen itself: every change asks the container to compose a rectangle
// again. It loads and unloads its media with its page, hears when its page is
// shown and hidden, can be drag-scrolled (itself, its group's members or its
// whole window), can show a pop-up control beside the mouse and eject a menu
// item while the mouse is over it.
//
// TiGroup: a TiControl that binds other controls of the same page into a
// group. Members stay ordinary siblings on the page; the group clips them to
// its bounds (and to ClipRect with GroupClip), moves them together and can
// drag-scroll them. A plain group draws nothing.
//
// TiWinControl: the windowed base of containers, pages and page sets. It
// passes the media life cycle, the show and hide notifications and the mouse
// wheel down its tree of engine controls.
//
// Rectangles are (Left, Top, Width, Height) in the parent's coordinates,
// which for a control on a page are the page's back-buffer coordinates.

#include "animation/ActionTargets.h"
#include "core/StringLists.h"
#include "pages/ScrollLimits.h"
#include "platform/FormClients.h"
#include "platform/WinControls.h"

#include <cstdint>
#include <string>
#include <vector>

class TiBitmap24;
class TiContainer;
class TiDirectorOld;
class TiGroup;
class TiLoader;
class TiPages;
class TiControl;

// (Sender, dx, dy): after a drag step, with the move that was applied.
using TiScrollEvent = TEvent<TiControl*, int, int>;

// --- Lookups (all may find nothing) ---

// The nearest TiContainer among the control's parents (its parent first).
TiContainer* FindContainer(const TControl* control);
// The nearest page set among the control's parents.
TiPages* FindPageSet(const TControl* control);
// That page set's loader and frame director.
TiLoader* FindLoader(const TControl* control);
TiDirectorOld* FindDirector(const TControl* control);
// The group of an engine control (TiControl or TiWinControl), else null.
TiGroup* GroupOf(const TControl* control);
// Visible, and so are its group and that group's group, and so on.
bool IsVisibleChain(const TControl* control);
// Asks the container enclosing the control to compose r (in the control's
// parent's coordinates) again. False when there is no container.
bool InvalidateInContainer(const TControl* control, const TRect& r);
// The same for the part of a that lies outside b.
bool InvalidateDifferenceInContainer(const TControl* control, const TRect& a, const TRect& b);
// Moves an engine control from the group membership holds to group (both
// groups' member lists and membership follow). False when nothing changes:
// the same group, or one that would close a loop of groups.
bool MoveToGroup(TControl* control, TComponentRef<TiGroup>& membership, TiGroup* group);

class TiControl : public TControl, public TFormWheelClient, public TiScrollTarget {
    HEARTH_CLASS(TiControl, TControl)
    explicit TiControl(TComponent* owner);
    // Leaves its group; the area it covered is composed again.
    ~TiControl() override;

    TNotifyEvent OnMouseEnter;
    TNotifyEvent OnMouseLeave;
    TiScrollEvent OnScroll;

    // Media loaded (Load) and not unloaded since.
    bool IsLoaded() const { return loaded_; }
    // From BeforeShow to AfterHide.
    bool IsShowing() const { return showing_; }
    // The control is going: it can no longer be painted.
    bool IsBeingDestroyed() const { return beingDestroyed_; }

    // --- Group ---

    TiGroup* Group() const { return group_; }
    // Leaves the old group and joins the new one; the area covered before
    // and the area covered now are composed again.
    void SetGroup(TiGroup* group);

    // --- Drag-scrolling ---

    // True: Cursor becomes the open hand, and the closed hand shows while
    // dragging.
    bool ScrollCursor() const { return scrollCursor_; }
    void SetScrollCursor(bool value);
    // What a drag on this control moves: its group's members, itself, the
    // form it is on.
    bool ScrollGroup() const { return scrollGroup_; }
    void SetScrollGroup(bool value) { scrollGroup_ = value; }
    bool ScrollSelf() const { return scrollSelf_; }
    void SetScrollSelf(bool value) { scrollSelf_ = value; }
    bool ScrollWindow() const { return scrollWindow_; }
    void SetScrollWindow(bool value) { scrollWindow_ = value; }
    TiScrollBorder ScrollBorder() const { return scrollBorder_; }
    void SetScrollBorder(TiScrollBorder value) { scrollBorder_ = value; }
    // A drag is in progress.
    bool ScrollNow() const { return scrollNow_; }
    // Scroll arrows: 1 left, 2 right, 3 up, 4 down, 20 pixels, within
    // ScrollBorder.
    void ScrollStep(int direction);

    // --- Touch: menu item and pop-up ---

    // A menu item (TMenuItemClient) ejected while the mouse is over the
    // control; other components are not taken.
    TComponent* OnTouchMenu() const { return touchMenu_; }
    void SetOnTouchMenu(TComponent* item);
    // A control shown beside the mouse while it is over this control.
    TiControl* OnTouchContext() const { return touchContext_; }
    void SetOnTouchContext(TiControl* control) { touchContext_ = control; }
    // Lines given to the pop-up when it shows text.
    TStringList& OnTouchContextText() { return touchContextText_; }
    // Moves the control beside the mouse (flipped to the left of it or above
    // it near the parent's right or bottom edge) and shows it.
    void ShowAsContext();
    void HideContext();
    bool ShownAsContext() const { return shownAsContext_; }

    // --- Free values for the application ---

    TStringList& Categories() { return categories_; }
    std::string TagString;
    double TagReal = 0;

    // --- Z-order ---

    // Directly above sibling, the controls that were above it keeping their
    // order above this one.
    void PlaceAbove(TControl* sibling);
    // Directly above the topmost of the group and its members.
    void PlaceAboveGroup(TiGroup* group);

    // --- Mouse (called with the message before the standard handling) ---

    virtual void DoLButtonDown(const TMouseMessage& message);
    virtual void DoLButtonUp(const TMouseMessage& message);
    virtual void DoMouseMove(const TMouseMessage& message);
    virtual void DoMouseEnter();
    virtual void DoMouseLeave();

    // --- Invalidation ---

    // The visible rectangle composed again in the container enclosing parent.
    virtual void InvalidateIn(TWinControl* parent);
    // r in the control's own coordinates; unless unclipped it is limited to
    // the visible rectangle.
    virtual void InvalidateLocal(const TRect& r, bool unclipped = false);
    // The bounds, limited by the group's clip when in a group.
    virtual TRect GetVisibleRect() const;

    // --- Scroll position (groups keep one) ---

    int GetScrollX() const override;
    int GetScrollY() const override;
    void SetScrollX(int value) override;
    void SetScrollY(int value) override;

    // Draws the control into buffer at its bounds, within the buffer's
    // ClipArea (which the container narrows to what is being composed).
    virtual void Paint(TiBitmap24& buffer) = 0;

    // --- Media ---

    virtual void Load(TiLoader* loader);
    virtual void Unload();
    // When loaded: Unload, then Load with the page set's loader.
    virtual void Reload();

    virtual void MouseWheel(const TWheelMessage& message);

    // --- Page notifications ---

    virtual void BeforeShow();
    virtual void AfterShow();
    virtual void BeforeHide();
    virtual void AfterHide();

    // --- Drag-scroll steps ---

    // Reduces (dx, dy) to what the limits allow.
    virtual void ClampScroll(int& dx, int& dy, TiScrollBorder border);
    // Moves what a drag on this control moves; (dx, dy) become the move
    // made. Fires OnScroll.
    virtual void ScrollBy(int& dx, int& dy, TiScrollBorder border);
    virtual bool CanScroll() const;
    // The group this scroller watches moved its members.
    virtual void GroupScrolled();

    // A pop-up that shows text takes these lines (joined with CR LF) and fits
    // itself to them; other controls ignore them.
    virtual void ShowContextText(const std::string& text);

    // --- TControl ---

    void SetBounds(int left, int top, int width, int height) override;
    void Invalidate() override;
    void Repaint() override;
    bool HitTest(int x, int y) const override;
    void MouseMessage(const TMouseMessage& message) override;
    void MouseEnter() override;
    void MouseLeave() override;
    // Outside a container: painted on the parent's canvas through a buffer.
    void PaintControl(TCanvas& canvas) override;

    void FormMouseWheel(const TWheelMessage& message) override;

protected:
    void VisibleChanged() override;

private:
    friend class TiGroup;
    // Joins group without redrawing (the group keeps the member list).
    void AttachGroup(TiGroup* group);
    // Composed again in the container, or repainted in the parent.
    void InvalidateArea(const TRect& r);
    void ClampSelf(int& dx, int& dy, TiScrollBorder border) const;
    void ClampWindow(int& dx, int& dy, TiScrollBorder border) const;

    bool loaded_ = false;
    bool showing_ = false;
    bool beingDestroyed_ = false;
    TComponentRef<TiGroup> group_;
    bool scrollCursor_ = false;
    TCursor savedCursor_ = 0;
    bool scrollGroup_ = false;
    bool scrollSelf_ = false;
    bool scrollWindow_ = false;
    TiScrollBorder scrollBorder_ = TiScrollBorder::slNone;
    TComponentRef<TComponent> touchMenu_;
    TComponentRef<TiControl> touchContext_;
    TStringList touchContextText_;
    bool shownAsContext_ = false;
    TStringList categories_;
    bool scrollNow_ = false;
    TPoint lastDrag_{0, 0};
};

class TiGroup : public TiControl {
    HEARTH_CLASS(TiGroup, TiControl)
    explicit TiGroup(TComponent* owner);
    // Every member leaves the group.
    ~TiGroup() override;

    // --- Members (engine controls of the same page; not owned) ---

    // Appends unless present.
    void AddMember(TControl* control);
    // Removes the first occurrence.
    void RemoveMember(TControl* control);
    int MemberCount() const { return static_cast<int>(members_.size()); }
    // Raises EListError "List index out of bounds (N)" for a bad index.
    TControl* Members(int index) const;
    // The union of the members' bounds; empty without members.
    TRect MembersBounds() const;

    // --- Scrollers watching the group ---

    void AddScroller(TiControl* scroller);
    void RemoveScroller(TiControl* scroller);

    // --- Clipping ---

    // Clip members to ClipRect as well as to the group's bounds.
    bool GroupClip() const { return groupClip_; }
    void SetGroupClip(bool value);
    // Relative to the group's Left and Top.
    const TRect& ClipRect() const { return clipRect_; }
    void SetClipRect(const TRect& r);
    // What members are clipped to, in parent coordinates.
    virtual TRect GetClipRect() const;

    // --- Member scrolling ---

    // A drag on the group itself shifts its members.
    bool ScrollMembers() const { return scrollMembers_; }
    void SetScrollMembers(bool value) { scrollMembers_ = value; }
    // The members' accumulated shift; setting a value shifts them by the
    // difference.
    int ScrollX() const { return scrollX_; }
    int ScrollY() const { return scrollY_; }
    int GetScrollX() const override { return scrollX_; }
    int GetScrollY() const override { return scrollY_; }
    void SetScrollX(int value) override;
    void SetScrollY(int value) override;
    // ScrollX and ScrollY from where the members lie now.
    void RecalcScroll();
    TiScrollEvent OnScrollGroup;

    void ClampMembers(int& dx, int& dy, TiScrollBorder border);
    // Moves every member by (dx, dy) (limited by border) and the group
    // too when it scrolls itself; fires OnScrollGroup.
    void ShiftMembers(int dx, int dy, TiScrollBorder border);

    // --- TiControl ---

    void Paint(TiBitmap24& buffer) override;
    bool CanScroll() const override;
    void ScrollBy(int& dx, int& dy, TiScrollBorder border) override;
    // Moving the group moves its members.
    void SetBounds(int left, int top, int width, int height) override;

private:
    std::vector<TComponentRef<TControl>> members_;
    bool scrollMembers_ = false;
    int scrollY_ = 0;
    int scrollX_ = 0;
    bool movingSelf_ = false;
    bool groupClip_ = false;
    TRect clipRect_;
    std::vector<TComponentRef<TiControl>> scrollers_;
};

class TiWinControl : public TWinControl, public TFormWheelClient {
    HEARTH_CLASS(TiWinControl, TWinControl)
    explicit TiWinControl(TComponent* owner);
    ~TiWinControl() override;

    TNotifyEvent OnMouseEnter;
    TNotifyEvent OnMouseLeave;

    bool IsLoaded() const { return loaded_; }
    // From AfterHideAll to BeforeShowAll.
    bool Hidden() const { return hidden_; }
    TStringList& Categories() { return categories_; }
    TiGroup* Group() const { return group_; }
    void SetGroup(TiGroup* group);

    virtual void DoMouseEnter();
    virtual void DoMouseLeave();

    // Hooks of the media cascade for the control's own media.
    virtual void LoadSelf(TiLoader* loader);
    virtual void UnloadSelf();

    // Paints the control on its window.
    virtual void PaintTo(TCanvas& dc) = 0;
    // Draws the control into a container's back buffer, which composes its
    // windowed children too (the buffer then pictures the whole page). The
    // base draws nothing.
    virtual void PaintInto(TiBitmap24& buffer);
    // r in own coordinates: this part of the window when visible, else the
    // same area in the enclosing container.
    virtual void InvalidateLocal(const TRect& r);

    // --- Cascades down the tree of engine controls ---

    virtual void LoadAll(TiLoader* loader);
    virtual void UnloadAll();
    virtual void DispatchMouseWheel(const TWheelMessage& message);
    virtual void BeforeShowAll();
    virtual void AfterShowAll();
    virtual void BeforeHideAll();
    virtual void AfterHideAll();

    // --- TWinControl ---

    void Invalidate() override;
    void SetBounds(int left, int top, int width, int height) override;
    void PaintHandler(TCanvas& canvas) override;
    void MouseEnter() override;
    void MouseLeave() override;

    void FormMouseWheel(const TWheelMessage& message) override;

protected:
    // The engine children, bottom first, for the cascades (a child that a
    // step moves away or destroys is not visited again).
    std::vector<TComponentRef<TControl>> EngineChildren() const;

private:
    friend class TiGroup;
    void AttachGroup(TiGroup* group);

    bool loaded_ = false;
    bool hidden_ = false;
    TStringList categories_;
    TComponentRef<TiGroup> group_;
};
