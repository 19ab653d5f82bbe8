/*
 * Keeps a back buffer of the container and composes its children into it, one rectangle at a time.
 * Invalidations add clipped rectangles to dirtyRects_ and set dirty_. Render paints each rectangle
 * through RenderRect and moves it to presentedRects_. Present then invalidates the window over the
 * union of those rectangles and calls Update, so PaintTo copies that area from the buffer. The
 * rendering_ flag stops a paint that invalidates from starting a nested render, and those
 * rectangles stay dirty for the next one. Mouse messages are also previewed and passed on to the
 * global events of the container and of a parent page set.
 */
#include "pages/iContainers.h"

#include "imaging/iBitmapsOld.h"
#include "pages/iPages.h"
#include "platform/Canvases.h"
#include "platform/Idents.h"
#include "components/Properties.h"

#include <cstdint>
#include <vector>

const TClassInfo& TiContainer::StaticClassInfo()
{
    static const TClassInfo info = TClassInfo::Make<TiContainer>("TiContainer", {
        Property("Background", &TiContainer::Background),
        Property("Align", &TiContainer::Align, &TiContainer::SetAlign),
        Property("Color", &TiContainer::Color, &TiContainer::SetColor).WithIdents(&ColorIdents()),
        Property("OnGlobalMouseMove", &TiContainer::OnGlobalMouseMove),
        Property("OnGlobalMouseDown", &TiContainer::OnGlobalMouseDown),
        Property("OnGlobalMouseUp", &TiContainer::OnGlobalMouseUp),
        Property("OnKeyDown", &TiContainer::OnKeyDown),
        Property("OnKeyPress", &TiContainer::OnKeyPress),
        Property("OnKeyUp", &TiContainer::OnKeyUp),
    });
    return info;
}

TiContainer::TiContainer(TComponent* owner) : TiWinControl(owner)
{
    SetColor(clWindow);
    background_.SetContainer(this);
}

TiContainer::~TiContainer()
{
    // SetAutoRefresh reads this and then does not flush during teardown.
    destroying_ = true;
}

// --- Redraw ---

void TiContainer::InvalidateRect(const TRect& r)
{
    // Parts outside the client area are dropped: with a 100x100 client, (90,90,120,120) becomes
    // (90,90,100,100).
    const TRect area = RectIntersect(r, ClientRect());
    if (RectEmpty(area))
        return;
    dirtyRects_.Include(area);
    dirty_ = true;
    Dirtied();
    // During Render the rectangle only waits; flushing here would enter the render loop a second
    // time.
    if (autoRefresh_ && !rendering_)
        Flush();
}

void TiContainer::InvalidateDifference(const TRect& a, const TRect& b)
{
    const TRect area = RectIntersect(a, ClientRect());
    // When a lies wholly inside b, nothing lies outside b, so nothing is added.
    if (RectEmpty(area) || RectInside(area, b))
        return;
    dirtyRects_.IncludeOutside(area, b);
    dirty_ = true;
    Dirtied();
    if (autoRefresh_ && !rendering_)
        Flush();
}

void TiContainer::InvalidateAll()
{
    InvalidateRect(ClientRect());
}

void TiContainer::SetAutoRefresh(bool on)
{
    if (on == autoRefresh_)
        return;
    autoRefresh_ = on;
    // Switching on flushes everything that piled up while it was off.
    if (on && !destroying_)
        Flush();
}

void TiContainer::Flush()
{
    Render();
    Present();
}

TiBitmap24& TiContainer::CreateBackBuffer()
{
    backBuffer_ = std::make_unique<TiBitmap24>();
    // Drawing-target memory: text and transitions draw on it through its
    // canvas.
    backBuffer_->SetUseDIBSection(true);
    backBuffer_->SetSize(Width(), Height());
    return *backBuffer_;
}

