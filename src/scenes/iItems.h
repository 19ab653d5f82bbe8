#pragma once
// Layers and items: the drawing levels of a scene and the things drawn on
// them. A layer belongs to a scene, has a depth (lower depths are drawn
// below) and a view transform, and holds items in drawing order. An item has
// a rectangle in its layer, prepares its media when its layer is prepared
// and draws itself into the director's frame graphic each frame.

#include "core/iPoints.h"
#include "core/iRects.h"
#include "imaging/iAligns.h"
#include "components/Components.h"
#include "components/Events.h"

#include <vector>

class TiCounter;
class TiDirector;
class TiItem;
class TiScene;

class TiLayer : public TComponent {
    HEARTH_CLASS(TiLayer, TComponent)
    explicit TiLayer(TComponent* owner);
    ~TiLayer() override;

    TiScene* Scene() const;
    void SetScene(TiScene* scene);
    TiDirector* Director() const;
    bool Active() const { return active_; }
    bool Prepared() const { return prepared_; }
    bool Visible() const { return visible_; }
    void SetVisible(bool visible);
    int32_t Depth() const { return depth_; }
    void SetDepth(int32_t depth);
    double ViewPositionX() const { return viewPositionX_; }
    void SetViewPositionX(double value);
    double ViewPositionY() const { return viewPositionY_; }
    void SetViewPositionY(double value);
    double ViewScaleX() const { return viewScaleX_; }
    void SetViewScaleX(double value);
    double ViewScaleY() const { return viewScaleY_; }
    void SetViewScaleY(double value);
    // Layer coordinates to frame coordinates.
    TiPointReal WorldPosition() const { return worldPosition_; }
    TiPointReal WorldScale() const { return worldScale_; }

    int ItemCount() const { return static_cast<int>(items_.size()); }
    // Raises "TiItem index (I) is out of bounds (0..N) in TiLayer.ItemGet."
    TiItem* ItemGet(int index) const;
    void ItemAdd(TiItem* item);
    void ItemRemove(TiItem* item);
    void ItemsSort();

    void PreparedSet(bool prepared);
    void ActiveSet(bool active);
    void TransformUpdate();
    // Invalidates the union of the items' screen rectangles.
    void Invalidate(bool defer);
    // Draws every visible item, in order, into the director's frame graphic.
    void LayerDraw();

    void Loaded() override;

private:
    template <class Change>
    void TransformChange(Change change);

    TComponentRef<TiScene> scene_;
    bool active_ = false;
    bool prepared_ = false;
    std::vector<TiItem*> items_;
    bool visible_ = true;
    double viewPositionX_ = 0;
    double viewPositionY_ = 0;
    double viewScaleX_ = 1;
    double viewScaleY_ = 1;
    TiPointReal worldPosition_;
    TiPointReal worldScale_{1, 1};
    int32_t depth_ = 0;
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
    void SetOrder(int32_t order) { order_ = order; }
    bool Visible() const { return visible_; }
    void SetVisible(bool visible);
    bool ViewSizeAuto() const { return viewSizeAuto_; }
    void SetViewSizeAuto(bool value);
    double ViewPositionX() const { return view_[0]; }
    void SetViewPositionX(double value) { ViewSet(0, value); }
    double ViewPositionY() const { return view_[1]; }
    void SetViewPositionY(double value) { ViewSet(1, value); }
    double ViewScaleX() const { return view_[2]; }
    void SetViewScaleX(double value) { ViewSet(2, value); }
    double ViewScaleY() const { return view_[3]; }
    void SetViewScaleY(double value) { ViewSet(3, value); }
    double ViewSizeX() const { return view_[4]; }
    void SetViewSizeX(double value) { ViewSet(4, value); }
    double ViewSizeY() const { return view_[5]; }
    void SetViewSizeY(double value) { ViewSet(5, value); }
    TiAlignHorz ViewAlignHorz() const { return alignHorz_; }
    void SetViewAlignHorz(TiAlignHorz value);
    TiAlignVert ViewAlignVert() const { return alignVert_; }
    void SetViewAlignVert(TiAlignVert value);
    double TagReal() const { return tagReal_; }
    void SetTagReal(double value) { tagReal_ = value; }
    const std::string& TagString() const { return tagString_; }
    void SetTagString(const std::string& value) { tagString_ = value; }
    // Frame coordinates, rounded.
    TRect ScreenRect() const { return screenRect_; }

    TNotifyEvent OnPreparedOn;
    TNotifyEvent OnPreparedOff;
    TNotifyEvent OnPreparedRestore;
    TNotifyEvent OnFramePrepare;
    TNotifyEvent OnFrameRender;

    void PreparedSet(bool prepared);
    // Invalidates the screen rectangle in the director.
    void Invalidate(bool defer);
    virtual bool DoPrepareOn() { return true; }
    virtual void DoPrepareOff() {}
    virtual void DoPreparedRestore();
    virtual void DoActivate(bool active);
    virtual void BoundsUpdate();
    virtual void DoFramePrepare(double seconds);
    virtual void DoFrameRender();
    virtual bool DoFrameIdle(TiCounter& counter);
    // Whether drawing the item writes every pixel of area (frame
    // coordinates) regardless of what lies below.
    virtual bool CoversOpaquely(const TRect& area) const { return false; }

protected:
    // The size the item shows when ViewSizeAuto is on; (0, 0) for none.
    virtual TiPointReal NaturalSize() const { return {}; }

private:
    void ViewSet(int index, double value);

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
    TRect screenRect_;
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
