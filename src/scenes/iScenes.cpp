/*
 * Groups layers into scenes that are shown, prepared and activated as a whole, and links scenes to
 * subscenes by name. Showing a scene prepares it, fires OnShow and registers it as a user of each
 * subscene. A subscene fires OnShow when its first user appears and OnHide when its last leaves. A
 * scene's layers are active while it has a director and is shown or used. Names in SubscenesEdit
 * are matched against the owner's components, and matching waits while loading.
 */
#include "scenes/iScenes.h"

#include "core/Exceptions.h"
#include "platform/MessageBoxes.h"
#include "components/Properties.h"
#include "scenes/iDirectors.h"
#include "scenes/iDisplays.h"
#include "scenes/iItems.h"

#include <algorithm>

bool LayerDrawsBefore(const TiLayer* a, const TiLayer* b)
{
    // Used with stable_sort, so layers of equal depth keep the order they were added in.
    return a->Depth() < b->Depth();
}

const TClassInfo& TiScene::StaticClassInfo()
{
    static const TClassInfo info = TClassInfo::Make<TiScene>("TiScene", {
        Property("Director", &TiScene::Director, &TiScene::SetDirector),
        Property("DesignActive", &TiScene::DesignActive, &TiScene::SetDesignActive),
        Property("SubscenesEdit", &TiScene::SubscenesEdit),
        Property("PrepareCache", &TiScene::PrepareCache, &TiScene::SetPrepareCache),
        Property("PrepareStart", &TiScene::PrepareStart, &TiScene::SetPrepareStart),
        Property("TransitionEnabled", &TiScene::TransitionEnabled, &TiScene::SetTransitionEnabled),
        Property("TransitionSteps", &TiScene::TransitionSteps, &TiScene::SetTransitionSteps),
        Property("OnShow", &TiScene::OnShow),
        Property("OnHide", &TiScene::OnHide),
    });
    return info;
}

TiDirector* TiScene::Director() const
{
    return director_;
}

TiScene::TiScene(TComponent* owner) : TComponent(owner)
{
    subscenesEdit_.OnChange = [this] {
        // editing_ is set while NamesFromSubscenes rewrites the list, so the rewrite does not
        // re-resolve. While loading, resolution is only marked pending until the next
        // SubscenesResolve.
        if (editing_)
            return;
        if (IsLoading())
            subscenesResolved_ = false;
        else
            SubscenesEditSet(subscenesEdit_);
    };
}

TiScene::~TiScene()
{
    designActive_ = false;
    ShownSet(false);
    subscenesEdit_.OnChange = nullptr;
    // Links are cut on both sides from copies of the lists, so no parent or subscene keeps a
    // pointer or user entry for this scene.
    for (TiScene* parent : std::vector<TiScene*>(parents_))
        std::erase(parent->subscenes_, this), std::erase(parent->users_, this);
    for (TiScene* sub : std::vector<TiScene*>(subscenes_))
        std::erase(sub->parents_, this), std::erase(sub->users_, this);
    subscenes_.clear();
    parents_.clear();
    for (TiLayer* layer : std::vector<TiLayer*>(layers_))
        delete layer;
    SetDirector(nullptr);
}

void TiScene::SetDirector(TiDirector* director)
{
    if (director == director_.Get())
        return;
    if (director_)
        director_->SceneLeave(this);
    director_ = director;
    if (director)
        director->SceneJoin(this);
    for (TiLayer* layer : layers_)
        layer->TransformUpdate();
}

void TiScene::SetDesignActive(bool value)
{
    designActive_ = value;
    ActiveUpdate();
}

void TiScene::SceneSelect(int mode)
{
    if (director_)
        director_->SceneRequest(this, mode);
}

void TiScene::ShownSet(bool shown)
{
    if (shown == shown_)
        return;
    shown_ = shown;
    // Showing prepares before OnShow, and hiding fires OnHide before unpreparing, so both handlers
    // see prepared layers.
    if (shown) {
        PreparedSet(true);
        CallSwallowed(OnShow, this);
        ActiveUpdate();
    } else {
        CallSwallowed(OnHide, this);
        ActiveUpdate();
        PreparedSet(false);
    }
    SubscenesResolve();
    // Each subscene gets or loses this scene as a user, which may fire its own OnShow or OnHide.
    for (TiScene* sub : std::vector<TiScene*>(subscenes_))
        sub->UserSet(this, shown);
}

void TiScene::UserSet(TiScene* user, bool used)
{
    const bool listed = std::find(users_.begin(), users_.end(), user) != users_.end();
    if (used && !listed) {
        users_.push_back(user);
        // Only the first user added and the last one removed fire events; a repeated add or remove
        // of the same user is ignored.
        if (users_.size() == 1) {
            CallSwallowed(OnShow, this);
            ActiveUpdate();
        }
    } else if (!used && listed) {
        std::erase(users_, user);
        if (users_.empty()) {
            CallSwallowed(OnHide, this);
            ActiveUpdate();
        }
    }
}

