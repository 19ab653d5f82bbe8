// Containers on a real offscreen form: what the back buffer and the window
// show after invalidations, the dirty list, presenting the union, clipping by
// groups, windowed and foreign children, global mouse events.
#include "PageFixtures.h"

#include "platform/Canvases.h"
#include "platform/QtBridge.h"

using namespace pages_test;

namespace {

class iContainersTest : public testing::Test {
protected:
    void SetUp() override
    {
        UseOffscreenApplication();
        form = std::make_unique<TPageForm>();
        container = new TiContainer(form.get());
        container->SetName("page");
        container->SetBounds(20, 10, 100, 80);
        container->SetColor(clSand);
        container->SetParent(form.get());
        // Loading makes the container compose its colour and controls; while unloaded the window
        // shows the inactive caption colour instead.
        container->LoadAll(nullptr);
        // The two swatches overlap on x 30..49, y 20..39; upper is added last, so it lies on top
        // there.
        lower = new TSwatch(form.get(), container, "lower", MakeRect(10, 10, 40, 30), clBrick);
        upper = new TSwatch(form.get(), container, "upper", MakeRect(30, 20, 40, 30), clSlate);
    }
    void TearDown() override
    {
        form.reset();
        RunFor(1);
    }

    // Reads back what the window shows in container coordinates, while Composed reads the back
    // buffer directly, so a test can tell apart a frame that was composed but not yet presented.
    TColor Shown(int x, int y) { return ImageColor(Snapshot(container), x, y); }
    TColor Composed(int x, int y) { return BufferColor(*container->BackBuffer(), x, y); }

    std::unique_ptr<TPageForm> form;
    TiContainer* container = nullptr;
    TSwatch* lower = nullptr;
    TSwatch* upper = nullptr;
};

} // namespace

TEST_F(iContainersTest, ComposesTheColourThenTheControlsBottomToTopAndShowsTheBuffer)
{
    ASSERT_NE(container->BackBuffer(), nullptr);
    EXPECT_EQ(container->BackBuffer()->Width(), 100);
    EXPECT_EQ(container->BackBuffer()->Height(), 80);
    struct {
        int x, y;
        TColor color;
    } cases[] = {{5, 5, clSand}, {15, 15, clBrick}, {35, 25, clSlate}, {49, 39, clSlate},
                 {65, 45, clSlate}, {15, 45, clSand}, {99, 79, clSand}};
    for (const auto& c : cases) {
        EXPECT_EQ(Composed(c.x, c.y), c.color) << c.x << "," << c.y;
        EXPECT_EQ(Shown(c.x, c.y), c.color) << c.x << "," << c.y;
    }
    // With AutoRefresh on by default, restacking is composed at once, so the overlap turns brick
    // without a Render call.
    lower->BringToFront();
    EXPECT_EQ(Composed(35, 25), clBrick);
    upper->Hide();
    EXPECT_EQ(Composed(65, 45), clSand);
    EXPECT_EQ(Shown(65, 45), clSand);
}

TEST_F(iContainersTest, TheBackgroundLiesBetweenTheColourAndTheControls)
{
    TSolidPictures pictures;
    pictures.Add("bg.tpx", 60, 50, clLeaf);
    container->UnloadAll();
    container->Background()->SetFileName("bg.tpx");
    container->Background()->SetAlignHorz(TiAlignHorz::ihRight);
    container->LoadAll(&pictures.Loader);
    container->InvalidateAll();
    EXPECT_EQ(Composed(5, 5), clSand);   // left of the right-aligned picture
    EXPECT_EQ(Composed(45, 45), clSlate); // a control over the picture
    EXPECT_EQ(Composed(90, 5), clLeaf);
    EXPECT_EQ(Composed(90, 60), clSand); // below the picture
    EXPECT_EQ(Shown(90, 5), clLeaf);
}

TEST_F(iContainersTest, TheDirtyListHoldsEachAreaOnceAndIsComposedOnce)
{
    container->SetAutoRefresh(false);
    // A zero-width rectangle and one wholly outside the buffer add no entry and leave the
    // container clean.
    container->InvalidateRect(MakeRect(10, 10, 0, 30)); // zero width
    container->InvalidateRect(MakeRect(200, 10, 10, 10)); // outside
    EXPECT_FALSE(container->Dirty());
    EXPECT_EQ(container->DirtyRects().Count(), 0);

    // The rectangle is clipped to the 100 x 80 buffer: 90 + 50 is cut back to width 10, and 70 +
    // 50 to height 10.
    container->InvalidateRect(MakeRect(90, 70, 50, 50)); // reaches past the corner
    ASSERT_EQ(container->DirtyRects().Count(), 1);
    EXPECT_EQ(container->DirtyRects().Get(0), MakeRect(90, 70, 10, 10));

    const int before = upper->Paints;
    // The duplicate and the contained (42, 32, 4, 4) add nothing, so the count is 2 with the
    // corner rectangle. Render then paints upper exactly once although two calls covered it.
    container->InvalidateRect(MakeRect(40, 30, 10, 10));
    container->InvalidateRect(MakeRect(40, 30, 10, 10));
    container->InvalidateRect(MakeRect(42, 32, 4, 4));
    EXPECT_EQ(container->DirtyRects().Count(), 2);
    container->Render();
    EXPECT_FALSE(container->Dirty());
    EXPECT_EQ(upper->Paints, before + 1);
    EXPECT_EQ(container->DirtyRects().Count(), 0);
}

