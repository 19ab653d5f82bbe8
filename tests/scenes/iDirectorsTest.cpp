/*
 * Builds scenes of layers and fill items through the fixtures, starts the director on one of them,
 * then reads pixels back from the frame buffer (Frame) and from what the display shows (Shown).
 * The usual order is scene set-up, SetSceneStart, DirectorStart, then the change under test. The
 * tests cover draw order by depth, how one dirty rectangle grows and when FramePlay delays its
 * drawing, cross-fades with the mouse and cursor locked, subscene show counts, setting limits and
 * error texts, timer-driven frames, renderers and text on graphics. ErrorOf turns a raised
 * Exception into its message so the texts can be compared.
 */
#include "SceneFixtures.h"

#include "animation/iTimers.h"
#include "core/Exceptions.h"
#include "platform/Canvases.h"
#include "platform/SystemVersion.h"

#include <string>
#include <vector>

using namespace scenes_test;

namespace {

// Runs the action and returns the message of an Exception it raises, or an empty string when it
// returns normally, so an expected text fails visibly as "" when nothing was raised; other
// exception types are not caught here.
template <class Action>
std::string ErrorOf(Action action)
{
    try {
        action();
    } catch (const Exception& e) {
        return e.what();
    }
    return "";
}

} // namespace

// The layers are made at depth 210 and then 200, yet LayerGet(0) is the 200 one, so the director
// orders layers by depth, not by creation. The full-size red fill below is covered by the blue
// square only over x and y 10..29: (5,5) and (30,30) stay red and (15,15) is blue.
TEST_F(SceneTest, AFrameDrawsTheActiveLayersBottomUpAndTheDisplayShowsIt)
{
    TiScene* scene = Scene("main");
    TiLayer* top = Layer(scene, 210);
    TiLayer* bottom = Layer(scene, 200);
    Fill(top, MakeRect(10, 10, 20, 20), clBlue);
    Fill(bottom, MakeRect(0, 0, kWidth, kHeight), clRed);
    director->SetSceneStart(scene);
    director->DirectorStart();

    ASSERT_TRUE(director->Prepared());
    EXPECT_TRUE(scene->Shown());
    ASSERT_EQ(director->LayerCount(), 2);
    EXPECT_EQ(director->LayerGet(0), bottom); // depth 200 below 210
    EXPECT_EQ(Frame(5, 5), 0xFF0000u);
    EXPECT_EQ(Frame(15, 15), 0x0000FFu);
    // DirectorStart has already rendered and presented a first frame, which leaves nothing dirty.
    EXPECT_TRUE(RectEmpty(director->DirtyRect()));
    EXPECT_EQ(Shown(5, 5), 0xFF0000u);
    EXPECT_EQ(Shown(15, 15), 0x0000FFu);
    EXPECT_EQ(Shown(30, 30), 0xFF0000u);
}

TEST_F(SceneTest, InvalidationsGrowOneDirtyRectangleAndFramePlayDecidesWhenItIsDrawn)
{
    TiScene* scene = Scene("main");
    TiLayer* layer = Layer(scene);
    TiItemFill* item = Fill(layer, MakeRect(10, 10, 5, 5), clLime);
    director->SetSceneStart(scene);
    director->DirectorStart();
    EXPECT_EQ(Frame(12, 12), 0x00FF00u);

    // FramePlay off: a move renders and presents at once.
    item->SetViewPositionX(40);
    // With FramePlay off the move was drawn inside the setter, so nothing is left dirty and the
    // old place (12,12) reads black.
    EXPECT_TRUE(RectEmpty(director->DirtyRect()));
    EXPECT_EQ(Frame(12, 12), 0u);
    EXPECT_EQ(Frame(42, 12), 0x00FF00u);
    EXPECT_EQ(Shown(42, 12), 0x00FF00u);

    // FramePlay on: the change waits for the next frame; old and new place
    // are one rectangle.
    director->SetFramePlay(true);
    item->SetViewPositionY(30);
    // Worked numbers: after the X move the item is at (40,10,5,5); the Y move adds (40,30,5,5);
    // the union of the two is (40,10,5,25).
    EXPECT_EQ(director->DirtyRect(), MakeRect(40, 10, 5, 25));
    director->FrameInvalidate(MakeRect(0, 0, 0, 10), false); // empty: ignored
    EXPECT_EQ(director->DirtyRect(), MakeRect(40, 10, 5, 25));
    EXPECT_EQ(Frame(42, 32), 0u);
    // Switching FramePlay off does not flush the pending area by itself; the following FrameStep
    // renders it and empties the dirty rectangle.
    director->SetFramePlay(false);
    director->FrameStep();
    EXPECT_EQ(Frame(42, 32), 0x00FF00u);
    EXPECT_TRUE(RectEmpty(director->DirtyRect()));

    // Nothing dirty: nothing is rendered or presented.
    const int presented = display->FrameCount();
    director->FrameStep();
    EXPECT_EQ(display->FrameCount(), presented);
}

