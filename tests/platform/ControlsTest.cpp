// Windowed and windowless controls on a real offscreen form: hit testing,
// mouse routing in control coordinates, capture, enter and leave, clicks,
// wheel and keys, painting of windowless children.
#include "core/CodePages.h"
#include "core/Exceptions.h"
#include "platform/Canvases.h"
#include "platform/Forms.h"
#include "support/InputEvents.h"
#include "support/OffscreenApplication.h"

#include <QHelpEvent>
#include <QToolTip>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using TLog = std::vector<std::string>;

// A windowless box that paints itself in one colour and logs its events.
class TBox : public TControl {
public:
    // Mouse handlers log the event with coordinates in the box's own space, so tests compare whole
    // event sequences in one shared log.
    TBox(TWinControl* parent, const std::string& name, TRect bounds, TColor fill, TLog& log)
        : TControl(nullptr), fill_(fill), log_(log)
    {
        SetName(name);
        // Bounds are left, top, width, height in the parent's client space: lower spans x 20..119
        // and y 20..79, upper spans x 60..159 and y 40..99.
        SetBoundsRect(bounds);
        SetParent(parent);
        // x and y are local: a form point of 30,30 on lower, which sits at 20,20, arrives as
        // 10,10.
        OnMouseDown = TMouseEvent([this](TObject*, TMouseButton, TShiftState, int x, int y) {
            log_.push_back(Name() + " down " + std::to_string(x) + "," + std::to_string(y));
        });
        OnMouseUp = TMouseEvent([this](TObject*, TMouseButton, TShiftState, int x, int y) {
            log_.push_back(Name() + " up " + std::to_string(x) + "," + std::to_string(y));
        });
        OnMouseMove = TMouseMoveEvent([this](TObject*, TShiftState, int x, int y) {
            log_.push_back(Name() + " move " + std::to_string(x) + "," + std::to_string(y));
        });
        OnClick = TNotifyEvent([this](TObject*) { log_.push_back(Name() + " click"); });
        OnDblClick = TNotifyEvent([this](TObject*) { log_.push_back(Name() + " dblclick"); });
    }
    void MouseEnter() override { log_.push_back(Name() + " enter"); }
    void MouseLeave() override { log_.push_back(Name() + " leave"); }
    // Fills the whole client rect in the box's colour; the snapshot test reads these colours back
    // from the form.
    void PaintControl(TCanvas& canvas) override
    {
        canvas.Brush().Color = fill_;
        canvas.FillRect(ClientRect());
    }
    // A control whose own handling of the release fails before the
    // platform's part of it runs.
    void MouseMessage(const TMouseMessage& message) override
    {
        // The throw comes before TControl::MouseMessage runs, so the base class never sees this
        // release; the failing-release test checks that the mouse is freed anyway.
        if (FailOnRelease && message.Kind == TMouseMessageKind::mmUp)
            throw Exception("no");
        TControl::MouseMessage(message);
    }
    bool FailOnRelease = false;
    // Only the left half answers the hit test when Partial is set.
    bool HitTest(int x, int y) const override { return !Partial || x < Width() / 2; }
    bool Partial = false;

private:
    TColor fill_;
    // A reference into the fixture's log, which is declared before the form and so outlives both
    // boxes.
    TLog& log_;
};

class ControlsTest : public testing::Test {
protected:
    // lower is created first and so lies beneath upper, whose rectangle overlaps it at 60..119 by
    // 40..79.
    void SetUp() override
    {
        UseOffscreenApplication();
        form = std::make_unique<TForm>(nullptr);
        form->SetBorderStyle(TBorderStyle::bsNone);
        form->SetBounds(10, 10, 200, 150);
        form->SetColor(clWhite);
        form->Show();
        lower = new TBox(form.get(), "lower", MakeRect(20, 20, 100, 60), clRed, log);
        upper = new TBox(form.get(), "upper", MakeRect(60, 40, 100, 60), clBlue, log);
        // RunFor lets the form show and settle; the move to 5,5 puts the pointer on bare form, so
        // the first move in each test raises a fresh enter, and clear drops the setup noise.
        RunFor(10);
        MouseMove(form.get(), 5, 5);
        log.clear();
    }
    void TearDown() override
    {
        form.reset();
        // Lets queued events run after the form is destroyed, before the next test creates its
        // own.
        RunFor(1);
    }

