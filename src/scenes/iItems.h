#pragma once
// Layers and items: the drawing levels of a scene and the things drawn on
// them. A layer belongs to a scene, has a depth (lower depths are drawn
// below), a view transform (inside its parent layer's or the director's),
// an optional clip rectangle and scrolling rules, and holds items in drawing
// order. An item has a rectangle in its layer, prepares its media when its
// layer is prepared, draws itself into the director's frame graphic each
// frame, and takes the mouse and key events the director routes to it.

#include "core/iPoints.h"
#include "core/iRects.h"
#include "imaging/iAligns.h"
#include "core/iTypes.h"
#include "platform/Fonts.h"
#include "scenes/iInputs.h"
#include "components/Components.h"
#include "components/Events.h"

#include <vector>

class TiCounter;
class TiDirector;
class TiItem;
class TiScene;

enum class TiLayerClip { icNone, icLayer, icParent, icDirector };
HEARTH_ENUM_NAMES(TiLayerClip, "icNone", "icLayer", "icParent", "icDirector");

// How far a layer's content may scroll on one axis: not at all, staying
// inside the clip rectangle, covering it, or freely.
enum class TiLayerScroll { isNone, isInside, isOutside, isFree };
HEARTH_ENUM_NAMES(TiLayerScroll, "isNone", "isInside", "isOutside", "isFree");

class TiLayer : public TComponent {
    HEARTH_CLASS(TiLayer, TComponent)
    explicit TiLayer(TComponent* owner);
    ~TiLayer() override;

    TiScene* Scene() const;
    void SetScene(TiScene* scene);
    TiDirector* Director() const;
    // Layers inside a parent take their world transform from it.
    TiLayer* Parent() const;
    void SetParent(TiLayer* parent);
    int ChildCount() const { return static_cast<int>(children_.size()); }
    TiLayer* ChildGet(int index) const { return children_[size_t(index)]; }
    bool Active() const { return active_; }
    bool Prepared() const { return prepared_; }
    bool Visible() const { return visible_; }
    void SetVisible(bool visible);
    bool DesignVisible() const { return designVisible_; }
    void SetDesignVisible(bool visible);
    bool MouseEnabled() const { return mouseEnabled_; }
    void SetMouseEnabled(bool enabled) { mouseEnabled_ = enabled; }
    int32_t Depth() const { return depth_; }
    void SetDepth(int32_t depth);

    // The view and clip values by index: 1 to 4 ViewPositionX, ViewPositionY,
    // ViewScaleX, ViewScaleY; 11 to 14 ClipPositionX, ClipPositionY,
    // ClipSizeX, ClipSizeY; other indices read 0 and ignore writes.
    double ViewGet(int index) const;
    void ViewSet(int index, double value);
    double ViewPositionX() const { return view_[0]; }
    void SetViewPositionX(double value) { ViewSet(1, value); }
    double ViewPositionY() const { return view_[1]; }
    void SetViewPositionY(double value) { ViewSet(2, value); }
    double ViewScaleX() const { return view_[2]; }
    void SetViewScaleX(double value) { ViewSet(3, value); }
    double ViewScaleY() const { return view_[3]; }
    void SetViewScaleY(double value) { ViewSet(4, value); }
    TiPointReal ViewPosition() const { return MakePointReal(view_[0], view_[1]); }
    void ViewPositionSet(TiPointReal position);
    TiPointReal ViewScale() const { return MakePointReal(view_[2], view_[3]); }
    void ViewScaleSet(TiPointReal scale);
    TiLayerClip Clip() const { return clip_; }
    void SetClip(TiLayerClip clip);
    bool ClipView() const { return clipView_; }
    void SetClipView(bool value);
    double ClipPositionX() const { return clipRect_[0]; }
    void SetClipPositionX(double value) { ViewSet(11, value); }
    double ClipPositionY() const { return clipRect_[1]; }
    void SetClipPositionY(double value) { ViewSet(12, value); }
    double ClipSizeX() const { return clipRect_[2]; }
    void SetClipSizeX(double value) { ViewSet(13, value); }
    double ClipSizeY() const { return clipRect_[3]; }
    void SetClipSizeY(double value) { ViewSet(14, value); }
    TiLayerScroll ScrollHorz() const { return scrollHorz_; }
    void SetScrollHorz(TiLayerScroll value) { scrollHorz_ = value; }
    TiLayerScroll ScrollVert() const { return scrollVert_; }
    void SetScrollVert(TiLayerScroll value) { scrollVert_ = value; }
    TiLayerTouchEvent OnTouch;