TEST_F(SceneTest, WhatTheFirstItemNoLongerCoversIsBlack)
{
    TiScene* scene = Scene("main");
    TiItemFill* cover = Fill(Layer(scene), MakeRect(0, 0, kWidth, kHeight), clRed);
    director->SetSceneStart(scene);
    director->DirectorStart();
    // The frame buffer is not cleared to the last picture: once the only item shrinks to width 40,
    // (60,5) has nothing drawn and reads black.
    EXPECT_EQ(Frame(60, 5), 0xFF0000u);
    cover->SetViewSizeX(40);
    EXPECT_EQ(Frame(60, 5), 0u);
    EXPECT_EQ(Frame(30, 5), 0xFF0000u);
    cover->Graphic().SetFillAlpha(128); // no longer opaque: blended over black
    cover->SetViewSizeX(kWidth);
    // Alpha 128 of a red fill over black leaves about half the red channel, hence 0x7F.
    EXPECT_EQ(Frame(60, 5), 0x7F0000u);
}

TEST_F(SceneTest, ACrossFadeOfNStepsTakesNPlusOneFramesWithTheMouseOff)
{
    TiScene* red = Scene("red");
    Fill(Layer(red), MakeRect(0, 0, kWidth, kHeight), clRed);
    TiScene* blue = Scene("blue");
    Fill(Layer(blue), MakeRect(0, 0, kWidth, kHeight), clBlue);
    blue->SetTransitionEnabled(true);
    blue->SetTransitionSteps(4);
    director->SetSceneStart(red);
    director->DirectorStart();
    // No busy state before a transition, so the mouse-off and forced-cursor checks below come only
    // from the fade.
    EXPECT_EQ(director->BusyCount(), 0);

    blue->SceneSelect(2);
    // While the fade runs the director turns the mouse off and forces the busy cursor; both come
    // back once the fade ends.
    EXPECT_TRUE(director->TransitionRunning());
    EXPECT_FALSE(director->MouseEnabled());
    EXPECT_EQ(director->CursorForced(), kBusyCursor);

    std::vector<uint32_t> shown;
    int frames = 0;
    // The cap of 20 frames turns a fade that never ends into a failure instead of an endless loop.
    while (director->TransitionRunning() && frames < 20) {
        // Everything is invalidated before each step so FrameStep has a dirty area and renders a
        // frame instead of skipping it.
        director->FrameInvalidateAll(true);
        director->FrameStep();
        shown.push_back(Frame(1, 1));
        ++frames;
    }
    // Four steps take five frames: four blended pictures and one more that finishes the switch;
    // shown[3] is already fully blue.
    EXPECT_EQ(frames, 5);
    ASSERT_GE(shown.size(), 4u);
    // Half way: the end picture at transparency round(255 - 127.5) = 128.
    EXPECT_EQ(shown[1], 0x7F007Fu);
    EXPECT_EQ(shown[3], 0x0000FFu);
    EXPECT_TRUE(blue->Shown());
    EXPECT_FALSE(red->Shown());
    EXPECT_TRUE(director->MouseEnabled());
    EXPECT_EQ(director->CursorForced(), 0);

    // Mode 1 never fades, mode 0 always does.
    red->SceneSelect(1);
    // Mode 1 switches at once: after one FrameStep no transition runs and red is shown.
    director->FrameStep();
    EXPECT_FALSE(director->TransitionRunning());
    EXPECT_TRUE(red->Shown());
    blue->SetTransitionEnabled(false);
    blue->SetTransitionSteps(0);
    blue->SceneSelect(0);
    // Mode 0 fades even with transitions disabled, and a step count of 0 is read back as 1.
    EXPECT_TRUE(director->TransitionRunning());
    EXPECT_EQ(director->TransitionSteps(), 1);
}

