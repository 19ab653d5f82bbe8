// Page sets on a real offscreen form: start, page changes with their events
// in order, layers borrowed and given back, media kept across shared layers,
// the transition on the set's window, frame-driven refresh, finish, the
// wheel, the active page, and failing handlers.
#include "PageFixtures.h"
#include "support/ScopedHooks.h"

#include "animation/iDirectorsOld.h"
#include "core/iFunctions.h"
#include "platform/Canvases.h"
#include "platform/Cursors.h"
#include "platform/MenuClients.h"
#include "components/Properties.h"

using namespace pages_test;

namespace {

// A transition of the tests' own: each frame paints the whole window in a
// gray of its step.
class TStepTransition : public TiTransition {
    // Declares the class's type information; the StaticClassInfo it needs is defined just below,
    // outside the anonymous namespace.
    HEARTH_CLASS(TStepTransition, TiTransition)
    TStepTransition() = default;
    // Fills the whole canvas with the current step's gray, so any one pixel of the set's window
    // shows which step was painted last. TheSetPaintsTheTransitionOnlyWhileItRuns relies on this
    // when it reads (100, 100).
    void PaintToDC(TCanvas& dc) override
    {
        dc.Brush().Color = StepColor(Step());
        dc.Brush().Style = TBrushStyle::bsSolid;
        dc.FillRect(MakeRect(0, 0, dc.Width(), dc.Height()));
    }
    // The gray grows with the step: step 0 gives 0x202020 and step 1 gives 0x404040. Each step up
    // to 6 stays inside the three colour bytes, and the tests use at most two steps.
    static TColor StepColor(int step) { return TColor(0x202020 * (step + 1)); }
};

} // namespace

// Registers the class under its own name with an empty property list. The function-local static
// builds this information once, on the first call.
const TClassInfo& TStepTransition::StaticClassInfo()
{
    static const TClassInfo info = TClassInfo::Make<TStepTransition>("TStepTransition", {});
    return info;
}