    // Layer coordinates to frame coordinates.
    TiPointReal WorldPosition() const { return worldPosition_; }
    TiPointReal WorldScale() const { return worldScale_; }
    // The clip rectangle in frame coordinates (while Clip is not icNone).
    TiRectReal WorldClip() const { return worldClip_; }
    // Told after every transform update.
    TiNotifies& Notifies() { return notifies_; }
    bool Touched() const { return touched_; }
    bool DragScrolling() const { return dragging_; }

    int ItemCount() const { return static_cast<int>(items_.size()); }
    // Raises "TiItem index (I) is out of bounds (0..N) in TiLayer.ItemGet."
    TiItem* ItemGet(int index) const;
    void ItemAdd(TiItem* item);
    void ItemRemove(TiItem* item);
    // Moves item to index (clamped) and renumbers every item's Order.
    void ItemOrderSet(TiItem* item, int index);
    void ItemsSort();

    void PreparedSet(bool prepared);
    void ActiveSet(bool active);
    void TransformUpdate();
    // Invalidates the union of the items' screen rectangles.
    void Invalidate(bool defer);
    // Draws every visible item, in order, into the director's frame graphic.
    void LayerDraw();
    // Every item's frame preparation, in order.
    void LayerFramePrepare(double seconds);

    // The union of the items' local rectangles; with recursive, also the
    // child layers' content mapped by their view.
    TiRectReal ContentBounds(bool recursive) const;
    // Scrolls by (dx, dy) frame units within the ScrollHorz/ScrollVert rule.
    void LayerScroll(double dx, double dy);
    void LayerScrollStep(TiDirection direction);
    void DragScrollBegin();
    void DragScrollMove();
    void DragScrollEnd();
    TiPointReal ScrollPosition() const;
    void ScrollPositionSet(TiPointReal position);

    // Pop-up layer at the pointer.
    void TouchShow(TiItem* sender);
    void TouchFollow(TiItem* sender);
    void TouchHide();

    // Focuses the next focusable item after item (before it when not
    // forward; from the end when item is not in this layer).
    bool FocusFind(TiItem* item, bool forward);
    // The director's mouse position in layer coordinates.
    TiPointReal MouseLocal() const;
    // Maps a frame point into layer coordinates through the parent chain;
    // false when a scale on the way is 0.
    bool ToLayer(TiPointReal& point) const;
    // Routes a mouse event (frame coordinates) to the items; true = handled.
    bool MouseInput(TiMouseEvent event);
    // The cursor of the item under point (frame coordinates), if any.
    bool CursorAt(TiPointReal point, int16_t& cursor) const;

    void Loaded() override;

private:
    template <class Change>
    void TransformChange(Change change);
    template <class Change>
    void PositionChange(Change change);
    // The transform layer coordinates inherit: the parent's or the director's view.
    void ParentTransform(TiPointReal& position, TiPointReal& scale) const;
    // The pointer lies outside the clip rectangle that ClipView applies.
    bool OutsideClip(TiPointReal frame) const;
    double ScrollAxis(TiLayerScroll rule, double d, double contentLow, double contentHigh, double clipLow,
                      double clipHigh) const;

    TComponentRef<TiScene> scene_;
    bool active_ = false;
    bool prepared_ = false;
    std::vector<TiItem*> items_;
    bool visible_ = true;
    double view_[4] = {0, 0, 1, 1};
    TiNotifies notifies_;
    TiLayerClip clip_ = TiLayerClip::icNone;
    double clipRect_[4] = {0, 0, 0, 0};
    bool clipView_ = false;
    TiPointReal worldPosition_;
    TiPointReal worldScale_{1, 1};
    TiRectReal worldClip_;
    int32_t depth_ = 0;
    TComponentRef<TiLayer> parent_;
    std::vector<TiLayer*> children_;
    bool dragging_ = false;
    TiPointReal dragMouse_;
    TiPointReal dragView_;
    TiLayerScroll scrollHorz_ = TiLayerScroll::isNone;
    TiLayerScroll scrollVert_ = TiLayerScroll::isNone;
    bool touched_ = false;
    bool mouseEnabled_ = true;
    bool designVisible_ = true;
};

class TiItem : public TComponent {
    HEARTH_CLASS(TiItem, TComponent)
    explicit TiItem(TComponent* owner);
    ~TiItem() override;

