/*
 * Drives menu items between hidden and ejected through two action sets that run on the menu's
 * director. A request from RequestEject or RequestHide either acts at once or, when the menu has
 * an AntiShakerDelay, is stored in the item and handled later by the menu's timer through
 * ProcessRequests and DebounceTick. Eject and Hide stop the opposite set if it is running, set the
 * transitional state, fire the Before event and start their own set; the completion callback
 * SetCompleted then settles the state. MenuBeforeStart puts each item in a settled start state,
 * MenuAfterStart requests the moves to the transitional start states, and MenuStop halts both
 * sets.
 */
#include "animation/iMenus.h"

#include "animation/iDirectorsOld.h"
#include "core/Exceptions.h"
#include "components/Properties.h"
#include "platform/Timers.h"

#include <algorithm>

namespace {

// A menu's or item's handler: whatever it raises is dropped, so that it
// cannot stop an animation or a page change half-way.
void Fire(const TNotifyEvent& event, TObject* sender)
{
    try {
        event(sender);
    } catch (...) {
        // Dropped on purpose: see above.
    }
}

} // namespace

// --- TiMenuItem ---

const TClassInfo& TiMenuItem::StaticClassInfo()
{
    static const TClassInfo info = TClassInfo::Make<TiMenuItem>("TiMenuItem", {
        Property("Ejecting", &TiMenuItem::Ejecting),
        Property("Hiding", &TiMenuItem::Hiding),
        Property("StateOnStart", &TiMenuItem::StateOnStart, &TiMenuItem::SetStateOnStart).AlwaysStored(),
        Property("AutoHide", &TiMenuItem::AutoHide).AlwaysStored(),
        Property("AfterHiding", &TiMenuItem::AfterHiding),
        Property("BeforeEjecting", &TiMenuItem::BeforeEjecting),
        Property("AfterEjecting", &TiMenuItem::AfterEjecting),
        Property("BeforeHiding", &TiMenuItem::BeforeHiding),
    });
    return info;
}

TiMenuItem::TiMenuItem(TComponent* owner) : TComponent(owner)
{
    // Both sets report to the same SetCompleted, which tells them apart by pointer.
    ejecting_.OnComplete = MakeMethod<&TiMenuItem::SetCompleted>(this);
    hiding_.OnComplete = MakeMethod<&TiMenuItem::SetCompleted>(this);
}

TiMenuItem::~TiMenuItem()
{
    // Leaving the menu first takes the item out of the menu's list, so the menu keeps no pointer
    // to it.
    SetMenu(nullptr);
    ejecting_.OnComplete = {};
    hiding_.OnComplete = {};
}

void TiMenuItem::SetStateOnStart(TiMenuItemState state)
{
    stateOnStart_ = state;
    state_ = state;
}

void TiMenuItem::SetMenu(TiMenu* menu)
{
    // Setting the same menu again does nothing, so the item keeps its place in the list.
    if (menu == menu_)
        return;
    if (menu_)
        menu_->RemoveItem(this);
    menu_ = menu;
    // Joining appends the item; AddItem skips an item that is already listed.
    if (menu)
        menu->AddItem(this);
}

void TiMenuItem::SetParentComponent(TComponent* parent)
{
    // A parent that is not a TiMenu leaves the item's menu unchanged.
    if (auto* menu = dynamic_cast<TiMenu*>(parent))
        SetMenu(menu);
}

TComponent* TiMenuItem::GetParentComponent() const
{
    return menu_;
}

TiDirectorOld* TiMenuItem::MenuDirector() const
{
    return menu_ ? menu_->Director() : nullptr;
}

void TiMenuItem::RequestEject()
{
    Request(TiMenuRequest::mrEject);
}

void TiMenuItem::RequestHide()
{
    Request(TiMenuRequest::mrHide);
}

void TiMenuItem::Request(TiMenuRequest request)
{
    // Without a menu, or with a delay of 0, the request acts at once.
    if (!menu_ || menu_->AntiShakerDelay() == 0) {
        if (request == TiMenuRequest::mrEject)
            Eject();
        else
            Hide();
        return;
    }
    // A later request overwrites an earlier waiting one, so only the last acts; skip_ marks the
    // request as new for the next tick.
    pending_ = request;
    menu_->DebounceTimer()->SetEnabled(true);
    ++skip_;
}

bool TiMenuItem::DebounceTick()
{
    if (pending_ == TiMenuRequest::mrNone)
        return false;
    // Traced in ticks: a request sets skip_ to 1, the next tick clears it, and the tick after that
    // acts, unless another request set skip_ again in between.
    if (skip_ > 0)
        skip_ = 0; // a new request: it waits one more tick
    else if (pending_ == TiMenuRequest::mrEject)
        Eject();
    else
        Hide();
    // This also returns true on the tick that acts, so the timer runs one more tick; Eject and
    // Hide clear pending_, so that tick finds nothing waiting and lets the timer stop.
    return true;
}

void TiMenuItem::Eject()
{
    pending_ = TiMenuRequest::mrNone;
    // Other AutoHide items are hidden even if this one is already ejected; menu_ is rechecked on
    // each pass because their handlers may take this item out of the menu.
    if (AutoHide && menu_) {
        for (int i = 0; menu_ && i < menu_->ItemCount(); ++i) {
            TiMenuItem* other = menu_->Items(i);
            if (other != this && other->AutoHide)
                other->Hide();
        }
    }
    switch (state_) {
    case TiMenuItemState::isHidden:
    case TiMenuItemState::isEjecting: break;
    // An already ejected item restarts nothing, while an ejecting one restarts its set.
    case TiMenuItemState::isEjected: return;
    // A running Hiding set is stopped before Ejecting starts.
    case TiMenuItemState::isHiding: hiding_.StopSet(); break;
    }
    StartSetGoing(TiMenuItemState::isEjecting, ejecting_, BeforeEjecting);
}