namespace {

// tsAlpha properties make step transitions in these tests.
std::unique_ptr<TiTransition> MakeStepTransition(const TiTransitionProperty& property)
{
    // SetUp installs this as the set's transition maker. Only tsAlpha properties become step
    // transitions; every other style gives null. The pages here otherwise keep their default
    // transition, whose change ends on the next director frame, as ChangeTo assumes.
    if (property.Style == TiTransitionStyle::tsAlpha)
        return std::make_unique<TStepTransition>();
    return nullptr;
}

// A menu that notes its steps.
class TMenuStub : public TComponent, public TPageMenuClient {
public:
    // log_ refers to the fixture's log, so the stub must not be used after the fixture is gone;
    // the tests create it as a local inside the test body. A page receives it through SetMenu.
    TMenuStub(TComponent* owner, TLog& log) : TComponent(owner), log_(log) { SetName("menu"); }
    // StartWithoutATransitionShowsTheStartPageAtOnce shows this step arriving after the page's
    // BeforeShow and before any control is loaded.
    void MenuBeforeStart() override { log_.push_back("menu before start"); }
    void MenuAfterStart() override { log_.push_back("menu after start"); }
    // On a page change this step falls between the control's BeforeHide and the page's own
    // BeforeHide.
    void MenuStop() override { log_.push_back("menu stop"); }

private:
    TLog& log_;
};

// Builds a 200 by 150 black page set on an offscreen form. The set is driven by an old-style
// director whose frames the tests advance by hand with director->Frame(). It holds two pages, each
// with one swatch that writes its events to the shared log.
class iPagesTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Must come before the form exists so that every window is created offscreen.
        UseOffscreenApplication();
        // Set before any page change so each transition the set asks for comes from
        // MakeStepTransition. TearDown clears it again so no other test inherits it.
        SetTransitionMaker(&MakeStepTransition);
        form = std::make_unique<TPageForm>();
        // Owned by the form and destroyed with it in TearDown.
        director = new TiDirectorOld(form.get());
        director->SetName("director");
        pages = new TiPages(form.get());
        pages->SetName("pages");
        // Pages take the set's bounds, so these 200 by 150 become every page's rectangle.
        pages->SetBounds(0, 0, 200, 150);
        pages->SetColor(clBlack);
        pages->SetParent(form.get());
        pages->SetDirector(director);
        // Each note writes "<event> <page name>", which lets the tests compare whole event
        // sequences.
        pages->BeforePageHide = Note("BeforePageHide");
        pages->AfterPageHide = Note("AfterPageHide");
        pages->BeforePageShow = Note("BeforePageShow");
        pages->AfterPageShow = Note("AfterPageShow");
        // Pages join the set in creation order, so first is PageAt(0) and second is PageAt(1).
        first = NewPage("first", clSand);
        second = NewPage("second", clLeaf);
        // Passing &log makes the swatch record its own events, such as "a Load", "a Unload" and "a
        // BeforeShow".
        a = new TSwatch(form.get(), first, "a", MakeRect(10, 10, 50, 40), clBrick, &log);
        b = new TSwatch(form.get(), second, "b", MakeRect(20, 20, 50, 40), clSlate, &log);
    }
    void TearDown() override
    {
        // Clears the maker and resets the cursor before the form goes. A GoToPage made before
        // Start leaves the hourglass up, and the next test expects crDefault.
        SetTransitionMaker(nullptr);
        SetScreenCursor(crDefault);
        form.reset();
        // Runs the event loop once more after the form is destroyed, so this test handles whatever
        // the destruction left queued.
        RunFor(1);
    }

    TiPageNotify Note(const std::string& what)
    {
        // what is captured by value, so the note stays valid after the caller's string is gone.
        return TiPageNotify([this, what](TiPage* page) { log.push_back(what + " " + page->Name()); });
    }
    TiPage* NewPage(const std::string& name, TColor color)
    {
        // The form owns the page; parenting it to the set adds it to the set's pages and gives it
        // the set's bounds.
        auto* page = new TiPage(form.get());
        page->SetName(name);
        page->SetColor(color);
        page->SetParent(pages);
        page->BeforeShow = Note("BeforeShow");
        page->AfterShow = Note("AfterShow");
        page->BeforeHide = Note("BeforeHide");
        page->AfterHide = Note("AfterHide");
        return page;
    }
    void StartOn(TiPage* page)
    {
        pages->SetStartPage(page);
        pages->Start();
        // Clears the log after Start, so a test's expectations list only what happens later.
        log.clear();
    }
    // Page changes with style-none transitions finish in the first frame.
    void ChangeTo(TiPage* page)
    {
        pages->GoToPage(page);
        // One frame is enough because pages here change with no transition of their own.
        director->Frame();
    }
    std::string ChildNames(TWinControl* window)
    {
        std::string names;
        // Lists children in index order, each name followed by a space, so a test can read
        // stacking order as, for example, "f1 f2 a h1 h2 ".
        for (int i = 0; i < window->ControlCount(); ++i)
            names += window->Controls(i)->Name() + " ";
        return names;
    }
    // x and y are relative to the window that is captured.
    TColor Shown(TWinControl* window, int x, int y) { return ImageColor(Snapshot(window), x, y); }

    TLog log;
    std::unique_ptr<TPageForm> form;
    TiDirectorOld* director = nullptr;
    TiPages* pages = nullptr;
    TiPage* first = nullptr;
    TiPage* second = nullptr;
    TSwatch* a = nullptr;
    TSwatch* b = nullptr;
};

} // namespace

// Before Start, every page is hidden, has no back buffer and leaves AutoRefresh off. The lookups
// walk up from swatch a to its page, its set, and the set's loader and director.
TEST_F(iPagesTest, PagesFillTheirSetAndWaitHiddenWithAutoRefreshOff)
{
    EXPECT_EQ(first->BoundsRect(), MakeRect(0, 0, 200, 150));
    EXPECT_FALSE(first->Visible());
    EXPECT_FALSE(first->AutoRefresh());
    EXPECT_EQ(first->BackBuffer(), nullptr);
    pages->SetBounds(0, 0, 160, 120);
    EXPECT_EQ(second->BoundsRect(), MakeRect(0, 0, 160, 120));
    EXPECT_EQ(pages->PageCount(), 2);
    EXPECT_EQ(pages->PageAt(1), second);
    EXPECT_EQ(FindPageSet(a), pages);
    EXPECT_EQ(FindContainer(a), first);
    EXPECT_EQ(FindLoader(a), pages->Loader());
    EXPECT_EQ(FindDirector(a), director);
    EXPECT_EQ(first->Background()->GetLoader(), pages->Loader());
}

