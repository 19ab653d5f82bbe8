/*
 * Implements forms as top-level Qt windows. The constructor prepares the widget, registers the
 * form and subscribes to the application's activation, and Construct then reads the form's stream
 * with loading set, realigns, runs AfterStreamRead and OnCreate, and only then applies a Visible
 * the stream set. Border style, form style and window state become Qt window flags and states, and
 * every widget move recomputes the crisp pixel scale. Close runs CloseQuery, then OnClose, then
 * ends the application, hides, minimises or Releases; Release defers Free to the event loop, and
 * Free fires OnDestroy before deleting.
 */
#include "platform/Forms.h"

#include "core/CodePages.h"
#include "platform/Application.h"
#include "platform/Canvases.h"
#include "platform/CursorShapes.h"
#include "platform/FormStreams.h"
#include "platform/Idents.h"
#include "platform/PixelScales.h"
#include "components/Properties.h"
#include "platform/QtBridge.h"
#include "platform/Screens.h"
#include "platform/Widgets.h"

#include <QTimer>
#include <QWidget>
#include <QWindow>

const TClassInfo& TCustomForm::StaticClassInfo()
{
    // Built once, at the first call, this is the table the stream reader sets properties through
    // by name; Color and Cursor also accept the names of Idents.cpp, so a stream may say clBtnFace
    // or crHandPoint instead of a number.
    static const TClassInfo info = TClassInfo::Make<TCustomForm>("TCustomForm", {
        Property("BorderStyle", &TCustomForm::BorderStyle, &TCustomForm::SetBorderStyle),
        Property("Caption", &TCustomForm::Caption, &TCustomForm::SetCaption),
        Property("ClientHeight", &TCustomForm::ClientHeight, &TCustomForm::SetClientHeight),
        Property("ClientWidth", &TCustomForm::ClientWidth, &TCustomForm::SetClientWidth),
        Property("Color", &TCustomForm::Color, &TCustomForm::SetColor).WithIdents(&ColorIdents()),
        Property("Cursor", &TCustomForm::Cursor, &TCustomForm::SetCursor).WithIdents(&CursorIdents()),
        Property("Enabled", &TCustomForm::Enabled, &TCustomForm::SetEnabled),
        Property("Font", &TCustomForm::Font),
        Property("FormStyle", &TCustomForm::FormStyle, &TCustomForm::SetFormStyle),
        Property("Hint", &TCustomForm::Hint, &TCustomForm::SetHint),
        Property("KeyPreview", &TCustomForm::KeyPreview, &TCustomForm::SetKeyPreview),
        Property("OldCreateOrder", &TCustomForm::OldCreateOrder),
        Property("PixelsPerInch", &TCustomForm::PixelsPerInch),
        Property("Position", &TCustomForm::Position, &TCustomForm::SetPosition),
        Property("ShowHint", &TCustomForm::ShowHint, &TCustomForm::SetShowHint),
        Property("TextHeight", &TCustomForm::TextHeight),
        Property("Visible", &TCustomForm::Visible, &TCustomForm::SetVisible),
        Property("WindowState", &TCustomForm::WindowState, &TCustomForm::SetWindowState),
        Property("OnActivate", &TCustomForm::OnActivate),
        Property("OnClick", &TCustomForm::OnClick),
        Property("OnClose", &TCustomForm::OnClose),
        Property("OnCloseQuery", &TCustomForm::OnCloseQuery),
        Property("OnCreate", &TCustomForm::OnCreate),
        Property("OnDblClick", &TCustomForm::OnDblClick),
        Property("OnDeactivate", &TCustomForm::OnDeactivate),
        Property("OnDestroy", &TCustomForm::OnDestroy),
        Property("OnHide", &TCustomForm::OnHide),
        Property("OnKeyDown", &TCustomForm::OnKeyDown),
        Property("OnKeyPress", &TCustomForm::OnKeyPress),
        Property("OnKeyUp", &TCustomForm::OnKeyUp),
        Property("OnMouseDown", &TCustomForm::OnMouseDown),
        Property("OnMouseMove", &TCustomForm::OnMouseMove),
        Property("OnMouseUp", &TCustomForm::OnMouseUp),
        Property("OnMouseWheel", &TCustomForm::OnMouseWheel),
        Property("OnPaint", &TCustomForm::OnPaint),
        Property("OnResize", &TCustomForm::OnResize),
        Property("OnShow", &TCustomForm::OnShow),
    });
    return info;
}

