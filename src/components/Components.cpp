/*
 * Implements the base object model. TComponent keeps an ownership tree with a per-owner
 * unique-name check. Free-notification lists are kept in both directions, so whichever component
 * dies first tells the other. Each TComponentRefBase registers itself in its target's references_
 * list, so the target can null it on destruction. The file also keeps a global list of registered
 * windows, searched by name. The destructor's order is deliberate: it clears references, notifies,
 * destroys owned components, leaves its owner and unregisters.
 */
#include "components/Components.h"

#include "core/CodePages.h"
#include "core/Exceptions.h"
#include "components/Properties.h"

#include <algorithm>

namespace {

// Removes only the first match; the lists here are kept free of duplicates by their callers.
template <class T>
void EraseFirst(std::vector<T*>& list, T* item)
{
    const auto found = std::find(list.begin(), list.end(), item);
    if (found != list.end())
        list.erase(found);
}

std::vector<TComponent*>& GlobalComponents()
{
    // Created on first use.
    static std::vector<TComponent*> components;
    return components;
}

} // namespace

// --- TPersistent ---

const TClassInfo& TPersistent::StaticClassInfo()
{
    // Root of the class chain: no parent and no properties.
    static const TClassInfo info("TPersistent", nullptr, {}, {});
    return info;
}

void TPersistent::Assign(const TPersistent& source)
{
    // The base refuses every source; classes that can copy state override this.
    throw Exception("Cannot assign a " + source.ClassName() + " to a " + ClassName());
}

// --- TComponent ---

const TClassInfo& TComponent::StaticClassInfo()
{
    static const TClassInfo info = TClassInfo::Make<TComponent>("TComponent", {
        Property("Name", &TComponent::Name, &TComponent::SetName).NotStored(),
        Property("Tag", &TComponent::Tag, &TComponent::SetTag),
    });
    return info;
}

TComponent::TComponent(TComponent* owner)
{
    // Joining the owner goes through InsertComponent, so the owner sees opInsert.
    if (owner)
        owner->InsertComponent(this);
}

TComponent::~TComponent()
{
    state_.Include(TComponentStateFlag::csDestroying);
    // Targets are nulled directly instead of via Attach, because the whole list is cleared just
    // after.
    for (TComponentRefBase* reference : references_)
        reference->target_ = nullptr;
    references_.clear();
    // Each notified component forgets this one; it may drop itself from the
    // list while being told, so take the list first.
    const std::vector<TComponent*> notifies = std::move(freeNotifies_);
    freeNotifies_.clear();
    for (TComponent* component : notifies) {
        // Dropping this from the other side's list keeps that component from later notifying a
        // destroyed one.
        EraseFirst(component->freeNotifies_, this);
        component->Notification(this, TOperation::opRemove);
    }
    // Owned components go first, while this component still has its owner and name.
    DestroyComponents();
    if (owner_)
        owner_->RemoveComponent(this);
    UnregisterGlobalComponent(this);
}

TComponent* TComponent::Components(int index) const
{
    // Example: with 3 owned components, index 3 raises "List index out of bounds (3)".
    if (index < 0 || index >= ComponentCount())
        throw EListError("List index out of bounds (" + std::to_string(index) + ")");
    return components_[static_cast<size_t>(index)];
}

TComponent* TComponent::FindComponent(const std::string& name) const
{
    // An empty name never matches, so unnamed components cannot be found by name.
    if (name.empty())
        return nullptr;
    for (TComponent* component : components_) {
        if (SameTextAscii(component->name_, name))
            return component;
    }
    return nullptr;
}

void TComponent::SetName(const std::string& name)
{
    // This comparison is case-sensitive, while FindComponent is not. Renaming "Foo" to "FOO" finds
    // this same component and is allowed.
    if (name == name_)
        return;
    // Unowned components, and the empty name, skip the check, so any number of unnamed siblings
    // may exist.
    if (owner_ && !name.empty()) {
        const TComponent* existing = owner_->FindComponent(name);
        if (existing && existing != this)
            throw Exception("A component named " + name + " already exists");
    }
    name_ = name;
}

void TComponent::InsertComponent(TComponent* component)
{
    // Moving from another owner removes it there first. Inserting again into the same owner moves
    // it to the end without duplicating it.
    if (component->owner_)
        component->owner_->RemoveComponent(component);
    components_.push_back(component);
    component->owner_ = this;
    Notification(component, TOperation::opInsert);
}

void TComponent::RemoveComponent(TComponent* component)
{
    // Components owned by someone else are ignored.
    if (component->owner_ != this)
        return;
    // The owner is told before the component leaves the list.
    Notification(component, TOperation::opRemove);
    EraseFirst(components_, component);
    component->owner_ = nullptr;
}

void TComponent::DestroyComponents()
{
    while (!components_.empty()) {
        TComponent* component = components_.back();
        // Removing before deleting means the child's destructor finds owner_ null and does not
        // call RemoveComponent again.
        RemoveComponent(component);
        delete component;
    }
}

void TComponent::FreeNotification(TComponent* component)
{
    // Null and self are ignored. Both lists are filled, so the link holds whichever side is
    // destroyed first.
    if (!component || component == this)
        return;
    if (std::find(freeNotifies_.begin(), freeNotifies_.end(), component) == freeNotifies_.end())
        freeNotifies_.push_back(component);
    if (std::find(component->freeNotifies_.begin(), component->freeNotifies_.end(), this) ==
        component->freeNotifies_.end())
        component->freeNotifies_.push_back(this);
}

void TComponent::RemoveFreeNotification(TComponent* component)
{
    if (!component)
        return;
    EraseFirst(freeNotifies_, component);
    // Both directions are cleared, undoing FreeNotification.
    EraseFirst(component->freeNotifies_, this);
}

void TComponent::SetLoading(bool loading)
{
    if (loading)
        state_.Include(TComponentStateFlag::csLoading);
    else
        state_.Exclude(TComponentStateFlag::csLoading);
}

void TComponent::Loaded()
{
    // Overrides that do not call the base leave csLoading set.
    SetLoading(false);
}

void TComponent::SetParentComponent(TComponent*) {}

void TComponent::GetChildren(std::vector<TComponent*>&) const {}

void TComponent::Notification(TComponent*, TOperation) {}

// --- TComponentRefBase ---

void TComponentRefBase::Attach(TComponent* target)
{
    // Leaves the old target's list before joining the new one, so a reference sits in at most one
    // list.
    if (target == target_)
        return;
    if (target_)
        EraseFirst(target_->references_, this);
    target_ = target;
    if (target_)
        target_->references_.push_back(this);
}

// --- Live windows ---

void RegisterGlobalComponent(TComponent* component)
{
    auto& list = GlobalComponents();
    // Registering twice is ignored.
    if (std::find(list.begin(), list.end(), component) == list.end())
        list.push_back(component);
}

void UnregisterGlobalComponent(TComponent* component)
{
    EraseFirst(GlobalComponents(), component);
}

TComponent* FindGlobalComponent(const std::string& name)
{
    // The first registered window with that name wins; letter case is ignored.
    for (TComponent* component : GlobalComponents()) {
        if (SameTextAscii(component->Name(), name))
            return component;
    }
    return nullptr;
}
