// Mouse and key input on a scene display: real window events through the
// director, layers (scaled, clipped, nested) and items; enter and leave,
// clicks, capture, focus with Tab, cursors, the wheel; and the geometry and
// scrolling the routing relies on.
#include "SceneFixtures.h"

#include "core/Exceptions.h"
#include "platform/Cursors.h"

#include <QApplication>

#include <sstream>
#include <string>
#include <vector>

using namespace scenes_test;

namespace {

// Looks up a state's name by its integer value in a table of nine words, so log lines say "move",
// "click" and so on.
const char* StateName(TiMouseState state)
{
    static const char* const names[] = {"move", "enter", "leave", "down", "up",
                                        "click", "double", "wheel", "check"};
    return names[int(state)];
}

// An item that writes every mouse event it gets into a shared log.
class LoggedItem : public TiItem {
public:
    // Keeps a reference to the fixture's log, so every item in a test writes to the one vector
    // that Take reads.
    LoggedItem(TComponent* owner, std::vector<std::string>& log) : TiItem(owner), log_(log) {}

    // Logs before calling the base; the base call has to stay, because the capture test's
    // OnMouseDown and OnMouseUp handlers on a LoggedItem run only through it.
    void DoMouse(const TiMouseEvent& event) override
    {
        std::ostringstream line;
        line << Name() << ' ' << StateName(event.State);
        // Only wheel lines carry the delta, for example "list wheel -120".
        if (event.State == TiMouseState::imsWheel)
            line << ' ' << event.WheelDelta;
        log_.push_back(line.str());
        // The last position and keys are kept so tests can check coordinates in the item's own
        // space and the modifier keys that came with the event.
        lastPosition = event.Position;
        lastKeys = event.Keys;
        TiItem::DoMouse(event);
    }

    TiPointReal lastPosition;
    TiMouseKeys lastKeys;

private:
    std::vector<std::string>& log_;
};

// Every test starts with the scene "scene" set as the director's start scene and the director
// already started.
class InputTest : public SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        scene = Scene("scene");
        director->SetSceneStart(scene);
        director->DirectorStart();
    }

    // Names the item, since each log line starts with the name; places it by the rect's corner and
    // size, turns its mouse on and only then puts it on the layer.
    LoggedItem* Item(const std::string& name, TiLayer* layer, TiRectReal rect)
    {
        auto* item = new LoggedItem(form.get(), log);
        item->SetName(name);
        item->ViewPositionSet(MakePointReal(rect.Left, rect.Top));
        item->ViewSizeSet(MakePointReal(rect.Width, rect.Height));
        item->SetMouseEnabled(true);
        item->SetLayer(layer);
        return item;
    }

    // The log since the last call, one string.
    std::string Take()
    {
        // Joins the entries with ", " and clears the log, so each call returns only the events
        // since the previous call, or "" when none came.
        std::string text;
        for (const std::string& line : log)
            text += (text.empty() ? "" : ", ") + line;
        log.clear();
        return text;
    }

    TiScene* scene = nullptr;
    std::vector<std::string> log;
};

} // namespace

