// TiLayer: its transform through the parent chain and the director's view,
// clipping, drawing, scrolling, pop-up behaviour and the routing of input to
// its items.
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
    // Each published property pairs a getter with its setter; the view and clip setters go through
    // ViewSet, so writing a value equal to the current one changes nothing and invalidates
    // nothing.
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

// Deactivation comes first, while the scene still supplies the director, so the director is told
// and any pop-up is hidden. The scene is dropped last, and after that Director() returns null.
TiLayer::~TiLayer()
{
    ActiveSet(false);
    // Iterates over a copy because SetParent erases the child from children_ while the loop runs.
    for (TiLayer* child : std::vector<TiLayer*>(children_))
        child->SetParent(nullptr);
    // Leaves the parent's list directly, without the transform update and invalidation that
    // SetParent would run.
    if (TiLayer* parent = parent_)
        std::erase(parent->children_, this);
    // The items belong to the window that created them; they leave the layer.
    for (TiItem* item : std::vector<TiItem*>(items_))
        item->SetLayer(nullptr);
    SetScene(nullptr);
}

// Null when the layer has no scene; every method that needs the director checks for this.
TiDirector* TiLayer::Director() const
{
    return scene_ ? scene_->Director() : nullptr;
}

// The old scene gets the old area invalidated before the layer leaves it. The new scene sets the
// prepared state and may activate the layer. With a null scene, TransformUpdate and Invalidate
// return at once because there is no director.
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

// Walks up from the proposed parent; reaching this layer means a cycle, and the call is ignored.
// Example: B's parent is A, so A.SetParent(B) finds A at the second step; SetParent(this) is
// caught at the first.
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
    // Recomputes this layer, its children and its items under the new parent, or under the
    // director's view when the parent is null.
    TransformUpdate();
    Invalidate(false);
}

// Invalidates the layer and every layer inside it: they all move with it.
static void InvalidateTree(TiLayer* layer, bool defer)
{
    // Recurses through every level of child layers.
    layer->Invalidate(defer);
    for (int i = 0; i < layer->ChildCount(); ++i)
        InvalidateTree(layer->ChildGet(i), defer);
}

// The deferred invalidation marks the old screen area before the change, because items' screen
// rectangles only move during TransformUpdate. The second one marks the new area, so both are
// redrawn.
template <class Change>
void TiLayer::TransformChange(Change change)
{
    InvalidateTree(this, true);
    change();
    TransformUpdate();
    InvalidateTree(this, false);
}

// Runs the update and invalidation even when the value is unchanged.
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

// The scene reorders its layers by the new depth.
void TiLayer::SetDepth(int32_t depth)
{
    depth_ = depth;
    if (scene_)
        scene_->LayersSort();
    Invalidate(false);
}

// Example: index 3 reads view_[2] (ViewScaleX), and 12 reads clipRect_[1] (ClipPositionY).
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
    // An index outside 1..4 and 11..14 leaves slot null, so the write is ignored.
    double* slot = nullptr;
    if (index >= 1 && index <= 4)
        slot = &view_[index - 1];
    else if (index >= 11 && index <= 14)
        slot = &clipRect_[index - 11];
    // The lambda captures by reference, which holds because TransformChange calls it before
    // returning.
    if (slot && *slot != value)
        TransformChange([&] { *slot = value; });
}

// Sets both coordinates under one transform update instead of two.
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

// worldClip_ depends on clip_, so the change goes through the full transform update.
void TiLayer::SetClip(TiLayerClip clip)
{
    if (clip != clip_)
        TransformChange([&] { clip_ = clip; });
}

// ClipView changes what is drawn and hit, so both the old and the new areas are invalidated.
void TiLayer::SetClipView(bool value)
{
    if (value != clipView_)
        TransformChange([&] { clipView_ = value; });
}

