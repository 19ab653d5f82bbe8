/*
 * Implements a scroll bar item whose thumb mirrors one layer's scroll state along one axis, and
 * which writes a new scroll offset back to that layer when the thumb is dragged. ScrollUpdate
 * works out position_, scale_ and page_ from the layer's scroll position, content bounds and clip
 * size. It runs on every layer notification, on a change of layer or orientation, and on
 * activation. SetScrollPosition goes the other way, and DoMouse turns a left-button drag into
 * calls to it. DoHitTest and DoFrameRender both place the thumb from the same position_ and page_
 * fractions of the bar's size.
 */
#include "scenes/iScrollers.h"

#include "components/Properties.h"
#include "core/iColors.h"
#include "imaging/iGraphics.h"
#include "scenes/iDirectors.h"
#include "scenes/iDisplays.h"

#include <cmath>

namespace {

constexpr int16_t kCursorHandOpened = 1111;
constexpr int16_t kCursorHandClosed = 1112;

} // namespace

const TClassInfo& TiScroller::StaticClassInfo()
{
    // ScrollPosition is not stored because ScrollUpdate takes it from the layer. ScrollScale,
    // ScrollPage and Scrolling have no setters.
    static const TClassInfo info = TClassInfo::Make<TiScroller>("TiScroller", {
        Property("ScrollOrientation", &TiScroller::ScrollOrientation, &TiScroller::SetScrollOrientation),
        Property("ScrollLayer", &TiScroller::ScrollLayer, &TiScroller::SetScrollLayer),
        Property("ScrollPosition", &TiScroller::ScrollPosition, &TiScroller::SetScrollPosition).NotStored(),
        Property("ScrollScale", &TiScroller::ScrollScale),
        Property("ScrollPage", &TiScroller::ScrollPage),
        Property("Scrolling", &TiScroller::Scrolling),
        Property("OnRender", &TiScroller::OnRender),
    });
    return info;
}

TiScroller::TiScroller(TComponent* owner) : TiItem(owner)
{
    // Both mouse flags are on so the bar gets the down, move and up events DoMouse handles.
    SetMouseEnabled(true);
    SetMouseActive(true);
    SetMouseCursor(kCursorHandOpened);
}

TiScroller::~TiScroller()
{
    // Unsubscribing keeps the layer from calling ScrollUpdate on a destroyed bar.
    Subscribe(false);
}

void TiScroller::Subscribe(bool subscribe)
{
    TiLayer* layer = scrollLayer_;
    if (!layer)
        return;
    if (!subscribe) {
        layer->Notifies().Remove(this);
        return;
    }
    // The callback captures nothing and finds the bar through the data pointer, so each layer
    // notification recomputes the thumb.
    layer->Notifies().Add(this, TiNotifyMethod{[](void* data, TObject*) {
        static_cast<TiScroller*>(data)->ScrollUpdate();
    }, this});
}

void TiScroller::SetScrollLayer(TiLayer* layer)
{
    if (layer == scrollLayer_.Get())
        return;
    // The old layer is dropped first so it stops moving this thumb. With a null layer,
    // ScrollUpdate resets to a full-length thumb.
    Subscribe(false);
    scrollLayer_ = layer;
    Subscribe(true);
    ScrollUpdate();
}

void TiScroller::SetScrollOrientation(TiOrientation orientation)
{
    orientation_ = orientation;
    ScrollUpdate();
}

void TiScroller::ScrollUpdate()
{
    // These defaults give a thumb that fills the bar, and they stay when there is no layer or all
    // content fits the clip. Example: content 1000, clip 250 and layer scrolled to -300 give
    // position 0.3, scale 1000 and page 0.25.
    position_ = 0;
    scale_ = 1;
    page_ = 1;
    if (TiLayer* layer = scrollLayer_) {
        const bool horz = orientation_ == TiOrientation::ioHorz;
        const double scrolled = Along(layer->ScrollPosition());
        const TiRectReal bounds = layer->ContentBounds(true);
        const double content = horz ? bounds.Width : bounds.Height;
        const double clip = horz ? layer->ClipSizeX() : layer->ClipSizeY();
        if (clip < content) {
            position_ = -scrolled / content;
            scale_ = content;
            page_ = clip / content;
        }
    }
    Invalidate(false);
}