TEST_F(InputTest, ItemRectanglesFollowAlignmentLayersParentsAndTheView)
{
    struct Case {
        const char* what;
        TiAlignHorz horz;
        TiAlignVert vert;
        TiPointReal layerPosition, layerScale, parentPosition, parentScale, viewPosition, viewScale;
        TRect expected;
    };
    // Each item is at (100, 50) with size 80 × 20. ihRight/ivBottom starts the rect at the
    // position, plus the layer's 10: left 110. ihLeft/ivTop ends it there: 100 − 80 = 20. Scaled
    // layer: 10 + 0.5·100 = 60 and 2·50 = 100. Parent (5, 5) at scale 2: 5 + 2·(10 + 100) = 225.
    // View (−100, −50) at scale 0.5: −100 + 0.5·100 = −50.
    const Case cases[] = {
        {"default alignment", TiAlignHorz::ihRight, TiAlignVert::ivBottom, {10, 0}, {1, 1}, {}, {1, 1}, {}, {1, 1},
         {110, 50, 80, 20}},
        {"centred", TiAlignHorz::ihCenter, TiAlignVert::ivCenter, {10, 0}, {1, 1}, {}, {1, 1}, {}, {1, 1},
         {70, 40, 80, 20}},
        {"ending at the position", TiAlignHorz::ihLeft, TiAlignVert::ivTop, {0, 0}, {1, 1}, {}, {1, 1}, {}, {1, 1},
         {20, 30, 80, 20}},
        {"scaled layer", TiAlignHorz::ihRight, TiAlignVert::ivBottom, {10, 0}, {0.5, 2}, {}, {1, 1}, {}, {1, 1},
         {60, 100, 40, 40}},
        {"inside a parent", TiAlignHorz::ihRight, TiAlignVert::ivBottom, {10, 0}, {1, 1}, {5, 5}, {2, 2}, {}, {1, 1},
         {225, 105, 160, 40}},
        {"under the director's view", TiAlignHorz::ihRight, TiAlignVert::ivBottom, {0, 0}, {1, 1}, {}, {1, 1},
         {-100, -50}, {0.5, 0.5}, {-50, -25, 40, 10}},
    };
    // Each case sets all four view values and builds and deletes its own pair of layers, so no
    // case depends on the one before it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        director->SetViewPositionX(c.viewPosition.X);
        director->SetViewPositionY(c.viewPosition.Y);
        director->SetViewScaleX(c.viewScale.X);
        director->SetViewScaleY(c.viewScale.Y);
        TiLayer* parent = Layer(scene);
        parent->ViewPositionSet(c.parentPosition);
        parent->ViewScaleSet(c.parentScale);
        TiLayer* layer = Layer(scene);
        layer->SetParent(parent);
        layer->ViewPositionSet(c.layerPosition);
        layer->ViewScaleSet(c.layerScale);
        TiItem* item = Item("item", layer, {100, 50, 80, 20});
        item->SetViewAlignHorz(c.horz);
        item->SetViewAlignVert(c.vert);
        EXPECT_EQ(item->ScreenRect(), c.expected);
        delete item;
        delete layer;
        delete parent;
    }
}