void TiMenuItem::Hide()
{
    pending_ = TiMenuRequest::mrNone;
    switch (state_) {
    case TiMenuItemState::isHidden: return;
    case TiMenuItemState::isEjecting: ejecting_.StopSet(); break;
    case TiMenuItemState::isEjected:
    case TiMenuItemState::isHiding: break;
    }
    StartSetGoing(TiMenuItemState::isHiding, hiding_, BeforeHiding);
}

void TiMenuItem::StartSetGoing(TiMenuItemState state, TiActionSet& set, const TNotifyEvent& before)
{
    // The state changes before the Before handler runs, so the handler sees the new state; the set
    // starts afterwards, on the menu's director, or on null without a menu.
    state_ = state;
    Fire(before, this);
    set.StartSet(MenuDirector());
}

void TiMenuItem::SetCompleted(TiActionSet* set)
{
    // A completion only counts when it matches the current transitional state; one from a set that
    // no longer matches is ignored.
    if (set == &ejecting_ && state_ == TiMenuItemState::isEjecting) {
        state_ = TiMenuItemState::isEjected;
        Fire(AfterEjecting, this);
    } else if (set == &hiding_ && state_ == TiMenuItemState::isHiding) {
        state_ = TiMenuItemState::isHidden;
        Fire(AfterHiding, this);
    }
}

void TiMenuItem::StopSets()
{
    ejecting_.StopSet();
    hiding_.StopSet();
}

void TiMenuItem::ResetToStart()
{
    StopSets();
    // Start states collapse to settled ones: isEjected and isHiding start ejected, isHidden and
    // isEjecting start hidden, and the matching set is finished at once; MenuAfterStart then moves
    // the transitional ones.
    if (stateOnStart_ == TiMenuItemState::isEjected || stateOnStart_ == TiMenuItemState::isHiding) {
        state_ = TiMenuItemState::isEjected;
        ejecting_.FinishAll();
    } else {
        state_ = TiMenuItemState::isHidden;
        hiding_.FinishAll();
    }
}

// --- TiMenu ---

const TClassInfo& TiMenu::StaticClassInfo()
{
    static const TClassInfo info = TClassInfo::Make<TiMenu>("TiMenu", {
        Property("AntiShakerDelay", &TiMenu::AntiShakerDelay, &TiMenu::SetAntiShakerDelay),
        Property("Director", &TiMenu::Director, &TiMenu::SetDirector),
        Property("BeforeStart", &TiMenu::BeforeStart),
        Property("AfterStart", &TiMenu::AfterStart),
        Property("OnStop", &TiMenu::OnStop),
    });
    return info;
}

TiMenu::TiMenu(TComponent* owner) : TComponent(owner), timer_(new TTimer(this))
{
    timer_->SetEnabled(false);
    // The timer interval doubles as AntiShakerDelay, which is 1 until it is set.
    timer_->SetInterval(1);
    timer_->OnTimer = TNotifyEvent([this](TObject*) { ProcessRequests(); });
}

TiMenu::~TiMenu()
{
    timer_->SetEnabled(false);
    while (!items_.empty())
        items_.back()->SetMenu(nullptr);
}

uint32_t TiMenu::AntiShakerDelay() const
{
    return timer_->Interval();
}

void TiMenu::SetAntiShakerDelay(uint32_t delay)
{
    timer_->SetInterval(delay);
}

TiMenuItem* TiMenu::Items(int index) const
{
    if (index < 0 || index >= ItemCount())
        throw EListError("List index out of bounds (" + std::to_string(index) + ")");
    return items_[static_cast<size_t>(index)];
}

void TiMenu::AddItem(TiMenuItem* item)
{
    if (std::find(items_.begin(), items_.end(), item) == items_.end())
        items_.push_back(item);
}

void TiMenu::RemoveItem(TiMenuItem* item)
{
    // This erases every occurrence, and an item that is not listed is ignored.
    std::erase(items_, item);
}

void TiMenu::GetChildren(std::vector<TComponent*>& children) const
{
    children.insert(children.end(), items_.begin(), items_.end());
}

void TiMenu::ProcessRequests()
{
    bool waiting = false;
    // By index: an item's handlers may change the list.
    for (size_t i = 0; i < items_.size(); ++i)
        waiting = items_[i]->DebounceTick() || waiting;
    if (!waiting)
        timer_->SetEnabled(false);
}

void TiMenu::MenuBeforeStart()
{
    // BeforeStart fires before the items are reset.
    Fire(BeforeStart, this);
    for (size_t i = 0; i < items_.size(); ++i)
        items_[i]->ResetToStart();
}

void TiMenu::MenuAfterStart()
{
    for (size_t i = 0; i < items_.size(); ++i) {
        TiMenuItem* item = items_[i];
        if (item->StateOnStart() == TiMenuItemState::isEjecting)
            item->RequestEject();
        else if (item->StateOnStart() == TiMenuItemState::isHiding)
            item->RequestHide();
    }
    Fire(AfterStart, this);
}

void TiMenu::MenuStop()
{
    for (size_t i = 0; i < items_.size(); ++i)
        items_[i]->StopSets();
    // OnStop fires after both sets of every item have stopped.
    Fire(OnStop, this);
}
