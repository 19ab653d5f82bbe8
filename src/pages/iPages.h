#pragma once
// Page sets and pages.
//
// TiPages: a windowed control on a form that holds pages (TiPage) of which
// one is shown at a time. Changing the page hides the old page, prepares the
// new one (its media loaded, its picture composed) and runs a transition
// from the old page's picture to the new one's on the set's window, driven by
// the set's frame director. The set owns the loader through which every
// control of its pages reads its media, and registers font files while it
// lives.
//
// TiPage: a container that fills its set. It can show the controls of other
// pages of the set (layer pages: a frame, a footer) under and above its own,
// borrowing them while it is shown. While shown, it renders and presents
// once per director frame instead of at every change.
//
// The order of everything a page change does, with the events fired, is in
// PageChange.cpp. Handlers of pages and sets run with their exceptions
// swallowed, so a failing handler cannot stop a change half-way.

#include "core/StringLists.h"
#include "pages/PageFonts.h"
#include "pages/PageLayers.h"
#include "pages/TransitionHooks.h"
#include "pages/iContainers.h"
#include "platform/FormClients.h"
#include "resources/iLoaders.h"

#include <memory>
#include <string>
#include <vector>

class TiDirectorOld;
class TiPage;
class TiPages;

// (Page)
using TiPageNotify = TEvent<TiPage*>;

class TiPage : public TiContainer {
    HEARTH_CLASS(TiPage, TiContainer)
    // Invisible, filling its parent.
    explicit TiPage(TComponent* owner);
    ~TiPage() override;

    // The transition used when this page is entered.
    TiTransitionProperty* Transition() { return &transition_; }
    TiPageNotify BeforeShow;
    TiPageNotify AfterShow;
    TiPageNotify BeforeHide;
    TiPageNotify AfterHide;

    // Pages whose controls are shown under and above this page's own.
    TiPage* LayerUnder() const { return layerUnder_; }
    void SetLayerUnder(TiPage* page);
    TiPage* LayerAbove() const { return layerAbove_; }
    void SetLayerAbove(TiPage* page);
    // How many controls are borrowed now.
    int BorrowedCount() const { return borrowedUnder_.Count() + borrowedAbove_.Count(); }

    // While shown, render and present once per director frame.
    bool RefreshByDirector() const { return refreshByDirector_; }
    void SetRefreshByDirector(bool value) { refreshByDirector_ = value; }
    // Whether the page holds the director's frame hooks now.
    bool RefreshingByDirector() const { return directorRefresh_; }
    // On: AutoRefresh off, and the director's pre-frame hook presents and its
    // post-frame hook renders this page (when RefreshByDirector and the set
    // has a director). Off: AutoRefresh on, and the hooks let go.
    void SwitchDirectorRefresh(bool on);

    // A menu (TPageMenuClient) reset, started and stopped with the page;
    // other components are not taken.
    TComponent* Menu() const { return menu_; }
    void SetMenu(TComponent* menu);

    // --- The page's part of a page change ---

    void BeforeShowAll() override;
    void AfterShowAll() override;
    void BeforeHideAll() override;
    void AfterHideAll() override;

protected:
    // Put into a page set: it fills the set and waits with AutoRefresh off.
    void ParentChanged() override;

private:
    // The chain of a page and its layers, without the frame refresh.
    void BeforeShowChain();
    void AfterShowChain();
    void BeforeHideChain();
    void AfterHideChain();
    void DirectorPresent();
    void DirectorRender();
    // A page the director refreshes wakes a resting director.
    void Dirtied() override;
    void ReleaseDirectorHooks();

    TiTransitionProperty transition_;
    TComponentRef<TiPage> layerUnder_;
    TComponentRef<TiPage> layerAbove_;
    TiBorrowedControls borrowedUnder_{TiLayerSide::lsUnder};
    TiBorrowedControls borrowedAbove_{TiLayerSide::lsAbove};
    bool directorRefresh_ = false;
    TComponentRef<TiDirectorOld> hookDirector_;
    bool refreshByDirector_ = true;
    TComponentRef<TComponent> menu_;
    // Set while the page runs its chain, so that layers naming each other
    // in a loop end.
    bool inChain_ = false;
};

// Kept for stored presentations: an empty object.
class TiPagesProperty : public TPersistent {
    HEARTH_CLASS(TiPagesProperty, TPersistent)
};

class TiPages : public TiWinControl, public TiLoaderSource, public TFormPageSet {
    HEARTH_CLASS(TiPages, TiWinControl)
    explicit TiPages(TComponent* owner);
    // Lets go of the running transition, unregisters the fonts and deletes
    // their temporary folder.
    ~TiPages() override;

    // --- Published ---

