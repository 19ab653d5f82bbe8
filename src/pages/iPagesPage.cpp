// TiPage: layers, the page's part of a page change, frame-driven refresh.

#include "pages/iPages.h"

#include "animation/iDirectorsOld.h"
#include "pages/Swallowed.h"
#include "platform/MenuClients.h"
#include "components/Properties.h"

namespace {

// Returns null for a null component or one that is not a TPageMenuClient. SetMenu uses this to
// refuse other components, and the show and hide chains use it to reach the menu.
TPageMenuClient* MenuOf(TComponent* component)
{
    return dynamic_cast<TPageMenuClient*>(component);
}

// Marks a page's chain as running until the scope ends, however it ends.
class TChainMark {
public:
    // Holds a reference to the page's own inChain_ flag. The destructor clears it even when the
    // steps throw, so a failing handler cannot leave the page shut out of later chains.
    explicit TChainMark(bool& running) : running_(running) { running_ = true; }
    ~TChainMark() { running_ = false; }
    TChainMark(const TChainMark&) = delete;
    TChainMark& operator=(const TChainMark&) = delete;

private:
    bool& running_;
};

// Runs a page's chain unless it runs already: layers that name each other
// in a loop end there.
template<class Steps>
void RunChain(bool& running, Steps&& steps)
{
    // Example: page A has LayerAbove B, and B has LayerAbove A. A's chain sets A's flag and runs
    // B's chain. B's chain calls A's chain, which returns here at once, so each page runs its
    // steps once.
    if (running)
        return;
    const TChainMark mark(running);
    steps();
}

} // namespace

const TClassInfo& TiPage::StaticClassInfo()
{
    static const TClassInfo info = TClassInfo::Make<TiPage>("TiPage", {
        Property("Left", &TiPage::Left, &TiPage::SetLeft).NotStored(),
        Property("Top", &TiPage::Top, &TiPage::SetTop).NotStored(),
        Property("Width", &TiPage::Width, &TiPage::SetWidth).NotStored(),
        Property("Height", &TiPage::Height, &TiPage::SetHeight).NotStored(),
        Property("Transition", &TiPage::Transition),
        Property("BeforeShow", &TiPage::BeforeShow),
        Property("AfterShow", &TiPage::AfterShow),
        Property("BeforeHide", &TiPage::BeforeHide),
        Property("AfterHide", &TiPage::AfterHide),
        Property("LayerUnder", &TiPage::LayerUnder, &TiPage::SetLayerUnder),
        Property("LayerAbove", &TiPage::LayerAbove, &TiPage::SetLayerAbove),
        Property("RefreshByDirector", &TiPage::RefreshByDirector, &TiPage::SetRefreshByDirector),
        Property("Menu", &TiPage::Menu, &TiPage::SetMenu),
    });
    return info;
}

TiPage::TiPage(TComponent* owner) : TiContainer(owner)
{
    SetVisible(false);
    SetAlign(TAlign::alClient);
}

TiPage::~TiPage()
{
    ReleaseDirectorHooks();
}

void TiPage::SetLayerUnder(TiPage* page)
{
    // A page cannot be its own layer. Longer loops through other pages are allowed; RunChain ends
    // them.
    layerUnder_ = page == this ? nullptr : page;
}

void TiPage::SetLayerAbove(TiPage* page)
{
    layerAbove_ = page == this ? nullptr : page;
}

void TiPage::SetMenu(TComponent* menu)
{
    // Any component that is not a menu client is stored as none, so Menu then reads null.
    menu_ = MenuOf(menu) ? menu : nullptr;
}

void TiPage::ParentChanged()
{
    TiContainer::ParentChanged();
    // Only a page set parent sizes the page to its client area. The page then waits with
    // AutoRefresh off until SetActivePage or SwitchDirectorRefresh(false) turns it back on.
    if (TWinControl* parent = Parent(); parent && dynamic_cast<TiPages*>(parent)) {
        SetBounds(0, 0, parent->ClientWidth(), parent->ClientHeight());
        SetAutoRefresh(false);
    }
}

// --- Frame-driven refresh ---

void TiPage::DirectorPresent()
{
    Present();
}

void TiPage::DirectorRender()
{
    // This is the post-frame hook. It renders after the director's frame, and the next frame's
    // pre-frame hook presents the result.
    Render();
    // A still page lets the director rest until something changes.
    if (TiDirectorOld* director = hookDirector_; director && !Dirty() && !PresentPending())
        director->RestUntilWoken();
}

void TiPage::Dirtied()
{
    // Only a page that holds the hooks wakes the director. Otherwise the page refreshes through
    // AutoRefresh.
    if (TiDirectorOld* director = hookDirector_; director && directorRefresh_)
        director->Wake();
}

