#pragma once
// Forms: top-level windows. A form is created in two steps: the C++ object,
// then Construct(), which reads the component stream named after the form's
// class (its children, properties and handlers), lets the class finish its
// set-up and fires OnCreate. Use CreateForm<F>(...) to do both.
//
// Closing: Close asks CloseQuery (OnCloseQuery), then OnClose decides what
// happens (hide by default); closing the application's main form ends the
// application. A close request from the window system takes the same path.

#include "platform/Fonts.h"
#include "platform/WinControls.h"

#include <cstdint>
#include <string>

enum class TBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
HEARTH_ENUM_NAMES(TBorderStyle, "bsNone", "bsSingle", "bsSizeable", "bsDialog", "bsToolWindow", "bsSizeToolWin");

enum class TWindowState { wsNormal, wsMinimized, wsMaximized };
HEARTH_ENUM_NAMES(TWindowState, "wsNormal", "wsMinimized", "wsMaximized");

// fsStayOnTop: the window stays above other windows ("topmost").
enum class TFormStyle { fsNormal, fsMDIChild, fsMDIForm, fsStayOnTop };
HEARTH_ENUM_NAMES(TFormStyle, "fsNormal", "fsMDIChild", "fsMDIForm", "fsStayOnTop");

enum class TPosition {
    poDesigned, poDefault, poDefaultPosOnly, poDefaultSizeOnly, poScreenCenter,
    poDesktopCenter, poMainFormCenter, poOwnerFormCenter
};
HEARTH_ENUM_NAMES(TPosition, "poDesigned", "poDefault", "poDefaultPosOnly", "poDefaultSizeOnly",
                  "poScreenCenter", "poDesktopCenter", "poMainFormCenter", "poOwnerFormCenter");

enum class TCloseAction { caNone, caHide, caFree, caMinimize };

using TCloseEvent = TEvent<TObject*, TCloseAction&>;
using TCloseQueryEvent = TEvent<TObject*, bool&>;

// What a window is created with (the part the window system honours).
struct TCreateParams {
    uint32_t WindowClassStyle = 0;
};
constexpr uint32_t CS_DROPSHADOW = 0x00020000;

class TCustomForm : public TWinControl {
    HEARTH_CLASS(TCustomForm, TWinControl)
    explicit TCustomForm(TComponent* owner);
    ~TCustomForm() override;

    // The second construction step (see above). Errors while reading the
    // stream propagate; an error in OnCreate ends the handler and goes to
    // the application's standard handling.
    void Construct();

    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& caption);
    TBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TBorderStyle style);
    TFormStyle FormStyle() const { return formStyle_; }
    void SetFormStyle(TFormStyle style);
    TWindowState WindowState() const;
    void SetWindowState(TWindowState state);
    TPosition Position() const { return position_; }
    void SetPosition(TPosition position) { position_ = position; }
    bool KeyPreview() const { return keyPreview_; }
    void SetKeyPreview(bool value) { keyPreview_ = value; }
    void SetClientWidth(int width) { SetWidth(width); }
    void SetClientHeight(int height) { SetHeight(height); }
    // Whether this form is the active window.
    bool IsActiveWindow() const { return active_; }
    TFont* Font() { return &font_; }
    // The canvas of the paint in progress (for OnPaint), else null.
    TCanvas* Canvas() const { return canvas_; }
    // Kept as the stream gives them; no behaviour.
    bool OldCreateOrder = false;
    int PixelsPerInch = 96;
    int TextHeight = 13;

    // Fires OnDestroy, then destroys the form. Forms are freed this way (a
    // plain delete skips OnDestroy).
    void Free();
    // Free, once the current message has been handled.
    void Release();

    void Show();
    void Hide();
    void Close();
    // OnCloseQuery's answer (true without a handler).
    virtual bool CloseQuery();
    // Brings the window to the front and makes it the active window.
    void BringToFront();

    TNotifyEvent OnCreate;
    TNotifyEvent OnDestroy;
    TNotifyEvent OnShow;
    TNotifyEvent OnHide;
    TNotifyEvent OnActivate;
    TNotifyEvent OnDeactivate;
    TCloseEvent OnClose;
    TCloseQueryEvent OnCloseQuery;
    TNotifyEvent OnPaint;

    // Entry points of the window system (platform use).
    void WindowCloseRequest();
    void WindowActivated(bool active);

    // The window class style the form's CreateParams asked for.
    uint32_t WindowClassStyle() const { return windowClassStyle_; }

    // Crisp scaling: while the window is maximised and the screen holds an
    // area of this size at a whole factor of 2 or more, the whole client
    // area is shown at that factor with hard pixel edges (see
    // PixelScales.h). Bounds, painting and the mouse stay in the engine's
    // pixels; an empty area (the default) turns scaling off.
    void SetCrispScaleArea(int width, int height);
    // The factor the client area is shown at now (1: not scaled).
    int PixelScale() const { return pixelScale_; }

protected:
    // The window's creation parameters, asked for once before the stream is
    // read. Of the class style the window system honours CS_DROPSHADOW: a
    // borderless window without it casts no shadow.
    virtual void CreateParams(TCreateParams& params);
    // Reads the component stream named after the class (upper case) into
    // the form; see FormStreams.h.
    virtual void ReadStream();
    // After the stream was read, before OnCreate.
    virtual void AfterStreamRead();
    virtual void DoCreate();
    virtual void DoDestroy();
    virtual void DoClose(TCloseAction& action);
    virtual void DoShow();
    virtual void DoHide();
    // The program as a whole became active or inactive.
    virtual void ApplicationActivated(bool active);
    void PaintWindow(TCanvas& canvas) override;
    void ShowingChanged() override;
    void VisibleChanged() override;
    void WidgetMoved(int left, int top, int width, int height) override;

private:
    void ApplyWindowFlags();
    // Chooses the scale for a window of this size and state.
    void UpdatePixelScale(int width, int height);

    std::string caption_;
    TBorderStyle borderStyle_ = TBorderStyle::bsSizeable;
    TFormStyle formStyle_ = TFormStyle::fsNormal;
    TWindowState windowState_ = TWindowState::wsNormal;
    TPosition position_ = TPosition::poDesigned;
    bool keyPreview_ = false;
    uint32_t windowClassStyle_ = 0;
    bool active_ = false;
    bool destroying_ = false;
    int activationHandler_ = 0;
    TFont font_;
    TCanvas* canvas_ = nullptr;
    int scaleAreaWidth_ = 0;
    int scaleAreaHeight_ = 0;
    int pixelScale_ = 1;
};

class TForm : public TCustomForm {
    HEARTH_CLASS(TForm, TCustomForm)
    using TCustomForm::TCustomForm;
};

// Creates a form and runs its second construction step.
template<class F, class... Args>
F* CreateForm(Args&&... args)
{
    F* form = new F(std::forward<Args>(args)...);
    try {
        form->Construct();
    } catch (...) {
        delete form;
        throw;
    }
    return form;
}