TEST_F(SceneTest, SubscenesAreShownWithTheirScenesAndCountTheirUsers)
{
    // boxes collects the message-box requests raised below, read back through Requests.
    TMessageBoxAnswers boxes;
    TiScene* header = Scene("header");
    Fill(Layer(header, 5), MakeRect(0, 0, kWidth, 10), TColor(0x00FFFF));
    TiScene* one = Scene("one");
    TiScene* two = Scene("two");
    TiScene* deep = Scene("deep");
    header->SceneAdd(deep);
    int shows = 0;
    int hides = 0;
    header->OnShow = TNotifyEvent([&](TObject*) { ++shows; });
    header->OnHide = TNotifyEvent([&](TObject*) { ++hides; });
    one->SceneAdd(header);
    // Two names are given; "nosuch" names no scene, so it raises one message box and is dropped
    // from both the scene list and the edit text.
    two->SubscenesEdit()->SetText("header\nnosuch\n");
    ASSERT_EQ(two->SceneCount(), 1);
    EXPECT_EQ(two->SubscenesEdit()->Count(), 1);
    EXPECT_EQ(two->SubscenesEdit()->Strings(0), "header");
    ASSERT_EQ(boxes.Requests.size(), 1u);
    EXPECT_EQ(boxes.Requests[0].Text, "Invalid subscenes \"nosuch\".");
    EXPECT_EQ(boxes.Requests[0].Caption, "SubscenesEditSet");

    director->SetSceneStart(one);
    director->DirectorStart();
    // Showing scene one shows its subscene header once, and header's fill is in the frame.
    EXPECT_EQ(shows, 1);
    EXPECT_EQ(Frame(5, 5), 0xFFFF00u);
    EXPECT_TRUE(deep->Prepared());
    EXPECT_EQ(deep->UserCount(), 0); // prepared, not drawn

    // Both scenes use the header in turn: still one show, no hide.
    one->ShownSet(true);
    // header is shown as long as either scene uses it: OnShow fired only for the first user and
    // OnHide fires only when the last one, two, lets go.
    two->ShownSet(true);
    one->ShownSet(false);
    EXPECT_EQ(shows, 1);
    EXPECT_EQ(hides, 0);
    two->ShownSet(false);
    EXPECT_EQ(hides, 1);
    // two has one subscene, so the only valid index is 0 and the bounds read 0..0.
    EXPECT_EQ(ErrorOf([&] { two->SceneGet(3); }), "TiScene index (3) is out of bounds (0..0) in TiScene.SceneGet.");
}

TEST_F(SceneTest, SettingsAreClampedAndMisuseRaisesItsTexts)
{
    // The interval is kept within 1..10000: 0.5 becomes 1 and 20000 becomes 10000.
    director->SetFrameInterval(0.5);
    EXPECT_EQ(director->FrameInterval(), 1);
    director->SetFrameInterval(20000);
    EXPECT_EQ(director->FrameInterval(), 10000);
    // An FPS of 0 leaves the interval at the 10000 limit.
    director->SetFrameFPS(0);
    EXPECT_EQ(director->FrameInterval(), 10000);
    director->SetFrameFPS(25);
    EXPECT_DOUBLE_EQ(director->FrameFPS(), 25);

    // Rejected sizes raise their text and leave the width as it was.
    EXPECT_EQ(ErrorOf([&] { director->SetFrameWidth(0); }), "FrameWidth must be grater then 0.");
    EXPECT_EQ(ErrorOf([&] { director->SetFrameHeight(-1); }), "FrameHeight must be grater then 0.");
    EXPECT_EQ(director->FrameWidth(), kWidth);
    // With no scenes or layers the upper bound reads -1, so any index raises.
    EXPECT_EQ(ErrorOf([&] { director->SceneGet(0); }),
              "TiScene index (0) is out of bounds (0..-1) in TiDirector.SceneGet.");
    EXPECT_EQ(ErrorOf([&] { director->LayerGet(2); }),
              "TiLayer index (2) is out of bounds (0..-1) in TiDirector.LayerGet.");

    // A new width re-creates the frame buffer.
    director->SetFrameWidth(50);
    // Changing the width of a prepared director prepares it again with a 50-wide frame graphic.
    ASSERT_TRUE(director->Prepared());
    EXPECT_EQ(director->FrameGraphic()->Width(), 50);
    // Without a display the director is no longer prepared, and FrameRender raises instead of
    // drawing.
    director->SetDisplay(nullptr);
    EXPECT_FALSE(director->Prepared());
    EXPECT_EQ(ErrorOf([&] { director->FrameRender(); }), "TiDirector not prepared in TiDirector.FrameRender");

    struct Case {
        double rate;
        const char* text;
    } cases[] = {{24.934, "24.93"}, {7, "7.00"}, {0.5, "0.50"}, {0.125, "0.12"}, {100, "100.00"}};
    for (const Case& c : cases)
        EXPECT_EQ(FrameRateText(c.rate), c.text);
}