const TClassInfo& TForm::StaticClassInfo()
{
    // TForm registers under its own class name with no properties of its own listed here.
    static const TClassInfo info = TClassInfo::Make<TForm>("TForm", {});
    return info;
}

TCustomForm::TCustomForm(TComponent* owner) : TWinControl(owner)
{
    QWidget* widget = WidgetOf(this);
    widget->setFocusPolicy(Qt::StrongFocus);
    // With delete-on-close off, a window-system close leaves the widget and this object alive;
    // closing goes through WindowCloseRequest and Close instead.
    widget->setAttribute(Qt::WA_DeleteOnClose, false);
    SetVisible(false);
    ApplyWindowFlags();
    RegisterForm(this);
    // The handler's id is kept so the destructor can remove it; the lambda captures this, so it
    // must not outlive the form.
    activationHandler_ = Application().AddActivationHandler([this](bool active) { ApplicationActivated(active); });
}

TCustomForm::~TCustomForm()
{
    // The activation handler goes first so no activation reaches a form being torn down, and the
    // main-form pointer is cleared so the application does not keep a pointer to a deleted form.
    Application().RemoveActivationHandler(activationHandler_);
    UnregisterForm(this);
    if (Application().MainForm() == this)
        Application().SetMainForm(nullptr);
    // Children call back into the form while they go: destroy them while
    // the form is still whole.
    DestroyComponents();
}

void TCustomForm::Construct()
{
    // While the stream is read the form stays as it is; a Visible it sets
    // takes effect once OnCreate has run.
    TCreateParams params;
    // CreateParams is asked before the flags are applied, so a CS_DROPSHADOW it sets already
    // counts for the first window flags.
    CreateParams(params);
    windowClassStyle_ = params.WindowClassStyle;
    ApplyWindowFlags();
    SetLoading(true);
    try {
        ReadStream();
    } catch (...) {
        SetLoading(false);
        throw;
    }
    SetLoading(false);
    Realign();
    AfterStreamRead();
    DoCreate();
    // VisibleChanged returned early during loading, so a Visible set by the stream is acted on
    // here, after OnCreate.
    if (Visible())
        VisibleChanged();
}

void TCustomForm::CreateParams(TCreateParams&) {}

void TCustomForm::ReadStream()
{
    // A class named TiStarter reads the stream TISTARTER.
    ReadFormStream(*this, UpperCaseAscii(ClassName()));
}

void TCustomForm::AfterStreamRead() {}

void TCustomForm::DoCreate()
{
    if (OnCreate)
        RunHandler([&] { OnCreate(this); });
}

void TCustomForm::Free()
{
    if (!destroying_) {
        // The flag is set before the handler runs, so OnDestroy fires at most once for the form.
        destroying_ = true;
        DoDestroy();
    }
    delete this;
}

void TCustomForm::Release()
{
    // A zero-delay single shot runs from the event loop after the current event, so the form is
    // not deleted while its own code is still on the stack; the widget is the timer's context, so
    // the call is dropped if the widget is gone first.
    QTimer::singleShot(0, WidgetOf(this), [this] { Free(); });
}

void TCustomForm::DoDestroy()
{
    if (OnDestroy)
        RunHandler([&] { OnDestroy(this); });
}

// --- Window attributes ---

void TCustomForm::SetCaption(const std::string& caption)
{
    caption_ = caption;
    WidgetOf(this)->setWindowTitle(ToQString(caption));
}

void TCustomForm::SetBorderStyle(TBorderStyle style)
{
    // Unchanged values return early because applying flags can recreate and re-show the window.
    if (style == borderStyle_)
        return;
    borderStyle_ = style;
    ApplyWindowFlags();
}

void TCustomForm::SetFormStyle(TFormStyle style)
{
    if (style == formStyle_)
        return;
    formStyle_ = style;
    ApplyWindowFlags();
}