TEST_F(iPagesTest, StartWithoutATransitionShowsTheStartPageAtOnce)
{
    TMenuStub menu(form.get(), log);
    second->SetMenu(&menu);
    pages->SetStartPage(second);
    pages->Start();
    // The start order is: set before, control before, page before, menu before start, then
    // loading, then the same three after events, and finally menu after start.
    EXPECT_EQ(log, (TLog{"BeforePageShow second", "b BeforeShow", "BeforeShow second", "menu before start",
                         "b Load", "AfterPageShow second", "b AfterShow", "AfterShow second",
                         "menu after start"}));
    EXPECT_TRUE(pages->Started());
    EXPECT_EQ(pages->ActivePage(), second);
    EXPECT_TRUE(second->Visible());
    EXPECT_FALSE(first->Visible());
    EXPECT_FALSE(pages->InTransition());
    // With no start transition the hourglass never appears.
    EXPECT_EQ(ScreenCursor(), crDefault);
    EXPECT_EQ(Shown(second, 5, 5), clLeaf);
    EXPECT_EQ(Shown(second, 30, 30), clSlate);
    // (30, 30) lies inside b, which covers 20 to 70 across and 20 to 60 down, so the form shows
    // slate there.
    EXPECT_EQ(Shown(form.get(), 30, 30), clSlate);

    log.clear();
    // A second Start does nothing, so its log stays empty.
    pages->Start(); // once only
    EXPECT_TRUE(log.empty());
}

TEST_F(iPagesTest, APageChangeRunsItsStepsInOrder)
{
    TMenuStub menu(form.get(), log);
    first->SetMenu(&menu);
    StartOn(first);
    pages->GoToPage(second);
    // The hide events, the show's before events, the unloading of a and the loading of b all
    // happen inside GoToPage; only the after events wait for a frame.
    EXPECT_EQ(log, (TLog{"BeforePageHide first", "a BeforeHide", "menu stop", "BeforeHide first",
                         "AfterPageHide first", "AfterHide first", "a AfterHide", "BeforePageShow second",
                         "b BeforeShow", "BeforeShow second", "a Unload", "b Load"}));
    // The transition runs: no page is visible, the new page's picture is
    // ready, the old one's is still there as the transition's source.
    EXPECT_TRUE(pages->InTransition());
    EXPECT_EQ(pages->NextPage(), second);
    // While the transition runs, no page is active.
    EXPECT_EQ(pages->ActivePage(), nullptr);
    EXPECT_FALSE(first->Visible());
    EXPECT_FALSE(second->Visible());
    EXPECT_EQ(ScreenCursor(), crHourGlass);
    ASSERT_NE(second->BackBuffer(), nullptr);
    EXPECT_EQ(BufferColor(*second->BackBuffer(), 30, 30), clSlate);
    // The old page's buffer is the transition's source and the new page's buffer is its target.
    EXPECT_EQ(pages->Transition()->Source(), first->BackBuffer());
    EXPECT_EQ(pages->Transition()->Target(), second->BackBuffer());

    log.clear();
    director->Frame();
    EXPECT_EQ(log, (TLog{"AfterPageShow second", "b AfterShow", "AfterShow second"}));
    EXPECT_FALSE(pages->InTransition());
    EXPECT_EQ(pages->ActivePage(), second);
    EXPECT_TRUE(second->Visible());
    // Once the transition ends, the old page's buffer is freed and the source is dropped.
    EXPECT_EQ(first->BackBuffer(), nullptr);
    EXPECT_EQ(pages->Transition()->Source(), nullptr);
    EXPECT_EQ(ScreenCursor(), crDefault);
    EXPECT_EQ(Shown(form.get(), 30, 30), clSlate);
    // (15, 15) lies outside b, which starts at 20, so the page's own leaf colour shows.
    EXPECT_EQ(Shown(form.get(), 15, 15), clLeaf);
}

