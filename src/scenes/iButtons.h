#pragma once
// TiButtonAbstract: the behaviour of a scene button, drawn by its subclasses.
// Its state (enabled, pressed, hovered) follows the pointer: a push button
// acts when released over it (leaving first cancels), a repeating push
// button at the press and then every ButtonInterval ms while held, a switch
// or radio button at the press. Acting shows PressScene, opens PressUrl or
// runs PressExec, steps ScrollLayer, and fires OnPress. Sounds play on enter,
// leave and press through the director's mixer.

#include "imaging/iAligns.h"
#include "scenes/iInputs.h"
#include "scenes/iItems.h"

#include <memory>
#include <string>

class TiMixerSound;
class TiScene;
class TTimer;

enum class TiButtonState { ibEnabled, ibEnabledHovered, ibPressed, ibPressedHovered, ibDisabled, ibDisabledPressed };
HEARTH_ENUM_NAMES(TiButtonState, "ibEnabled", "ibEnabledHovered", "ibPressed", "ibPressedHovered", "ibDisabled",
                  "ibDisabledPressed");
using TiButtonStates = TSet<TiButtonState>;

enum class TiButtonStyle { ibButton, ibSwitch, ibRadio };
HEARTH_ENUM_NAMES(TiButtonStyle, "ibButton", "ibSwitch", "ibRadio");

enum class TiButtonScroll { isPress, isDrag };
HEARTH_ENUM_NAMES(TiButtonScroll, "isPress", "isDrag");

// Cursors of scene buttons.
constexpr int16_t kCursorHandOpened = 1111; // "HANDOPENED"
constexpr int16_t kCursorHandClosed = 1112; // "HANDCLOSED"
constexpr int16_t kCursorFinger = 1113;     // "FINGER"
constexpr int16_t kCursorFingerPush = 1114; // "FINGERPUSH"

class TiButtonAbstract : public TiItem {
    HEARTH_CLASS(TiButtonAbstract, TiItem)
    explicit TiButtonAbstract(TComponent* owner);
    ~TiButtonAbstract() override;

    // --- State ---

    TiButtonState ButtonState() const;
    void SetButtonState(TiButtonState state);
    TiButtonStyle ButtonStyle() const { return style_; }
    void SetButtonStyle(TiButtonStyle style);
    bool ButtonEnabled() const { return enabled_; }
    void SetButtonEnabled(bool enabled);
    bool ButtonPressed() const { return pressed_; }
    void SetButtonPressed(bool pressed);
    bool ButtonHovered() const { return hovered_; }
    void SetButtonHovered(bool hovered);
    const std::string& ButtonCategory() const { return category_; }
    void SetButtonCategory(const std::string& category) { category_ = category; }
    bool ButtonRepeat() const { return repeat_; }
    void SetButtonRepeat(bool repeat);
    int32_t ButtonInterval() const { return interval_; }
    void SetButtonInterval(int32_t milliseconds) { interval_ = milliseconds; }

    // --- What a press does ---

    TiScene* PressScene() const;
    void SetPressScene(TiScene* scene);
    const std::string& PressUrl() const { return pressUrl_; }
    void SetPressUrl(const std::string& url) { pressUrl_ = url; }
    const std::string& PressExec() const { return pressExec_; }
    void SetPressExec(const std::string& file) { pressExec_ = file; }
    const std::string& PressExecParams() const { return pressExecParams_; }
    void SetPressExecParams(const std::string& params) { pressExecParams_ = params; }
    TiButtonScroll Scroll() const { return scroll_; }
    void SetScroll(TiButtonScroll scroll) { scroll_ = scroll; }
    TiLayer* ScrollLayer() const;
    void SetScrollLayer(TiLayer* layer);
    TiDirection ScrollDirection() const { return scrollDirection_; }
    void SetScrollDirection(TiDirection direction) { scrollDirection_ = direction; }
    TNotifyEvent OnPress;
    TNotifyEvent OnPressOn;
    TNotifyEvent OnPressOff;

    // --- Pop-ups and sounds ---

    TiLayer* TouchLayer() const;
    void SetTouchLayer(TiLayer* layer);
    TiItem* TouchItem() const;
    void SetTouchItem(TiItem* item);
    TiMixerSound* SoundEnter() const;
    void SetSoundEnter(TiMixerSound* sound);
    TiMixerSound* SoundLeave() const;
    void SetSoundLeave(TiMixerSound* sound);
    TiMixerSound* SoundPress() const;
    void SetSoundPress(TiMixerSound* sound);

    // --- Behaviour ---

    // The left button went down over the button.
    void Press();
    // The left button went up over the button.
    void Release();
    // The button acts.
    void DoPress();
    // The state changed (base: the mouse follows ButtonEnabled).
    virtual void StateChanged();
    // The repeat timer while ButtonRepeat is on.
    TTimer* RepeatTimer() const { return repeatTimer_.get(); }

    // The item's handlers, then what the pointer does to an enabled button.
    void DoMouse(const TiMouseEvent& event) override;

protected:
    // What the pointer does to an enabled button.
    void PointerEnter();
    void PointerMove();
    void PointerLeave();
    void PointerDown();
    void PointerUp();
    void PointerWheel(double delta);

private:
    // The button scrolls its layer by dragging.
    bool DragScrolls() const;
    // The radio buttons of the same director and category are released
    // (whatever the style of this one).
    void RadioGroupRelease();
    static void Play(TiMixerSound* sound);

    TiButtonStyle style_ = TiButtonStyle::ibButton;
    bool enabled_ = true;
    bool pressed_ = false;
    bool hovered_ = false;
    std::string category_;
    bool repeat_ = false;
    int32_t interval_ = 250;
    TComponentRef<TiScene> pressScene_;
    std::string pressUrl_;
    std::string pressExec_;
    std::string pressExecParams_;
    TiButtonScroll scroll_ = TiButtonScroll::isPress;
    TComponentRef<TiLayer> scrollLayer_;
    TiDirection scrollDirection_ = TiDirection::idUp;
    TComponentRef<TiLayer> touchLayer_;
    TComponentRef<TiItem> touchItem_;
    TComponentRef<TiMixerSound> soundEnter_;
    TComponentRef<TiMixerSound> soundLeave_;
    TComponentRef<TiMixerSound> soundPress_;
    std::unique_ptr<TTimer> repeatTimer_;
    bool dragScrolling_ = false;
};