    TiLayer* Layer() const { return layer_; }
    void SetLayer(TiLayer* layer);
    TiDirector* Director() const { return layer_ ? layer_->Director() : nullptr; }
    bool Prepared() const { return prepared_; }
    bool PrepareCache() const { return prepareCache_; }
    void SetPrepareCache(bool value) { prepareCache_ = value; }
    bool PrepareStart() const { return prepareStart_; }
    void SetPrepareStart(bool value) { prepareStart_ = value; }
    int32_t Order() const { return order_; }
    void SetOrder(int32_t order);
    bool Visible() const { return visible_; }
    void SetVisible(bool visible);
    double TagReal() const { return tagReal_; }
    void SetTagReal(double value) { tagReal_ = value; }
    const std::string& TagString() const { return tagString_; }
    void SetTagString(const std::string& value) { tagString_ = value; }

    // --- Geometry (layer coordinates) ---

    // The view values by index: 1 to 6 position X, Y, scale X, Y, size X, Y;
    // other indices read 0 and ignore writes. Item classes override them to
    // derive or react to a value.
    virtual double GetView(int index) const;
    virtual void SetView(int index, double value);
    double ViewPositionX() const { return view_[0]; }
    void SetViewPositionX(double value) { ViewPositionSet(MakePointReal(value, view_[1])); }
    double ViewPositionY() const { return view_[1]; }
    void SetViewPositionY(double value) { ViewPositionSet(MakePointReal(view_[0], value)); }
    double ViewScaleX() const { return view_[2]; }
    void SetViewScaleX(double value) { ViewScaleSet(MakePointReal(value, view_[3])); }
    double ViewScaleY() const { return view_[3]; }
    void SetViewScaleY(double value) { ViewScaleSet(MakePointReal(view_[2], value)); }
    double ViewSizeX() const { return view_[4]; }
    void SetViewSizeX(double value) { ViewSizeSet(MakePointReal(value, view_[5])); }
    double ViewSizeY() const { return view_[5]; }
    void SetViewSizeY(double value) { ViewSizeSet(MakePointReal(view_[4], value)); }
    TiPointReal ViewPosition() const { return MakePointReal(view_[0], view_[1]); }
    void ViewPositionSet(TiPointReal position);
    TiPointReal ViewScale() const { return MakePointReal(view_[2], view_[3]); }
    void ViewScaleSet(TiPointReal scale);
    TiPointReal ViewSize() const { return MakePointReal(view_[4], view_[5]); }
    void ViewSizeSet(TiPointReal size);
    bool ViewSizeAuto() const { return viewSizeAuto_; }
    void SetViewSizeAuto(bool value);
    TiAlignHorz ViewAlignHorz() const { return alignHorz_; }
    void SetViewAlignHorz(TiAlignHorz value);
    TiAlignVert ViewAlignVert() const { return alignVert_; }
    void SetViewAlignVert(TiAlignVert value);
    // Where the item's rectangle starts, in item coordinates, by alignment.
    TiPointReal AlignOffset() const;
    TiRectReal LocalRect() const { return localRect_; }
    TiPointReal WorldPosition() const { return worldPosition_; }
    TiPointReal WorldScale() const { return worldScale_; }
    TiRectReal WorldRect() const { return worldRect_; }
    // Frame coordinates, rounded.
    TRect ScreenRect() const { return screenRect_; }
    // point := (point - ViewPosition) / ViewScale; false when a scale is 0.
    bool ToLocal(TiPointReal& point) const;

    // --- Mouse and keys ---

    bool MouseEnabled() const { return mouseEnabled_; }
    void SetMouseEnabled(bool enabled) { mouseEnabled_ = enabled; }
    bool MouseActive() const { return mouseActive_; }
    void SetMouseActive(bool active) { mouseActive_ = active; }
    bool MouseOpaque() const { return mouseOpaque_; }
    void SetMouseOpaque(bool opaque) { mouseOpaque_ = opaque; }
    TiMouseMode MouseMode() const { return mouseMode_; }
    void SetMouseMode(TiMouseMode mode) { mouseMode_ = mode; }
    int16_t MouseCursor() const { return mouseCursor_; }
    void SetMouseCursor(int16_t cursor);
    bool KeyEnabled() const { return keyEnabled_; }
    void SetKeyEnabled(bool enabled) { keyEnabled_ = enabled; }
    bool Hovered() const { return hovered_; }
    bool Pressed(TiMouseButton button) const { return pressed_[int(button)]; }
    // Whether this is the director's focus item; focusing unfocuses the
    // previous one.
    bool Focused() const;
    void FocusSet(bool focused);
    // Whether this is the director's capture item, which gets mouse events
    // first wherever the pointer is.
    bool MouseCapture() const;
    void MouseCaptureSet(bool capture);

    TiMouseHitTestEvent OnMouseHitTest;
    TiMouseMoveEvent OnMouseMove;
    TiMouseMoveEvent OnMouseEnter;
    TiMouseMoveEvent OnMouseLeave;
    TiMouseActionEvent OnMouseDown;
    TiMouseActionEvent OnMouseUp;
    TiMouseActionEvent OnMouseClick;
    TiMouseActionEvent OnMouseClickDouble;
    TiKeyActionEvent OnKeyDown;
    TiKeyActionEvent OnKeyUp;
    TiKeyActionEvent OnKeyPress;