TiItem* TiLayer::ItemGet(int index) const
{
    // Example: index 5 with 3 items gives "(5) ... (0..2)"; with no items the range reads
    // "(0..-1)".
    if (index < 0 || index >= ItemCount())
        throw Exception("TiItem index (" + std::to_string(index) + ") is out of bounds (0.." +
                        std::to_string(ItemCount() - 1) + ") in TiLayer.ItemGet.");
    return items_[size_t(index)];
}

// Does not check for duplicates. While loading, the item keeps the Order it was stored with, and
// Loaded sorts by it; otherwise it goes last. The item's prepared state follows the layer's.
void TiLayer::ItemAdd(TiItem* item)
{
    items_.push_back(item);
    if (!IsLoading())
        item->order_ = ItemCount() - 1;
    item->PreparedSet(prepared_);
}

// Erases every occurrence, then renumbers so Order stays 0..n-1. The renumbering is skipped while
// the layer is being destroyed.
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
    // Clamped after the erase, so index may equal the new count, which appends. Example: [a,b,c,d]
    // with ItemOrderSet(a, 10) becomes [b,c,d,a] with orders 0..3. An item not in the layer is
    // ignored.
    index = std::clamp(index, 0, ItemCount());
    items_.insert(items_.begin() + index, item);
    for (int i = 0; i < ItemCount(); ++i)
        items_[size_t(i)]->order_ = i;
}

void TiLayer::ItemsSort()
{
    // A stable sort keeps equal orders in list order. Example: orders 5,2,2 become the two 2s in
    // their old relative order followed by the 5, renumbered 0,1,2.
    std::stable_sort(items_.begin(), items_.end(),
                     [](const TiItem* a, const TiItem* b) { return a->Order() < b->Order(); });
    for (int i = 0; i < ItemCount(); ++i)
        items_[size_t(i)]->order_ = i;
}

void TiLayer::Loaded()
{
    TComponent::Loaded();
    // Restores drawing order from the Order values read while loading.
    ItemsSort();
}

void TiLayer::PreparedSet(bool prepared)
{
    if (prepared == prepared_)
        return;
    prepared_ = prepared;
    // When unpreparing, items with PrepareCache stay prepared if their scene also caches.
    // Preparing always reaches every item. The loop runs on a copy because item handlers may
    // change the list.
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
    // A deactivated layer hides its pop-up before its items and the director are told.
    if (!active)
        TouchHide();
    for (TiItem* item : std::vector<TiItem*>(items_))
        item->DoActivate(active);
    if (TiDirector* director = Director())
        director->LayerActiveSet(this, active);
    TransformUpdate();
    Invalidate(false);
}

// Without a parent this reads the director unconditionally, so it is only called after
// TransformUpdate has found one.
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

// World transform = parent scale × view + parent position. Example: parent at (100,50) with scale
// (2,2) and a view of (10,5) at scale (0.5,0.5) gives (120,60) at scale (1,1).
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
    // The clip offset is added unscaled and only the size is scaled. Example: icLayer with world
    // (120,60), scale (2,2) and clipRect (10,10,50,40) gives (130,70,100,80).
    worldClip_ = {clipPosition.X + clipRect_[0], clipPosition.Y + clipRect_[1], clipScale.X * clipRect_[2],
                  clipScale.Y * clipRect_[3]};
    // Children update after this layer's world values are set, because they read them; items
    // rebuild their bounds last.
    notifies_.Notify(this);
    for (TiLayer* child : std::vector<TiLayer*>(children_))
        child->TransformUpdate();
    for (TiItem* item : items_)
        item->BoundsUpdate();
}