    TLog log;
    std::unique_ptr<TForm> form;
    TBox* lower = nullptr;
    TBox* upper = nullptr;
};

} // namespace

TEST_F(ControlsTest, TheTopmostVisibleEnabledChildIsHit)
{
    // Both boxes cover 70,50; upper wins because it is on top.
    EXPECT_EQ(form->ControlAtPos(MakePoint(70, 50)), upper);
    EXPECT_EQ(form->ControlAtPos(MakePoint(30, 30)), lower);
    EXPECT_EQ(form->ControlAtPos(MakePoint(5, 5)), nullptr);
    EXPECT_EQ(form->ControlAtPos(MakePoint(159, 99)), upper);
    // upper's last pixel is 159,99, so 160,100 lies just outside its right and bottom edges.
    EXPECT_EQ(form->ControlAtPos(MakePoint(160, 100)), nullptr); // right and bottom edges lie outside

    upper->SetEnabled(false);
    EXPECT_EQ(form->ControlAtPos(MakePoint(70, 50)), lower);
    // With the second argument set, disabled controls are hit too, so the disabled upper is
    // returned again.
    EXPECT_EQ(form->ControlAtPos(MakePoint(70, 50), true), upper);
    upper->SetEnabled(true);
    upper->Hide();
    EXPECT_EQ(form->ControlAtPos(MakePoint(70, 50)), lower);
    upper->Show();
    upper->Partial = true; // only x < 50 of its own 100 hits
    EXPECT_EQ(form->ControlAtPos(MakePoint(70, 50)), upper);
    // Local x is 115 - 60 = 55, not below 50, so upper refuses the hit and the search falls
    // through to lower, which reaches x 119.
    EXPECT_EQ(form->ControlAtPos(MakePoint(115, 50)), lower);
    // BringToFront puts lower on top, so it wins at 70,50 even though upper would also answer
    // there.
    lower->BringToFront();
    EXPECT_EQ(form->ControlAtPos(MakePoint(70, 50)), lower);
}

TEST_F(ControlsTest, MouseMessagesArriveInControlCoordinatesWithEnterAndLeave)
{
    MouseMove(form.get(), 30, 30);
    MouseMove(form.get(), 70, 50);
    MouseMove(form.get(), 170, 120);
    // Only the topmost control under the pointer hears enter: at 70,50 lower also lies beneath,
    // yet it gets a leave while upper gets the enter; 170,120 is over neither box.
    EXPECT_EQ(log, (TLog{"lower enter", "lower move 10,10", "lower leave", "upper enter", "upper move 10,10",
                         "upper leave"}));
}

TEST_F(ControlsTest, AClickNeedsPressAndReleaseOnTheControl)
{
    MouseClick(form.get(), 70, 50);
    // MouseClick moves first, which gives enter and move; OnClick is logged before OnMouseUp.
    EXPECT_EQ(log, (TLog{"upper enter", "upper move 10,10", "upper down 10,10", "upper click", "upper up 10,10"}));

    // Pressed on upper, dragged onto lower and released: upper keeps the
    // capture (it alone hears of leaving it) and there is no click.
    log.clear();
    MousePress(form.get(), 70, 50);
    MouseMove(form.get(), 30, 30, Qt::LeftButton);
    MouseRelease(form.get(), 30, 30);
    // Capture keeps upper as the target: the form point 30,30 arrives as 30-60, 30-40 = -30,-10,
    // and lower hears its enter only after the release.
    EXPECT_EQ(log, (TLog{"upper down 10,10", "upper leave", "upper move -30,-10", "upper up -30,-10",
                         "lower enter"}));
}