void TiContainer::Render()
{
    // A control that asks for a redraw while it paints waits for the next
    // render.
    if (!dirty_ || rendering_)
        return;
    // A new buffer holds nothing yet, so the whole client area is added to what gets composed.
    if (!backBuffer_) {
        CreateBackBuffer();
        dirtyRects_.Include(ClientRect());
    }
    // The list is copied and cleared before painting, so rectangles that a child invalidates while
    // painting go into the emptied list and set dirty_ again for the next Render.
    const std::vector<TRect> rects(dirtyRects_.begin(), dirtyRects_.end());
    dirtyRects_.Clear();
    dirty_ = false;
    rendering_ = true;
    // rendering_ must be reset on an exception, or every later Render would return at once.
    try {
        for (const TRect& rect : rects) {
            if (RectEmpty(rect))
                continue;
            // A rectangle is queued for presenting before it is painted, so a failed paint still
            // gets presented.
            presentedRects_.Add(rect);
            RenderRect(*backBuffer_, rect);
        }
    } catch (...) {
        rendering_ = false;
        throw;
    }
    rendering_ = false;
}

void TiContainer::Present()
{
    if (presentedRects_.Count() == 0)
        return;
    TRect area;
    for (const TRect& rect : presentedRects_)
        area = RectUnion(area, rect);
    presentedRects_.Clear();
    // The base TWinControl version invalidates the window itself, not the dirty list; Update then
    // makes the window repaint now.
    TWinControl::InvalidateRect(area);
    Update();
}

void TiContainer::RenderRect(TiBitmap24& buffer, const TRect& rect)
{
    // The fill and the background are drawn first. The clip is restored before the children are
    // painted, because PaintChild sets its own clip for each child.
    buffer.FillRect(rect, Color());
    const TRect saved = buffer.ClipArea();
    buffer.SetClipArea(rect);
    background_.Paint(buffer, ClientRect(), 0, 0);
    buffer.SetClipArea(saved);
    PaintControls(buffer, rect);
}

void TiContainer::PaintControls(TiBitmap24& buffer, const TRect& rect)
{
    const TRect saved = buffer.ClipArea();
    // The children are held through references taken before any painting, and each one is checked
    // for null before it is painted, so painting that changes the controls does not upset the
    // loop.
    std::vector<TComponentRef<TControl>> children;
    for (int i = 0; i < ControlCount(); ++i)
        children.emplace_back(Controls(i));
    for (TControl* child : children) {
        if (child)
            PaintChild(buffer, rect, child);
    }
    buffer.SetClipArea(saved);
}

void TiContainer::PaintChild(TiBitmap24& buffer, const TRect& rect, TControl* child)
{
    // Children that do not meet the rectangle are skipped, whatever their kind.
    if (RectEmpty(RectIntersect(child->BoundsRect(), rect)))
        return;
    if (auto* windowless = dynamic_cast<TiControl*>(child)) {
        const TRect clip = RectIntersect(rect, windowless->GetVisibleRect());
        // A windowless child is skipped when it is hidden, is being destroyed, has a hidden group
        // anywhere up its group chain, or has been clipped away by its group.
        if (!child->Visible() || windowless->IsBeingDestroyed() || !IsVisibleChain(child) || RectEmpty(clip))
            return;
        buffer.SetClipArea(clip);
        windowless->Paint(buffer);
    } else if (auto* windowed = dynamic_cast<TiWinControl*>(child)) {
        // Windowed children are drawn even when hidden: the buffer pictures
        // the whole page for transitions.
        TRect clip = RectIntersect(rect, child->BoundsRect());
        // A windowed child in a group is skipped when the group chain is hidden, and is otherwise
        // cut to the group's clip rectangle.
        if (TiGroup* group = windowed->Group()) {
            if (!IsVisibleChain(group))
                return;
            clip = RectIntersect(clip, group->GetClipRect());
        }
        buffer.SetClipArea(clip);
        windowed->PaintInto(buffer);
    } else if (!dynamic_cast<TWinControl*>(child) && child->Visible() && buffer.DC()) {
        // Any other windowless control paints on the buffer's canvas.
        TCanvas& canvas = *buffer.DC();
        const TPoint origin = canvas.Origin();
        const TCanvas::TClipState clip = canvas.SaveClip();
        // The clip is set while the origin is 0,0, so it is in buffer coordinates. The origin then
        // moves to the child's corner, so the child paints in its own coordinates.
        canvas.SetOrigin(MakePoint(0, 0));
        canvas.SetClipRect(RectIntersect(rect, child->BoundsRect()));
        canvas.SetOrigin(MakePoint(child->Left(), child->Top()));
        child->PaintControl(canvas);
        canvas.RestoreClip(clip);
        canvas.SetOrigin(origin);
    }
}

