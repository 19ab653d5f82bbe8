// The page change of a page set, step by step: start, change, finish.
//
// A change from the page shown (current) to the next one:
//   1. hide current: BeforePageHide; current's BeforeHideAll; its AutoRefresh
//      off; the director's rules of current and of every control in it
//      removed; no active page. Its back buffer, which still holds its last
//      picture, becomes the transition's source;
//   2. current has left: AfterPageHide; its engine controls are noted;
//      current's AfterHideAll (its layers get their controls back);
//   3. prepare next: BeforePageShow; next's BeforeShowAll (it borrows its
//      layers' controls); the noted controls that next does not show now
//      are unloaded; next loads everything and composes its whole picture,
//      the transition's target;
//   4. the transition runs on the set's window, one step per director
//      frame; no page is visible meanwhile;
//   5. done: next is shown; the old page's buffer is freed; AfterPageShow;
//      next becomes the active page; next's AfterShowAll.
// The screen cursor is the hourglass during a change, the "CD" cursor while
// the next page loads, and the default when the change is done.

#include "pages/iPages.h"

#include "animation/iDirectorsOld.h"
#include "pages/Swallowed.h"
#include "platform/Application.h"
#include "platform/Cursors.h"

#include <algorithm>

namespace {

// Counts the callbacks of transitions that are running, so that a
// transition is never freed under its own callback.
class TCompleting {
public:
    explicit TCompleting(int& count) : count_(count) { ++count_; }
    ~TCompleting() { --count_; }
    TCompleting(const TCompleting&) = delete;
    TCompleting& operator=(const TCompleting&) = delete;

private:
    int& count_;
};

} // namespace

// --- Start ---

void TiPages::Start()
{
    if (started_)
        return;
    started_ = true;
    SetScreenCursor(crHourGlass);
    TiPage* next = startPage_ && startPage_->Parent() == this ? startPage_.Get() : PageAt(0);
    if (!next)
        return;
    FreeRetiredTransitions();
    currentPage_ = nullptr;
    nextPage_ = next;
    if (startTransition_.Style == TiTransitionStyle::tsNone) {
        Swallowed([&] { PreparePage(nullptr, next); });
        next->BringToFront();
        next->Show();
        PageShown(next);
        SetScreenCursor(crDefault);
        return;
    }
    UseTransition(startTransition_.CreateTransition());
    if (screenShotOnStart_)
        TakeScreenShot(next);
    SetScreenCursor(crCD);
    Swallowed([&] { PreparePage(nullptr, next); });
    SetScreenCursor(crHourGlass);
    transition_->SetTarget(next->BackBuffer());
    RunTransition(MakeMethod<&TiPages::ChangeDone>(this));
}

// --- Change ---

void TiPages::GoToPageByName(const std::string& name, std::unique_ptr<TiTransition> transition)
{
    for (int i = 0; i < PageCount(); ++i) {
        if (TiPage* page = PageAt(i); page->Name() == name) {
            GoToPage(page, std::move(transition));
            return;
        }
    }
}

void TiPages::GoToPage(TiPage* page, std::unique_ptr<TiTransition> transition)
{
    SetScreenCursor(crHourGlass);
    TiPage* current = LastVisiblePage();
    TiPage* next = page && page->Parent() == this ? page : nullptr;
    if (!current || !next)
        return;
    FreeRetiredTransitions();
    currentPage_ = current;
    nextPage_ = next;
    UseTransition(transition ? std::move(transition) : next->Transition()->CreateTransition());
    Swallowed([&] { HidePage(current); });
    transition_->SetSource(current->BackBuffer());
    Swallowed([&] { PageLeft(current); });
    SetScreenCursor(crCD);
    Swallowed([&] { PreparePage(current, next); });
    SetScreenCursor(crHourGlass);
    transition_->SetTarget(next->BackBuffer());
    RunTransition(MakeMethod<&TiPages::ChangeDone>(this));
}

// The end of a start or of a change.
void TiPages::ChangeDone(TiTransition* transition)
{
    const TCompleting completing(completing_);
    inTransition_ = false;
    TiPage* next = nextPage_;
    TiPage* left = currentPage_;
    if (next) {
        next->BringToFront();
        next->Show();
    }
    transition->SetSource(nullptr);
    transition->SetTarget(nullptr);
    screenShot_.reset();
    surface_.reset();
    // Rebuilt when that page is shown again (unless it is the page shown).
    if (left && left != next)
        left->FreeBackBuffer();
    if (next)
        Swallowed([&] { PageShown(next); });
    SetScreenCursor(crDefault);
}

// --- Finish ---

