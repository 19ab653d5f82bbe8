#pragma once
// TiEffectButtonAbstract: the state machine that every effect button shares;
// the buttons differ only in what they draw for a state (iEffectButtonDrawing.h).
//
// State: Hovered (the mouse is over the button) and Pressed (the button is
// down, or checked). The style decides when the button acts:
//   - ebsButton: down on press, up on release; it acts on release, or, with
//     PressRepeat, on press and then every PressInterval milliseconds until
//     release. Leaving the button lets it up without acting;
//   - ebsCheckBox: a press toggles it and acts;
//   - ebsRadioButton: a press puts it down and acts, and lets up the other
//     radio buttons of the same parent with the same PressCategory; pressing
//     it again does nothing.
// Acting (DoPress) fires OnPress, ejects OnPressMenu, scrolls
// OnPressScrollControl by one step, goes to OnPressPage, opens OnPressURL
// and opens OnPressExecute, in that order. SoundPress plays on every press
// that changes the state.
//
// Buttons forget the mouse when their page is shown or hidden: hover goes,
// and so does the press of a plain button; check boxes and radio buttons
// keep theirs.

#include "pages/iEffectControls.h"
#include "pages/iPages.h"

#include <cstdint>
#include <memory>
#include <string>

class TTimer;

enum class TiEffectButtonStyle { ebsButton, ebsCheckBox, ebsRadioButton };
HEARTH_ENUM_NAMES(TiEffectButtonStyle, "ebsButton", "ebsCheckBox", "ebsRadioButton");

// The step a press scrolls a control by: none, or 20 pixels one way.
enum class TiScrollStyle { ssNone, ssLeft, ssRight, ssUp, ssDown };
HEARTH_ENUM_NAMES(TiScrollStyle, "ssNone", "ssLeft", "ssRight", "ssUp", "ssDown");

class TiEffectButtonAbstract : public TiEffectControl {
    HEARTH_CLASS(TiEffectButtonAbstract, TiEffectControl)
    // The pointing-finger cursor.
    explicit TiEffectButtonAbstract(TComponent* owner);
    ~TiEffectButtonAbstract() override;

    // --- State (a change calls StateChanged and redraws) ---

    bool Hovered() const { return hovered_; }
    void SetHovered(bool value);
    bool Pressed() const { return pressed_; }
    void SetPressed(bool value);
    // A plain button that is down without the mouse over it comes up.
    TiEffectButtonStyle Style() const { return style_; }
    void SetStyle(TiEffectButtonStyle value);

    // --- Pressing ---

    TiPlayableSound* SoundPress() const { return soundPress_; }
    void SetSoundPress(TiPlayableSound* sound) { soundPress_ = sound; }
    bool PressRepeat() const { return pressRepeat_; }
    void SetPressRepeat(bool value) { pressRepeat_ = value; }
    // Milliseconds between repeated presses.
    uint16_t PressInterval() const { return pressInterval_; }
    void SetPressInterval(uint16_t value);
    // The group of radio buttons; empty: none.
    std::string PressCategory;
    // Whether a held repeating button is repeating now.
    bool Repeating() const;

    // --- What a press does ---

    TNotifyEvent OnPress;
    // A menu item (TMenuItemClient) to eject; other components are not
    // taken.
    TComponent* OnPressMenu() const { return pressMenu_; }
    void SetOnPressMenu(TComponent* item);
    TiControl* OnPressScrollControl() const { return pressScrollControl_; }
    void SetOnPressScrollControl(TiControl* control) { pressScrollControl_ = control; }
    TiScrollStyle OnPressScrollStyle = TiScrollStyle::ssNone;
    // A page to go to, in the page set that holds it.
    TiPage* OnPressPage() const { return pressPage_; }
    void SetOnPressPage(TiPage* page) { pressPage_ = page; }
    // A web address to open.
    std::string OnPressURL;
    // A file to open with the system's handler, and its parameters; both
    // are resolved through the page set's loader.
    std::string OnPressExecute;
    std::string OnPressExecuteParameters;

    // --- The state machine ---

    // Hovered or Pressed changed. Nothing here.
    virtual void StateChanged();
    // The left button went down on the button.
    virtual void Press();
    // The left button came up.
    virtual void Release();
    // Acts; sender is the button, or the repeat timer.
    virtual void DoPress(TObject* sender);

    // --- TiControl ---

    void DoMouseEnter() override;
    void DoMouseLeave() override;
    void DoLButtonDown(const TMouseMessage& message) override;
    void DoLButtonUp(const TMouseMessage& message) override;
    void BeforeShow() override;
    void AfterHide() override;

protected:
    // Enabling or disabling changes what a button draws.
    void EnabledChanged() override;

private:
    void ForgetMouse();
    void StartRepeat();
    void StopRepeat();
    void LetUpRadioGroup();
    void GoToPressPage();
    void OpenPressURL();
    void OpenPressExecute();

    bool hovered_ = false;
    bool pressed_ = false;
    TiEffectButtonStyle style_ = TiEffectButtonStyle::ebsButton;
    TComponentRef<TiPlayableSound> soundPress_;
    uint16_t pressInterval_ = 0;
    bool pressRepeat_ = false;
    // Made on the first repeated press.
    std::unique_ptr<TTimer> repeatTimer_;
    TComponentRef<TComponent> pressMenu_;
    TComponentRef<TiPage> pressPage_;
    TComponentRef<TiControl> pressScrollControl_;
};