void TiScroller::SetScrollPosition(double position)
{
    TiLayer* layer = scrollLayer_;
    if (!layer)
        return;
    // Keeps the thumb inside the bar: with page 0.25, a request of 0.9 becomes 0.75 and -0.1
    // becomes 0.
    if (position < 0)
        position = 0;
    if (position + page_ > 1)
        position = 1 - page_;
    if (position == position_)
        return;
    position_ = position;
    // Only this bar's axis changes, and the offset is negative: 0.75 at scale 1000 puts the
    // content at -750.
    TiPointReal scroll = layer->ScrollPosition();
    (orientation_ == TiOrientation::ioHorz ? scroll.X : scroll.Y) = -position * scale_;
    // The layer tells this bar, which takes its place back from it.
    layer->ScrollPositionSet(scroll);
    // The notification has already run ScrollUpdate, so the requested value is written back over
    // what it took from the layer.
    position_ = position;
    Invalidate(false);
}

void TiScroller::DoActivate(bool active)
{
    ScrollUpdate();
}

bool TiScroller::DoHitTest(TiPointReal point)
{
    // In imLayer mode the whole item counts as hit; otherwise only the thumb does.
    if (MouseMode() == TiMouseMode::imLayer)
        return true;
    const TiRectReal thumb = orientation_ == TiOrientation::ioHorz
                                 ? TiRectReal{ViewSizeX() * position_, 0, ViewSizeX() * page_, ViewSizeY()}
                                 : TiRectReal{0, ViewSizeY() * position_, ViewSizeX(), ViewSizeY() * page_};
    return PointInRect(point, thumb);
}

void TiScroller::DoMouse(const TiMouseEvent& event)
{
    TiItem::DoMouse(event);
    if (!scrollLayer_)
        return;
    switch (event.State) {
    case TiMouseState::imsDown:
        if (event.Button != TiMouseButton::imbLeft)
            return;
        // Capture keeps move and up events coming after the pointer leaves the bar. The thumb
        // position and the pointer at the press are the drag's origin.
        MouseCaptureSet(true);
        scrolling_ = true;
        dragPosition_ = position_;
        dragPoint_ = event.Position;
        Invalidate(false);
        SetMouseCursor(kCursorHandClosed);
        break;
    case TiMouseState::imsMove:
        if (!scrolling_)
            return;
        // Measured from the press rather than the last move: origin 0.3 plus 40 pixels on a
        // 200-pixel bar asks for 0.5, which SetScrollPosition then clamps.
        SetScrollPosition(dragPosition_ + (Along(event.Position) - Along(dragPoint_)) / Along(ViewSize()));
        Invalidate(false);
        break;
    case TiMouseState::imsEnter:
    case TiMouseState::imsLeave:
        Invalidate(false);
        break;
    case TiMouseState::imsUp:
        if (event.Button != TiMouseButton::imbLeft || !scrolling_)
            return;
        scrolling_ = false;
        MouseCaptureSet(false);
        Invalidate(false);
        SetMouseCursor(kCursorHandOpened);
        break;
    default:
        break;
    }
}

void TiScroller::DoFrameRender()
{
    TiDirector* director = Director();
    TiGraphic* frame = director ? director->FrameGraphic() : nullptr;
    // A handler replaces the default drawing and is called even when there is no frame graphic.
    if (OnRender) {
        CallSwallowed(OnRender, this, frame);
        return;
    }
    if (!frame || !frame->LockMemory() || !frame->Image())
        return;
    const TRect r = ScreenRect();
    const bool horz = orientation_ == TiOrientation::ioHorz;
    const TiRectReal thumb = horz ? TiRectReal{r.Left + r.Width * position_, double(r.Top), r.Width * page_, double(r.Height)}
                                  : TiRectReal{double(r.Left), r.Top + r.Height * position_, double(r.Width), r.Height * page_};
    frame->Image()->DrawFillRect(ColorFromPlatform(clRed, 0), RectRound(thumb));
}