TEST_F(iPagesTest, GoToPageNeedsAVisiblePageAndAPageOfTheSet)
{
    auto* otherSet = new TiPages(form.get());
    otherSet->SetName("other_set");
    otherSet->SetParent(form.get());
    auto* foreign = new TiPage(form.get());
    foreign->SetName("foreign");
    foreign->SetParent(otherSet);

    // Before Start, GoToPage only sets the hourglass; it changes no page and logs nothing.
    pages->GoToPage(second); // nothing shown yet
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(ScreenCursor(), crHourGlass);
    StartOn(first);
    pages->GoToPage(foreign);
    // Name lookup is case-sensitive, so "Second" matches no page.
    pages->GoToPageByName("Second"); // names match exactly
    pages->GoToPage(nullptr);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(pages->ActivePage(), first);

    pages->GoToPageByName("second");
    EXPECT_TRUE(pages->InTransition());
    log.clear();
    // A second GoToPage during a transition is ignored, so after the frame the set still ends on
    // second.
    pages->GoToPage(first); // while the transition runs: only the hourglass
    EXPECT_TRUE(log.empty());
    director->Frame();
    EXPECT_EQ(pages->ActivePage(), second);
    EXPECT_EQ(ScreenCursor(), crDefault);
}

TEST_F(iPagesTest, LayerControlsLieUnderAndAboveThePagesOwnAndGoBackAfterwards)
{
    TiPage* frame = NewPage("frame", clWhite);
    TiPage* header = NewPage("header", clWhite);
    new TSwatch(form.get(), frame, "f1", MakeRect(0, 0, 100, 100), clBlue, &log);
    new TSwatch(form.get(), frame, "f2", MakeRect(0, 0, 60, 60), clRed, &log);
    new TSwatch(form.get(), header, "h1", MakeRect(40, 40, 100, 100), clLime, &log);
    new TSwatch(form.get(), header, "h2", MakeRect(120, 0, 60, 60), clBlack, &log);
    first->SetLayerUnder(frame);
    first->SetLayerAbove(header);
    StartOn(first);
    // The under layer's controls go below the page's own and the above layer's controls go on top.
    // The page borrows four controls in all: f1, f2, h1 and h2.
    EXPECT_EQ(ChildNames(first), "f1 f2 a h1 h2 ");
    EXPECT_EQ(first->BorrowedCount(), 4);
    EXPECT_EQ(ChildNames(frame), "");
    const TiBitmap24& shown = *first->BackBuffer();
    // (5, 5) lies inside f1 and f2 but outside a, which starts at 10, so f2, added later, shows
    // red.
    EXPECT_EQ(BufferColor(shown, 5, 5), clRed);     // f2 over f1
    EXPECT_EQ(BufferColor(shown, 30, 30), clBrick); // a over the frame
    // (50, 45) lies inside both a and h1; the header layer is on top, so it shows lime.
    EXPECT_EQ(BufferColor(shown, 50, 45), clLime);  // the header over a
    EXPECT_EQ(BufferColor(shown, 80, 80), clLime);
    // (130, 5) lies inside h2, which spans 120 to 180 across and 0 to 60 down.
    EXPECT_EQ(BufferColor(shown, 130, 5), clBlack);
    EXPECT_EQ(Shown(first, 5, 5), clRed);

    ChangeTo(second);
    // After the change, each borrowed control goes back to its own layer page in its original
    // order.
    EXPECT_EQ(ChildNames(frame), "f1 f2 ");
    EXPECT_EQ(ChildNames(header), "h1 h2 ");
    EXPECT_EQ(ChildNames(first), "a ");
    EXPECT_EQ(first->BorrowedCount(), 0);
    // (5, 5) lies outside b, which starts at 20, so second's own leaf colour shows.
    EXPECT_EQ(BufferColor(*second->BackBuffer(), 5, 5), clLeaf);
    // Controls of a layer that only the old page used are unloaded.
    EXPECT_NE(std::find(log.begin(), log.end(), "f1 Unload"), log.end());
}