TEST_F(ControlsTest, DoubleClickFiresOneClickAndOneDblClick)
{
    MouseDoubleClick(form.get(), 30, 30);
    // The second press raises dblclick in place of a second click, so OnClick runs once.
    EXPECT_EQ(log, (TLog{"lower enter", "lower move 10,10", "lower down 10,10", "lower click", "lower up 10,10",
                         "lower down 10,10", "lower dblclick", "lower up 10,10"}));
}

TEST_F(ControlsTest, ADisabledControlPassesTheClickToTheOneBeneath)
{
    // The disabled upper is skipped by the hit test, so press and release both reach lower at
    // local 50,30.
    upper->SetEnabled(false);
    MouseClick(form.get(), 70, 50);
    EXPECT_NE(std::find(log.begin(), log.end(), "lower click"), log.end());
    EXPECT_EQ(std::find(log.begin(), log.end(), "upper click"), log.end());
}

TEST_F(ControlsTest, AReleaseWhoseHandlerFailsLeavesTheMouseFree)
{
    std::vector<std::string> errors;
    // The handler collects the message of every error raised during event handling; it is cleared
    // further on, so that no later test calls a lambda that refers to this test's local vector.
    Application().OnException = TExceptionEvent(
        [&](TObject*, const std::exception& error) { errors.push_back(error.what()); });
    upper->FailOnRelease = true;
    MouseClick(form.get(), 70, 50);
    // The second click lands on lower; its "lower click" proves that the failed release on upper
    // did not leave upper holding the capture.
    MouseClick(form.get(), 30, 30);
    Application().OnException = {};
    EXPECT_EQ(errors, std::vector<std::string>{"no"});
    EXPECT_NE(std::find(log.begin(), log.end(), "lower click"), log.end());
}

TEST_F(ControlsTest, PressOnTheWindowItselfKeepsTheMouseThereUntilRelease)
{
    std::vector<std::string> formLog;
    form->OnMouseMove = TMouseMoveEvent([&](TObject*, TShiftState, int x, int y) {
        formLog.push_back("form move " + std::to_string(x) + "," + std::to_string(y));
    });
    // 5,5 is on no box, so the press belongs to the form; dragging across lower sends the move to
    // the form in form coordinates, and lower gets no move.
    MousePress(form.get(), 5, 5);
    MouseMove(form.get(), 30, 30, Qt::LeftButton);
    MouseRelease(form.get(), 30, 30);
    EXPECT_EQ(formLog, (TLog{"form move 30,30"}));
    EXPECT_EQ(std::count(log.begin(), log.end(), "lower move 10,10"), 0);
}

TEST_F(ControlsTest, WindowlessChildrenArePaintedBottomUpClippedToTheirBounds)
{
    const QImage shot = Snapshot(form.get());
    // TColor values map to RGB as clWhite, clRed and clBlue; 5,5 shows the form's own colour.
    EXPECT_EQ(shot.pixel(5, 5), qRgb(255, 255, 255));
    EXPECT_EQ(shot.pixel(30, 30), qRgb(255, 0, 0));
    EXPECT_EQ(shot.pixel(70, 50), qRgb(0, 0, 255)); // upper lies over lower
    EXPECT_EQ(shot.pixel(159, 99), qRgb(0, 0, 255));
    EXPECT_EQ(shot.pixel(160, 100), qRgb(255, 255, 255));

    // upper now spans x 100..199, which uncovers red lower at 70,50; RunFor gives the repaint time
    // to happen.
    upper->SetLeft(100);
    RunFor(20);
    const QImage moved = Snapshot(form.get());
    EXPECT_EQ(moved.pixel(70, 50), qRgb(255, 0, 0));
    EXPECT_EQ(moved.pixel(150, 50), qRgb(0, 0, 255));
}