void TCustomForm::ApplyWindowFlags()
{
    QWidget* widget = WidgetOf(this);
    // Flags are rebuilt from scratch on each call: for example bsNone with a class style of 0
    // gives Window, FramelessWindowHint and NoDropShadowWindowHint, and bsSizeable with
    // fsStayOnTop gives Window and WindowStaysOnTopHint.
    Qt::WindowFlags flags = Qt::Window;
    if (borderStyle_ == TBorderStyle::bsNone) {
        flags |= Qt::FramelessWindowHint;
        if ((windowClassStyle_ & CS_DROPSHADOW) == 0)
            flags |= Qt::NoDropShadowWindowHint;
    }
    else if (borderStyle_ == TBorderStyle::bsToolWindow || borderStyle_ == TBorderStyle::bsSizeToolWin)
        flags |= Qt::Tool;
    if (formStyle_ == TFormStyle::fsStayOnTop)
        flags |= Qt::WindowStaysOnTopHint;
    // Identical flags mean nothing to do, which also keeps a repeated call from hiding the window.
    if (widget->windowFlags() == flags)
        return;
    // Staying on top or not is a state the window system changes on the
    // window as it is. Setting the widget's flags would destroy the window
    // and show a new one, which nothing activates where no window manager
    // runs: the program would lose its activation while the user watches.
    QWindow* window = widget->windowHandle();
    // The XOR equals the stay-on-top bit only when that bit is the sole difference;
    // overrideWindowFlags updates the widget's record without recreating it, and setFlags changes
    // the live window.
    if (window && (widget->windowFlags() ^ flags) == Qt::WindowStaysOnTopHint) {
        widget->overrideWindowFlags(flags);
        window->setFlags(flags);
        return;
    }
    // Changing other flags hides the window; show it again as it was.
    const bool shown = widget->isVisible();
    widget->setWindowFlags(flags);
    // The size is multiplied by the current pixel scale because the widget is sized in screen
    // pixels while the bounds are kept in engine pixels: 320 by 200 at scale 3 becomes 960 by 600.
    widget->setGeometry(Left(), Top(), Width() * pixelScale_, Height() * pixelScale_);
    if (shown)
        widget->show();
}

TWindowState TCustomForm::WindowState() const
{
    const QWidget* widget = WidgetOf(this);
    // A hidden widget reports no useful state, so the last requested state is returned; a visible
    // one reports what the window system has, with full screen counted as maximised.
    if (!widget->isVisible())
        return windowState_;
    const Qt::WindowStates states = widget->windowState();
    if (states & Qt::WindowMinimized)
        return TWindowState::wsMinimized;
    if (states & (Qt::WindowMaximized | Qt::WindowFullScreen))
        return TWindowState::wsMaximized;
    return TWindowState::wsNormal;
}

void TCustomForm::SetWindowState(TWindowState state)
{
    // The request is stored so WindowState reports it while the form is hidden.
    windowState_ = state;
    QWidget* widget = WidgetOf(this);
    // Only the minimised and maximised bits are cleared, so other states such as full screen are
    // kept; wsNormal just leaves both bits off.
    Qt::WindowStates states = widget->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized);
    if (state == TWindowState::wsMinimized)
        states |= Qt::WindowMinimized;
    else if (state == TWindowState::wsMaximized)
        states |= Qt::WindowMaximized;
    widget->setWindowState(states);
}

// --- Crisp scaling ---

void TCustomForm::SetCrispScaleArea(int width, int height)
{
    scaleAreaWidth_ = width;
    scaleAreaHeight_ = height;
    const QSize size = WidgetOf(this)->size();
    // The scale is recomputed at once from the widget's current size, so a new area takes effect
    // without waiting for a move.
    UpdatePixelScale(size.width(), size.height());
}

void TCustomForm::WidgetMoved(int left, int top, int width, int height)
{
    // The factor is updated first so it is already in place when TWinControl::WidgetMoved handles
    // the move.
    UpdatePixelScale(width, height);
    TWinControl::WidgetMoved(left, top, width, height);
}