TEST_F(iContainersTest, PresentingRepaintsOnlyTheUnionOfWhatWasRendered)
{
    TPaintRecorder recorder(container);
    // AutoRefresh on: every invalidation is composed and shown at once, the
    // old area and then the new one.
    upper->SetLeft(50);
    // Moving a control invalidates its old bounds and then its new ones, each shown in turn.
    EXPECT_EQ(recorder.Painted, (std::vector<TRect>{MakeRect(30, 20, 40, 30), MakeRect(50, 20, 40, 30)}));
    // (35, 25) left upper's area, so lower shows through; (85, 25) is inside upper's new place at
    // x 50..89.
    EXPECT_EQ(Composed(35, 25), clBrick);
    EXPECT_EQ(Composed(85, 25), clSlate);

    // AutoRefresh off: nothing reaches the window until the flush, which
    // shows both changes at once.
    recorder.Painted.clear();
    container->SetAutoRefresh(false);
    // Dirty areas: lower (10, 10, 40, 30) and (10, 0, 40, 30), upper (50, 20, 40, 30) and (50, 40,
    // 40, 30). Their union spans x 10..89 and y 0..69, the single rectangle (10, 0, 80, 70) that
    // Present paints.
    lower->SetTop(0);
    upper->SetTop(40);
    EXPECT_TRUE(recorder.Painted.empty());
    EXPECT_EQ(Composed(15, 5), clSand); // not rendered yet
    container->Render();
    EXPECT_EQ(Composed(15, 5), clBrick);
    // Render only composes into the buffer; nothing reaches the window until Present.
    EXPECT_TRUE(recorder.Painted.empty());
    container->Present();
    ASSERT_EQ(recorder.Painted.size(), 1u);
    EXPECT_EQ(recorder.Painted[0], MakeRect(10, 0, 80, 70));
    container->Present(); // nothing left to present
    EXPECT_EQ(recorder.Painted.size(), 1u);
    // (60, 65) lies in upper's new bounds, x 50..89 and y 40..69.
    EXPECT_EQ(Shown(60, 65), clSlate);
}

TEST_F(iContainersTest, SwitchingAutoRefreshOnFlushesWhatWaits)
{
    container->SetAutoRefresh(false);
    upper->SetLeft(55);
    EXPECT_TRUE(container->Dirty());
    // Turning AutoRefresh back on renders and presents the pending area at once, so (90, 25) in
    // upper's new bounds x 55..94 shows slate.
    container->SetAutoRefresh(true);
    EXPECT_FALSE(container->Dirty());
    EXPECT_EQ(Shown(90, 25), clSlate);
}

TEST_F(iContainersTest, GroupMembersAreClippedToTheGroupAndToItsClipRect)
{
    auto* group = new TiGroup(form.get());
    group->SetName("group");
    group->SetBounds(0, 0, 40, 40);
    group->SetParent(container);
    upper->SetGroup(group);
    // Clipped to the group's bounds even without GroupClip.
    EXPECT_EQ(upper->GetVisibleRect(), MakeRect(30, 20, 10, 20));
    EXPECT_EQ(Composed(35, 25), clSlate);
    EXPECT_EQ(Composed(45, 25), clBrick);
    EXPECT_EQ(Composed(60, 45), clSand);

    group->SetClipRect(MakeRect(0, 0, 40, 30));
    group->SetGroupClip(true);
    EXPECT_EQ(Composed(35, 25), clSlate);
    // The clip rectangle ends at y 30, so upper's pixels at y 35 are dropped and lower shows.
    EXPECT_EQ(Composed(35, 35), clBrick); // below the clip rectangle
    EXPECT_EQ(Shown(35, 35), clBrick);

    // A hidden group hides its members, its group's group too.
    auto* outer = new TiGroup(form.get());
    outer->SetName("outer");
    outer->SetBounds(0, 0, 100, 80);
    outer->SetParent(container);
    // Hiding the outer group removes upper from the composition while upper's own Visible stays
    // true.
    group->SetGroup(outer);
    outer->Hide();
    container->InvalidateAll();
    EXPECT_EQ(Composed(35, 25), clBrick);
    EXPECT_TRUE(upper->Visible());
}