TEST_F(SceneTest, TheRealTimerRunsPrepareThenRenderEachFrame)
{
    TiScene* scene = Scene("main");
    TiItemFill* item = Fill(Layer(scene), MakeRect(0, 0, 10, 10), clRed);
    director->SetSceneStart(scene);
    director->DirectorStart();
    std::vector<std::string> log;
    // Each director prepare call logs an entry, while the item's prepare invalidates the whole
    // frame so every tick has something to render and present.
    director->OnFramePrepare = TiFramePrepareEvent([&](TObject*, double) { log.push_back("prepare"); });
    item->OnFramePrepare = TNotifyEvent([&](TObject*) { director->FrameInvalidateAll(true); });
    director->SetFrameInterval(5);
    const int before = display->FrameCount();
    // The same run is made with both timer sources; after each the play is stopped and the timer
    // put back on idHigh.
    for (TiDirectorTimer source : {TiDirectorTimer::idHigh, TiDirectorTimer::idLow}) {
        log.clear();
        director->SetFrameTimer(source);
        director->SetFramePlay(true);
        const int start = display->FrameCount();
        // RunUntil's result is asserted, so a timer that never produces three more presented
        // frames fails the test.
        ASSERT_TRUE(RunUntil([&] { return display->FrameCount() >= start + 3; })) << int(source);
        director->SetFramePlay(false);
        director->SetFrameTimer(TiDirectorTimer::idHigh);
        ASSERT_GE(log.size(), 3u);
    }
    // The handlers capture the test's locals by reference, so they are cleared before those locals
    // go.
    director->OnFramePrepare = nullptr;
    item->OnFramePrepare = nullptr;
    EXPECT_GT(display->FrameCount(), before);
    // With play off the frame timer is left disabled.
    EXPECT_FALSE(director->FrameTimerObject().Enabled());
}

TEST_F(SceneTest, EveryRendererPresentsTheFrameAndALostBackSurfaceComesBack)
{
    for (TiDirectorRenderer renderer :
         {TiDirectorRenderer::irBitmapDC, TiDirectorRenderer::irBitmapX, TiDirectorRenderer::irSurfaceX}) {
        director->SetFrameRenderer(renderer);
        // One scene per renderer, named after it so the names differ; SceneSelect(1) switches to
        // it without a fade.
        TiScene* scene = Scene("scene" + std::to_string(int(renderer)));
        Fill(Layer(scene), MakeRect(0, 0, 20, 20), clLime);
        scene->SceneSelect(1);
        director->FrameInvalidateAll(false);
        ASSERT_TRUE(director->Prepared()) << int(renderer);
        EXPECT_EQ(Shown(5, 5), 0x00FF00u) << int(renderer);
        EXPECT_EQ(Shown(30, 30), 0u) << int(renderer);
    }
    // The back surface loses its pixels; restoring brings a fresh frame.
    display->SurfacesLost();
    // After the surfaces are lost the display shows black at (5,5); RestoreSurfaces makes a fresh
    // frame be presented.
    EXPECT_EQ(Shown(5, 5), 0u);
    display->RestoreSurfaces();
    EXPECT_EQ(Shown(5, 5), 0x00FF00u);

    // Versions below 5 run every renderer as irBitmapDC.
    director->SetFrameRenderer(TiDirectorRenderer::irBitmapDC);
    // While the system version reads 4, asking for irBitmapX keeps irBitmapDC; the version is
    // reset before the check so it does not leak into other tests.
    SetSystemVersion({true, 4, 0});
    director->SetFrameRenderer(TiDirectorRenderer::irBitmapX);
    SetSystemVersion({});
    EXPECT_EQ(director->FrameRenderer(), TiDirectorRenderer::irBitmapDC);
}