void TiLayer::Invalidate(bool defer)
{
    TiDirector* director = Director();
    // A layer without items invalidates nothing. defer is passed on to the director unchanged.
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
    // Only a drawn clip narrows the frame: its bounds become the rounded clip intersected with the
    // current bounds, and they are restored after the items. When there is no clip, frame stays
    // null and nothing is restored.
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
    // Indexing re-reads ItemCount each round, so a handler that adds or removes items cannot leave
    // a dangling iterator. Invisible items are prepared as well.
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
    // Children are mapped by their own view, not their world transform, so the result stays in
    // this layer's coordinates. Example: a child view of (20,10) at scale (2,2) with content
    // (0,0,30,15) maps to (20,10,60,30).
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
    // isInside example: content low 50, clip low 40, d −25 is limited to −10, so the content stops
    // at the clip edge. Content already past the edge gets 0. isOutside example: content 0..300,
    // clip 0..200, d −150 is limited to −100, so the content still covers the clip.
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
    // Reached only by a value outside the enum.
    return d;
}

void TiLayer::LayerScroll(double dx, double dy)
{
    // Content is mapped to frame coordinates to compare it with worldClip_; the limited deltas are
    // then added to the view position.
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
    // Each step scrolls 10 units; up is negative Y.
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

// Starts again from the position at the drag's start and scrolls by the total pointer travel, so
// each move limits the whole drag. Example: the pointer goes from (100,100) to (130,90), giving
// LayerScroll(30,−10) from the saved view.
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
    // Example: view (−40,0), clipRect at (10,0) and content left 0 read −50.
    const TiRectReal content = ContentBounds(true);
    return MakePointReal(view_[0] - clipRect_[0] + content.Left, view_[1] - clipRect_[1] + content.Top);
}

void TiLayer::ScrollPositionSet(TiPointReal position)
{
    // The inverse of ScrollPosition: with content and clip unchanged, setting p and reading it
    // back gives p.
    const TiRectReal content = ContentBounds(true);
    ViewPositionSet(MakePointReal(clipRect_[0] - content.Left + position.X, clipRect_[1] - content.Top + position.Y));
}

// --- Pop-up ---

void TiLayer::TouchShow(TiItem* sender)
{
    TiDirector* director = Director();
    // A second show while shown, design mode and a missing director are ignored. The layer appears
    // at the pointer offset by (10,10).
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
    // Keeps the same (10,10) offset from the pointer while the pop-up is shown.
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
    // Example: 5 items with the given one at index 2 scans 3,4 forward, or 1,0 backward. The
    // search does not wrap around, and it returns false when no visible key-enabled item is found.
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
    // Example: position (100,50) with scale (2,2) maps the frame point (140,70) to (20,10).
    if (scale.X == 0 || scale.Y == 0)
        return false;
    point = MakePointReal((point.X - position.X) / scale.X, (point.Y - position.Y) / scale.Y);
    return true;
}

TiPointReal TiLayer::MouseLocal() const
{
    TiPointReal point;
    // Gives the origin when there is no director or a scale is 0.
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
    // The test uses frame coordinates and counts only while the clip is drawn.
    return clip_ != TiLayerClip::icNone && clipView_ && !PointInRect(frame, worldClip_);
}

bool TiLayer::MouseInput(TiMouseEvent event)
{
    // Hidden or disabled layers still take imsLeaveCheck, so hovered items can leave.
    if ((!visible_ || !mouseEnabled_) && event.State != TiMouseState::imsLeaveCheck)
        return false;
    // Worked out before mapping, because worldClip_ is in frame coordinates.
    event.OutsideClip = OutsideClip(event.Position);
    if (!ToLayer(event.Position))
        return false;
    TiDirector* director = Director();
    TiItem* capture = director ? director->CaptureItem() : nullptr;
    // The capture pass reaches only the capture item, and only if it belongs to this layer.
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
        // Only a leave check goes on through every item; Covered tells the lower items that
        // something above took the event.
        if (event.State != TiMouseState::imsLeaveCheck)
            break;
    }
    return handled;
}

bool TiLayer::CursorAt(TiPointReal point, int16_t& cursor) const
{
    // Uses the same top-first order as MouseInput, and passes the clip result so the item can
    // decide.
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
