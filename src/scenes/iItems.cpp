#include "scenes/iItems.h"

#include "core/Exceptions.h"
#include "components/Properties.h"
#include "imaging/iGraphics.h"
#include "scenes/iDirectors.h"
#include "scenes/iDisplays.h"
#include "scenes/iScenes.h"

#include <algorithm>
#include <cmath>

// --- TiLayer ---

const TClassInfo& TiLayer::StaticClassInfo()
{
    static const TClassInfo info = TClassInfo::Make<TiLayer>("TiLayer", {
        Property("Scene", &TiLayer::Scene, &TiLayer::SetScene),
        Property("Parent", &TiLayer::Parent, &TiLayer::SetParent),
        Property("DesignVisible", &TiLayer::DesignVisible, &TiLayer::SetDesignVisible),
        Property("MouseEnabled", &TiLayer::MouseEnabled, &TiLayer::SetMouseEnabled),
        Property("Visible", &TiLayer::Visible, &TiLayer::SetVisible),
        Property("Depth", &TiLayer::Depth, &TiLayer::SetDepth),
        Property("ViewPositionX", &TiLayer::ViewPositionX, &TiLayer::SetViewPositionX),
        Property("ViewPositionY", &TiLayer::ViewPositionY, &TiLayer::SetViewPositionY),
        Property("ViewScaleX", &TiLayer::ViewScaleX, &TiLayer::SetViewScaleX),
        Property("ViewScaleY", &TiLayer::ViewScaleY, &TiLayer::SetViewScaleY),
        Property("Clip", &TiLayer::Clip, &TiLayer::SetClip),
        Property("ClipView", &TiLayer::ClipView, &TiLayer::SetClipView),
        Property("ClipPositionX", &TiLayer::ClipPositionX, &TiLayer::SetClipPositionX),
        Property("ClipPositionY", &TiLayer::ClipPositionY, &TiLayer::SetClipPositionY),
        Property("ClipSizeX", &TiLayer::ClipSizeX, &TiLayer::SetClipSizeX),
        Property("ClipSizeY", &TiLayer::ClipSizeY, &TiLayer::SetClipSizeY),
        Property("ScrollHorz", &TiLayer::ScrollHorz, &TiLayer::SetScrollHorz),
        Property("ScrollVert", &TiLayer::ScrollVert, &TiLayer::SetScrollVert),
        Property("OnTouch", &TiLayer::OnTouch),
    });
    return info;
}

TiScene* TiLayer::Scene() const
{
    return scene_;
}

TiLayer* TiLayer::Parent() const
{
    return parent_;
}

TiLayer::TiLayer(TComponent* owner) : TComponent(owner) {}

TiLayer::~TiLayer()
{
    ActiveSet(false);
    for (TiLayer* child : std::vector<TiLayer*>(children_))
        child->SetParent(nullptr);
    if (TiLayer* parent = parent_)
        std::erase(parent->children_, this);
    // The items belong to the window that created them; they leave the layer.
    for (TiItem* item : std::vector<TiItem*>(items_))
        item->SetLayer(nullptr);
    SetScene(nullptr);
}

TiDirector* TiLayer::Director() const
{
    return scene_ ? scene_->Director() : nullptr;
}

void TiLayer::SetScene(TiScene* scene)
{
    if (scene == scene_.Get())
        return;
    if (scene_) {
        ActiveSet(false);
        Invalidate(false);
        scene_->LayerRemove(this);
    }
    scene_ = scene;
    if (scene) {
        scene->LayerAdd(this);
        PreparedSet(scene->Prepared());
        scene->ActiveUpdate();
    }
    TransformUpdate();
    Invalidate(false);
}

void TiLayer::SetParent(TiLayer* parent)
{
    if (parent == parent_.Get())
        return;
    // A layer inside itself would have no transform to start from.
    for (const TiLayer* up = parent; up; up = up->Parent()) {
        if (up == this)
            return;
    }
    if (TiLayer* old = parent_)
        std::erase(old->children_, this);
    parent_ = parent;
    if (parent)
        parent->children_.push_back(this);
    TransformUpdate();
    Invalidate(false);
}

// Invalidates the layer and every layer inside it: they all move with it.
static void InvalidateTree(TiLayer* layer, bool defer)
{
    layer->Invalidate(defer);
    for (int i = 0; i < layer->ChildCount(); ++i)
        InvalidateTree(layer->ChildGet(i), defer);
}