TEST_F(SceneTest, MissingPicturesLeaveTheirItemsUnpreparedAndTheFrameRuns)
{
    TiScene* scene = Scene("main");
    TiLayer* layer = Layer(scene);
    Fill(layer, MakeRect(0, 0, kWidth, kHeight), clRed);
    auto* picture = new TiItemFill(form.get());
    picture->Graphic().SetFillStyle(TiGraphicFillStyle::idCopy);
    picture->Graphic().SetFileBitmap("i\\nosuch.png");
    picture->SetViewSizeX(10);
    picture->SetViewSizeY(10);
    picture->SetLayer(layer);
    director->SetSceneStart(scene);
    director->DirectorStart();
    // The missing file leaves only this item unprepared; the frame is still drawn, and the red
    // fill shows under it at (5,5).
    EXPECT_FALSE(picture->Prepared());
    EXPECT_EQ(Frame(5, 5), 0xFF0000u);
}

TEST_F(SceneTest, TheDisplayForwardsTheCursorOfTheDirector)
{
    TiScene* scene = Scene("main");
    director->SetSceneStart(scene);
    director->DirectorStart();
    MouseMove(display, 12, 7);
    // The display passes its mouse position on to the director.
    EXPECT_EQ(director->MousePosition(), MakePointReal(12, 7));
    director->BusyBegin();
    // BusyBegin forces the busy cursor, which the display shows; BusyEnd clears it back to 0.
    EXPECT_EQ(display->Cursor(), kBusyCursor);
    director->BusyEnd();
    EXPECT_EQ(display->Cursor(), 0);
}

TEST_F(SceneTest, GraphicsMeasureAndDrawTextWithTheirCanvas)
{
    TiGraphic page;
    page.SetDrawKind(TiGraphic::kMemory);
    page.SetFillStyle(TiGraphicFillStyle::idCopy);
    page.SetSize(120, 40);
    ASSERT_TRUE(page.Prepare());
    page.SetFillColor(clWhite);
    page.Fill();
    // The font is set inside a LockCanvas/UnlockCanvas pair; the check at the end shows drawing
    // leaves no lock behind.
    ASSERT_TRUE(page.LockCanvas());
    page.Canvas()->Font().SetSize(12);
    page.Canvas()->Font().SetColor(clBlack);
    page.UnlockCanvas();

    const TPoint one = page.MeasureText("Hearth house", MakePoint(0, 0), 0);
    EXPECT_GT(one.X, 20);
    EXPECT_GT(one.Y, 5);
    // Word wrap in a narrow width takes more lines.
    const TPoint wrapped = page.MeasureText("Hearth house", MakePoint(one.X / 2, 0), 2);
    EXPECT_GT(wrapped.Y, one.Y);

    page.DrawTextIn("Hearth", MakeRect(0, 0, 120, 40), 0, 2); // right-aligned
    int dark = 0;
    int darkLeft = 0;
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 120; ++x) {
            // A pixel counts as dark when its low byte is below 128; on the white page that is
            // only text.
            if ((page.Image()->GetPixel(x, y) & 0xFF) < 128) {
                ++dark;
                darkLeft += x < 60;
            }
        }
    }
    EXPECT_GT(dark, 10);
    // With flag 2 every dark pixel is at x 60 or more, in the right half.
    EXPECT_EQ(darkLeft, 0);
    EXPECT_FALSE(page.CanvasLocked());

    // Without 32-bit pixels there is no canvas: the size stays.
    TiGraphic fill;
    fill.SetDrawKind(TiGraphic::kMemory);
    fill.SetFillStyle(TiGraphicFillStyle::idFill);
    ASSERT_TRUE(fill.Prepare());
    // This graphic has no 32-bit pixels and no canvas, so MeasureText hands the given point (7,9)
    // back unchanged.
    EXPECT_EQ(fill.MeasureText("x", MakePoint(7, 9), 0), MakePoint(7, 9));
}