void TiPages::Finish()
{
    FreeRetiredTransitions();
    TiPage* current = LastVisiblePage();
    if (TiPage* end = endPage_; end && end != current) {
        GoToPage(end);
        return;
    }
    SetScreenCursor(crHourGlass);
    currentPage_ = current;
    nextPage_ = nullptr;
    if (endTransition_.Style == TiTransitionStyle::tsNone || !current) {
        FinishDone(nullptr);
        return;
    }
    Swallowed([&] { HidePage(current); });
    UseTransition(endTransition_.CreateTransition());
    transition_->SetSource(current->BackBuffer());
    RunTransition(MakeMethod<&TiPages::FinishDone>(this));
}

void TiPages::FinishDone(TiTransition* transition)
{
    const TCompleting completing(completing_);
    inTransition_ = false;
    if (transition)
        transition->SetSource(nullptr);
    if (TiPage* current = currentPage_) {
        Swallowed([&] {
            AfterPageHide(current);
            current->UnloadAll();
            current->AfterHideAll();
        });
    }
    for (int i = 0; i < PageCount(); ++i)
        PageAt(i)->SwitchDirectorRefresh(false);
    if (TiDirectorOld* director = director_)
        director->StopDirector();
    SetScreenCursor(crDefault);
    Application().Terminate();
}

// --- The steps ---

TiPage* TiPages::LastVisiblePage() const
{
    for (int i = ControlCount() - 1; i >= 0; --i) {
        if (auto* page = dynamic_cast<TiPage*>(Controls(i)); page && page->Visible())
            return page;
    }
    return nullptr;
}

void TiPages::HidePage(TiPage* page)
{
    Swallowed([&] { BeforePageHide(page); });
    Swallowed([&] { page->BeforeHideAll(); });
    page->SetAutoRefresh(false);
    RemoveDirectorRules(page);
    SetActivePage(nullptr);
    // A page shown without being made the active one goes as well.
    page->Hide();
}

void TiPages::RemoveDirectorRules(TWinControl* window)
{
    TiDirectorOld* director = director_;
    if (!director)
        return;
    director->RemoveRulesFor(window);
    for (int i = 0; i < window->ControlCount(); ++i) {
        TControl* control = window->Controls(i);
        if (auto* inner = dynamic_cast<TWinControl*>(control))
            RemoveDirectorRules(inner);
        else
            director->RemoveRulesFor(control);
    }
}

void TiPages::PageLeft(TiPage* page)
{
    Swallowed([&] { AfterPageHide(page); });
    leaving_.clear();
    for (int i = 0; i < page->ControlCount(); ++i) {
        TControl* control = page->Controls(i);
        if (dynamic_cast<TiControl*>(control) || dynamic_cast<TiWinControl*>(control))
            leaving_.emplace_back(control);
    }
    page->AfterHideAll();
}

void TiPages::PreparePage(TiPage* current, TiPage* next)
{
    Swallowed([&] { BeforePageShow(next); });
    Swallowed([&] { next->BeforeShowAll(); });
    if (current) {
        // Controls that next shows too (through a common layer) keep their
        // media.
        std::erase_if(leaving_, [next](const TComponentRef<TControl>& c) { return !c || c->Parent() == next; });
        current->UnloadAll();
        // What current's own unloading reached is not unloaded twice.
        for (TControl* control : leaving_) {
            if (auto* windowless = dynamic_cast<TiControl*>(control); windowless && windowless->IsLoaded())
                windowless->Unload();
            else if (auto* windowed = dynamic_cast<TiWinControl*>(control); windowed && windowed->IsLoaded())
                windowed->UnloadAll();
        }
        leaving_.clear();
    }
    Swallowed([&] { next->LoadAll(Loader()); });
    next->InvalidateAll();
    next->Render();
}

void TiPages::PageShown(TiPage* page)
{
    Swallowed([&] { AfterPageShow(page); });
    SetActivePage(page);
    Swallowed([&] { page->AfterShowAll(); });
}

// --- Transitions ---

void TiPages::UseTransition(std::unique_ptr<TiTransition> transition)
{
    // The old one may be the transition whose callback runs now: it is
    // freed once that has returned.
    if (transition_ && completing_ > 0)
        retired_.push_back(std::move(transition_));
    transition_ = std::move(transition);
    transition_->SetOwner(this);
}

void TiPages::FreeRetiredTransitions()
{
    if (completing_ == 0)
        retired_.clear();
}

void TiPages::RunTransition(TiTransitionFinished done)
{
    TiTransition& transition = *transition_;
    transition.OnFinished = done;
    inTransition_ = true;
    PrepareSurface(transition.Source());
    if (!director_) {
        // Without a director no frame would ever come: the change completes
        // at once.
        done(&transition);
        return;
    }
    transition.Start();
}