template <class Change>
void TiLayer::TransformChange(Change change)
{
    InvalidateTree(this, true);
    change();
    TransformUpdate();
    InvalidateTree(this, false);
}

void TiLayer::SetVisible(bool visible)
{
    visible_ = visible;
    TransformUpdate();
    Invalidate(false);
}

void TiLayer::SetDesignVisible(bool visible)
{
    designVisible_ = visible;
    TransformUpdate();
    Invalidate(false);
}

void TiLayer::SetDepth(int32_t depth)
{
    depth_ = depth;
    if (scene_)
        scene_->LayersSort();
    Invalidate(false);
}

double TiLayer::ViewGet(int index) const
{
    if (index >= 1 && index <= 4)
        return view_[index - 1];
    if (index >= 11 && index <= 14)
        return clipRect_[index - 11];
    return 0;
}

void TiLayer::ViewSet(int index, double value)
{
    double* slot = nullptr;
    if (index >= 1 && index <= 4)
        slot = &view_[index - 1];
    else if (index >= 11 && index <= 14)
        slot = &clipRect_[index - 11];
    if (slot && *slot != value)
        TransformChange([&] { *slot = value; });
}

void TiLayer::ViewPositionSet(TiPointReal position)
{
    if (position != ViewPosition())
        TransformChange([&] {
            view_[0] = position.X;
            view_[1] = position.Y;
        });
}

void TiLayer::ViewScaleSet(TiPointReal scale)
{
    if (scale != ViewScale())
        TransformChange([&] {
            view_[2] = scale.X;
            view_[3] = scale.Y;
        });
}

void TiLayer::SetClip(TiLayerClip clip)
{
    if (clip != clip_)
        TransformChange([&] { clip_ = clip; });
}

void TiLayer::SetClipView(bool value)
{
    if (value != clipView_)
        TransformChange([&] { clipView_ = value; });
}

TiItem* TiLayer::ItemGet(int index) const
{
    if (index < 0 || index >= ItemCount())
        throw Exception("TiItem index (" + std::to_string(index) + ") is out of bounds (0.." +
                        std::to_string(ItemCount() - 1) + ") in TiLayer.ItemGet.");
    return items_[size_t(index)];
}

void TiLayer::ItemAdd(TiItem* item)
{
    items_.push_back(item);
    if (!IsLoading())
        item->order_ = ItemCount() - 1;
    item->PreparedSet(prepared_);
}

void TiLayer::ItemRemove(TiItem* item)
{
    std::erase(items_, item);
    if (!IsDestroying())
        ItemsSort();
}

void TiLayer::ItemOrderSet(TiItem* item, int index)
{
    const auto at = std::find(items_.begin(), items_.end(), item);
    if (at == items_.end())
        return;
    items_.erase(at);
    index = std::clamp(index, 0, ItemCount());
    items_.insert(items_.begin() + index, item);
    for (int i = 0; i < ItemCount(); ++i)
        items_[size_t(i)]->order_ = i;
}

void TiLayer::ItemsSort()
{
    std::stable_sort(items_.begin(), items_.end(),
                     [](const TiItem* a, const TiItem* b) { return a->Order() < b->Order(); });
    for (int i = 0; i < ItemCount(); ++i)
        items_[size_t(i)]->order_ = i;
}

void TiLayer::Loaded()
{
    TComponent::Loaded();
    ItemsSort();
}

void TiLayer::PreparedSet(bool prepared)
{
    if (prepared == prepared_)
        return;
    prepared_ = prepared;
    const bool sceneCaches = scene_ && scene_->PrepareCache();
    for (TiItem* item : std::vector<TiItem*>(items_)) {
        if (!prepared && item->PrepareCache() && sceneCaches)
            continue;
        item->PreparedSet(prepared);
    }
}

void TiLayer::ActiveSet(bool active)
{
    if (active == active_)
        return;
    active_ = active;
    if (!active)
        TouchHide();
    for (TiItem* item : std::vector<TiItem*>(items_))
        item->DoActivate(active);
    if (TiDirector* director = Director())
        director->LayerActiveSet(this, active);
    TransformUpdate();
    Invalidate(false);
}

void TiLayer::ParentTransform(TiPointReal& position, TiPointReal& scale) const
{
    if (const TiLayer* parent = parent_) {
        position = parent->worldPosition_;
        scale = parent->worldScale_;
        return;
    }
    const TiDirector* director = Director();
    position = MakePointReal(director->ViewPositionX(), director->ViewPositionY());
    scale = MakePointReal(director->ViewScaleX(), director->ViewScaleY());
}

