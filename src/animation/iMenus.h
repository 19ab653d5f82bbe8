#pragma once
// Menus: things on a page that are shown (ejected) and taken away (hidden)
// with an animation.
//
// TiMenuItem runs two action sets: Ejecting shows it, Hiding takes it away.
// Its state follows the table below; a set that completes moves it from the
// transitional state to the settled one and fires the After event.
//
//   state       Eject                          Hide
//   isHidden    → isEjecting, Ejecting starts  nothing
//   isEjecting  Ejecting starts again          Ejecting stops; → isHiding
//   isEjected   nothing                        → isHiding, Hiding starts
//   isHiding    Hiding stops; → isEjecting     Hiding starts again
//
// A control ejects an item when the mouse enters it and hides it when the
// mouse leaves (the page engine asks through TMenuItemClient); a button can
// eject one when pressed; the application ejects and hides items directly.
//
// TiMenu holds the items, the director their actions run on, and a debounce
// timer: with AntiShakerDelay above 0, requests wait until a full delay has
// passed without a new request for the item, so a mouse shaking over a
// border acts once, with its last request. A page that names a menu resets
// it before it appears, starts it after and stops it when it goes
// (TPageMenuClient). Handlers of menus and items run with their exceptions
// swallowed, so a failing handler cannot stop an animation.

#include "animation/iActions.h"
#include "components/Components.h"
#include "components/EnumNames.h"
#include "components/Events.h"
#include "platform/MenuClients.h"

#include <cstdint>
#include <vector>

class TiDirectorOld;
class TiMenu;
class TTimer;

enum class TiMenuItemState { isHidden, isEjecting, isEjected, isHiding };
HEARTH_ENUM_NAMES(TiMenuItemState, "isHidden", "isEjecting", "isEjected", "isHiding");

// A request waiting for the debounce timer.
enum class TiMenuRequest { mrNone, mrEject, mrHide };

class TiMenuItem : public TComponent, public TMenuItemClient {
    HEARTH_CLASS(TiMenuItem, TComponent)
    explicit TiMenuItem(TComponent* owner);
    // Leaves its menu.
    ~TiMenuItem() override;

    TiActionSet* Ejecting() { return &ejecting_; }
    TiActionSet* Hiding() { return &hiding_; }
    // The state the item takes when its menu starts; setting it sets the
    // current state too.
    TiMenuItemState StateOnStart() const { return stateOnStart_; }
    void SetStateOnStart(TiMenuItemState state);
    TiMenuItemState State() const { return state_; }
    // Ejecting this item hides the other AutoHide items of its menu.
    bool AutoHide = false;

    TNotifyEvent BeforeEjecting;
    TNotifyEvent AfterEjecting;
    TNotifyEvent BeforeHiding;
    TNotifyEvent AfterHiding;

    TiMenu* Menu() const { return menu_; }
    // Leaves the old menu and joins the new one (at the end of its items).
    void SetMenu(TiMenu* menu);
    TiMenuRequest PendingRequest() const { return pending_; }

    // Debounced by the menu's AntiShakerDelay; at once when it is 0.
    void RequestEject() override;
    void RequestHide() override;
    // At once.
    void Eject();
    void Hide();

    // --- Streams: an item is written as a child of its menu ---

    void SetParentComponent(TComponent* parent) override;
    TComponent* GetParentComponent() const override;

private:
    friend class TiMenu;
    void Request(TiMenuRequest request);
    // One tick of the debounce timer; whether the item had a request.
    bool DebounceTick();
    // The start state before the page appears: the targets jump there.
    void ResetToStart();
    void StartSetGoing(TiMenuItemState state, TiActionSet& set, const TNotifyEvent& before);
    void StopSets();
    // The completion callback of both sets.
    void SetCompleted(TiActionSet* set);
    TiDirectorOld* MenuDirector() const;

    TiActionSet ejecting_;
    TiActionSet hiding_;
    TiMenuItemState stateOnStart_ = TiMenuItemState::isHidden;
    TiMenuRequest pending_ = TiMenuRequest::mrNone;
    int skip_ = 0;
    TiMenuItemState state_ = TiMenuItemState::isHidden;
    TComponentRef<TiMenu> menu_;
};

class TiMenu : public TComponent, public TPageMenuClient {
    HEARTH_CLASS(TiMenu, TComponent)
    explicit TiMenu(TComponent* owner);
    // Its items stay, without a menu.
    ~TiMenu() override;

    // Milliseconds a request waits for another one; 0: requests act at once.
    uint32_t AntiShakerDelay() const;
    void SetAntiShakerDelay(uint32_t delay);
    // The director the items' actions run on.
    TiDirectorOld* Director() const { return director_; }
    void SetDirector(TiDirectorOld* director) { director_ = director; }

    TNotifyEvent BeforeStart;
    TNotifyEvent AfterStart;
    TNotifyEvent OnStop;

    int ItemCount() const { return static_cast<int>(items_.size()); }
    // Raises EListError "List index out of bounds (N)" for a bad index.
    TiMenuItem* Items(int index) const;
    // The debounce timer (on while requests wait).
    TTimer* DebounceTimer() const { return timer_; }
    // One tick of the debounce timer: each waiting request either waits one
    // more tick (when it is new since the last tick) or acts now.
    void ProcessRequests();

    // --- TPageMenuClient ---

    // Every item takes its start state at once.
    void MenuBeforeStart() override;
    // Items that start moving are asked to.
    void MenuAfterStart() override;
    // Every animation of the items stops where it is.
    void MenuStop() override;

    void GetChildren(std::vector<TComponent*>& children) const override;

private:
    friend class TiMenuItem;
    void AddItem(TiMenuItem* item);
    void RemoveItem(TiMenuItem* item);

    std::vector<TiMenuItem*> items_;
    TTimer* timer_;
    TComponentRef<TiDirectorOld> director_;
};