void TiScene::PreparedSet(bool prepared)
{
    if (prepared == prepared_)
        return;
    prepared_ = prepared;
    // Preparation spreads to every layer and then down to every subscene.
    for (TiLayer* layer : std::vector<TiLayer*>(layers_))
        layer->PreparedSet(prepared);
    SubscenesResolve();
    for (TiScene* sub : std::vector<TiScene*>(subscenes_))
        sub->PreparedSet(prepared);
}

bool TiScene::ActiveNow() const
{
    // Without a director, a scene is never active, shown or not.
    return director_ && (shown_ || !users_.empty());
}

void TiScene::ActiveUpdate()
{
    const bool active = ActiveNow();
    for (TiLayer* layer : std::vector<TiLayer*>(layers_))
        layer->ActiveSet(active);
}

// --- Subscenes ---

void TiScene::SceneAdd(TiScene* scene)
{
    SubscenesResolve();
    if (!scene || scene == this || std::find(subscenes_.begin(), subscenes_.end(), scene) != subscenes_.end())
        return;
    // Linked scenes must share a director. Null, self and already linked scenes are ignored before
    // this check.
    if (scene->director_.Get() != director_.Get())
        throw Exception("TiScenes' TiDirectors differs in TiScene.SceneAdd.");
    subscenes_.push_back(scene);
    scene->parents_.push_back(this);
    NamesFromSubscenes();
}

void TiScene::SceneRemove(TiScene* scene)
{
    SubscenesResolve();
    if (std::find(subscenes_.begin(), subscenes_.end(), scene) == subscenes_.end())
        return;
    std::erase(subscenes_, scene);
    std::erase(scene->parents_, this);
    NamesFromSubscenes();
}

int TiScene::SceneCount()
{
    SubscenesResolve();
    return static_cast<int>(subscenes_.size());
}

TiScene* TiScene::SceneGet(int index)
{
    SubscenesResolve();
    if (index < 0 || index >= SceneCount())
        throw Exception("TiScene index (" + std::to_string(index) + ") is out of bounds (0.." +
                        std::to_string(SceneCount() - 1) + ") in TiScene.SceneGet.");
    return subscenes_[size_t(index)];
}

void TiScene::SubscenesResolve()
{
    if (!subscenesResolved_)
        SubscenesEditSet(subscenesEdit_);
}

void TiScene::SubscenesClear()
{
    for (TiScene* sub : subscenes_)
        std::erase(sub->parents_, this);
    subscenes_.clear();
}

void TiScene::SubscenesEditSet(const TStringList& names)
{
    // names is copied first because it may be subscenesEdit_ itself, which NamesFromSubscenes
    // clears.
    std::vector<std::string> wanted;
    for (int i = 0; i < names.Count(); ++i)
        wanted.push_back(names[i]);
    subscenesResolved_ = true;
    SubscenesClear();
    std::string missing;
    TComponent* owner = Owner();
    for (const std::string& name : wanted) {
        if (name.empty())
            continue;
        TiScene* found = nullptr;
        for (int i = 0; owner && i < owner->ComponentCount() && !found; ++i) {
            auto* scene = dynamic_cast<TiScene*>(owner->Components(i));
            // The first scene among the owner's components with that name, other than this one, is
            // taken. Empty names are skipped, and duplicates are linked once.
            if (scene && scene != this && scene->Name() == name)
                found = scene;
        }
        if (!found) {
            missing += (missing.empty() ? "" : ", ") + name;
            continue;
        }
        if (std::find(subscenes_.begin(), subscenes_.end(), found) == subscenes_.end()) {
            subscenes_.push_back(found);
            found->parents_.push_back(this);
        }
    }
    NamesFromSubscenes();
    // Example: names A, empty and Zed, with no scene Zed, link only A, rewrite the list to just A
    // and report Zed in one message box.
    if (!missing.empty())
        MessageBox("Invalid subscenes \"" + missing + "\".", "SubscenesEditSet", MB_ICONERROR);
}

void TiScene::NamesFromSubscenes()
{
    editing_ = true;
    subscenesEdit_.Clear();
    for (const TiScene* sub : subscenes_)
        subscenesEdit_.Add(sub->Name());
    editing_ = false;
}

void TiScene::Loaded()
{
    TComponent::Loaded();
    // Layers added while loading are sorted again once loading ends.
    LayersSort();
}

// --- Layers ---

TiLayer* TiScene::LayerGet(int index) const
{
    if (index < 0 || index >= LayerCount())
        throw Exception("TiLayer index (" + std::to_string(index) + ") is out of bounds (0.." +
                        std::to_string(LayerCount() - 1) + ") in TiScene.LayerGet.");
    return layers_[size_t(index)];
}

void TiScene::LayerAdd(TiLayer* layer)
{
    layers_.push_back(layer);
    LayersSort();
}

void TiScene::LayerRemove(TiLayer* layer)
{
    // Only unlinks; the layer is not deleted.
    std::erase(layers_, layer);
}

void TiScene::LayersSort()
{
    std::stable_sort(layers_.begin(), layers_.end(), LayerDrawsBefore);
}

void TiScene::PreparedRestore()
{
    // Items are restored layer by layer in drawing order.
    for (TiLayer* layer : layers_) {
        for (int i = 0; i < layer->ItemCount(); ++i)
            layer->ItemGet(i)->DoPreparedRestore();
    }
}
