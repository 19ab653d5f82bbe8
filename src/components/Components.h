#pragma once
// The component base that component streams create and link by class name.
//
// TPersistent: an object with published properties (ClassInfo.h).
// TComponent: a persistent object with an owner, a name unique among the
// owner's components, owned components destroyed with it, and notification
// of other components' destruction. References between components are held
// in TComponentRef, which forgets its target when the target is destroyed.

#include "core/Objects.h"
#include "components/ClassInfo.h"
#include "components/Sets.h"

#include <string>
#include <vector>

class TPersistent : public TObject {
public:
    using inherited = TObject;
    static const TClassInfo& StaticClassInfo();
    virtual const TClassInfo& ClassInfo() const { return StaticClassInfo(); }

    // Copies the state of source; the base raises "Cannot assign a X to a Y".
    virtual void Assign(const TPersistent& source);
};

enum class TComponentStateFlag { csLoading, csReading, csDestroying, csDesigning };
using TComponentState = TSet<TComponentStateFlag>;

enum class TOperation { opInsert, opRemove };

class TComponentRefBase;

class TComponent : public TPersistent {
    HEARTH_CLASS(TComponent, TPersistent)

    explicit TComponent(TComponent* owner);
    ~TComponent() override;
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    TComponent* Owner() const { return owner_; }
    const std::string& Name() const { return name_; }
    // Raises "A component named NAME already exists" when a sibling has it.
    virtual void SetName(const std::string& name);
    int Tag() const { return tag_; }
    void SetTag(int tag) { tag_ = tag; }

    int ComponentCount() const { return static_cast<int>(components_.size()); }
    TComponent* Components(int index) const;
    // The owned component of that name (letter case ignored), or null.
    TComponent* FindComponent(const std::string& name) const;
    void InsertComponent(TComponent* component);
    void RemoveComponent(TComponent* component);
    // Destroys every owned component, the last first. A class whose owned
    // components call back into it during their destruction calls this at
    // the start of its own destructor.
    void DestroyComponents();

    // Asks for a Notification(this, opRemove) when component is destroyed.
    void FreeNotification(TComponent* component);
    void RemoveFreeNotification(TComponent* component);

    TComponentState ComponentState() const { return state_; }
    bool IsLoading() const { return state_.Contains(TComponentStateFlag::csLoading); }
    bool IsDestroying() const { return state_.Contains(TComponentStateFlag::csDestroying); }
    // There is no form designer: always false, kept so "outside design mode"
    // reads as the behaviour it guards.
    bool IsDesigning() const { return false; }
    // The stream reader marks components as loading until Loaded.
    void SetLoading(bool loading);

    // Called once after a stream has been read and linked, in creation order.
    virtual void Loaded();
    // A child record in a stream joins its enclosing object through this: a
    // control takes it as its parent; a sound joins its mixer; ...
    virtual void SetParentComponent(TComponent* parent);
    virtual TComponent* GetParentComponent() const { return nullptr; }
    // The children a writer stores inside this component's record.
    virtual void GetChildren(std::vector<TComponent*>& children) const;

protected:
    // Called when an owned component is inserted or removed and when a
    // component this one asked about (FreeNotification) is destroyed.
    virtual void Notification(TComponent* component, TOperation operation);

private:
    friend class TComponentRefBase;

    TComponent* owner_ = nullptr;
    std::string name_;
    int tag_ = 0;
    TComponentState state_;
    std::vector<TComponent*> components_;
    std::vector<TComponent*> freeNotifies_;
    std::vector<TComponentRefBase*> references_;
};

// A non-owning reference to a component that becomes null when the component
// is destroyed.
class TComponentRefBase {
public:
    TComponentRefBase() = default;
    TComponentRefBase(const TComponentRefBase& other) { Attach(other.target_); }
    TComponentRefBase& operator=(const TComponentRefBase& other)
    {
        Attach(other.target_);
        return *this;
    }
    ~TComponentRefBase() { Attach(nullptr); }

protected:
    void Attach(TComponent* target);
    TComponent* target_ = nullptr;

private:
    friend class TComponent;
};

template <class T>
class TComponentRef : public TComponentRefBase {
public:
    TComponentRef() = default;
    TComponentRef(T* target) { Attach(target); }
    TComponentRef& operator=(T* target)
    {
        Attach(target);
        return *this;
    }
    T* Get() const { return static_cast<T*>(target_); }
    operator T*() const { return Get(); }
    T* operator->() const { return Get(); }
};

// Live windows by name, so a stream can name a component of another window
// ("iForma.finish_vexo_www2"). Windows register themselves while they live.
void RegisterGlobalComponent(TComponent* component);
void UnregisterGlobalComponent(TComponent* component);
// The live window of that name (letter case ignored), or null.
TComponent* FindGlobalComponent(const std::string& name);