void TiLayer::TransformUpdate()
{
    TiDirector* director = Director();
    if (!director)
        return;
    TiPointReal position;
    TiPointReal scale;
    ParentTransform(position, scale);
    worldPosition_ = MakePointReal(scale.X * view_[0] + position.X, scale.Y * view_[1] + position.Y);
    worldScale_ = MakePointReal(scale.X * view_[2], scale.Y * view_[3]);
    // The clip rectangle is placed by the transform Clip names.
    TiPointReal clipPosition = worldPosition_;
    TiPointReal clipScale = worldScale_;
    if (clip_ == TiLayerClip::icParent) {
        clipPosition = position;
        clipScale = scale;
    } else if (clip_ == TiLayerClip::icDirector) {
        clipPosition = MakePointReal(director->ViewPositionX(), director->ViewPositionY());
        clipScale = MakePointReal(director->ViewScaleX(), director->ViewScaleY());
    }
    worldClip_ = {clipPosition.X + clipRect_[0], clipPosition.Y + clipRect_[1], clipScale.X * clipRect_[2],
                  clipScale.Y * clipRect_[3]};
    notifies_.Notify(this);
    for (TiLayer* child : std::vector<TiLayer*>(children_))
        child->TransformUpdate();
    for (TiItem* item : items_)
        item->BoundsUpdate();
}

void TiLayer::Invalidate(bool defer)
{
    TiDirector* director = Director();
    if (!director || items_.empty())
        return;
    TRect area;
    for (const TiItem* item : items_)
        area = RectUnion(area, item->ScreenRect());
    director->FrameInvalidate(area, defer);
}

void TiLayer::LayerDraw()
{
    TiGraphic* frame = nullptr;
    TRect bounds;
    if (clip_ != TiLayerClip::icNone && clipView_) {
        if (TiDirector* director = Director())
            frame = director->FrameGraphic();
        if (frame) {
            bounds = frame->Bounds();
            frame->SetBounds(RectIntersect(RectRound(worldClip_), bounds));
        }
    }
    for (TiItem* item : items_) {
        if (!item->Visible())
            continue;
        // A failing item cannot stop the frame.
        try {
            item->DoFrameRender();
        } catch (...) {
        }
    }
    if (frame)
        frame->SetBounds(bounds);
}

void TiLayer::LayerFramePrepare(double seconds)
{
    for (int i = 0; i < ItemCount(); ++i) {
        try {
            items_[size_t(i)]->DoFramePrepare(seconds);
        } catch (...) {
        }
    }
}

// --- Scrolling ---

TiRectReal TiLayer::ContentBounds(bool recursive) const
{
    TiRectReal bounds;
    for (const TiItem* item : items_)
        bounds = RectUnion(bounds, item->LocalRect());
    if (recursive) {
        for (const TiLayer* child : children_) {
            const TiRectReal inner = child->ContentBounds(true);
            const TiRectReal mapped{child->view_[0] + child->view_[2] * inner.Left,
                                    child->view_[1] + child->view_[3] * inner.Top, child->view_[2] * inner.Width,
                                    child->view_[3] * inner.Height};
            bounds = RectUnion(bounds, mapped);
        }
    }
    return bounds;
}

// One axis of LayerScroll: d limited by the rule for content and clip
// edges (low and high) in frame units.
double TiLayer::ScrollAxis(TiLayerScroll rule, double d, double contentLow, double contentHigh, double clipLow,
                           double clipHigh) const
{
    switch (rule) {
    case TiLayerScroll::isNone:
        return 0;
    case TiLayerScroll::isFree:
        return d;
    case TiLayerScroll::isInside:
        if (d < 0 && contentLow + d < clipLow)
            return std::min(clipLow - contentLow, 0.0);
        if (d > 0 && contentHigh + d > clipHigh)
            return std::max(clipHigh - contentHigh, 0.0);
        return d;
    case TiLayerScroll::isOutside:
        if (d < 0 && contentHigh + d < clipHigh)
            return std::min(clipHigh - contentHigh, 0.0);
        if (d > 0 && contentLow + d > clipLow)
            return std::max(clipLow - contentLow, 0.0);
        return d;
    }
    return d;
}