void TiContainer::FreeBackBuffer()
{
    backBuffer_.reset();
}

// --- Window ---

void TiContainer::PaintTo(TCanvas& dc)
{
    if (!IsLoaded()) {
        dc.Brush().Color = clGradientInactiveCaption;
        dc.Brush().Style = TBrushStyle::bsSolid;
        dc.FillRect(ClientRect());
        return;
    }
    // A paint that comes before any Render composes the whole area directly, without going through
    // the dirty list.
    if (!backBuffer_)
        RenderRect(CreateBackBuffer(), ClientRect());
    const TRect clip = dc.ClipRect();
    // Only the canvas's clip rectangle is copied, at the same position, since client and buffer
    // coordinates match.
    backBuffer_->DrawRectToDC(dc, clip, clip.Left, clip.Top);
}

void TiContainer::LoadSelf(TiLoader* loader)
{
    background_.Load(loader);
}

void TiContainer::UnloadSelf()
{
    background_.Unload();
}

void TiContainer::SetBounds(int left, int top, int width, int height)
{
    if (left == Left() && top == Top() && width == Width() && height == Height())
        return;
    const bool resized = width != Width() || height != Height();
    // The buffer is resized first, and InvalidateAll runs after the base call, so ClientRect
    // already has the new size and nothing is clipped to the old one.
    if (backBuffer_ && resized)
        backBuffer_->SetSize(width, height);
    TiWinControl::SetBounds(left, top, width, height);
    if (backBuffer_ && resized)
        InvalidateAll();
}

void TiContainer::MousePreview(const TMouseMessage& message)
{
    // The position as the signed words of the message.
    const int x = static_cast<int16_t>(message.X);
    const int y = static_cast<int16_t>(message.Y);
    const bool left = message.Button == TMouseButton::mbLeft;
    TiPages* pages = dynamic_cast<TiPages*>(Parent());
    if (message.Kind == TMouseMessageKind::mmMove) {
        OnGlobalMouseMove(this, message.Shift, x, y);
        if (pages)
            pages->OnGlobalMouseMove(this, message.Shift, x, y);
    } else if (message.Kind == TMouseMessageKind::mmDown && left) {
        OnGlobalMouseDown(this, TMouseButton::mbLeft, TShiftState(), x, y);
        if (pages)
            pages->OnGlobalMouseDown(this, TMouseButton::mbLeft, TShiftState(), x, y);
    } else if (message.Kind == TMouseMessageKind::mmUp && left) {
        OnGlobalMouseUp(this, TMouseButton::mbLeft, TShiftState(), x, y);
        if (pages)
            pages->OnGlobalMouseUp(this, TMouseButton::mbLeft, TShiftState(), x, y);
    }
}

void TiContainer::ControlsChanged(TControl* control, bool inserted)
{
    TiWinControl::ControlsChanged(control, inserted);
    // A control that left was still composed while it was leaving.
    if (!inserted && !dynamic_cast<TWinControl*>(control))
        InvalidateRect(control->BoundsRect());
}

void TiContainer::ParentChanged()
{
    TiWinControl::ParentChanged();
    // A nested container follows its parent container's setting, which flushes at once when that
    // setting is on.
    if (auto* container = dynamic_cast<TiContainer*>(Parent()))
        SetAutoRefresh(container->AutoRefresh());
}
