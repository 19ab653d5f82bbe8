// The control base on a real offscreen form: hit testing through groups,
// enter and leave with menu items and pop-ups, drag-scrolling with its
// limits and cursors, groups moving their members, z-order helpers, media
// and painting outside a container.
#include "PageFixtures.h"

#include "platform/MenuClients.h"

#include <QCursor>

using namespace pages_test;

namespace {

// A menu item that notes the requests it gets.
class TMenuItemStub : public TComponent, public TMenuItemClient {
public:
    // Each request becomes one word in the shared log, so a test can see where eject and hide fall
    // among the enter and leave entries. The log is held by reference and must outlive the stub.
    TMenuItemStub(TComponent* owner, TLog& log) : TComponent(owner), log_(log) { SetName("item"); }
    void RequestEject() override { log_.push_back("eject"); }
    void RequestHide() override { log_.push_back("hide"); }

private:
    TLog& log_;
};

// Every test starts from a 200 x 150 sand page with two overlapping swatches. lower spans x
// 10..90, y 10..70, and upper spans x 50..130, y 30..90. upper is added later and is hit above
// lower where they overlap, for example at (60, 40).
class iControlsTest : public testing::Test {
protected:
    void SetUp() override
    {
        UseOffscreenApplication();
        form = std::make_unique<TPageForm>();
        page = new TiContainer(form.get());
        page->SetName("page");
        page->SetBounds(0, 0, 200, 150);
        page->SetColor(clSand);
        page->SetParent(form.get());
        // LoadAll runs before the swatches exist, so they start unloaded, as the media test relies
        // on.
        page->LoadAll(nullptr);
        lower = new TSwatch(form.get(), page, "lower", MakeRect(10, 10, 80, 60), clBrick, &log);
        upper = new TSwatch(form.get(), page, "upper", MakeRect(50, 30, 80, 60), clSlate, &log);
        for (TSwatch* swatch : {lower, upper}) {
            const std::string name = swatch->Name();
            // The name is captured by value and logged as "<name> <event>". Scrolls go to a
            // separate log as "<name> dx,dy", so drag tests can check the delta of each move on
            // its own.
            swatch->OnClick = TNotifyEvent([this, name](TObject*) { log.push_back(name + " click"); });
            swatch->OnMouseEnter = TNotifyEvent([this, name](TObject*) { log.push_back(name + " enter"); });
            swatch->OnMouseLeave = TNotifyEvent([this, name](TObject*) { log.push_back(name + " leave"); });
            swatch->OnScroll = TiScrollEvent([this, name](TiControl*, int dx, int dy) {
                scrolls.push_back(name + " " + std::to_string(dx) + "," + std::to_string(dy));
            });
        }
        // (195, 145) lies right of and below both swatches, so each test begins with nothing
        // hovered. The log is then cleared so the setup's events are not counted.
        MouseMove(page, 195, 145);
        log.clear();
    }
    void TearDown() override
    {
        // Drags leave the closed hand as the screen cursor, so it is reset here. Destroying the
        // form frees the page and the controls it owns, and RunFor(1) gives the event loop a turn
        // afterwards.
        SetScreenCursor(crDefault);
        form.reset();
        RunFor(1);
    }

    // Groups go to the back of the z-order so the swatches above them keep receiving hits. A group
    // is still hit where none of its members covers the point.
    TiGroup* NewGroup(const std::string& name, TRect bounds)
    {
        auto* group = new TiGroup(form.get());
        group->SetName(name);
        group->SetBoundsRect(bounds);
        group->SetParent(page);
        group->SendToBack();
        return group;
    }
    // The mouse put at (x, y) of the page, then moved there.
    void PointAt(int x, int y, Qt::MouseButtons buttons = Qt::NoButton)
    {
        // Puts the global cursor at the same page point as the synthetic move, so both agree.
        QCursor::setPos(WidgetOf(page)->mapToGlobal(QPoint(x, y)));
        MouseMove(page, x, y, buttons);
    }
    // Hovers the start point first so the control under it is entered, then presses, sends each
    // step with the left button held and releases at the last step. steps must not be empty.
    void Drag(int fromX, int fromY, const std::vector<TPoint>& steps)
    {
        MouseMove(page, fromX, fromY);
        MousePress(page, fromX, fromY);
        for (const TPoint& p : steps)
            MouseMove(page, p.X, p.Y, Qt::LeftButton);
        MouseRelease(page, steps.back().X, steps.back().Y);
    }

