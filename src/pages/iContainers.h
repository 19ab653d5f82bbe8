#pragma once
// TiContainer: a windowed control that keeps a 24-bit back buffer of its
// whole client area and composes its windowless children into it only where
// something changed.
//
// The redraw model:
//   - a change anywhere asks for a rectangle to be composed again
//     (InvalidateRect); the rectangles wait in the dirty list, which holds
//     no area twice;
//   - Render composes each dirty rectangle from scratch into the back
//     buffer: the fill colour, the background picture, then every child
//     that meets it, bottom to top, each clipped to the rectangle and to its
//     own visible rectangle; the rectangles then wait to be presented;
//   - Present shows the union of what was rendered: the window repaints that
//     area at once, copying it from the back buffer.
// With AutoRefresh on, every invalidation renders and presents at once; with
// it off (pages refreshed once per frame by the director) the owner calls
// Flush, Render or Present when it wants.
//
// All rectangles are in client coordinates, which are back-buffer
// coordinates.

#include "core/iRects.h"
#include "imaging/iBitmapsOld.h"
#include "imaging/iEffectBitmaps.h"
#include "pages/iControls.h"

#include <memory>


class TiContainer : public TiWinControl {
    HEARTH_CLASS(TiContainer, TiWinControl)
    explicit TiContainer(TComponent* owner);
    ~TiContainer() override;

    // On at creation. Switching it on renders and presents what waits.
    bool AutoRefresh() const { return autoRefresh_; }
    void SetAutoRefresh(bool on);

    // The picture drawn under all controls.
    TiEffectBitmap* Background() { return &background_; }

    // Every mouse move over the container, and every left-button press and
    // release, before any control handles it (container coordinates).
    TMouseMoveEvent OnGlobalMouseMove;
    TMouseEvent OnGlobalMouseDown;
    TMouseEvent OnGlobalMouseUp;

    // --- Redraw ---

    // Adds r, cut to the client area, to the dirty list; an empty r is
    // ignored. Windowless children ask for their repaints through this.
    void InvalidateRect(const TRect& r) override;
    // The part of a that lies outside b.
    void InvalidateDifference(const TRect& a, const TRect& b);
    void InvalidateAll();
    // Whether the dirty list waits to be rendered.
    bool Dirty() const { return dirty_; }
    const TiRects& DirtyRects() const { return dirtyRects_; }
    // Render, then Present.
    void Flush();
    // Composes the dirty rectangles into the back buffer (created, and
    // composed whole, on first use).
    void Render();
    // Shows what Render composed since the last Present.
    void Present();
    // Whether Render composed something that Present has not shown yet.
    bool PresentPending() const { return presentedRects_.Count() > 0; }
    // Composes one rectangle from scratch.
    virtual void RenderRect(TiBitmap24& buffer, const TRect& rect);
    // The children that meet rect, bottom to top, each clipped to rect.
    virtual void PaintControls(TiBitmap24& buffer, const TRect& rect);
    using TWinControl::PaintControls;

    // Null until something is composed, and after FreeBackBuffer.
    TiBitmap24* BackBuffer() const { return backBuffer_.get(); }
    void FreeBackBuffer();

    // --- TiWinControl ---

    // Unloaded: the inactive-caption colour; else the back buffer.
    void PaintTo(TCanvas& dc) override;
    void LoadSelf(TiLoader* loader) override;
    void UnloadSelf() override;
    // A resized back buffer is composed again as a whole.
    void SetBounds(int left, int top, int width, int height) override;

protected:
    // The dirty list has just gained a rectangle. The base does nothing.
    virtual void Dirtied() {}
    void MousePreview(const TMouseMessage& message) override;
    // A container put into another takes its AutoRefresh.
    void ParentChanged() override;
    void ControlsChanged(TControl* control, bool inserted) override;

private:
    TiBitmap24& CreateBackBuffer();
    void PaintChild(TiBitmap24& buffer, const TRect& rect, TControl* child);

    bool autoRefresh_ = true;
    TiRects dirtyRects_;
    bool dirty_ = false;
    TiEffectBitmap background_;
    TiRects presentedRects_;
    std::unique_ptr<TiBitmap24> backBuffer_;
    bool rendering_ = false;
    bool destroying_ = false;
};
