#pragma once
// TiScene: a set of layers shown or hidden as a whole. A scene may include
// other scenes (subscenes), named in SubscenesEdit, which are shown while a
// scene that includes them is shown.

#include "core/StringLists.h"
#include "components/Components.h"
#include "components/Events.h"

#include <vector>

class TiDirector;
class TiLayer;

class TiScene : public TComponent {
    HEARTH_CLASS(TiScene, TComponent)
    explicit TiScene(TComponent* owner);
    ~TiScene() override;

    TiDirector* Director() const;
    void SetDirector(TiDirector* director);
    bool Prepared() const { return prepared_; }
    bool PrepareCache() const { return prepareCache_; }
    void SetPrepareCache(bool value) { prepareCache_ = value; }
    bool PrepareStart() const { return prepareStart_; }
    void SetPrepareStart(bool value) { prepareStart_ = value; }
    bool Shown() const { return shown_; }
    bool DesignActive() const { return designActive_; }
    void SetDesignActive(bool value);
    bool TransitionEnabled() const { return transitionEnabled_; }
    void SetTransitionEnabled(bool value) { transitionEnabled_ = value; }
    int32_t TransitionSteps() const { return transitionSteps_; }
    void SetTransitionSteps(int32_t value) { transitionSteps_ = value; }
    // The subscenes by name; assigning re-resolves them.
    TStringList* SubscenesEdit() { return &subscenesEdit_; }
    TNotifyEvent OnShow;
    TNotifyEvent OnHide;

    // SceneRequest(self, mode) on the director.
    void SceneSelect(int mode);
    void ShownSet(bool shown);
    void PreparedSet(bool prepared);
    // Active: the scene is shown or used by a shown scene; its layers follow.
    void ActiveUpdate();
    bool ActiveNow() const;

    // Subscenes (resolved first when they are not).
    void SceneAdd(TiScene* scene);
    void SceneRemove(TiScene* scene);
    int SceneCount();
    TiScene* SceneGet(int index);
    void SubscenesResolve();
    void SubscenesEditSet(const TStringList& names);
    // A scene that includes this one is shown (or no longer).
    void UserSet(TiScene* user, bool used);
    int UserCount() const { return static_cast<int>(users_.size()); }

    int LayerCount() const { return static_cast<int>(layers_.size()); }
    TiLayer* LayerGet(int index) const;
    void LayerAdd(TiLayer* layer);
    void LayerRemove(TiLayer* layer);
    void LayersSort();
    void PreparedRestore();

    void Loaded() override;

private:
    void NamesFromSubscenes();
    void SubscenesClear();

    TComponentRef<TiDirector> director_;
    std::vector<TiLayer*> layers_;
    std::vector<TiScene*> parents_;
    std::vector<TiScene*> subscenes_;
    bool subscenesResolved_ = true;
    TStringList subscenesEdit_;
    bool editing_ = false;
    bool prepared_ = false;
    bool prepareCache_ = false;
    bool prepareStart_ = false;
    bool shown_ = false;
    std::vector<TiScene*> users_;
    bool designActive_ = false;
    bool transitionEnabled_ = false;
    int32_t transitionSteps_ = 5;
};

// The drawing order of layers: lower Depth first; equal depths in one scene
// in the order of the scene's list.
bool LayerDrawsBefore(const TiLayer* a, const TiLayer* b);