TEST_F(iPagesTest, ControlsOfALayerSharedByBothPagesKeepTheirMedia)
{
    TiPage* frame = NewPage("frame", clWhite);
    TiPage* extra = NewPage("extra", clWhite);
    auto* shared = new TSwatch(form.get(), frame, "shared", MakeRect(0, 0, 20, 20), clBlue, &log);
    auto* once = new TSwatch(form.get(), extra, "once", MakeRect(0, 0, 20, 20), clRed, &log);
    first->SetLayerUnder(frame);
    first->SetLayerAbove(extra);
    second->SetLayerUnder(frame);
    StartOn(first);
    ChangeTo(second);
    // frame is used by both pages, so shared moves straight to second without unloading. extra is
    // used only by first, so once is unloaded and returned to extra.
    EXPECT_EQ(std::count(log.begin(), log.end(), "shared Unload"), 0);
    EXPECT_EQ(std::count(log.begin(), log.end(), "once Unload"), 1);
    EXPECT_TRUE(shared->IsLoaded());
    EXPECT_FALSE(once->IsLoaded());
    EXPECT_EQ(shared->Parent(), second);
    EXPECT_EQ(once->Parent(), extra);
}

TEST_F(iPagesTest, APageThatIsItsOwnTargetReloadsItsControls)
{
    StartOn(first);
    // Going to the page already shown still runs a full transition and unloads and reloads its
    // controls exactly once each.
    pages->GoToPage(first);
    EXPECT_TRUE(pages->InTransition());
    EXPECT_EQ(std::count(log.begin(), log.end(), "a Unload"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "a Load"), 1);
    director->Frame();
    EXPECT_EQ(pages->ActivePage(), first);
    EXPECT_TRUE(first->Visible());
    ASSERT_NE(first->BackBuffer(), nullptr);
    EXPECT_EQ(Shown(first, 20, 20), clBrick);
}

TEST_F(iPagesTest, TheSetPaintsTheTransitionOnlyWhileItRuns)
{
    second->Transition()->Style = TiTransitionStyle::tsAlpha;
    StartOn(first);
    TPaintRecorder recorder(pages);
    pages->GoToPage(second);
    ASSERT_NE(dynamic_cast<TStepTransition*>(pages->Transition()), nullptr);
    // With two steps, the step count reaches 2 after two frames, and a third frame is needed to
    // end the transition.
    pages->Transition()->SetSteps(2);
    EXPECT_EQ(pages->Transition()->Step(), 0);
    // Update paints the pending invalidation now, so step 0 is visible before any frame.
    pages->Update();
    EXPECT_FALSE(recorder.Painted.empty()); // the first step asked for a repaint
    EXPECT_EQ(Shown(pages, 100, 100), TStepTransition::StepColor(0));
    director->Frame();
    EXPECT_EQ(Shown(pages, 100, 100), TStepTransition::StepColor(1));
    director->Frame();
    EXPECT_EQ(pages->Transition()->Step(), 2);
    EXPECT_TRUE(pages->InTransition());
    director->Frame();
    EXPECT_FALSE(pages->InTransition());
    EXPECT_EQ(pages->ActivePage(), second);

    // Between transitions the set's own window is not repainted.
    pages->Update();
    recorder.Painted.clear();
    // Once the page is shown, invalidating the set's own window paints nothing, because the active
    // page covers it.
    pages->Invalidate();
    pages->Update();
    EXPECT_TRUE(recorder.Painted.empty());
}

TEST_F(iPagesTest, AStartTransitionRunsFromTheDirectorAndShowsThePageWhenDone)
{
    pages->StartTransition()->Style = TiTransitionStyle::tsAlpha;
    pages->StartTransition()->Steps = 1;
    pages->SetStartPage(first);
    pages->Start();
    EXPECT_TRUE(pages->InTransition());
    // The start transition has no source picture; it draws the first page's buffer in from
    // nothing.
    EXPECT_EQ(pages->Transition()->Steps(), 1);
    EXPECT_EQ(pages->Transition()->Target(), first->BackBuffer());
    EXPECT_EQ(pages->Transition()->Source(), nullptr);
    EXPECT_EQ(std::count(log.begin(), log.end(), "AfterShow first"), 0);
    EXPECT_FALSE(first->Visible());
    director->Frame();
    // The first frame makes the single step and the second ends the transition; only then does
    // AfterShow arrive.
    director->Frame();
    EXPECT_EQ(std::count(log.begin(), log.end(), "AfterShow first"), 1);
    EXPECT_TRUE(first->Visible());
    EXPECT_EQ(pages->ActivePage(), first);
    EXPECT_EQ(pages->Transition()->Target(), nullptr);
}