void TiLayer::LayerScroll(double dx, double dy)
{
    const TiRectReal local = ContentBounds(true);
    const TiRectReal content{worldPosition_.X + worldScale_.X * local.Left,
                             worldPosition_.Y + worldScale_.Y * local.Top, worldScale_.X * local.Width,
                             worldScale_.Y * local.Height};
    const TiRectReal& clip = worldClip_;
    dx = ScrollAxis(scrollHorz_, dx, content.Left, content.Left + content.Width, clip.Left, clip.Left + clip.Width);
    dy = ScrollAxis(scrollVert_, dy, content.Top, content.Top + content.Height, clip.Top, clip.Top + clip.Height);
    ViewPositionSet(MakePointReal(view_[0] + dx, view_[1] + dy));
}

void TiLayer::LayerScrollStep(TiDirection direction)
{
    switch (direction) {
    case TiDirection::idUp: LayerScroll(0, -10); break;
    case TiDirection::idRight: LayerScroll(10, 0); break;
    case TiDirection::idDown: LayerScroll(0, 10); break;
    case TiDirection::idLeft: LayerScroll(-10, 0); break;
    }
}

void TiLayer::DragScrollBegin()
{
    TiDirector* director = Director();
    if (!director)
        return;
    dragging_ = true;
    dragMouse_ = director->MousePosition();
    dragView_ = ViewPosition();
}

void TiLayer::DragScrollMove()
{
    TiDirector* director = Director();
    if (!dragging_ || !director)
        return;
    ViewPositionSet(dragView_);
    const TiPointReal mouse = director->MousePosition();
    LayerScroll(mouse.X - dragMouse_.X, mouse.Y - dragMouse_.Y);
}

void TiLayer::DragScrollEnd()
{
    dragging_ = false;
}

TiPointReal TiLayer::ScrollPosition() const
{
    const TiRectReal content = ContentBounds(true);
    return MakePointReal(view_[0] - clipRect_[0] + content.Left, view_[1] - clipRect_[1] + content.Top);
}

void TiLayer::ScrollPositionSet(TiPointReal position)
{
    const TiRectReal content = ContentBounds(true);
    ViewPositionSet(MakePointReal(clipRect_[0] - content.Left + position.X, clipRect_[1] - content.Top + position.Y));
}

// --- Pop-up ---

void TiLayer::TouchShow(TiItem* sender)
{
    TiDirector* director = Director();
    if (touched_ || IsDesigning() || !director)
        return;
    touched_ = true;
    SetVisible(true);
    const TiPointReal mouse = director->MousePosition();
    ViewPositionSet(MakePointReal(mouse.X + 10, mouse.Y + 10));
    CallSwallowed(OnTouch, this, sender);
}

void TiLayer::TouchFollow(TiItem*)
{
    if (TiDirector* director = Director(); touched_ && director) {
        const TiPointReal mouse = director->MousePosition();
        ViewPositionSet(MakePointReal(mouse.X + 10, mouse.Y + 10));
    }
}

void TiLayer::TouchHide()
{
    if (!touched_)
        return;
    SetVisible(false);
    touched_ = false;
}

// --- Input ---

bool TiLayer::FocusFind(TiItem* item, bool forward)
{
    const auto at = std::find(items_.begin(), items_.end(), item);
    const int given = at == items_.end() ? -1 : int(at - items_.begin());
    const int step = forward ? 1 : -1;
    int i = given >= 0 ? given + step : (forward ? 0 : ItemCount() - 1);
    for (; i >= 0 && i < ItemCount(); i += step) {
        TiItem* candidate = items_[size_t(i)];
        if (candidate->Visible() && candidate->KeyEnabled()) {
            candidate->FocusSet(true);
            return true;
        }
    }
    return false;
}

// Frame coordinates to layer coordinates by the world transform (which holds
// the director's view and the parent chain).
static bool FrameToLayer(TiPointReal& point, TiPointReal position, TiPointReal scale)
{
    if (scale.X == 0 || scale.Y == 0)
        return false;
    point = MakePointReal((point.X - position.X) / scale.X, (point.Y - position.Y) / scale.Y);
    return true;
}

TiPointReal TiLayer::MouseLocal() const
{
    TiPointReal point;
    if (const TiDirector* director = Director()) {
        point = director->MousePosition();
        if (!FrameToLayer(point, worldPosition_, worldScale_))
            point = TiPointReal();
    }
    return point;
}

bool TiLayer::ToLayer(TiPointReal& point) const
{
    return FrameToLayer(point, worldPosition_, worldScale_);
}