    TLog log;
    TLog scrolls;
    std::unique_ptr<TPageForm> form;
    // The page and both swatches are owned by the form, so form.reset() frees them.
    TiContainer* page = nullptr;
    TSwatch* lower = nullptr;
    TSwatch* upper = nullptr;
};

} // namespace

TEST_F(iControlsTest, HitTestingSkipsDisabledControlsAndThoseOfHiddenGroups)
{
    // Both swatches cover (60, 40), and upper is the one on top.
    EXPECT_EQ(page->ControlAtPos(MakePoint(60, 40)), upper);
    upper->SetEnabled(false);
    // The disabled upper is skipped, so the click reaches lower, which is entered first.
    MouseClick(page, 60, 40);
    EXPECT_EQ(log, (TLog{"lower enter", "lower click"}));
    EXPECT_EQ(page->ControlAtPos(MakePoint(60, 40), true), lower); // not even with disabled ones
    upper->SetEnabled(true);

    TiGroup* outer = NewGroup("outer", MakeRect(0, 0, 200, 150));
    TiGroup* inner = NewGroup("inner", MakeRect(0, 0, 100, 150));
    // inner covers x 0..100 inside outer, and upper (x 50..130) joins inner.
    inner->SetGroup(outer);
    upper->SetGroup(inner);
    // Clipped to its group: the part right of x = 100 is not hit.
    EXPECT_EQ(page->ControlAtPos(MakePoint(60, 40)), upper);
    // At x = 110 upper is clipped away, lower ends at 90 and inner at 100, so only outer is left.
    EXPECT_EQ(page->ControlAtPos(MakePoint(110, 40)), outer);
    // upper's own Visible flag stays set, but the hidden outer hides the whole chain, so at (60,
    // 40) the ungrouped lower is hit.
    outer->Hide();
    EXPECT_TRUE(upper->Visible());
    EXPECT_FALSE(IsVisibleChain(upper));
    EXPECT_EQ(page->ControlAtPos(MakePoint(60, 40)), lower);
}

TEST_F(iControlsTest, GroupsCannotFormALoop)
{
    TiGroup* a = NewGroup("a", MakeRect(0, 0, 100, 100));
    TiGroup* b = NewGroup("b", MakeRect(0, 0, 100, 100));
    a->SetGroup(b);
    // Each of these two calls would close a loop, so both leave the groups as they were.
    b->SetGroup(a);
    a->SetGroup(a);
    EXPECT_EQ(a->Group(), b);
    EXPECT_EQ(b->Group(), nullptr);
    EXPECT_EQ(b->MemberCount(), 1);
}