void TiPage::SwitchDirectorRefresh(bool on)
{
    if (on) {
        // With RefreshByDirector off or no director found, nothing changes: AutoRefresh keeps its
        // value and no hooks are taken.
        TiDirectorOld* director = FindDirector(this);
        if (!refreshByDirector_ || !director)
            return;
        directorRefresh_ = true;
        SetAutoRefresh(false);
        // The director has one pair of hooks: the last page that installs
        // itself holds them.
        hookDirector_ = director;
        // The bindings made here are the ones ReleaseDirectorHooks compares against, so a page
        // clears only its own hooks.
        director->SetPreFrameHook(MakeMethod<&TiPage::DirectorPresent>(this));
        director->SetPostFrameHook(MakeMethod<&TiPage::DirectorRender>(this));
        return;
    }
    // Switching off twice, or switching off a page that never took the hooks, leaves AutoRefresh
    // and the director untouched.
    if (!directorRefresh_)
        return;
    directorRefresh_ = false;
    SetAutoRefresh(true);
    ReleaseDirectorHooks();
}

void TiPage::ReleaseDirectorHooks()
{
    // The reference is cleared first, so a later call, such as the destructor's, finds nothing
    // left to release.
    TiDirectorOld* director = hookDirector_;
    hookDirector_ = nullptr;
    if (!director)
        return;
    // Another page may have installed its hooks since this one did. Those stay in place, and only
    // the hooks still bound to this page are cleared.
    if (director->PreFrameHook() == MakeMethod<&TiPage::DirectorPresent>(this))
        director->SetPreFrameHook({});
    if (director->PostFrameHook() == MakeMethod<&TiPage::DirectorRender>(this))
        director->SetPostFrameHook({});
}

// --- Show ---

void TiPage::BeforeShowAll()
{
    BeforeShowChain();
}

void TiPage::BeforeShowChain()
{
    RunChain(inChain_, [this] {
        // The order is: the page's own controls, then each layer's chain before its controls are
        // borrowed into this page, then BeforeShow, then the menu reset.
        TiWinControl::BeforeShowAll();
        if (TiPage* layer = layerUnder_) {
            layer->BeforeShowChain();
            borrowedUnder_.Borrow(*layer, *this);
        }
        if (TiPage* layer = layerAbove_) {
            layer->BeforeShowChain();
            borrowedAbove_.Borrow(*layer, *this);
        }
        BeforeShow(this);
        if (TPageMenuClient* menu = MenuOf(menu_))
            menu->MenuBeforeStart();
    });
}

void TiPage::AfterShowAll()
{
    // Only the page itself, not its layers, takes the frame hooks. This happens before AfterShow
    // fires, so its handlers find frame refresh already on.
    SwitchDirectorRefresh(true);
    AfterShowChain();
}

void TiPage::AfterShowChain()
{
    RunChain(inChain_, [this] {
        TiWinControl::AfterShowAll();
        AfterShow(this);
        if (TPageMenuClient* menu = MenuOf(menu_))
            menu->MenuAfterStart();
        if (TiPage* layer = layerUnder_)
            layer->AfterShowChain();
        if (TiPage* layer = layerAbove_)
            layer->AfterShowChain();
    });
}

// --- Hide ---

void TiPage::BeforeHideAll()
{
    // Each step is swallowed on its own, so one failure does not skip the rest. Frame refresh is
    // let go and the page flushed before any hide handler runs.
    Swallowed([this] { SwitchDirectorRefresh(false); });
    Swallowed([this] { Flush(); });
    BeforeHideChain();
}

void TiPage::BeforeHideChain()
{
    RunChain(inChain_, [this] {
        Swallowed([this] { TiWinControl::BeforeHideAll(); });
        Swallowed([this] {
            if (TPageMenuClient* menu = MenuOf(menu_))
                menu->MenuStop();
        });
        Swallowed([this] { BeforeHide(this); });
        // Layers hide in the reverse of the show order, above before under.
        if (TiPage* layer = layerAbove_)
            Swallowed([layer] { layer->BeforeHideChain(); });
        if (TiPage* layer = layerUnder_)
            Swallowed([layer] { layer->BeforeHideChain(); });
    });
}

void TiPage::AfterHideAll()
{
    AfterHideChain();
}

void TiPage::AfterHideChain()
{
    RunChain(inChain_, [this] {
        // Borrowed controls go back to a layer before that layer runs its own after-hide chain.
        // AfterHide fires only once both layers are done.
        borrowedAbove_.GiveBack(*this);
        if (TiPage* layer = layerAbove_)
            layer->AfterHideChain();
        borrowedUnder_.GiveBack(*this);
        if (TiPage* layer = layerUnder_)
            layer->AfterHideChain();
        AfterHide(this);
        TiWinControl::AfterHideAll();
    });
}