TEST_F(ControlsTest, InvalidationIsPaintedOnUpdateOrWhenTheQueueIsEmpty)
{
    int paints = 0;
    form->OnPaint = TNotifyEvent([&](TObject*) { ++paints; });
    form->InvalidateRect(MakeRect(0, 0, 10, 10));
    // The two 10x10 rects at 0,0 and 5,5 together reach 14,14, so their union is 0,0 with size
    // 15x15.
    form->InvalidateRect(MakeRect(5, 5, 10, 10));
    TRect pending;
    for (const TRect& r : form->UpdateRects())
        pending = RectUnion(pending, r);
    EXPECT_EQ(pending, MakeRect(0, 0, 15, 15));
    // Invalidation alone does not paint; the rects only wait in UpdateRects.
    EXPECT_EQ(paints, 0);
    // Update paints at once, raising one OnPaint, and clears the pending rects.
    form->Update();
    EXPECT_EQ(paints, 1);
    EXPECT_TRUE(form->UpdateRects().empty());

    form->InvalidateRect(MakeRect(0, 0, 10, 10));
    // Validating the same rect removes it again, so the idle loop finds nothing to paint and
    // paints stays at 1.
    form->ValidateRect(MakeRect(0, 0, 10, 10));
    RunFor(20);
    EXPECT_EQ(paints, 1);
    form->InvalidateRect(MakeRect(0, 0, 10, 10));
    RunFor(20);
    // Without Update, the pending rect is painted when RunFor lets the queue run empty.
    EXPECT_EQ(paints, 2);
}

TEST_F(ControlsTest, WheelAndKeysReachTheForm)
{
    std::vector<int> wheel;
    // handled is set to true; the delta of -120 arrives unchanged.
    form->OnMouseWheel = TMouseWheelEvent([&](TObject*, TShiftState, int delta, TPoint, bool& handled) {
        wheel.push_back(delta);
        handled = true;
    });
    MouseWheel(form.get(), 30, 30, -120);
    EXPECT_EQ(wheel, (std::vector<int>{-120}));

    std::vector<int> keys;
    std::string typed;
    form->OnKeyDown = TKeyEvent([&](TObject*, uint16_t& key, TShiftState shift) {
        // Adding 1000 for Ctrl lets one vector check both the key and the modifier.
        keys.push_back(key + (shift.Contains(TShiftStateFlag::ssCtrl) ? 1000 : 0));
    });
    form->OnKeyPress = TKeyPressEvent([&](TObject*, char& key) { typed += key; });
    KeyStroke(form.get(), Qt::Key_C, Qt::ControlModifier);
    KeyStroke(form.get(), Qt::Key_Left);
    KeyStroke(form.get(), Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    // Key codes are upper case ('A') while the typed text is "a"; the first two strokes carry no
    // text, so they raise no OnKeyPress.
    EXPECT_EQ(keys, (std::vector<int>{1000 + 'C', VK_LEFT, 'A'}));
    EXPECT_EQ(typed, "a");
}

TEST_F(ControlsTest, TheHintOfTheControlUnderTheMouseIsShown)
{
    // Only the part before "|" is shown as the tooltip; the text is stored in the controls' code
    // page and compared as UTF-8.
    upper->SetHint(CodePageFromUtf8("Pokaż projekt|a longer help text"));
    upper->SetShowHint(true);
    lower->SetHint("not shown");
    auto ask = [&](int x, int y) {
        // Sends a tool-tip help event directly to the form's widget, with the local point and the
        // matching global point.
        QHelpEvent event(QEvent::ToolTip, QPoint(x, y), WidgetOf(form.get())->mapToGlobal(QPoint(x, y)));
        QCoreApplication::sendEvent(WidgetOf(form.get()), &event);
    };
    ask(70, 50);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), QString::fromUtf8("Pokaż projekt"));
    ask(30, 30); // lower does not show hints
    // lower has hints switched off, so asking over it hides the tooltip; RunUntil waits for that
    // to take effect.
    EXPECT_TRUE(RunUntil([] { return !QToolTip::isVisible(); }));
}