TEST_F(iControlsTest, EnterAndLeaveEjectAndHideTheMenuItemAndShowThePopUp)
{
    TMenuItemStub item(form.get(), log);
    auto* popup = new TSwatch(form.get(), page, "popup", MakeRect(0, 0, 30, 20), clLeaf);
    popup->Hide();
    // upper now spans x 100..195, y 60..145, so the leaving point (195, 145) lies just outside it.
    upper->SetBounds(100, 60, 95, 85);
    upper->SetOnTouchMenu(&item);
    upper->SetOnTouchContext(popup);
    upper->OnTouchContextText().Add("first");
    upper->OnTouchContextText().Add("second");

    PointAt(120, 80);
    // The menu item is asked to eject before upper's enter event is logged. The context lines are
    // joined with CR LF.
    EXPECT_EQ(log, (TLog{"eject", "upper enter"}));
    EXPECT_EQ(popup->ContextText, "first\r\nsecond");
    // The pop-up follows the mouse, 10 pixels right of it and below it.
    EXPECT_TRUE(popup->Visible());
    EXPECT_TRUE(popup->ShownAsContext());
    EXPECT_EQ(popup->BoundsRect(), MakeRect(130, 90, 30, 20));
    // Near the right and bottom edges it flips to the left of the mouse and above it.
    PointAt(170, 80);
    // At (170, 80), 170 + 10 + 30 = 210 passes the page's 200, so the left becomes 170 - 5 - 30 =
    // 135. The top stays 90 because 90 + 20 fits within 150.
    EXPECT_EQ(popup->BoundsRect(), MakeRect(170 - 30 - 5, 90, 30, 20));
    PointAt(170, 130);
    // At (170, 130), 130 + 10 + 20 = 160 passes 150, so the pop-up's bottom sits on the mouse
    // line.
    EXPECT_EQ(popup->BoundsRect(), MakeRect(135, 130 - 20, 30, 20));
    // The pop-up is drawn into the page's back buffer, and (140, 115) lies inside x 135..165, y
    // 110..130.
    EXPECT_EQ(BufferColor(*page->BackBuffer(), 140, 115), clLeaf);
    // A press hides it.
    MousePress(page, 170, 130);
    EXPECT_FALSE(popup->Visible());
    MouseRelease(page, 170, 130);

    log.clear();
    PointAt(120, 80);
    EXPECT_TRUE(popup->Visible());
    PointAt(195, 145);
    // The leave entry comes before the hide request. (140, 95) was under the pop-up at (130, 90)
    // and shows upper again.
    EXPECT_EQ(log, (TLog{"upper leave", "hide"}));
    EXPECT_FALSE(popup->Visible());
    EXPECT_FALSE(popup->ShownAsContext());
    EXPECT_EQ(BufferColor(*page->BackBuffer(), 140, 95), clSlate);

    // A component that is not a menu item is not taken.
    upper->SetOnTouchMenu(lower);
    EXPECT_EQ(upper->OnTouchMenu(), nullptr);
}

TEST_F(iControlsTest, DraggingMovesTheControlWithinItsBordersWithTheHandCursors)
{
    upper->SetScrollSelf(true);
    upper->SetScrollBorder(TiScrollBorder::slInside);
    upper->SetScrollCursor(true);
    // Turning the scroll cursor on shows the open hand at once. The closed hand appears only while
    // a press lasts.
    EXPECT_EQ(upper->Cursor(), crHandOpened);
    EXPECT_TRUE(upper->CanScroll());

    MouseMove(page, 100, 50);
    MousePress(page, 100, 50);
    EXPECT_TRUE(upper->ScrollNow());
    EXPECT_EQ(ScreenCursor(), crHandClosed);
    // Going from (100, 50) to (150, 60) moves upper by 50, 10, to x 100..180, y 40..100.
    MouseMove(page, 150, 60, Qt::LeftButton);
    MouseMove(page, 200, 60, Qt::LeftButton); // only 20 more until the page's right edge
    MouseMove(page, 230, 40, Qt::LeftButton); // at the edge: no move to the right
    // The 30 refused at the edge is not saved up, so this -10 applies in full: x 120 becomes 110,
    // and upper ends at (110, 20).
    MouseMove(page, 220, 40, Qt::LeftButton);
    MouseRelease(page, 220, 40);
    EXPECT_FALSE(upper->ScrollNow());
    EXPECT_EQ(ScreenCursor(), crDefault);
    // There is one scroll event per move, and each carries the clamped delta, not the mouse's.
    EXPECT_EQ(scrolls, (TLog{"upper 50,10", "upper 20,0", "upper 0,-20", "upper -10,0"}));
    EXPECT_EQ(upper->BoundsRect(), MakeRect(110, 20, 80, 60));
    // upper spans x 110..190, y 20..80. (195, 25) is bare page, and at (55, 35) only lower
    // remains.
    EXPECT_EQ(BufferColor(*page->BackBuffer(), 185, 25), clSlate);
    EXPECT_EQ(BufferColor(*page->BackBuffer(), 195, 25), clSand);
    EXPECT_EQ(BufferColor(*page->BackBuffer(), 55, 35), clBrick);
}