bool TiLayer::OutsideClip(TiPointReal frame) const
{
    return clip_ != TiLayerClip::icNone && clipView_ && !PointInRect(frame, worldClip_);
}

bool TiLayer::MouseInput(TiMouseEvent event)
{
    if ((!visible_ || !mouseEnabled_) && event.State != TiMouseState::imsLeaveCheck)
        return false;
    event.OutsideClip = OutsideClip(event.Position);
    if (!ToLayer(event.Position))
        return false;
    TiDirector* director = Director();
    TiItem* capture = director ? director->CaptureItem() : nullptr;
    if (event.CapturePass)
        return capture && capture->Layer() == this && capture->MouseInput(event);
    bool handled = false;
    // Handlers may remove items: the index is checked each round.
    for (int i = ItemCount() - 1; i >= 0; --i) {
        if (i >= ItemCount())
            continue;
        TiItem* item = items_[size_t(i)];
        if (item == capture || !item->MouseEnabled() || !item->Visible())
            continue;
        if (!item->MouseInput(event))
            continue;
        handled = true;
        event.Covered = true;
        if (event.State != TiMouseState::imsLeaveCheck)
            break;
    }
    return handled;
}

bool TiLayer::CursorAt(TiPointReal point, int16_t& cursor) const
{
    if (!mouseEnabled_)
        return false;
    const bool outside = OutsideClip(point);
    if (!ToLayer(point))
        return false;
    for (auto at = items_.rbegin(); at != items_.rend(); ++at) {
        TiItem* item = *at;
        if (item->MouseEnabled() && item->Visible() && item->CursorAt(point, cursor, outside))
            return true;
    }
    return false;
}

// --- TiItem ---

const TClassInfo& TiItem::StaticClassInfo()
{
    static const TClassInfo info = TClassInfo::Make<TiItem>("TiItem", {
        Property("Layer", &TiItem::Layer, &TiItem::SetLayer),
        Property("Order", &TiItem::Order, &TiItem::SetOrder),
        Property("PrepareCache", &TiItem::PrepareCache, &TiItem::SetPrepareCache),
        Property("PrepareStart", &TiItem::PrepareStart, &TiItem::SetPrepareStart),
        Property("ViewSizeAuto", &TiItem::ViewSizeAuto, &TiItem::SetViewSizeAuto),
        Property("Visible", &TiItem::Visible, &TiItem::SetVisible),
        Property("ViewPositionX", &TiItem::ViewIndexed<1>, &TiItem::ViewIndexedSet<1>),
        Property("ViewPositionY", &TiItem::ViewIndexed<2>, &TiItem::ViewIndexedSet<2>),
        Property("ViewScaleX", &TiItem::ViewIndexed<3>, &TiItem::ViewIndexedSet<3>),
        Property("ViewScaleY", &TiItem::ViewIndexed<4>, &TiItem::ViewIndexedSet<4>),
        Property("ViewSizeX", &TiItem::ViewIndexed<5>, &TiItem::ViewIndexedSet<5>),
        Property("ViewSizeY", &TiItem::ViewIndexed<6>, &TiItem::ViewIndexedSet<6>),
        Property("ViewAlignHorz", &TiItem::ViewAlignHorz, &TiItem::SetViewAlignHorz),
        Property("ViewAlignVert", &TiItem::ViewAlignVert, &TiItem::SetViewAlignVert),
        Property("TagReal", &TiItem::TagReal, &TiItem::SetTagReal),
        Property("TagString", &TiItem::TagString, &TiItem::SetTagString),
        Property("OnPreparedOn", &TiItem::OnPreparedOn),
        Property("OnPreparedOff", &TiItem::OnPreparedOff),
        Property("OnPreparedRestore", &TiItem::OnPreparedRestore),
        Property("OnTouch", &TiItem::OnTouch),
        Property("OnFramePrepare", &TiItem::OnFramePrepare),
        Property("OnFrameRender", &TiItem::OnFrameRender),
    });
    return info;
}

TiItem::TiItem(TComponent* owner) : TComponent(owner) {}

TiItem::~TiItem()
{
    destroying_ = true;
    MouseCaptureSet(false);
    SetLayer(nullptr);
    if (prepared_) {
        prepared_ = false;
        DoPrepareOff();
    }
}

