// Transitions in page sets on a real offscreen form: a page change through
// every style ends on the new page with its events in order, one director
// frame per step; the window shows the transition's frames meanwhile; a
// control on a page runs its transitions on the set's director.
#include "PageFixtures.h"
#include "TransitionFixtures.h"

#include "animation/iDirectorsOld.h"
#include "pages/TransitionRandom.h"

using namespace pages_test;
using namespace transitions;

namespace {

class TransitionPagesTest : public testing::Test {
protected:
    void SetUp() override
    {
        UseOffscreenApplication();
        form = std::make_unique<TPageForm>();
        director = new TiDirectorOld(form.get());
        director->SetInterval(10);
        director->OnTimer = TNotifyEvent([this](TObject*) { log.push_back("frame"); });
        set = new TiPages(form.get());
        set->SetName("strony");
        set->SetBounds(0, 0, 120, 80);
        set->SetParent(form.get());
        set->SetDirector(director);
        set->BeforePageHide = Logged("set BeforePageHide");
        set->AfterPageHide = Logged("set AfterPageHide");
        set->BeforePageShow = Logged("set BeforePageShow");
        set->AfterPageShow = Logged("set AfterPageShow");
        // The first page: sand with a brick band at the left; the second:
        // slate with a leaf band in the middle.
        first = AddPage("pierwsza", clSand, MakeRect(0, 0, 30, 80), clBrick);
        second = AddPage("druga", clSlate, MakeRect(60, 0, 30, 80), clLeaf);
        set->Start();
        EXPECT_EQ(set->ActivePage(), first);
        log.clear();
    }
    void TearDown() override
    {
        form.reset();
        RunFor(1);
    }

    TiPageNotify Logged(const std::string& what)
    {
        return TiPageNotify([this, what](TiPage* page) { log.push_back(what + " " + page->Name()); });
    }
    TiPage* AddPage(const std::string& name, TColor color, TRect band, TColor bandColor)
    {
        auto* page = new TiPage(form.get());
        page->SetName(name);
        page->SetColor(color);
        page->SetParent(set);
        new TSwatch(form.get(), page, name + "_pas", band, bandColor);
        page->BeforeShow = Logged("BeforeShow");
        page->AfterShow = Logged("AfterShow");
        page->BeforeHide = Logged("BeforeHide");
        page->AfterHide = Logged("AfterHide");
        return page;
    }
    TColor Shown(int x, int y) { return ImageColor(Snapshot(set), x, y); }

    std::unique_ptr<TPageForm> form;
    TiDirectorOld* director = nullptr;
    TiPages* set = nullptr;
    TiPage* first = nullptr;
    TiPage* second = nullptr;
    TLog log;
};

// The events of a change from one page to another, with the director's
// frames of the transition between them.
TLog ChangeEvents(const std::string& from, const std::string& to, int frames)
{
    TLog events{"set BeforePageHide " + from, "BeforeHide " + from, "set AfterPageHide " + from,
                "AfterHide " + from, "set BeforePageShow " + to, "BeforeShow " + to};
    events.insert(events.end(), size_t(frames), "frame");
    events.insert(events.end(), {"set AfterPageShow " + to, "AfterShow " + to});
    return events;
}

// The log up to the new page's AfterShow (the director goes on ticking for
// the page's frame-driven refresh afterwards).
TLog UpToAfterShow(const TLog& log, const std::string& page)
{
    const auto end = std::find(log.begin(), log.end(), "AfterShow " + page);
    return TLog(log.begin(), end == log.end() ? end : end + 1);
}

} // namespace