    // A mouse event in layer coordinates; true = handled (it stops here).
    bool MouseInput(TiMouseEvent event);
    // point in layer coordinates; true with cursor set when the item is hit
    // and active.
    bool CursorAt(TiPointReal point, int16_t& cursor, bool outsideClip);
    // DoKey when keys are enabled; true = it reached the item.
    bool KeyInput(const TiKeyEvent& event);

    // --- Pop-up at the pointer ---

    bool Touched() const { return touched_; }
    TiItemTouchEvent OnTouch;
    void TouchShow(TiItem* sender);
    void TouchFollow(TiItem* sender);
    void TouchHide();

    // --- Preparation and frames ---

    TNotifyEvent OnPreparedOn;
    TNotifyEvent OnPreparedOff;
    TNotifyEvent OnPreparedRestore;
    TNotifyEvent OnFramePrepare;
    TNotifyEvent OnFrameRender;

    void PreparedSet(bool prepared);
    // Invalidates the screen rectangle in the director.
    void Invalidate(bool defer);
    bool Idle() const { return idle_; }
    // The item wants DoFrameIdle between frames while its layer is active.
    void IdleSet(bool idle);

    virtual bool DoPrepareOn() { return true; }
    virtual void DoPrepareOff() {}
    virtual void DoPreparedRestore();
    virtual void DoActivate(bool active);
    virtual void DoFocus(bool focused);
    virtual void DoCharset(TFontCharset charset);
    virtual void DoPrepareIfContainer();
    // The event's own handler (enter, move, leave, down, up, click, double
    // click); position in item coordinates.
    virtual void DoMouse(const TiMouseEvent& event);
    // Whether point (item coordinates) hits the item.
    virtual bool DoHitTest(TiPointReal point);
    virtual void DoKey(const TiKeyEvent& event);
    virtual void BoundsUpdate();
    virtual void DoFramePrepare(double seconds);
    virtual void DoFrameRender();
    virtual bool DoFrameIdle(TiCounter& counter);
    // Whether drawing the item writes every pixel of area (frame
    // coordinates) regardless of what lies below.
    virtual bool CoversOpaquely(const TRect& area) const { return false; }

    // The published view values, read and written through GetView/SetView.
    template <int Index>
    double ViewIndexed() const { return GetView(Index); }
    template <int Index>
    void ViewIndexedSet(double value) { SetView(Index, value); }

protected:
    // The size the item shows when ViewSizeAuto is on; (0, 0) for none.
    virtual TiPointReal NaturalSize() const { return {}; }

private:
    // The layer keeps Order equal to the item's index.
    friend class TiLayer;

    // Invalidate before, change, BoundsUpdate, Invalidate after.
    template <class Change>
    void GeometryChange(Change change);
    void ViewPairSet(int first, TiPointReal value);
    // Ends hovering and every press, with a leave event.
    void MouseLeaveNow(const TiMouseEvent& event);

    TComponentRef<TiLayer> layer_;
    bool prepared_ = false;
    bool prepareCache_ = false;
    bool prepareStart_ = false;
    int32_t order_ = 0;
    bool visible_ = true;
    bool viewSizeAuto_ = false;
    double view_[6] = {0, 0, 1, 1, 1, 1};
    TiAlignHorz alignHorz_ = TiAlignHorz::ihRight;
    TiAlignVert alignVert_ = TiAlignVert::ivBottom;
    double tagReal_ = 0;
    std::string tagString_;
    TiRectReal localRect_;
    TiPointReal worldPosition_;
    TiPointReal worldScale_{1, 1};
    TiRectReal worldRect_;
    TRect screenRect_;
    bool idle_ = false;
    bool mouseEnabled_ = false;
    bool mouseActive_ = true;
    bool mouseOpaque_ = true;
    TiMouseMode mouseMode_ = TiMouseMode::imItem;
    bool hovered_ = false;
    bool pressed_[4] = {false, false, false, false};
    int16_t mouseCursor_ = 0;
    bool keyEnabled_ = false;
    bool touched_ = false;
    bool destroying_ = false;
};

// Runs a handler with its exceptions swallowed, so that a failing handler
// cannot stop a frame.
template <class Event, class... Args>
void CallSwallowed(const Event& event, Args&&... args)
{
    if (!event)
        return;
    try {
        event(std::forward<Args>(args)...);
    } catch (...) {
    }
}