void TiItem::SetLayer(TiLayer* layer)
{
    if (layer == layer_.Get())
        return;
    if (layer_) {
        // An item that goes away is erased by the next frame, not by one
        // started from its destructor.
        Invalidate(destroying_);
        if (layer_->Active())
            DoActivate(false);
        layer_->ItemRemove(this);
    }
    layer_ = layer;
    if (layer) {
        layer->ItemAdd(this);
        if (layer->Active())
            DoActivate(true);
    }
    if (destroying_)
        return;
    BoundsUpdate();
    Invalidate(false);
}

void TiItem::SetOrder(int32_t order)
{
    order_ = order;
    if (IsLoading() || !layer_)
        return;
    layer_->ItemOrderSet(this, order);
    Invalidate(false);
}

void TiItem::SetVisible(bool visible)
{
    if (visible == visible_)
        return;
    visible_ = visible;
    Invalidate(false);
}

template <class Change>
void TiItem::GeometryChange(Change change)
{
    Invalidate(true);
    change();
    BoundsUpdate();
    Invalidate(false);
}

void TiItem::SetViewSizeAuto(bool value)
{
    viewSizeAuto_ = value;
    if (!value)
        return;
    BoundsUpdate();
    Invalidate(false);
}

void TiItem::SetViewAlignHorz(TiAlignHorz value)
{
    GeometryChange([&] { alignHorz_ = value; });
}

void TiItem::SetViewAlignVert(TiAlignVert value)
{
    GeometryChange([&] { alignVert_ = value; });
}

double TiItem::GetView(int index) const
{
    return index >= 1 && index <= 6 ? view_[index - 1] : 0;
}

void TiItem::SetView(int index, double value)
{
    switch (index) {
    case 1: ViewPositionSet(MakePointReal(value, view_[1])); break;
    case 2: ViewPositionSet(MakePointReal(view_[0], value)); break;
    case 3: ViewScaleSet(MakePointReal(value, view_[3])); break;
    case 4: ViewScaleSet(MakePointReal(view_[2], value)); break;
    case 5: ViewSizeSet(MakePointReal(value, view_[5])); break;
    case 6: ViewSizeSet(MakePointReal(view_[4], value)); break;
    default: break;
    }
}

void TiItem::ViewPairSet(int first, TiPointReal value)
{
    if (view_[first] == value.X && view_[first + 1] == value.Y)
        return;
    GeometryChange([&] {
        view_[first] = value.X;
        view_[first + 1] = value.Y;
    });
}

void TiItem::ViewPositionSet(TiPointReal position)
{
    ViewPairSet(0, position);
}

void TiItem::ViewScaleSet(TiPointReal scale)
{
    ViewPairSet(2, scale);
}

void TiItem::ViewSizeSet(TiPointReal size)
{
    ViewPairSet(4, size);
}

void TiItem::PreparedSet(bool prepared)
{
    if (prepared == prepared_)
        return;
    if (prepared) {
        bool ok = false;
        try {
            ok = DoPrepareOn();
        } catch (...) {
            ok = false;
        }
        prepared_ = ok;
        if (ok) {
            BoundsUpdate();
            CallSwallowed(OnPreparedOn, this);
            Invalidate(false);
        }
        return;
    }
    try {
        DoPrepareOff();
    } catch (...) {
    }
    CallSwallowed(OnPreparedOff, this);
    prepared_ = false;
    Invalidate(false);
}

void TiItem::Invalidate(bool defer)
{
    if (TiDirector* director = Director())
        director->FrameInvalidate(screenRect_, defer);
}

void TiItem::IdleSet(bool idle)
{
    if (idle == idle_)
        return;
    idle_ = idle;
    TiDirector* director = Director();
    if (!director || !layer_->Active())
        return;
    if (idle)
        director->IdleItemAdd(this);
    else
        director->IdleItemRemove(this);
}

void TiItem::DoPreparedRestore()
{
    if (prepared_)
        CallSwallowed(OnPreparedRestore, this);
}

void TiItem::DoActivate(bool active)
{
    if (!active) {
        FocusSet(false);
        TouchHide();
    }
    TiDirector* director = Director();
    if (!idle_ || !director)
        return;
    if (active)
        director->IdleItemAdd(this);
    else
        director->IdleItemRemove(this);
}

void TiItem::DoFocus(bool) {}

void TiItem::DoCharset(TFontCharset) {}

void TiItem::DoPrepareIfContainer()
{
    if (layer_ && layer_->Prepared())
        PreparedSet(true);
}