TEST_F(TransitionPagesTest, APageChangeThroughEveryStyleEndsOnTheNewPageWithItsEventsInOrder)
{
    SetTransitionRandSeed(3);
    const TiTransitionStyle styles[] = {
        TiTransitionStyle::tsNone,       TiTransitionStyle::tsPush,  TiTransitionStyle::tsEject,
        TiTransitionStyle::tsHide,       TiTransitionStyle::tsCover, TiTransitionStyle::tsCoverTwice,
        TiTransitionStyle::tsLines,      TiTransitionStyle::tsAlpha, TiTransitionStyle::tsColor,
        TiTransitionStyle::tsTile,       TiTransitionStyle::tsTileSmooth, TiTransitionStyle::tsRandom};
    TiPage* from = first;
    TiPage* to = second;
    for (TiTransitionStyle style : styles) {
        TiTransitionProperty& transition = *to->Transition();
        transition.Style = style;
        transition.Steps = 5;
        transition.Size = 8;
        transition.Fading = 2;
        log.clear();
        set->GoToPage(to);
        EXPECT_TRUE(set->InTransition());
        ASSERT_TRUE(RunUntil([&] { return set->ActivePage() == to; }));
        EXPECT_FALSE(set->InTransition());
        // A transition of N steps takes N + 1 frames; style none one.
        const int frames = style == TiTransitionStyle::tsNone ? 1 : 6;
        EXPECT_EQ(UpToAfterShow(log, to->Name()), ChangeEvents(from->Name(), to->Name(), frames))
            << TEnumNames<TiTransitionStyle>::Names[int(style)];
        EXPECT_TRUE(to->Visible());
        EXPECT_FALSE(from->Visible());
        // The window shows the new page.
        const bool onSecond = to == second;
        EXPECT_EQ(Shown(10, 40), onSecond ? clSlate : clBrick);
        EXPECT_EQ(Shown(70, 40), onSecond ? clLeaf : clSand);
        std::swap(from, to);
    }
}

TEST_F(TransitionPagesTest, DuringAChangeTheWindowShowsTheTransitionsFrames)
{
    TiTransitionProperty& transition = *second->Transition();
    transition.Style = TiTransitionStyle::tsPush;
    transition.Direction = TiDirection::idLeft;
    transition.Steps = 4;
    set->GoToPage(second);
    // Frames by hand from here on.
    director->Timer()->SetEnabled(false);
    RunFor(5);
    director->Frame();
    director->Frame();
    // Half way: the old page's left half has moved to the right half, and
    // the new page's right half shows at the left.
    EXPECT_EQ(Shown(10, 40), clLeaf);   // the new page at x = 70
    EXPECT_EQ(Shown(40, 40), clSlate);  // the new page at x = 100
    EXPECT_EQ(Shown(70, 40), clBrick);  // the old page at x = 10
    EXPECT_EQ(Shown(100, 40), clSand);  // the old page at x = 40
    director->Frame();
    director->Frame();
    director->Frame();
    EXPECT_EQ(set->ActivePage(), second);
    EXPECT_EQ(Shown(70, 40), clLeaf);
}

TEST_F(TransitionPagesTest, TilesOnThePageSetRepaintOnlyTheTilesThatChanged)
{
    TiTransitionProperty& transition = *second->Transition();
    transition.Style = TiTransitionStyle::tsTile;
    transition.Size = 40; // 3 x 2 tiles
    transition.Steps = 6;
    SetTransitionRandSeed(11);
    set->GoToPage(second);
    director->Timer()->SetEnabled(false);
    RunFor(5);
    auto* tiles = dynamic_cast<TiTransitionTile*>(set->Transition());
    ASSERT_NE(tiles, nullptr);
    director->Frame(); // one tile of six
    const TRect shownTile = tiles->Grid().TileRect(tiles->Order()[0]);
    TPaintRecorder painted(set);
    RunFor(5);
    ASSERT_FALSE(painted.Painted.empty());
    for (const TRect& r : painted.Painted)
        EXPECT_TRUE(RectInside(r, shownTile)) << r.Left << "," << r.Top << " " << r.Width << "x" << r.Height;
    // The tile shows the new page, the rest the old one.
    const int x = shownTile.Left + 5, y = shownTile.Top + 5;
    const TColor expected = x >= 60 && x < 90 ? clLeaf : clSlate;
    EXPECT_EQ(Shown(x, y), expected);
}

TEST_F(TransitionPagesTest, AControlOnAPageRunsItsTransitionsOnTheSetsDirector)
{
    TSwatch* control = new TSwatch(form.get(), first, "pokaz", MakeRect(5, 5, 20, 20), clWhite);
    auto source = MakePicture(20, 20, 1);
    auto target = MakePicture(20, 20, 2);
    TiTransitionAlpha transition;
    transition.SetSteps(3);
    transition.SetOwner(control);
    transition.SetSource(source.get());
    transition.SetTarget(target.get());
    transition.Start();
    EXPECT_EQ(transition.Rule().Director(), director);

    // Without a page set there is no director: the transition never advances.
    TSwatch* loose = new TSwatch(form.get(), form.get(), "luzem", MakeRect(0, 0, 10, 10), clWhite);
    TiTransitionAlpha stranded;
    stranded.SetOwner(loose);
    stranded.Start();
    EXPECT_EQ(stranded.Rule().Director(), nullptr);
}