    TiLoader* Loader() override { return &loader_; }
    // The page shown now. Setting it hides the old page and shows the new
    // one; ignored while the stream is read.
    TiPage* ActivePage() const { return activePage_; }
    void SetActivePage(TiPage* page);
    // The page being entered.
    TiPage* NextPage() const { return nextPage_; }
    bool ScreenShotOnStart() const { return screenShotOnStart_; }
    void SetScreenShotOnStart(bool value) { screenShotOnStart_ = value; }
    // The first page; none means the first page child.
    TiPage* StartPage() const { return startPage_; }
    void SetStartPage(TiPage* page) { startPage_ = page; }
    TiTransitionProperty* StartTransition() { return &startTransition_; }
    // The page shown before the title ends.
    TiPage* EndPage() const { return endPage_; }
    void SetEndPage(TiPage* page) { endPage_ = page; }
    TiTransitionProperty* EndTransition() { return &endTransition_; }
    TiPageNotify BeforePageHide;
    TiPageNotify BeforePageShow;
    TiPageNotify AfterPageHide;
    TiPageNotify AfterPageShow;
    TiDirectorOld* Director() const { return director_; }
    void SetDirector(TiDirectorOld* director) { director_ = director; }
    TiPagesProperty* Pages() { return &pagesProperty_; }
    // Font files registered while FontsLoad is on.
    TStringList* Fonts() { return &fonts_; }
    bool FontsLoad() const { return fontsLoad_; }
    void SetFontsLoad(bool value);
    // Fired for every page of the set, the page being the sender.
    TMouseMoveEvent OnGlobalMouseMove;
    TMouseEvent OnGlobalMouseDown;
    TMouseEvent OnGlobalMouseUp;

    // --- State ---

    bool Started() const { return started_; }
    // A transition runs: no page of the set is visible.
    bool InTransition() const { return inTransition_; }
    // The running (or last) transition, owned by the set.
    TiTransition* Transition() const { return transition_.get(); }
    const TiPageFonts& FontFiles() const { return fontFiles_; }
    int PageCount() const;
    TiPage* PageAt(int index) const;

    // --- Operations ---

    // Shows the start page, with the start transition; once.
    void Start();
    // Changes to page (a page of this set), with transition or, when there
    // is none, the page's own Transition. The set takes the transition
    // over. Nothing happens while no page is visible.
    void GoToPage(TiPage* page, std::unique_ptr<TiTransition> transition = nullptr);
    // GoToPage with the first page of exactly that name; nothing when none.
    void GoToPageByName(const std::string& name, std::unique_ptr<TiTransition> transition = nullptr);
    // Ends the title: to EndPage when it is set and not shown, else the end
    // transition, then every page goes, the director stops and the
    // application is asked to end.
    void Finish();
    // Gives the screen mode back to the desktop, then opens the address
    // (the web scheme is added when it has none).
    void OpenWebAddress(const std::string& address);

    // --- TiWinControl ---

    // While a transition runs it paints its frame; otherwise the set shows
    // the last transition frame, or its colour.
    void PaintTo(TCanvas& dc) override;
    // Ignored except while a transition runs.
    void InvalidateRect(const TRect& r) override;
    // To the active page.
    void DispatchMouseWheel(const TWheelMessage& message) override;
    bool AlignWhenHidden() const override { return true; }

    void FormStart() override;

private:
    // --- The steps of a page change (PageChange.cpp) ---
    TiPage* LastVisiblePage() const;
    void HidePage(TiPage* page);
    void RemoveDirectorRules(TWinControl* page);
    void PageLeft(TiPage* page);
    void PreparePage(TiPage* current, TiPage* next);
    void PageShown(TiPage* page);
    void UseTransition(std::unique_ptr<TiTransition> transition);
    // Source and target set: InTransition, then the transition runs (or,
    // without a director, ends at once).
    void RunTransition(TiTransitionFinished done);
    void ChangeDone(TiTransition* transition);
    void FinishDone(TiTransition* transition);
    void FreeRetiredTransitions();

    // The window the set's transitions paint on, which keeps what was
    // painted between frames.
    void PrepareSurface(const TiBitmap24* picture);
    void TakeScreenShot(TiPage* startPage);

    void LoadFonts();
    void UnloadFonts();

    TComponentRef<TiPage> startPage_;
    TiTransitionProperty startTransition_;
    TComponentRef<TiPage> endPage_;
    TiTransitionProperty endTransition_;
    TComponentRef<TiPage> currentPage_;
    TComponentRef<TiPage> nextPage_;
    std::unique_ptr<TiTransition> transition_;
    // Transitions let go of while one of their callbacks runs.
    std::vector<std::unique_ptr<TiTransition>> retired_;
    int completing_ = 0;
    bool inTransition_ = false;
    bool started_ = false;
    TiLoader loader_;
    bool screenShotOnStart_ = false;
    std::unique_ptr<TiBitmap24> screenShot_;
    std::unique_ptr<TiBitmap24> surface_;
    std::vector<TComponentRef<TControl>> leaving_;
    TComponentRef<TiPage> activePage_;
    TiPagesProperty pagesProperty_;
    TComponentRef<TiDirectorOld> director_;
    TStringList fonts_;
    bool fontsLoad_ = false;
    TiPageFonts fontFiles_;
};