// --- Geometry ---

TiPointReal TiItem::AlignOffset() const
{
    const double ax = alignHorz_ == TiAlignHorz::ihLeft     ? -view_[4]
                      : alignHorz_ == TiAlignHorz::ihCenter ? -view_[4] / 2
                                                            : 0.0;
    const double ay = alignVert_ == TiAlignVert::ivTop      ? -view_[5]
                      : alignVert_ == TiAlignVert::ivCenter ? -view_[5] / 2
                                                            : 0.0;
    return MakePointReal(ax, ay);
}

void TiItem::BoundsUpdate()
{
    if (viewSizeAuto_ && prepared_) {
        const TiPointReal natural = NaturalSize();
        if (natural.X > 0 && natural.Y > 0) {
            view_[4] = natural.X;
            view_[5] = natural.Y;
        }
    }
    const TiPointReal align = AlignOffset();
    TiPointReal layerPosition;
    TiPointReal layerScale{1, 1};
    if (layer_) {
        layerPosition = layer_->WorldPosition();
        layerScale = layer_->WorldScale();
    }
    worldPosition_ = MakePointReal(layerScale.X * view_[0] + layerPosition.X, layerScale.Y * view_[1] + layerPosition.Y);
    worldScale_ = MakePointReal(layerScale.X * view_[2], layerScale.Y * view_[3]);
    localRect_ = {view_[0] + view_[2] * align.X, view_[1] + view_[3] * align.Y, view_[2] * view_[4],
                  view_[3] * view_[5]};
    worldRect_ = {worldPosition_.X + worldScale_.X * align.X, worldPosition_.Y + worldScale_.Y * align.Y,
                  worldScale_.X * view_[4], worldScale_.Y * view_[5]};
    screenRect_ = RectRound(worldRect_);
}

bool TiItem::ToLocal(TiPointReal& point) const
{
    if (view_[2] == 0 || view_[3] == 0)
        return false;
    point = MakePointReal((point.X - view_[0]) / view_[2], (point.Y - view_[1]) / view_[3]);
    return true;
}

// --- Frames ---

void TiItem::DoFramePrepare(double)
{
    CallSwallowed(OnFramePrepare, this);
}

void TiItem::DoFrameRender()
{
    CallSwallowed(OnFrameRender, this);
}

bool TiItem::DoFrameIdle(TiCounter&)
{
    return false;
}

// --- Focus, capture, pop-up ---

bool TiItem::Focused() const
{
    const TiDirector* director = Director();
    return director && director->FocusItem() == this;
}

void TiItem::FocusSet(bool focused)
{
    TiDirector* director = Director();
    if (!director || focused == Focused())
        return;
    if (focused) {
        if (TiItem* previous = director->FocusItem())
            previous->FocusSet(false);
        director->FocusItemSet(this);
    } else {
        director->FocusItemSet(nullptr);
    }
    try {
        DoFocus(focused);
    } catch (...) {
    }
}

bool TiItem::MouseCapture() const
{
    const TiDirector* director = Director();
    return director && director->CaptureItem() == this;
}

void TiItem::MouseCaptureSet(bool capture)
{
    TiDirector* director = Director();
    if (!director)
        return;
    if (capture)
        director->CaptureItemSet(this);
    else if (director->CaptureItem() == this)
        director->CaptureItemSet(nullptr);
}

void TiItem::SetMouseCursor(int16_t cursor)
{
    mouseCursor_ = cursor;
    if (TiDirector* director = Director())
        director->CursorChanged();
}

void TiItem::TouchShow(TiItem* sender)
{
    if (touched_ || IsDesigning())
        return;
    touched_ = true;
    SetVisible(true);
    if (layer_) {
        const TiPointReal mouse = layer_->MouseLocal();
        ViewPositionSet(MakePointReal(mouse.X + 10, mouse.Y + 10));
    }
    CallSwallowed(OnTouch, this, sender);
}

void TiItem::TouchFollow(TiItem*)
{
    if (!touched_ || !layer_)
        return;
    const TiPointReal mouse = layer_->MouseLocal();
    ViewPositionSet(MakePointReal(mouse.X + 10, mouse.Y + 10));
}

void TiItem::TouchHide()
{
    if (!touched_)
        return;
    SetVisible(false);
    touched_ = false;
}

// --- Mouse and keys ---