TEST_F(iPagesTest, AStartTransitionCanBeginFromAPictureOfTheScreen)
{
    pages->StartTransition()->Style = TiTransitionStyle::tsAlpha;
    pages->SetScreenShotOnStart(true);
    pages->SetStartPage(first);
    pages->Start();
    const TiBitmap24* shot = pages->Transition()->Source();
    ASSERT_NE(shot, nullptr);
    // The screen shot has the set's size of 200 by 150.
    EXPECT_EQ(shot->Width(), 200);
    EXPECT_EQ(shot->Height(), 150);
    // Bounded at 100 frames, so a transition that never ends fails the checks below instead of
    // hanging the test.
    for (int frame = 0; frame < 100 && pages->InTransition(); ++frame)
        director->Frame();
    EXPECT_EQ(pages->Transition()->Source(), nullptr);
    EXPECT_EQ(pages->ActivePage(), first);
}

TEST_F(iPagesTest, TheSetHearsTheGlobalMouseEventsOfItsPages)
{
    StartOn(first);
    pages->OnGlobalMouseDown = TMouseEvent([this](TObject* sender, TMouseButton, TShiftState, int x, int y) {
        log.push_back("set down " + static_cast<TComponent*>(sender)->Name() + " " + std::to_string(x) + "," +
                      std::to_string(y));
    });
    first->OnGlobalMouseDown = TMouseEvent([this](TObject*, TMouseButton, TShiftState, int, int) {
        log.push_back("page down");
    });
    MouseClick(first, 120, 100);
    // The page's own handler runs first. The set's handler then receives the page as sender, with
    // coordinates relative to that page.
    EXPECT_EQ(log, (TLog{"page down", "set down first 120,100"}));
}

TEST_F(iPagesTest, WithoutADirectorAChangeCompletesAtOnce)
{
    pages->SetDirector(nullptr);
    StartOn(first);
    pages->GoToPage(second);
    EXPECT_FALSE(pages->InTransition());
    EXPECT_EQ(pages->ActivePage(), second);
    // With no director there are no frames, so the new page refreshes itself whenever something
    // changes.
    EXPECT_TRUE(second->AutoRefresh()); // no frames: every change is shown at once
    EXPECT_FALSE(second->RefreshingByDirector());
}

TEST_F(iPagesTest, AShownPageRendersAndPresentsOncePerDirectorFrame)
{
    StartOn(second);
    EXPECT_TRUE(second->RefreshingByDirector());
    EXPECT_FALSE(second->AutoRefresh());
    EXPECT_TRUE(director->PreFrameHook());
    EXPECT_TRUE(director->PostFrameHook());
    TPaintRecorder recorder(second);
    b->SetLeft(100);
    b->SetTop(60);
    EXPECT_EQ(BufferColor(*second->BackBuffer(), 110, 70), clLeaf);
    // Each frame first presents what the previous frame rendered and then renders the changes
    // since. The first frame after the move therefore only updates the buffer.
    director->Frame(); // presents nothing yet, then renders the changes
    EXPECT_EQ(BufferColor(*second->BackBuffer(), 110, 70), clSlate);
    EXPECT_TRUE(recorder.Painted.empty());
    director->Frame(); // presents what the previous frame rendered
    ASSERT_EQ(recorder.Painted.size(), 1u);
    // The painted rectangle joins b's old area (20, 20 to 70, 60) and its new one (100, 60 to 150,
    // 100), giving (20, 20) with size 130 by 80.
    EXPECT_EQ(recorder.Painted[0], MakeRect(20, 20, 130, 80));

    // Hiding the page gives the hooks up.
    ChangeTo(first);
    EXPECT_FALSE(second->RefreshingByDirector());
    EXPECT_TRUE(first->RefreshingByDirector());
    // With neither page refreshing by the director, hiding second leaves the director no pre-frame
    // hook, and the shown page goes back to AutoRefresh.
    first->SetRefreshByDirector(false);
    ChangeTo(second);
    second->SetRefreshByDirector(false);
    ChangeTo(first);
    EXPECT_FALSE(director->PreFrameHook());
    EXPECT_TRUE(first->AutoRefresh());
}