namespace {

// Dark pixels where the frame-rate text goes (at 10, 10) in a picture of a
// white scene.
template <class Pixel>
int DarkPixelsNearTheCorner(Pixel pixel)
{
    // Counts dark pixels in x 8..59 and y 8..29, the box around the rate text; a plain white
    // picture gives 0.
    int dark = 0;
    for (int y = 8; y < 30; ++y)
        for (int x = 8; x < 60; ++x)
            dark += (pixel(x, y) & 0xFF) < 128;
    return dark;
}

} // namespace

// The display writes its measured rate over what it shows while
// ShowFrameRate is on, whatever the renderer; the director writes its frame
// timer's rate into the frame buffer while DebugFrameRate is on.
TEST_F(SceneTest, TheFrameRateTextsShowOnlyWhileTheyAreSwitchedOn)
{
    TiScene* scene = Scene("white");
    Fill(Layer(scene), MakeRect(0, 0, kWidth, kHeight), clWhite);
    director->SetSceneStart(scene);
    director->DirectorStart();
    const auto shown = [&] { return DarkPixelsNearTheCorner([&](int x, int y) { return Shown(x, y); }); };
    const auto framed = [&] { return DarkPixelsNearTheCorner([&](int x, int y) { return Frame(x, y); }); };

    struct TCase {
        TiDirectorRenderer Renderer;
        bool ShowFrameRate;
    };
    // Renderers and ShowFrameRate alternate so each row checks that the text appears or goes when
    // the previous row had it the other way.
    const TCase cases[] = {{TiDirectorRenderer::irBitmapDC, true},  {TiDirectorRenderer::irSurfaceX, false},
                           {TiDirectorRenderer::irSurfaceX, true},  {TiDirectorRenderer::irBitmapDC, false},
                           {TiDirectorRenderer::irBitmapX, false},  {TiDirectorRenderer::irSurfaceX, true},
                           {TiDirectorRenderer::irBitmapX, false}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::to_string(int(c.Renderer)) + (c.ShowFrameRate ? " shown" : " not shown"));
        director->SetFrameRenderer(c.Renderer);
        display->SetShowFrameRate(c.ShowFrameRate);
        director->FrameInvalidateAll(false);
        // RunFor(10) gives the display time to present with its new setting before the pixels are
        // read.
        RunFor(10);
        if (c.ShowFrameRate)
            EXPECT_GT(shown(), 10);
        else
            EXPECT_EQ(shown(), 0);
        // On a surface the frame buffer is the display's back surface.
        if (c.Renderer != TiDirectorRenderer::irSurfaceX) {
            EXPECT_EQ(framed(), 0);
        }
    }

    // The director's own text needs its frame timer running.
    director->SetFrameRenderer(TiDirectorRenderer::irBitmapDC);
    director->SetDebugFrameRate(true);
    director->FrameInvalidateAll(false);
    // DebugFrameRate alone writes nothing while the frame timer is not playing.
    EXPECT_EQ(framed(), 0);
    director->SetFrameInterval(5);
    director->SetFramePlay(true);
    const int start = display->FrameCount();
    // Invalidating on every poll makes each timer tick render, so the director's rate text reaches
    // the frame buffer and then the display.
    ASSERT_TRUE(RunUntil([&] {
        director->FrameInvalidateAll(true);
        return display->FrameCount() >= start + 3;
    }));
    EXPECT_GT(framed(), 10);
    EXPECT_GT(shown(), 10);
    director->SetFramePlay(false);
    director->SetDebugFrameRate(false);
    director->FrameInvalidateAll(false);
    // With play and DebugFrameRate off, a full redraw leaves both the frame buffer and the display
    // clean.
    EXPECT_EQ(framed(), 0);
    EXPECT_EQ(shown(), 0);
}