bool TiItem::DoHitTest(TiPointReal point)
{
    bool hit = mouseMode_ == TiMouseMode::imLayer;
    if (!hit) {
        const TiPointReal align = AlignOffset();
        hit = align.X <= point.X && point.X < align.X + view_[4] && align.Y <= point.Y &&
              point.Y < align.Y + view_[5];
    }
    CallSwallowed(OnMouseHitTest, this, point, hit);
    return hit;
}

void TiItem::DoMouse(const TiMouseEvent& event)
{
    switch (event.State) {
    case TiMouseState::imsMove: CallSwallowed(OnMouseMove, this, event.Keys, event.Position); break;
    case TiMouseState::imsEnter: CallSwallowed(OnMouseEnter, this, event.Keys, event.Position); break;
    case TiMouseState::imsLeave: CallSwallowed(OnMouseLeave, this, event.Keys, event.Position); break;
    case TiMouseState::imsDown: CallSwallowed(OnMouseDown, this, event.Button, event.Keys, event.Position); break;
    case TiMouseState::imsUp: CallSwallowed(OnMouseUp, this, event.Button, event.Keys, event.Position); break;
    case TiMouseState::imsClick: CallSwallowed(OnMouseClick, this, event.Button, event.Keys, event.Position); break;
    case TiMouseState::imsDoubleClick:
        CallSwallowed(OnMouseClickDouble, this, event.Button, event.Keys, event.Position);
        break;
    case TiMouseState::imsWheel:
    case TiMouseState::imsLeaveCheck: break;
    }
}

void TiItem::DoKey(const TiKeyEvent& event)
{
    switch (event.State) {
    case TiKeyState::iksDown: CallSwallowed(OnKeyDown, this, event.CharCode, event.Char); break;
    case TiKeyState::iksUp: CallSwallowed(OnKeyUp, this, event.CharCode, event.Char); break;
    case TiKeyState::iksChar: CallSwallowed(OnKeyPress, this, event.CharCode, event.Char); break;
    }
}

// Runs an item's mouse hook with its exceptions swallowed.
static void MouseHook(TiItem* item, const TiMouseEvent& event, TiMouseState state)
{
    TiMouseEvent own = event;
    own.State = state;
    try {
        item->DoMouse(own);
    } catch (...) {
    }
}

void TiItem::MouseLeaveNow(const TiMouseEvent& event)
{
    hovered_ = false;
    std::fill(std::begin(pressed_), std::end(pressed_), false);
    MouseHook(this, event, TiMouseState::imsLeave);
}

bool TiItem::MouseInput(TiMouseEvent event)
{
    if (!ToLocal(event.Position))
        return false;
    bool hit = false;
    try {
        hit = (!event.OutsideClip && DoHitTest(event.Position)) || mouseMode_ == TiMouseMode::imLayer ||
              (event.CapturePass && MouseCapture());
    } catch (...) {
    }
    const bool leaving = event.State == TiMouseState::imsLeave || event.State == TiMouseState::imsLeaveCheck;
    if (!leaving || !mouseEnabled_) {
        if (mouseEnabled_ && mouseActive_ && hit) {
            const int button = int(event.Button);
            if (event.State == TiMouseState::imsMove && !hovered_) {
                hovered_ = true;
                MouseHook(this, event, TiMouseState::imsEnter);
            }
            if (event.State == TiMouseState::imsDown)
                pressed_[button] = true;
            if (event.State == TiMouseState::imsUp && pressed_[button]) {
                pressed_[button] = false;
                MouseHook(this, event, TiMouseState::imsClick);
            }
            if (event.State == TiMouseState::imsDown)
                FocusSet(true);
            MouseHook(this, event, event.State);
        }
    } else if (hovered_ && (!hit || event.Covered || event.State == TiMouseState::imsLeave)) {
        MouseLeaveNow(event);
    }
    return hit && mouseOpaque_ && mouseEnabled_;
}

bool TiItem::CursorAt(TiPointReal point, int16_t& cursor, bool outsideClip)
{
    if (!ToLocal(point))
        return false;
    bool hit = false;
    try {
        hit = DoHitTest(point) && !(outsideClip && mouseMode_ != TiMouseMode::imLayer);
    } catch (...) {
    }
    if (!hit || !mouseActive_)
        return false;
    cursor = mouseCursor_;
    return true;
}

bool TiItem::KeyInput(const TiKeyEvent& event)
{
    if (!keyEnabled_)
        return false;
    try {
        DoKey(event);
    } catch (...) {
    }
    return true;
}