TEST_F(iControlsTest, ContentLargerThanItsViewportKeepsCoveringIt)
{
    TiGroup* view = NewGroup("view", MakeRect(20, 20, 100, 100));
    // The content spans x 20..180, y 20..80 and the view x 20..120, y 20..120. The content is
    // wider than the view but not as tall.
    auto* content = new TSwatch(form.get(), page, "content", MakeRect(20, 20, 160, 60), clLeaf);
    content->SetGroup(view);
    content->SetScrollSelf(true);
    content->SetScrollBorder(TiScrollBorder::slOutside);
    TLog moves;
    content->OnScroll = TiScrollEvent([&moves](TiControl*, int dx, int dy) {
        moves.push_back(std::to_string(dx) + "," + std::to_string(dy));
    });
    // Left: at most until its right edge meets the viewport's; right: not
    // past its left edge; vertically it is narrower than the view: no move.
    Drag(100, 50, {MakePoint(60, 50), MakePoint(20, 50), MakePoint(20, 80), MakePoint(120, 50)});
    // From left 20, -40 puts the right edge at 140. The next -40 may only bring that edge to 120,
    // so it becomes -20. The vertical 30 is refused. The final +100 may only bring the left edge
    // back to 20, so it becomes +60.
    EXPECT_EQ(moves, (TLog{"-40,0", "-20,0", "0,0", "60,0"}));
    EXPECT_EQ(content->BoundsRect(), MakeRect(20, 20, 160, 60));
    // Clipped to the viewport.
    EXPECT_EQ(BufferColor(*page->BackBuffer(), 110, 30), clLeaf);
    EXPECT_EQ(BufferColor(*page->BackBuffer(), 125, 25), clSand);
}

TEST_F(iControlsTest, DraggingAMemberWithScrollGroupShiftsAllMembers)
{
    TiGroup* group = NewGroup("group", MakeRect(0, 0, 200, 150));
    lower->SetGroup(group);
    upper->SetGroup(group);
    upper->SetScrollGroup(true);
    int scrolled = 0;
    group->OnScrollGroup = TiScrollEvent([&scrolled](TiControl*, int dx, int) { scrolled += dx; });
    // The drag of -15, -5 moves both members, not only the dragged upper. The group's ScrollX and
    // ScrollY take the same amounts, and the handler's dx values add up to -15.
    Drag(60, 40, {MakePoint(45, 35)});
    EXPECT_EQ(lower->BoundsRect(), MakeRect(-5, 5, 80, 60));
    EXPECT_EQ(upper->BoundsRect(), MakeRect(35, 25, 80, 60));
    EXPECT_EQ(group->ScrollX(), -15);
    EXPECT_EQ(group->ScrollY(), -5);
    EXPECT_EQ(scrolled, -15);
}

TEST_F(iControlsTest, DraggingWithScrollWindowMovesTheForm)
{
    lower->SetScrollWindow(true);
    // A drag of 10, 5 on lower moves the form by that amount.
    Drag(20, 20, {MakePoint(30, 25)});
    EXPECT_EQ(form->Left(), 50);
    EXPECT_EQ(form->Top(), 45);
}

TEST_F(iControlsTest, MovingAGroupMovesItsMembersAndScrollXShiftsThem)
{
    TiGroup* group = NewGroup("group", MakeRect(0, 0, 150, 100));
    lower->SetGroup(group);
    upper->SetGroup(group);
    group->RecalcScroll();
    // lower (x 10..90) and upper (x 50..130), over y 10..90, give 120 x 80 at (10, 10). ScrollX
    // and ScrollY take that corner.
    EXPECT_EQ(group->MembersBounds(), MakeRect(10, 10, 120, 80));
    EXPECT_EQ(group->ScrollX(), 10);
    EXPECT_EQ(group->ScrollY(), 10);

    // Moving the group by 30 carries both members by 30, and ScrollX follows the members' new left
    // edge of 40.
    group->SetLeft(30);
    EXPECT_EQ(lower->Left(), 40);
    EXPECT_EQ(upper->Left(), 80);
    EXPECT_EQ(group->ScrollX(), 40);

    // Setting ScrollY shifts the members by the difference, 10 here, so setting the same 20 again
    // moves nothing.
    group->SetScrollY(20);
    EXPECT_EQ(lower->Top(), 20);
    EXPECT_EQ(group->ScrollY(), 20);
    group->SetScrollY(20);
    EXPECT_EQ(lower->Top(), 20);

    // While a stream is read values are only stored.
    group->SetLoading(true);
    group->SetScrollX(0);
    group->SetLeft(35);
    group->SetLoading(false);
    // The stored values are not applied once loading ends: lower stays at 40.
    EXPECT_EQ(group->ScrollX(), 0);
    EXPECT_EQ(lower->Left(), 40);
}