TEST_F(iPagesTest, FramesWithNothingChangedNeitherRenderNorPresent)
{
    StartOn(second);
    director->Frame();
    // A change takes two frames, one to render and one to present, before the system paints it.
    director->Frame(); // the first picture rendered and presented
    RunFor(20);        // and painted
    TPaintRecorder recorder(second);
    const int paints = b->Paints;
    for (int i = 0; i < 5; ++i)
        director->Frame();
    // Leaves the event loop time to deliver any paint request the five idle frames might have
    // queued.
    RunFor(20); // a paint request would have arrived by now
    EXPECT_EQ(b->Paints, paints);
    EXPECT_TRUE(recorder.Painted.empty());

    // The next change is rendered and presented as usual.
    b->SetLeft(30);
    director->Frame();
    director->Frame();
    RunFor(20);
    EXPECT_GT(b->Paints, paints);
    EXPECT_EQ(recorder.Painted.size(), 1u);
}

TEST_F(iPagesTest, AStillPageLetsTheDirectorRestUntilSomethingChanges)
{
    StartOn(second);
    // Shown, then nothing left to do: the timer stays on but sleeps.
    ASSERT_TRUE(RunUntil([&] { return director->Timer()->Resting(); }));
    EXPECT_TRUE(director->Timer()->Enabled());
    TPaintRecorder recorder(second);
    const int paints = b->Paints;
    RunFor(60); // no frames come
    EXPECT_EQ(b->Paints, paints);

    // Moving a control wakes the resting timer at once, before any tick arrives.
    b->SetLeft(30); // a change wakes it, and its frames show the change
    EXPECT_FALSE(director->Timer()->Resting());
    ASSERT_TRUE(RunUntil([&] { return b->Paints > paints && !recorder.Painted.empty(); }));
    EXPECT_TRUE(RunUntil([&] { return director->Timer()->Resting(); }));

    // A director with an OnTimer handler wants every tick.
    int ticks = 0;
    director->OnTimer = TNotifyEvent([&](TObject*) { ++ticks; });
    // Wakes the director so the resting timer starts ticking again and the handler can count.
    director->Wake();
    ASSERT_TRUE(RunUntil([&] { return ticks >= 3; }));
    EXPECT_FALSE(director->Timer()->Resting());
    // Cleared before returning, because the handler captures the local ticks.
    director->OnTimer = nullptr;
}

TEST_F(iPagesTest, FinishGoesToTheEndPageFirstAndThenEndsTheTitle)
{
    TiPage* credits = NewPage("credits", clWhite);
    pages->SetEndPage(credits);
    StartOn(first);
    // With an end page set, the first Finish only changes to that page; the program keeps running.
    pages->Finish();
    EXPECT_TRUE(pages->InTransition());
    director->Frame();
    EXPECT_EQ(pages->ActivePage(), credits);
    EXPECT_FALSE(Application().Terminated());

    log.clear();
    pages->Finish();
    // The second Finish, made on the end page, logs only the after hide events. It stops the
    // director's timer and asks the application to end.
    EXPECT_EQ(log, (TLog{"AfterPageHide credits", "AfterHide credits"}));
    EXPECT_FALSE(director->Timer()->Enabled());
    EXPECT_FALSE(credits->RefreshingByDirector());
    EXPECT_TRUE(Application().Terminated());
    // Run returns at once and clears the request, so later tests start with Terminated false.
    Application().Run(); // returns at once and forgets the request
    EXPECT_FALSE(Application().Terminated());
}

TEST_F(iPagesTest, AnEndTransitionRunsOverThePageBeforeTheTitleEnds)
{
    pages->EndTransition()->Style = TiTransitionStyle::tsAlpha;
    pages->EndTransition()->Steps = 1;
    StartOn(first);
    pages->Finish();
    EXPECT_EQ(log, (TLog{"BeforePageHide first", "a BeforeHide", "BeforeHide first"}));
    EXPECT_TRUE(pages->InTransition());
    // The end transition runs from the page's buffer to no target.
    EXPECT_EQ(pages->Transition()->Source(), first->BackBuffer());
    EXPECT_EQ(pages->Transition()->Target(), nullptr);
    EXPECT_FALSE(Application().Terminated());
    director->Frame();
    director->Frame();
    EXPECT_TRUE(Application().Terminated());
    EXPECT_FALSE(first->Visible());
    // By the time the program is asked to end, the page is hidden and its controls are unloaded.
    EXPECT_FALSE(a->IsLoaded());
    Application().Run();
}

