#include "platform/MouseTracking.h"

#include "platform/Application.h"
#include "platform/Controls.h"
#include "platform/PixelScales.h"
#include "platform/WinControls.h"
#include "platform/Widgets.h"

#include <QApplication>
#include <QWidget>

namespace {

struct MouseState {
    TComponentRef<TControl> capture;
    TComponentRef<TControl> entered;
    TComponentRef<TWinControl> window; // the window the mouse was last over
};

MouseState& State()
{
    static MouseState* state = new MouseState;
    return *state;
}

// The control under the global point: the deepest windowed control there,
// or the windowless child of it that the point hits.
TControl* ControlUnder(QWidget* receiver, const QPoint& global, TWinControl*& window)
{
    QWidget* widget = nullptr;
    if (receiver) {
        QWidget* top = receiver->window();
        const QPoint local = top->mapFromGlobal(global);
        if (top->rect().contains(local))
            widget = top->childAt(local) ? top->childAt(local) : top;
    }
    if (!widget)
        widget = QApplication::widgetAt(global);
    window = ControlOfWidget(widget);
    if (!window)
        return nullptr;
    const TPoint p = window->ScreenToClient(EngineScreenPoint(global, WidgetOf(window)));
    TControl* child = window->ControlAtPos(p, true);
    return child ? child : window;
}

void Enter(TControl* control)
{
    MouseState& state = State();
    if (control == state.entered.Get())
        return;
    TControl* left = state.entered;
    state.entered = control;
    if (left)
        RunHandler([&] { left->MouseLeave(); });
    // The leave handler may have destroyed the control.
    if (control && state.entered.Get() == control)
        RunHandler([&] { control->MouseEnter(); });
}

void Follow(TControl* under)
{
    TControl* capture = State().capture;
    Enter(capture ? (under == capture ? capture : nullptr) : under);
}

} // namespace

TControl* CaptureControl()
{
    return State().capture;
}

void SetCaptureControl(TControl* control)
{
    // The toolkit already sends every mouse event to the window that got
    // the button press until its release; within that window the messages
    // go to the capturing control.
    State().capture = control;
}

void TrackMouse(QWidget* receiver, const QPoint& global)
{
    TWinControl* window = nullptr;
    TControl* under = ControlUnder(receiver, global, window);
    State().window = window;
    Follow(under);
    if (window && State().window.Get() == window)
        window->Link().ShowCursorOf(under == window ? nullptr : under);
}

void TrackMouseOutside()
{
    State().window = nullptr;
    Follow(nullptr);
}

TControl* MouseControl()
{
    return State().entered;
}

void ForgetMouseControl(TControl* control)
{
    MouseState& state = State();
    if (state.capture.Get() == control)
        state.capture = nullptr;
    if (state.entered.Get() == control)
        state.entered = nullptr;
}

void MouseControlCursorChanged(TControl* control)
{
    MouseState& state = State();
    TWinControl* window = state.window;
    if (!window || !control)
        return;
    if (control == window)
        window->Link().ShowCursorOf(state.entered.Get() == window ? nullptr : state.entered.Get());
    else if (control == state.entered.Get() && control->Parent() == window)
        window->Link().ShowCursorOf(control);
}