TEST_F(InputTest, TheItemUnderTheMouseIsFoundThroughScaledClippedAndNestedLayers)
{
    // A scaled parent layer holding a clipped, shifted child layer; items on
    // both, and one on a layer above whose item has a zero scale.
    TiLayer* parent = Layer(scene, 0);
    parent->ViewScaleSet(MakePointReal(2, 2));
    auto* big = Item("big", parent, {0, 0, 10, 10}); // frame (0, 0)-(20, 20)
    TiLayer* child = Layer(scene, 1);
    child->SetParent(parent);
    child->ViewPositionSet(MakePointReal(15, 0)); // frame x 30
    child->SetClip(TiLayerClip::icLayer);
    child->SetClipView(true);
    child->SetClipSizeX(10); // frame (30, 0)-(50, 20)
    child->SetClipSizeY(10);
    // Its own rect reaches (70, 40), but the child's clip leaves only (30, 0)-(50, 20) where it
    // can be hit.
    auto* clipped = Item("clipped", child, {0, 0, 20, 20}); // frame (30, 0)-(70, 40)
    TiLayer* top = Layer(scene, 2);
    auto* flat = Item("flat", top, {0, 40, 20, 20});
    // A zero horizontal scale gives the item no width, so (5, 45), inside its rect, reaches
    // nothing.
    flat->SetViewScaleX(0);
    (void)big;
    (void)clipped;

    struct Case {
        int x, y;
        const char* expected;
    };
    // (21, 5) is just past big's right edge at 20; (55, 5) and (35, 25) are inside clipped's rect
    // but outside its clip, so no enter follows the leave.
    const Case cases[] = {
        {5, 5, "big enter, big move"},     {19, 19, "big move"},
        {21, 5, "big leave"},              {35, 5, "clipped enter, clipped move"},
        {55, 5, "clipped leave"},          {35, 25, ""},
        {5, 45, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        MouseMove(display, c.x, c.y);
        EXPECT_EQ(Take(), c.expected);
    }
    // Positions reach the item in its own coordinates.
    MouseMove(display, 34, 6);
    // (34, 6) minus the child's frame origin (30, 0) is (4, 6), and halving it for the parent's
    // scale of 2 gives (2, 3).
    EXPECT_EQ(clipped->lastPosition, MakePointReal(2, 3));
}

TEST_F(InputTest, OpaqueItemsCoverThoseBelowAndTransparentOnesShareTheEvent)
{
    TiLayer* layer = Layer(scene);
    Item("lower", layer, {0, 0, 40, 40});
    auto* upper = Item("upper", layer, {20, 0, 40, 40});

    MouseMove(display, 10, 10);
    EXPECT_EQ(Take(), "lower enter, lower move");
    MouseMove(display, 30, 10);
    // upper was added later and lies above lower; while it is opaque it takes (30, 10) alone.
    EXPECT_EQ(Take(), "lower leave, upper enter, upper move");

    upper->SetMouseOpaque(false);
    MouseMove(display, 31, 10);
    // A transparent item hears the event first and passes it on to lower, which lies below it.
    EXPECT_EQ(Take(), "upper move, lower enter, lower move");
    MouseMove(display, 70, 10);
    EXPECT_EQ(Take(), "upper leave, lower leave");

    // The pointer leaving the display leaves the items under it.
    MouseMove(display, 30, 10);
    Take();
    // A move on the form, outside the display, makes both hovered items leave.
    MouseMove(form.get(), 100, 80);
    EXPECT_EQ(Take(), "upper leave, lower leave");
}

TEST_F(InputTest, ButtonsKeysAndDoubleClicksArriveAsTheWindowSentThem)
{
    TiLayer* layer = Layer(scene);
    auto* item = Item("item", layer, {0, 0, 40, 40});
    std::vector<std::string> buttons;
    const auto record = [&buttons](const char* what) {
        return TiMouseActionEvent([&buttons, what](TiItem*, TiMouseButton button, TiMouseKeys, TiPointReal) {
            buttons.push_back(std::string(what) + " " + std::to_string(int(button)));
        });
    };
    item->OnMouseDown = record("down");
    item->OnMouseClick = record("click");
    item->OnMouseClickDouble = record("double");
    MouseMove(display, 10, 10);
    MouseClick(display, 10, 10, Qt::RightButton);
    // The handlers get the right button as 3, the middle as 2 and the left as 1.
    EXPECT_EQ(buttons, (std::vector<std::string>{"down 3", "click 3"}));
    buttons.clear();
    MouseClick(display, 10, 10, Qt::MiddleButton);
    EXPECT_EQ(buttons, (std::vector<std::string>{"down 2", "click 2"}));
    buttons.clear();
    // The platform delivers the second press of a double click as a press
    // followed by the double click.
    MouseDoubleClick(display, 10, 10);
    EXPECT_EQ(buttons, (std::vector<std::string>{"down 1", "click 1", "down 1", "double 1", "click 1"}));

    MousePress(display, 10, 10, Qt::LeftButton, Qt::ShiftModifier | Qt::ControlModifier);
    // A press with Shift and Control carries the pressed left button and both modifiers in one
    // set.
    EXPECT_EQ(item->lastKeys, (TiMouseKeys{TiMouseKey::imkLeft, TiMouseKey::imkShift, TiMouseKey::imkControl}));
    MouseRelease(display, 10, 10);
    MouseMove(display, 13, 10, Qt::NoButton, Qt::AltModifier);
    // A move with no button and Alt held carries only imkAlt.
    EXPECT_EQ(item->lastKeys, TiMouseKeys{TiMouseKey::imkAlt});
}

TEST_F(InputTest, AClickNeedsThePressAndReleaseOverTheSameItem)
{
    TiLayer* layer = Layer(scene);
    Item("button", layer, {10, 10, 20, 20});
    struct Case {
        const char* what;
        int releaseX;
        const char* expected;
    };
    const Case cases[] = {
        {"released over it", 15, "button enter, button move, button down, button click, button up"},
        {"released elsewhere", 50, "button enter, button move, button down, button leave"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The pointer starts away from the item in each case, so each log begins with an enter.
        MouseMove(display, 70, 50);
        Take();
        MouseMove(display, 15, 15);
        MousePress(display, 15, 15);
        MouseMove(display, c.releaseX, 15, Qt::LeftButton);
        MouseRelease(display, c.releaseX, 15);
        std::string events = Take();
        // Moving within the item adds a move; the rest is the sequence.
        if (c.releaseX == 15)
            events.erase(events.find(", button move, button click") + 1, 13);
        // When the release is elsewhere the log shows a leave, and neither a click nor an up.
        EXPECT_EQ(events, c.expected);
    }
}

TEST_F(InputTest, TheCaptureItemGetsTheEventsWhereverThePointerIs)
{
    TiLayer* layer = Layer(scene);
    auto* slider = Item("slider", layer, {10, 10, 10, 10});
    Item("other", layer, {40, 10, 10, 10});
    slider->OnMouseDown = TiMouseActionEvent(
        [](TiItem* item, TiMouseButton, TiMouseKeys, TiPointReal) { item->MouseCaptureSet(true); });
    slider->OnMouseUp = TiMouseActionEvent(
        [](TiItem* item, TiMouseButton, TiMouseKeys, TiPointReal) { item->MouseCaptureSet(false); });

    struct Case {
        const char* what;
        std::vector<TPoint> drag;
        const char* expected;
    };
    const Case cases[] = {
        // Over the other item and back: still the slider's, and a click.
        {"over another item", {{45, 15}, {15, 15}}, "slider move, slider move, slider click, slider up"},
        // Off the display the window's leave notice ends the press, so the
        // release is no click; the capture still brings the moves.
        {"outside the display", {{45, 15}, {90, 70}}, "slider move, slider leave, slider enter, slider move, slider up"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MouseMove(display, 15, 15);
        MousePress(display, 15, 15);
        // The OnMouseDown handler took the capture during the press.
        EXPECT_TRUE(slider->MouseCapture());
        Take();
        for (const TPoint& p : c.drag)
            MouseMove(display, p.X, p.Y, Qt::LeftButton);
        const TPoint end = c.drag.back();
        MouseRelease(display, end.X, end.Y);
        EXPECT_EQ(Take(), c.expected);
        // The OnMouseUp handler gave the capture back on release.
        EXPECT_FALSE(slider->MouseCapture());
    }
    // The last release was at (90, 70), and the slider's corner is at (10, 10), so in the slider's
    // space it is (80, 60), even though that lies outside the slider.
    EXPECT_EQ(slider->lastPosition, MakePointReal(80, 60));
    MouseMove(display, 45, 15);
    // With the capture gone, the next move goes to the item under the pointer again.
    EXPECT_EQ(Take(), "slider leave, other enter, other move");
}

TEST_F(InputTest, MouseSettingsDecideWhoHearsTheEvents)
{
    TiLayer* below = Layer(scene, 0);
    TiLayer* above = Layer(scene, 1);
    auto* ground = Item("ground", below, {0, 0, 80, 60});
    auto* spot = Item("spot", above, {0, 0, 20, 20});
    auto* everywhere = Item("everywhere", above, {60, 40, 5, 5});
    everywhere->SetMouseMode(TiMouseMode::imLayer);
    everywhere->SetMouseOpaque(false);

    MouseMove(display, 10, 10);
    // everywhere is in imLayer mode, so it hears the move although (10, 10) lies outside its 5 × 5
    // rect; being transparent it passes the move to spot, and spot, which is opaque, hides ground.
    EXPECT_EQ(Take(), "everywhere enter, everywhere move, spot enter, spot move");
    // A layer with the mouse off lets the events through, and its hovered
    // items still hear when the pointer leaves them.
    above->SetMouseEnabled(false);
    MouseMove(display, 11, 10);
    EXPECT_EQ(Take(), "ground enter, ground move");
    MouseMove(display, 30, 10);
    EXPECT_EQ(Take(), "spot leave, ground move");
    MouseMove(display, 11, 10);
    Take();
    above->SetMouseEnabled(true);
    everywhere->SetMouseEnabled(false);
    spot->SetMouseActive(false);
    // spot is inactive but still opaque, so ground stops hearing the pointer and only its leave is
    // logged.
    MouseMove(display, 12, 10);
    // An inactive item takes the pointer without hearing it.
    EXPECT_EQ(Take(), "ground leave");
    (void)ground;
}

TEST_F(InputTest, TabMovesTheFocusThroughTheLayersAndKeysReachTheFocusedItem)
{
    TiLayer* lower = Layer(scene, 0);
    TiLayer* upper = Layer(scene, 1);
    TiItem* a = Item("a", lower, {0, 0, 10, 10});
    TiItem* skipped = Item("skipped", lower, {10, 0, 10, 10});
    TiItem* b = Item("b", lower, {20, 0, 10, 10});
    TiItem* c = Item("c", upper, {30, 0, 10, 10});
    for (TiItem* item : {a, b, c})
        item->SetKeyEnabled(true);
    std::vector<std::string> keys;
    for (TiItem* item : {a, b, c}) {
        item->OnKeyDown = TiKeyActionEvent([&keys](TiItem* sender, uint16_t code, char) {
            keys.push_back(sender->Name() + " down " + std::to_string(code));
        });
        item->OnKeyPress = TiKeyActionEvent([&keys](TiItem* sender, uint16_t, char typed) {
            keys.push_back(sender->Name() + " typed " + std::string(1, typed));
        });
    }
    // A click gives the display the keyboard.
    QApplication::setActiveWindow(WidgetOf(form.get()));
    MouseClick(display, 70, 50);
    // Lets the pending focus events be handled before the check.
    RunFor(10);
    EXPECT_TRUE(display->Focused());

    // Tab goes backward through the drawing order, Shift+Tab forward, and
    // both wrap round.
    struct Case {
        Qt::KeyboardModifiers modifiers;
        TiItem* focused;
    };
    // With nothing focused, Tab goes to c, the last in drawing order, then to b and a, and wraps
    // to c. Shift+Tab from c wraps to a, then goes to b and c. skipped is never reached because
    // its keys are not enabled.
    const Case cases[] = {{Qt::NoModifier, c},       {Qt::NoModifier, b},   {Qt::NoModifier, a},
                          {Qt::NoModifier, c},       {Qt::ShiftModifier, a}, {Qt::ShiftModifier, b},
                          {Qt::ShiftModifier, c}};
    for (const Case& k : cases) {
        KeyStroke(display, Qt::Key_Tab, k.modifiers);
        EXPECT_EQ(director->FocusItem(), k.focused) << director->FocusItem()->Name();
    }
    EXPECT_FALSE(skipped->Focused());
    // The display wants every key: letters, arrows, Return.
    KeyStroke(display, Qt::Key_X, Qt::NoModifier, "x");
    KeyStroke(display, Qt::Key_Left);
    KeyStroke(display, Qt::Key_Return, Qt::NoModifier, "\r");
    // The keys arrive as codes 88, 37 and 13; only X and Return, which come with text, also give a
    // typed event.
    EXPECT_EQ(keys, (std::vector<std::string>{"c down 88", "c typed x", "c down 37", "c down 13", "c typed \r"}));
    // A press focuses the item under the mouse.
    MouseClick(display, 5, 5);
    EXPECT_TRUE(a->Focused());
    EXPECT_FALSE(c->Focused());
}

TEST_F(InputTest, TabWithOneOrNoFocusableItem)
{
    TiLayer* layer = Layer(scene);
    TiItem* only = Item("only", layer, {0, 0, 10, 10});
    // With no key-enabled item, FocusNext leaves the focus empty.
    director->FocusNext(false);
    EXPECT_EQ(director->FocusItem(), nullptr);
    only->SetKeyEnabled(true);
    director->FocusNext(false);
    EXPECT_TRUE(only->Focused());
    // A single focusable item keeps the focus in both directions.
    director->FocusNext(true);
    EXPECT_TRUE(only->Focused());
}

TEST_F(InputTest, TheDisplayShowsTheCursorOfTheItemUnderTheMouse)
{
    TiLayer* layer = Layer(scene);
    TiItem* hand = Item("hand", layer, {0, 0, 20, 20});
    hand->SetMouseCursor(crHandPoint);
    TiItem* cross = Item("cross", layer, {40, 0, 20, 20});
    cross->SetMouseCursor(crCross);
    struct Case {
        int x;
        TCursor expected;
    };
    // x = 70 is over no item, so the display falls back to crDefault.
    for (const Case& c : {Case{5, crHandPoint}, Case{45, crCross}, Case{70, crDefault}}) {
        MouseMove(display, c.x, 5);
        EXPECT_EQ(display->Cursor(), c.expected) << c.x;
    }
    // A changed item cursor shows at once; the forced cursor wins everywhere.
    MouseMove(display, 5, 5);
    hand->SetMouseCursor(crSizeWE);
    EXPECT_EQ(display->Cursor(), crSizeWE);
    director->CursorForcedSet(kBusyCursor);
    EXPECT_EQ(display->Cursor(), kBusyCursor);
    // Setting the forced cursor to 0 clears it, and the item's cursor shows again.
    director->CursorForcedSet(0);
    EXPECT_EQ(display->Cursor(), crSizeWE);
}

TEST_F(InputTest, TheWheelReachesTheItemUnderTheMouse)
{
    TiLayer* layer = Layer(scene);
    Item("list", layer, {0, 0, 40, 40});
    // Called before any wheel event, so that wheel events reach the display.
    ForwardWheelToDisplay();
    MouseMove(display, 10, 10);
    Take();
    MouseWheel(display, 10, 10, -120);
    EXPECT_EQ(Take(), "list wheel -120");
    // (60, 10) is past the list's right edge at 40, so nothing hears the wheel.
    MouseWheel(display, 60, 10, 120);
    EXPECT_EQ(Take(), "");
}

TEST_F(InputTest, ScrollingKeepsTheContentWithinTheClipRule)
{
    TiLayer* layer = Layer(scene);
    layer->SetClip(TiLayerClip::icLayer);
    layer->SetClipSizeX(50);
    layer->SetClipSizeY(50);
    TiItem* content = Item("content", layer, {20, 0, 20, 20});
    struct Case {
        TiLayerScroll rule;
        double dx;
        double expected;
    };
    // The clip is 50 wide and the content spans x 20 to 40. isInside clamps −50 to −20, which
    // brings the content's left to 0, and +50 to 10, which brings its right to 50. isNone keeps 0
    // and isFree takes the whole −50.
    const Case cases[] = {
        {TiLayerScroll::isInside, -50, -20}, {TiLayerScroll::isInside, 50, 10},
        {TiLayerScroll::isNone, -50, 0},     {TiLayerScroll::isFree, -50, -50},
        {TiLayerScroll::isOutside, 5, 0},
    };
    for (const Case& c : cases) {
        layer->ViewPositionSet(TiPointReal());
        layer->SetScrollHorz(c.rule);
        layer->LayerScroll(c.dx, 0);
        EXPECT_EQ(layer->ViewPositionX(), c.expected) << int(c.rule) << " " << c.dx;
    }
    // The scroll position is the content's place in the clip.
    layer->ViewPositionSet(TiPointReal());
    // With the view at the origin, the content's offset of 20 inside the clip is the scroll
    // position.
    EXPECT_EQ(layer->ScrollPosition(), MakePointReal(20, 0));
    // Setting the scroll position to 0 shifts the view so the content starts at the clip's corner.
    layer->ScrollPositionSet(MakePointReal(0, 0));
    EXPECT_EQ(content->ScreenRect(), MakeRect(0, 0, 20, 20));
}

TEST_F(InputTest, ItemOrderIsClampedAndRenumbered)
{
    TiLayer* layer = Layer(scene);
    TiItem* first = Item("first", layer, {0, 0, 1, 1});
    TiItem* second = Item("second", layer, {0, 0, 1, 1});
    TiItem* third = Item("third", layer, {0, 0, 1, 1});
    // 99 is clamped to the last index, 2, and the other two items move down one place.
    first->SetOrder(99);
    EXPECT_EQ(layer->ItemGet(0), second);
    EXPECT_EQ(layer->ItemGet(1), third);
    EXPECT_EQ(layer->ItemGet(2), first);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(layer->ItemGet(i)->Order(), i);
    try {
        layer->ItemGet(3);
        ADD_FAILURE() << "no error";
    } catch (const Exception& e) {
        // The message gives the bad index and the valid range 0..2.
        EXPECT_STREQ(e.what(), "TiItem index (3) is out of bounds (0..2) in TiLayer.ItemGet.");
    }
}

TEST_F(InputTest, AClippedLayerDrawsInsideItsClipAndMovesWithItsParent)
{
    TiLayer* parent = Layer(scene, 0);
    TiLayer* child = Layer(scene, 1);
    child->SetParent(parent);
    child->SetClip(TiLayerClip::icLayer);
    child->SetClipView(true);
    child->SetClipSizeX(20);
    child->SetClipSizeY(20);
    Fill(child, MakeRect(0, 0, 40, 40), clRed);
    director->FrameStep();
    struct Case {
        int x, y;
        uint32_t expected;
    };
    // The 40 × 40 red fill shows only inside the 20 × 20 clip; x or y of 25 stays black.
    for (const Case& c : {Case{5, 5, 0xFF0000u}, Case{19, 19, 0xFF0000u}, Case{25, 5, 0u}, Case{5, 25, 0u}})
        EXPECT_EQ(Shown(c.x, c.y), c.expected) << c.x << ", " << c.y;
    // Moving the parent moves the child and its clip; the old place is
    // redrawn too.
    parent->ViewPositionSet(MakePointReal(30, 10));
    director->FrameStep();
    // After the parent moves to (30, 10), the clip covers (30, 10)-(50, 30), so (35, 15) and (49,
    // 29) are red, (55, 15) is black, and the old place at (5, 5) has been redrawn black.
    for (const Case& c : {Case{5, 5, 0u}, Case{35, 15, 0xFF0000u}, Case{49, 29, 0xFF0000u}, Case{55, 15, 0u}})
        EXPECT_EQ(Shown(c.x, c.y), c.expected) << c.x << ", " << c.y;
}

TEST_F(InputTest, PopUpsFollowThePointerAndDragScrollingFollowsTheMouse)
{
    TiLayer* layer = Layer(scene);
    layer->ViewPositionSet(MakePointReal(10, 0));
    TiItem* tip = Item("tip", layer, {0, 0, 10, 10});
    tip->SetVisible(false);
    TiItem* sender = Item("sender", layer, {0, 0, 10, 10});
    std::vector<TiItem*> touches;
    tip->OnTouch = TiItemTouchEvent([&touches](TiItem*, TiItem* from) { touches.push_back(from); });
    int transforms = 0;
    // The counter is reached through the void* data; it counts the layer's change notices during
    // the drag.
    layer->Notifies().Add(layer, TiNotifyMethod{[](void* data, TObject*) { ++*static_cast<int*>(data); }, &transforms});

    MouseMove(display, 30, 20);
    tip->TouchShow(sender);
    EXPECT_TRUE(tip->Visible());
    // The tip takes the pointer's x and lands 10 below it: (30, 20) gives (30, 30), and (40, 25)
    // gives (40, 35) below.
    EXPECT_EQ(tip->ViewPosition(), MakePointReal(30, 30));
    EXPECT_EQ(touches, std::vector<TiItem*>{sender});
    MouseMove(display, 40, 25);
    tip->TouchFollow(sender);
    EXPECT_EQ(tip->ViewPosition(), MakePointReal(40, 35));
    // Hidden with its layer.
    scene->ShownSet(false);
    // Hiding the scene hides the tip and ends its touch.
    EXPECT_FALSE(tip->Visible());
    EXPECT_FALSE(tip->Touched());
    scene->ShownSet(true);

    // Dragging scrolls a free layer by the mouse's way since the start.
    layer->SetScrollHorz(TiLayerScroll::isFree);
    layer->SetScrollVert(TiLayerScroll::isFree);
    transforms = 0;
    MouseMove(display, 20, 20);
    layer->DragScrollBegin();
    for (TPoint p : {TPoint{25, 22}, TPoint{32, 17}}) {
        MouseMove(display, p.X, p.Y);
        layer->DragScrollMove();
    }
    layer->DragScrollEnd();
    // The drag starts at (20, 20) and ends at (32, 17), a way of (12, −3); added to the layer's
    // start of (10, 0) this gives (22, −3).
    EXPECT_EQ(layer->ViewPosition(), MakePointReal(22, -3));
    EXPECT_GT(transforms, 0);
    MouseMove(display, 60, 50);
    layer->DragScrollMove();
    // After DragScrollEnd, a further DragScrollMove no longer moves the layer.
    EXPECT_EQ(layer->ViewPosition(), MakePointReal(22, -3));
    // Removes the callback, which points at the local counter, before the test ends.
    layer->Notifies().Remove(layer);
}

namespace {

// An item whose media load fails a given number of times.
class PreparingItem : public TiItem {
public:
    PreparingItem(TComponent* owner, int failures) : TiItem(owner), failures_(failures) {}
    // Checks the count before lowering it: with failures 1, the first call sees 1 and fails, and
    // the next sees 0 and succeeds.
    bool DoPrepareOn() override { return failures_-- <= 0; }
    void DoPrepareOff() override { ++released; }
    int released = 0;

private:
    int failures_;
};

} // namespace

TEST_F(InputTest, ItemsLoadWithTheirSceneAndKeepTheirMediaOnlyWhenBothCache)
{
    struct Case {
        bool itemCaches, sceneCaches, keptWhenHidden;
    };
    // Only when both the item and the scene cache does the item stay prepared, and keep its media,
    // after the scene is hidden.
    for (const Case& c : {Case{false, false, false}, Case{true, false, false}, Case{false, true, false},
                          Case{true, true, true}}) {
        SCOPED_TRACE(testing::Message() << c.itemCaches << c.sceneCaches);
        TiScene* other = Scene("other");
        other->SetPrepareCache(c.sceneCaches);
        auto* item = new PreparingItem(form.get(), 0);
        item->SetPrepareCache(c.itemCaches);
        item->SetLayer(Layer(other));
        other->ShownSet(true);
        EXPECT_TRUE(item->Prepared());
        other->ShownSet(false);
        EXPECT_EQ(item->Prepared(), c.keptWhenHidden);
        EXPECT_EQ(item->released, c.keptWhenHidden ? 0 : 1);
        // Each case deletes its scene, so the next case starts with a new one.
        delete other;
    }

    // A failed load leaves the item unprepared and silent; the next
    // preparation tries again.
    std::vector<std::string> told;
    auto* item = new PreparingItem(form.get(), 1);
    item->OnPreparedOn = TNotifyEvent([&told](TObject*) { told.push_back("on"); });
    item->OnPreparedOff = TNotifyEvent([&told](TObject*) { told.push_back("off"); });
    TiScene* later = Scene("later");
    item->SetLayer(Layer(later));
    later->ShownSet(true);
    // The failed load leaves the item unprepared and raises no "on".
    EXPECT_FALSE(item->Prepared());
    later->ShownSet(false);
    later->ShownSet(true);
    EXPECT_TRUE(item->Prepared());
    // The second showing loads the item and raises the only "on".
    EXPECT_EQ(told, (std::vector<std::string>{"on"}));
    later->ShownSet(false);
    // Hiding the scene releases the item and raises "off"; the earlier hide, of an unprepared
    // item, raised nothing.
    EXPECT_EQ(told, (std::vector<std::string>{"on", "off"}));
}