TEST_F(iPagesTest, TheWheelReachesTheControlsOfTheActivePage)
{
    StartOn(first);
    TWheelMessage wheel;
    wheel.Delta = 120;
    // The form's wheel hook on the set passes the wheel to the active page's controls.
    static_cast<TFormWheelClient*>(pages)->FormMouseWheel(wheel);
    EXPECT_EQ(log, (TLog{"a wheel 120"}));
    log.clear();
    // A wheel over the page window goes up to the form, which passes it to no control here, so
    // nothing is logged.
    MouseWheel(first, 30, 30, -240); // over the page: up to the form, which has no engine children to tell
    EXPECT_TRUE(log.empty());
}

TEST_F(iPagesTest, SettingTheActivePageShowsItAndHidesTheOldOne)
{
    // Without Start, setting the active page shows it and turns its AutoRefresh on.
    pages->SetActivePage(first);
    EXPECT_TRUE(first->Visible());
    EXPECT_TRUE(first->AutoRefresh());
    pages->SetActivePage(second);
    EXPECT_FALSE(first->Visible());
    EXPECT_FALSE(first->AutoRefresh());
    EXPECT_TRUE(second->Visible());
    pages->SetLoading(true);
    // While the set is loading, SetActivePage is ignored, so second stays active.
    pages->SetActivePage(first);
    pages->SetLoading(false);
    EXPECT_EQ(pages->ActivePage(), second);
}

TEST_F(iPagesTest, FailingHandlersDoNotStopAPageChange)
{
    StartOn(first);
    // Every hide and show event of the change gets a handler that throws. The change still
    // completes, loads b, unloads a and restores the cursor.
    auto fail = TiPageNotify([](TiPage*) { throw Exception("handler failed"); });
    pages->BeforePageHide = fail;
    pages->BeforePageShow = fail;
    first->BeforeHide = fail;
    first->AfterHide = fail;
    second->BeforeShow = fail;
    second->AfterShow = fail;
    pages->AfterPageShow = fail;
    ChangeTo(second);
    EXPECT_EQ(pages->ActivePage(), second);
    EXPECT_TRUE(second->Visible());
    EXPECT_TRUE(b->IsLoaded());
    EXPECT_FALSE(a->IsLoaded());
    EXPECT_EQ(ScreenCursor(), crDefault);
}

namespace {

// Used only as the published Resolution property of TModeForm.
enum class TScreenMode { rOriginal, r800x600 };

// A form that publishes a screen mode, as the title's windows do.
class TModeForm : public TPageForm {
    // Resolution starts at r800x600, so any later rOriginal value must come from the set.
    HEARTH_CLASS(TModeForm, TPageForm)
    TScreenMode Resolution = TScreenMode::r800x600;
};

} // namespace

// The names follow the enumerators in declaration order.
HEARTH_ENUM_NAMES(TScreenMode, "rOriginal", "r800x600");

// Publishes Resolution by name, the only property registered for this class.
const TClassInfo& TModeForm::StaticClassInfo()
{
    static const TClassInfo info =
        TClassInfo::Make<TModeForm>("TModeForm", {Property("Resolution", &TModeForm::Resolution)});
    return info;
}

TEST_F(iPagesTest, AWebAddressOpensAfterTheScreenModeIsGivenBack)
{
    TModeForm window;
    auto* set = new TiPages(&window);
    set->SetParent(&window);
    std::vector<std::string> opened;
    // Starts at r800x600, so the final check passes only if the set had already switched the
    // form's mode when the shell request arrived.
    TScreenMode modeWhenOpened = TScreenMode::r800x600;
    TScopedShellOpen shell([&](const TShellRequest& request) {
        opened.push_back(request.File);
        modeWhenOpened = window.Resolution;
        // Returning true tells the set that the open succeeded.
        return true;
    });
    set->OpenWebAddress("www.example.com");
    set->OpenWebAddress("mailto:office@example.com");
    // An address with no scheme gains an http prefix; a mailto address passes through unchanged.
    EXPECT_EQ(opened, (std::vector<std::string>{"http://www.example.com", "mailto:office@example.com"}));
    EXPECT_EQ(modeWhenOpened, TScreenMode::rOriginal);
}
