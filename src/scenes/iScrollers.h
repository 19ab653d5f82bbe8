#pragma once
// The scroll bar item: a thumb that shows which part of a layer's content
// its clip rectangle shows, and moves the layer when it is dragged. The bar
// follows the layer through the layer's notifications, so scrolling the
// layer any other way moves the thumb too.

#include "imaging/iAligns.h"
#include "scenes/iItems.h"

class TiGraphic;
class TiScroller;

using TiScrollerRenderEvent = TEvent<TiScroller*, TiGraphic*>;

class TiScroller : public TiItem {
    HEARTH_CLASS(TiScroller, TiItem)
    explicit TiScroller(TComponent* owner);
    ~TiScroller() override;

    TiOrientation ScrollOrientation() const { return orientation_; }
    void SetScrollOrientation(TiOrientation orientation);
    TiLayer* ScrollLayer() const { return scrollLayer_; }
    void SetScrollLayer(TiLayer* layer);
    // Where the thumb starts, 0 to 1 - ScrollPage; setting it scrolls the layer.
    double ScrollPosition() const { return position_; }
    void SetScrollPosition(double position);
    // The content's size along the axis (1 when it all shows).
    double ScrollScale() const { return scale_; }
    // The share of the content that shows (the thumb's length).
    double ScrollPage() const { return page_; }
    // The thumb is being dragged.
    bool Scrolling() const { return scrolling_; }
    // Draws the bar instead of the red thumb.
    TiScrollerRenderEvent OnRender;

    // Takes the thumb's place and length from the layer.
    void ScrollUpdate();

    void DoActivate(bool active) override;
    bool DoHitTest(TiPointReal point) override;
    void DoMouse(const TiMouseEvent& event) override;
    void DoFrameRender() override;

private:
    // Along the orientation's axis.
    double Along(TiPointReal point) const { return orientation_ == TiOrientation::ioHorz ? point.X : point.Y; }
    void Subscribe(bool subscribe);

    TiOrientation orientation_ = TiOrientation::ioHorz;
    TComponentRef<TiLayer> scrollLayer_;
    double position_ = 0;
    double scale_ = 1;
    double page_ = 1;
    bool scrolling_ = false;
    TiPointReal dragPoint_;
    double dragPosition_ = 0;
};