void TCustomForm::UpdatePixelScale(int width, int height)
{
    const QWidget* widget = WidgetOf(this);
    const bool fullScreen = widget->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen);
    // Only a maximised or full-screen window is scaled; any other state is forced to factor 1.
    const int scale = fullScreen ? WholeScaleFor(QSize(width, height), QSize(scaleAreaWidth_, scaleAreaHeight_)) : 1;
    // Returning on an unchanged factor keeps ordinary moves from rescaling every child and
    // refreshing the cursor.
    if (scale == pixelScale_)
        return;
    pixelScale_ = scale;
    // The children keep their bounds in engine pixels; their widgets move
    // and grow with the scale. The form's own bounds follow from the
    // window's size.
    ScaleChanged();
    RefreshScreenCursor();
}

// --- Showing and closing ---

void TCustomForm::Show()
{
    SetVisible(true);
    // BringToFront does nothing when the widget is not visible, as happens while loading, when
    // VisibleChanged does not show it.
    BringToFront();
}

void TCustomForm::Hide()
{
    SetVisible(false);
}

void TCustomForm::BringToFront()
{
    QWidget* widget = WidgetOf(this);
    if (!widget->isVisible())
        return;
    widget->raise();
    widget->activateWindow();
}

void TCustomForm::VisibleChanged()
{
    if (IsLoading())
        return; // shown once the stream is read and OnCreate ran
    QWidget* widget = WidgetOf(this);
    if (Visible()) {
        if (position_ == TPosition::poScreenCenter || position_ == TPosition::poDesktopCenter) {
            // Centring happens once: on a 1920 by 1080 screen a 640 by 480 form goes to (640,
            // 300); the position then becomes poDesigned, so later shows keep wherever the form
            // has been moved.
            SetBounds((Screen().Width() - Width()) / 2, (Screen().Height() - Height()) / 2, Width(),
                      Height());
            position_ = TPosition::poDesigned;
        }
        widget->setWindowState(widget->windowState());
        widget->show();
        DoShow();
    } else {
        widget->hide();
        DoHide();
    }
}

void TCustomForm::DoShow()
{
    if (OnShow)
        RunHandler([&] { OnShow(this); });
}

void TCustomForm::DoHide()
{
    if (OnHide)
        RunHandler([&] { OnHide(this); });
}

void TCustomForm::ShowingChanged() {}

bool TCustomForm::CloseQuery()
{
    // True unless the handler sets it false.
    bool canClose = true;
    if (OnCloseQuery)
        OnCloseQuery(this, canClose);
    return canClose;
}

void TCustomForm::Close()
{
    if (!CloseQuery())
        return;
    // Hiding is the default; OnClose may change it, and caNone cancels the close.
    TCloseAction action = TCloseAction::caHide;
    DoClose(action);
    if (action == TCloseAction::caNone)
        return;
    // Closing the main form ends the application for any action other than caNone; caFree goes
    // through Release so the form is not deleted while Close is still running.
    if (Application().MainForm() == this)
        Application().Terminate();
    else if (action == TCloseAction::caHide)
        Hide();
    else if (action == TCloseAction::caMinimize)
        SetWindowState(TWindowState::wsMinimized);
    else
        Release();
}

void TCustomForm::DoClose(TCloseAction& action)
{
    if (OnClose)
        OnClose(this, action);
}

void TCustomForm::WindowCloseRequest()
{
    Close();
}

void TCustomForm::WindowActivated(bool active)
{
    // Repeated notifications of the same state are ignored, so OnActivate and OnDeactivate fire
    // only when activation changes.
    if (active == active_)
        return;
    active_ = active;
    if (active && OnActivate)
        OnActivate(this);
    else if (!active && OnDeactivate)
        OnDeactivate(this);
}

void TCustomForm::ApplicationActivated(bool) {}

void TCustomForm::PaintWindow(TCanvas& canvas)
{
    TWinControl::PaintWindow(canvas);
    if (!OnPaint)
        return;
    // The canvas is exposed only for the duration of OnPaint, with the form's font assigned to it
    // first, and Canvas() is null again afterwards.
    canvas_ = &canvas;
    canvas.Font().Assign(font_);
    OnPaint(this);
    canvas_ = nullptr;
}
