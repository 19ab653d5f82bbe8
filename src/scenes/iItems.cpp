#include "scenes/iItems.h"

#include "core/Exceptions.h"
#include "components/Properties.h"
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
        Property("Visible", &TiLayer::Visible, &TiLayer::SetVisible),
        Property("Depth", &TiLayer::Depth, &TiLayer::SetDepth),
        Property("ViewPositionX", &TiLayer::ViewPositionX, &TiLayer::SetViewPositionX),
        Property("ViewPositionY", &TiLayer::ViewPositionY, &TiLayer::SetViewPositionY),
        Property("ViewScaleX", &TiLayer::ViewScaleX, &TiLayer::SetViewScaleX),
        Property("ViewScaleY", &TiLayer::ViewScaleY, &TiLayer::SetViewScaleY),
    });
    return info;
}

TiScene* TiLayer::Scene() const
{
    return scene_;
}

TiLayer::TiLayer(TComponent* owner) : TComponent(owner) {}

TiLayer::~TiLayer()
{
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

template <class Change>
void TiLayer::TransformChange(Change change)
{
    Invalidate(true);
    change();
    TransformUpdate();
    Invalidate(false);
}

void TiLayer::SetVisible(bool visible)
{
    visible_ = visible;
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

void TiLayer::SetViewPositionX(double value)
{
    if (value != viewPositionX_)
        TransformChange([&] { viewPositionX_ = value; });
}

void TiLayer::SetViewPositionY(double value)
{
    if (value != viewPositionY_)
        TransformChange([&] { viewPositionY_ = value; });
}

void TiLayer::SetViewScaleX(double value)
{
    if (value != viewScaleX_)
        TransformChange([&] { viewScaleX_ = value; });
}

void TiLayer::SetViewScaleY(double value)
{
    if (value != viewScaleY_)
        TransformChange([&] { viewScaleY_ = value; });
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
        item->SetOrder(ItemCount() - 1);
    item->PreparedSet(prepared_);
}

void TiLayer::ItemRemove(TiItem* item)
{
    std::erase(items_, item);
    if (!IsDestroying())
        ItemsSort();
}

void TiLayer::ItemsSort()
{
    std::stable_sort(items_.begin(), items_.end(),
                     [](const TiItem* a, const TiItem* b) { return a->Order() < b->Order(); });
    for (int i = 0; i < ItemCount(); ++i)
        items_[size_t(i)]->SetOrder(i);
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
    for (TiItem* item : std::vector<TiItem*>(items_))
        item->DoActivate(active);
    if (TiDirector* director = Director())
        director->LayerActiveSet(this, active);
    TransformUpdate();
    Invalidate(false);
}

void TiLayer::TransformUpdate()
{
    TiPointReal position;
    TiPointReal scale{1, 1};
    if (TiDirector* director = Director()) {
        position = MakePointReal(director->ViewPositionX(), director->ViewPositionY());
        scale = MakePointReal(director->ViewScaleX(), director->ViewScaleY());
    }
    worldPosition_ = MakePointReal(scale.X * viewPositionX_ + position.X, scale.Y * viewPositionY_ + position.Y);
    worldScale_ = MakePointReal(scale.X * viewScaleX_, scale.Y * viewScaleY_);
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
    for (TiItem* item : items_) {
        if (!item->Visible())
            continue;
        // A failing item cannot stop the frame.
        try {
            item->DoFrameRender();
        } catch (...) {
        }
    }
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
        Property("ViewPositionX", &TiItem::ViewPositionX, &TiItem::SetViewPositionX),
        Property("ViewPositionY", &TiItem::ViewPositionY, &TiItem::SetViewPositionY),
        Property("ViewScaleX", &TiItem::ViewScaleX, &TiItem::SetViewScaleX),
        Property("ViewScaleY", &TiItem::ViewScaleY, &TiItem::SetViewScaleY),
        Property("ViewSizeX", &TiItem::ViewSizeX, &TiItem::SetViewSizeX),
        Property("ViewSizeY", &TiItem::ViewSizeY, &TiItem::SetViewSizeY),
        Property("ViewAlignHorz", &TiItem::ViewAlignHorz, &TiItem::SetViewAlignHorz),
        Property("ViewAlignVert", &TiItem::ViewAlignVert, &TiItem::SetViewAlignVert),
        Property("TagReal", &TiItem::TagReal, &TiItem::SetTagReal),
        Property("TagString", &TiItem::TagString, &TiItem::SetTagString),
        Property("OnPreparedOn", &TiItem::OnPreparedOn),
        Property("OnPreparedOff", &TiItem::OnPreparedOff),
        Property("OnPreparedRestore", &TiItem::OnPreparedRestore),
        Property("OnFramePrepare", &TiItem::OnFramePrepare),
        Property("OnFrameRender", &TiItem::OnFrameRender),
    });
    return info;
}

TiItem::TiItem(TComponent* owner) : TComponent(owner) {}

TiItem::~TiItem()
{
    destroying_ = true;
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
    BoundsUpdate();
    Invalidate(false);
}

void TiItem::SetVisible(bool visible)
{
    if (visible == visible_)
        return;
    visible_ = visible;
    Invalidate(false);
}

void TiItem::SetViewSizeAuto(bool value)
{
    viewSizeAuto_ = value;
    BoundsUpdate();
}

void TiItem::SetViewAlignHorz(TiAlignHorz value)
{
    Invalidate(true);
    alignHorz_ = value;
    BoundsUpdate();
    Invalidate(false);
}

void TiItem::SetViewAlignVert(TiAlignVert value)
{
    Invalidate(true);
    alignVert_ = value;
    BoundsUpdate();
    Invalidate(false);
}

void TiItem::ViewSet(int index, double value)
{
    if (view_[index] == value)
        return;
    Invalidate(true);
    view_[index] = value;
    BoundsUpdate();
    Invalidate(false);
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
    prepared_ = false;
    try {
        DoPrepareOff();
    } catch (...) {
    }
    CallSwallowed(OnPreparedOff, this);
    Invalidate(false);
}

void TiItem::Invalidate(bool defer)
{
    if (TiDirector* director = Director())
        director->FrameInvalidate(screenRect_, defer);
}

void TiItem::DoPreparedRestore()
{
    if (prepared_)
        CallSwallowed(OnPreparedRestore, this);
}

void TiItem::DoActivate(bool) {}

// Where an item starts along one axis: it extends after its position (the
// default), is centred on it, or ends at it.
static double AlignedOrigin(double position, double size, int where)
{
    if (where == 1)
        return position - size / 2;
    if (where == 0)
        return position - size;
    return position;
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
    const double width = view_[4] * view_[2];
    const double height = view_[5] * view_[3];
    // ihRight (2) and ivBottom (2) extend from the position; ihLeft and
    // ivTop end at it.
    const int horz = int(alignHorz_);
    const int vert = int(alignVert_);
    const double left = AlignedOrigin(view_[0], width, horz);
    const double top = AlignedOrigin(view_[1], height, vert);
    TiPointReal position;
    TiPointReal scale{1, 1};
    if (layer_) {
        position = layer_->WorldPosition();
        scale = layer_->WorldScale();
    }
    const TiRectReal world{position.X + scale.X * left, position.Y + scale.Y * top, scale.X * width,
                           scale.Y * height};
    screenRect_ = RectRound(world);
}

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