namespace {

// A windowed engine child that draws itself into the container's buffer.
class TPanel : public TiWinControl {
public:
    explicit TPanel(TComponent* owner) : TiWinControl(owner) {}
    void PaintTo(TCanvas& dc) override
    {
        dc.Brush().Color = clLeaf;
        dc.FillRect(ClientRect());
    }
    // Counts calls so the test can prove the container asks the panel to paint even while it is
    // hidden.
    void PaintInto(TiBitmap24& buffer) override
    {
        ++Paints;
        buffer.FillRect(BoundsRect(), clLeaf);
    }
    int Paints = 0;
};

// A windowless control of the toolkit (no engine control): it paints on a
// canvas.
class TPlainBox : public TControl {
public:
    explicit TPlainBox(TComponent* owner) : TControl(owner) {}
    void PaintControl(TCanvas& canvas) override
    {
        canvas.Brush().Color = clBlue;
        canvas.FillRect(MakeRect(0, 0, Width(), Height()));
    }
};

} // namespace

TEST_F(iContainersTest, WindowedChildrenDrawIntoTheBufferEvenWhenHiddenAndForeignControlsPaintOnItsCanvas)
{
    auto* panel = new TPanel(form.get());
    panel->SetBounds(60, 50, 30, 20);
    panel->SetParent(container);
    panel->Hide();
    container->InvalidateAll();
    EXPECT_GT(panel->Paints, 0);
    EXPECT_EQ(Composed(75, 60), clLeaf);

    auto* box = new TPlainBox(form.get());
    box->SetBounds(0, 60, 10, 10);
    box->SetParent(container);
    container->InvalidateAll();
    EXPECT_EQ(Composed(5, 65), clBlue);
    // (12, 65) lies just right of the 10-wide box, so the box painted only its own bounds.
    EXPECT_EQ(Composed(12, 65), clSand);
}

TEST_F(iContainersTest, AnUnloadedContainerShowsTheInactiveCaptionColour)
{
    container->UnloadAll();
    // The expected colour goes through the Qt colour conversion both ways, so it matches the form
    // the window stores.
    EXPECT_EQ(Shown(90, 70), FromQColor(ToQColor(clGradientInactiveCaption)));
    container->LoadAll(nullptr);
    EXPECT_EQ(Shown(90, 70), clSand);
}

TEST_F(iContainersTest, ResizingComposesTheWholeBufferAgain)
{
    // Growing the container to 140 x 90 resizes the buffer, and the new strip (130, 85) is
    // composed as well as the old controls.
    container->SetBounds(20, 10, 140, 90);
    EXPECT_EQ(container->BackBuffer()->Width(), 140);
    EXPECT_EQ(container->BackBuffer()->Height(), 90);
    EXPECT_EQ(Composed(130, 85), clSand);
    EXPECT_EQ(Composed(35, 25), clSlate);
}

TEST_F(iContainersTest, ADestroyedOrHiddenControlLeavesItsAreaComposedWithoutIt)
{
    // Deleting a control invalidates its former area, so both the buffer and the window lose it.
    delete upper;
    EXPECT_EQ(Composed(65, 45), clSand);
    EXPECT_EQ(Composed(35, 25), clBrick);
    EXPECT_EQ(Shown(65, 45), clSand);
    lower->Hide();
    EXPECT_EQ(Shown(15, 15), clSand);
}

TEST_F(iContainersTest, ChangingTheColourComposesEverythingAgain)
{
    container->SetColor(clLeaf);
    EXPECT_EQ(Composed(5, 5), clLeaf);
    EXPECT_EQ(Shown(95, 75), clLeaf);
}

TEST_F(iContainersTest, GlobalMouseEventsComeBeforeTheControlsAndOnlyForTheLeftButton)
{
    TLog log;
    auto note = [&log](const std::string& what) {
        return TMouseEvent([&log, what](TObject*, TMouseButton, TShiftState, int x, int y) {
            log.push_back(what + " " + std::to_string(x) + "," + std::to_string(y));
        });
    };
    container->OnGlobalMouseDown = note("global down");
    container->OnGlobalMouseUp = note("global up");
    container->OnGlobalMouseMove = TMouseMoveEvent([&log](TObject*, TShiftState, int x, int y) {
        log.push_back("global move " + std::to_string(x) + "," + std::to_string(y));
    });
    upper->OnMouseDown = note("upper down");
    MouseMove(container, 35, 25);
    MousePress(container, 35, 25);
    MouseRelease(container, 35, 25);
    MousePress(container, 5, 5, Qt::RightButton);
    MouseRelease(container, 5, 5, Qt::RightButton);
    // Global handlers fire before the control's and get container coordinates. Upper's handler
    // gets its own coordinates: 35 - 30, 25 - 20 gives 5,5. The right-button press and release at
    // (5, 5) add no entry.
    EXPECT_EQ(log, (TLog{"global move 35,25", "global down 35,25", "upper down 5,5", "global up 35,25"}));
}

TEST_F(iContainersTest, AChangedSubObjectHasTheWholeContainerComposedAgain)
{
    container->SetAutoRefresh(false);
    // A change inside the background sub-object marks the whole 100 x 80 buffer dirty as one
    // rectangle.
    container->Background()->SetColor(clLeaf); // a setting of the page's picture
    ASSERT_EQ(container->DirtyRects().Count(), 1);
    EXPECT_EQ(container->DirtyRects().Get(0), MakeRect(0, 0, 100, 80));
}