namespace {

// A control that counts the times its group told it about a shift.
class TScrollerStub : public TSwatch {
public:
    using TSwatch::TSwatch;
    // Counts the notices of group shifts that this control receives.
    void GroupScrolled() override { ++Told; }
    int Told = 0;
};

} // namespace

TEST_F(iControlsTest, ScrollersHearEveryShiftOfTheirGroup)
{
    TiGroup* group = NewGroup("group", MakeRect(0, 0, 150, 100));
    lower->SetGroup(group);
    auto* scroller = new TScrollerStub(form.get(), page, "scroller", MakeRect(180, 0, 10, 100), clBlack);
    group->AddScroller(scroller);
    // Adding the same scroller a second time does not double its notices: the two shifts below
    // give 2, not 4.
    group->AddScroller(scroller);
    group->SetScrollX(5);
    group->ShiftMembers(0, 5, TiScrollBorder::slNone);
    EXPECT_EQ(scroller->Told, 2);
    // A single removal drops it entirely, so the next shift is not reported.
    group->RemoveScroller(scroller);
    group->SetScrollX(0);
    EXPECT_EQ(scroller->Told, 2);
}

TEST_F(iControlsTest, ChangingGroupRedrawsTheOldAndTheNewArea)
{
    TiGroup* narrow = NewGroup("narrow", MakeRect(0, 0, 60, 150));
    upper->SetGroup(narrow);
    // upper is clipped to narrow's x 0..60, so lower shows at x = 85.
    EXPECT_EQ(BufferColor(*page->BackBuffer(), 85, 50), clBrick);
    // With auto refresh off, changes are collected as dirty rectangles until Flush. Render is
    // called after wide is created, so the rectangles checked below come from the group change.
    page->SetAutoRefresh(false);
    TiGroup* wide = NewGroup("wide", MakeRect(0, 0, 200, 150));
    page->Render();
    upper->SetGroup(wide);
    TRect dirty;
    for (const TRect& r : page->DirtyRects())
        dirty = RectUnion(dirty, r);
    // The union is upper's whole rectangle, which holds both its old visible part, x 50..60, and
    // its new one, x 50..130.
    EXPECT_EQ(dirty, MakeRect(50, 30, 80, 60));
    page->Flush();
    EXPECT_EQ(BufferColor(*page->BackBuffer(), 85, 50), clSlate);
    EXPECT_EQ(narrow->MemberCount(), 0);
    EXPECT_EQ(wide->Members(0), upper);
    EXPECT_THROW(wide->Members(1), EListError);
    // Deleting the group takes upper out of it.
    delete wide;
    EXPECT_EQ(upper->Group(), nullptr);
}

TEST_F(iControlsTest, PlaceAboveKeepsTheOthersInTheirOrder)
{
    auto* third = new TSwatch(form.get(), page, "third", MakeRect(0, 0, 5, 5), clBlack);
    auto* fourth = new TSwatch(form.get(), page, "fourth", MakeRect(0, 0, 5, 5), clBlack);
    auto order = [this] {
        std::string names;
        for (int i = 0; i < page->ControlCount(); ++i)
            names += page->Controls(i)->Name() + " ";
        return names;
    };
    EXPECT_EQ(order(), "lower upper third fourth ");
    // fourth moves to just after lower, and upper and third keep their order.
    fourth->PlaceAbove(lower);
    EXPECT_EQ(order(), "lower fourth upper third ");
    // lower leaves the front and lands just after third.
    lower->PlaceAbove(third);
    EXPECT_EQ(order(), "fourth upper third lower ");

    TiGroup* group = NewGroup("group", MakeRect(0, 0, 10, 10));
    upper->SetGroup(group);
    third->SetGroup(group);
    EXPECT_EQ(order(), "group fourth upper third lower ");
    // Placing above a group puts fourth above the group's topmost member, third, not above the
    // group control itself.
    fourth->PlaceAboveGroup(group);
    EXPECT_EQ(order(), "group upper third fourth lower ");
}

TEST_F(iControlsTest, ScrollStepsMoveTwentyPixelsWithinTheBorder)
{
    upper->SetScrollSelf(true);
    upper->SetScrollBorder(TiScrollBorder::slInside);
    // Each step moves 20 pixels: step 1 moves left (50 to 30), and step 4 moves down.
    upper->ScrollStep(1);
    EXPECT_EQ(upper->Left(), 30);
    upper->ScrollStep(4);
    EXPECT_EQ(upper->Top(), 50);
    upper->ScrollStep(4);
    EXPECT_EQ(upper->Top(), 70);
    upper->ScrollStep(4); // the bottom edge touches the page already
    EXPECT_EQ(upper->Top(), 90);
    // A top of 90 plus a height of 60 reaches the page's 150, so this step is refused.
    upper->ScrollStep(4);
    EXPECT_EQ(upper->Top(), 90);
    // Steps 2 and 3 together bring the left back from 30 to 50 and the top up from 90 to 70.
    upper->ScrollStep(2);
    upper->ScrollStep(3);
    EXPECT_EQ(upper->BoundsRect(), MakeRect(50, 70, 80, 60));
}

TEST_F(iControlsTest, MediaFollowLoadUnloadAndReload)
{
    // Reload leaves an unloaded control alone.
    EXPECT_FALSE(upper->IsLoaded());
    upper->Reload(); // not loaded: nothing
    EXPECT_TRUE(log.empty());
    page->LoadAll(nullptr);
    EXPECT_TRUE(upper->IsLoaded());
    log.clear();
    // On a loaded control, Reload unloads and then loads it.
    upper->Reload();
    EXPECT_EQ(log, (TLog{"upper Unload", "upper Load"}));
    page->UnloadAll();
    EXPECT_FALSE(upper->IsLoaded());
    EXPECT_FALSE(page->IsLoaded());

    log.clear();
    // Show and hide notices reach the children in z-order, lower before upper.
    page->BeforeShowAll();
    EXPECT_TRUE(upper->IsShowing());
    page->AfterHideAll();
    EXPECT_FALSE(upper->IsShowing());
    EXPECT_TRUE(page->Hidden());
    EXPECT_EQ(log, (TLog{"lower BeforeShow", "upper BeforeShow", "lower AfterHide", "upper AfterHide"}));
}

TEST_F(iControlsTest, OutsideAContainerAControlPaintsOnTheFormThroughABuffer)
{
    // Its parent is the form itself, and it spans x 220..260, right of the 200-wide page.
    auto* loose = new TSwatch(form.get(), form.get(), "loose", MakeRect(220, 20, 40, 30), clLeaf);
    // RunFor lets the form paint before the snapshot is taken.
    RunFor(20);
    const QImage shot = Snapshot(form.get());
    EXPECT_EQ(ImageColor(shot, 240, 35), clLeaf);
    EXPECT_EQ(ImageColor(shot, 265, 35), clWhite);
    // A dotted focus frame runs round it.
    bool framed = false;
    // Along its top row, a single pixel that is not leaf is enough to show the frame.
    for (int x = 220; x < 260; ++x)
        framed = framed || ImageColor(shot, x, 20) != clLeaf;
    EXPECT_TRUE(framed);
    loose->SetLeft(230);
    RunFor(20);
    // After the move to x 230..270, the old strip x 220..230 is painted over with the form's
    // white.
    EXPECT_EQ(ImageColor(Snapshot(form.get()), 225, 35), clWhite);
}
