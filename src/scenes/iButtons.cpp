/*
 * Implements the state machine and actions of scene buttons. Three flags, enabled, pressed and
 * hovered, combine into one of six states, and each setter that changes a flag calls the virtual
 * StateChanged so subclasses restyle. Pointer events arrive through DoMouse and go to the Pointer
 * methods, which drive Press and Release. These decide by style when DoPress runs, directly or
 * from the repeat timer. Pressing any button releases the radio buttons of its category throughout
 * the director's scenes.
 */
#include "scenes/iButtons.h"

#include "core/iFunctions.h"
#include "components/Properties.h"
#include "media/iMixers.h"
#include "platform/Timers.h"
#include "scenes/iDirectors.h"
#include "scenes/iDisplays.h"
#include "scenes/iItemProperties.h"
#include "scenes/iScenes.h"

const TClassInfo& TiButtonAbstract::StaticClassInfo()
{
    using C = TiButtonAbstract;
    static const TClassInfo info = TClassInfo::Make<C>("TiButtonAbstract", WithButtonInputProperties({
        Property("ButtonState", &C::ButtonState, &C::SetButtonState).NotStored(),
        Property("ButtonStyle", &C::ButtonStyle, &C::SetButtonStyle),
        Property("ButtonEnabled", &C::ButtonEnabled, &C::SetButtonEnabled),
        Property("ButtonPressed", &C::ButtonPressed, &C::SetButtonPressed),
        Property("ButtonHovered", &C::ButtonHovered, &C::SetButtonHovered),
        Property("ButtonCategory", &C::ButtonCategory, &C::SetButtonCategory),
        Property("ButtonRepeat", &C::ButtonRepeat, &C::SetButtonRepeat),
        Property("ButtonInterval", &C::ButtonInterval, &C::SetButtonInterval),
        Property("PressScene", &C::PressScene, &C::SetPressScene),
        Property("PressUrl", &C::PressUrl, &C::SetPressUrl),
        Property("PressExec", &C::PressExec, &C::SetPressExec),
        Property("PressExecParams", &C::PressExecParams, &C::SetPressExecParams),
        Property("Scroll", &C::Scroll, &C::SetScroll),
        Property("ScrollLayer", &C::ScrollLayer, &C::SetScrollLayer),
        Property("ScrollDirection", &C::ScrollDirection, &C::SetScrollDirection),
        Property("OnPress", &C::OnPress),
        Property("OnPressOn", &C::OnPressOn),
        Property("OnPressOff", &C::OnPressOff),
        Property("TouchLayer", &C::TouchLayer, &C::SetTouchLayer),
        Property("TouchItem", &C::TouchItem, &C::SetTouchItem),
        Property("SoundEnter", &C::SoundEnter, &C::SetSoundEnter),
        Property("SoundLeave", &C::SoundLeave, &C::SetSoundLeave),
        Property("SoundPress", &C::SoundPress, &C::SetSoundPress),
    }));
    return info;
}

TiButtonAbstract::TiButtonAbstract(TComponent* owner) : TiItem(owner)
{
    // Buttons take the pointer from the start; StateChanged later ties this to ButtonEnabled.
    SetMouseEnabled(true);
    SetMouseCursor(kCursorFinger);
}

TiButtonAbstract::~TiButtonAbstract() = default;

// --- State ---

TiButtonState TiButtonAbstract::ButtonState() const
{
    using S = TiButtonState;
    // Disabled wins over hovered, so a disabled button reports no hover state.
    if (!enabled_)
        return pressed_ ? S::ibDisabledPressed : S::ibDisabled;
    if (pressed_)
        return hovered_ ? S::ibPressedHovered : S::ibPressed;
    return hovered_ ? S::ibEnabledHovered : S::ibEnabled;
}

void TiButtonAbstract::SetButtonState(TiButtonState state)
{
    using S = TiButtonState;
    // Enabled is set first because SetButtonEnabled clears hovered_, so the hover flag set after
    // it survives. For example, ibPressedHovered gives enabled, pressed and hovered.
    SetButtonEnabled(state != S::ibDisabled && state != S::ibDisabledPressed);
    SetButtonPressed(state == S::ibPressed || state == S::ibPressedHovered || state == S::ibDisabledPressed);
    SetButtonHovered(state == S::ibEnabledHovered || state == S::ibPressedHovered);
}

void TiButtonAbstract::SetButtonStyle(TiButtonStyle style)
{
    style_ = style;
    // Turning a pressed button into a push button releases it unless it is hovered.
    if (style == TiButtonStyle::ibButton && pressed_ && !hovered_)
        SetButtonPressed(false);
}

void TiButtonAbstract::SetButtonEnabled(bool enabled)
{
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    // Any change of enabling drops the hover; the next enter event sets it again.
    hovered_ = false;
    StateChanged();
}

void TiButtonAbstract::SetButtonPressed(bool pressed)
{
    if (pressed == pressed_)
        return;
    pressed_ = pressed;
    // Same-category radio buttons are released first, so their OnPressOff fires before this
    // button's OnPressOn; this happens whatever this button's style.
    if (pressed)
        RadioGroupRelease();
    if (pressed)
        OnPressOn(this);
    else
        OnPressOff(this);
    StateChanged();
}

void TiButtonAbstract::SetButtonHovered(bool hovered)
{
    if (hovered == hovered_)
        return;
    hovered_ = hovered;
    StateChanged();
}

void TiButtonAbstract::SetButtonRepeat(bool repeat)
{
    if (repeat == repeat_)
        return;
    repeat_ = repeat;
    if (!repeat) {
        // Turning repeat off destroys the timer, so a push button acts on Release again.
        repeatTimer_.reset();
        return;
    }
    // The timer is created stopped and only Press starts it. A zero or negative interval becomes 1
    // ms, and each tick makes the button act.
    repeatTimer_ = std::make_unique<TTimer>(nullptr);
    repeatTimer_->SetEnabled(false);
    repeatTimer_->SetInterval(uint32_t(std::max(interval_, 1)));
    repeatTimer_->OnTimer = TNotifyEvent([this](TObject*) { DoPress(); });
}

void TiButtonAbstract::RadioGroupRelease()
{
    TiDirector* director = Director();
    if (!director)
        return;
    // Walks every item of every layer of every scene of the director, shown or not; without a
    // director nothing is released.
    for (int s = 0; s < director->SceneCount(); ++s) {
        TiScene* scene = director->SceneGet(s);
        for (int l = 0; l < scene->LayerCount(); ++l) {
            TiLayer* layer = scene->LayerGet(l);
            for (int i = 0; i < layer->ItemCount(); ++i) {
                auto* other = dynamic_cast<TiButtonAbstract*>(layer->ItemGet(i));
                // The category is compared exactly, letter case included.
                if (other && other != this && other->style_ == TiButtonStyle::ibRadio &&
                    other->category_ == category_)
                    other->SetButtonPressed(false);
            }
        }
    }
}

void TiButtonAbstract::StateChanged()
{
    // A disabled button gets no mouse events until it is enabled again.
    SetMouseEnabled(enabled_);
}

// --- References ---

TiScene* TiButtonAbstract::PressScene() const
{
    return pressScene_;
}

void TiButtonAbstract::SetPressScene(TiScene* scene)
{
    pressScene_ = scene;
}

TiLayer* TiButtonAbstract::ScrollLayer() const
{
    return scrollLayer_;
}

void TiButtonAbstract::SetScrollLayer(TiLayer* layer)
{
    scrollLayer_ = layer;
}

TiLayer* TiButtonAbstract::TouchLayer() const
{
    return touchLayer_;
}

void TiButtonAbstract::SetTouchLayer(TiLayer* layer)
{
    touchLayer_ = layer;
}

TiItem* TiButtonAbstract::TouchItem() const
{
    return touchItem_;
}

void TiButtonAbstract::SetTouchItem(TiItem* item)
{
    touchItem_ = item;
}

TiMixerSound* TiButtonAbstract::SoundEnter() const
{
    return soundEnter_;
}

void TiButtonAbstract::SetSoundEnter(TiMixerSound* sound)
{
    soundEnter_ = sound;
}

TiMixerSound* TiButtonAbstract::SoundLeave() const
{
    return soundLeave_;
}

void TiButtonAbstract::SetSoundLeave(TiMixerSound* sound)
{
    soundLeave_ = sound;
}

TiMixerSound* TiButtonAbstract::SoundPress() const
{
    return soundPress_;
}

void TiButtonAbstract::SetSoundPress(TiMixerSound* sound)
{
    soundPress_ = sound;
}

void TiButtonAbstract::Play(TiMixerSound* sound)
{
    // No sound set means silence.
    if (sound)
        sound->Play();
}

// --- Pressing ---

void TiButtonAbstract::Press()
{
    // A switch toggles and acts at once. A radio button acts only when it was up, with no sound if
    // it is already pressed. A push button only sounds here; it acts now only when repeating,
    // otherwise on Release.
    switch (style_) {
    case TiButtonStyle::ibSwitch:
        SetButtonPressed(!pressed_);
        Play(soundPress_);
        DoPress();
        break;
    case TiButtonStyle::ibRadio:
        if (pressed_)
            break;
        SetButtonPressed(true);
        Play(soundPress_);
        DoPress();
        break;
    case TiButtonStyle::ibButton:
        SetButtonPressed(true);
        Play(soundPress_);
        if (repeat_ && repeatTimer_) {
            DoPress();
            // The interval is read again here, since SetButtonInterval does not touch an existing
            // timer.
            repeatTimer_->SetInterval(uint32_t(std::max(interval_, 1)));
            repeatTimer_->SetEnabled(true);
        }
        break;
    }
}

void TiButtonAbstract::Release()
{
    // Switch and radio buttons already acted in Press.
    if (style_ != TiButtonStyle::ibButton)
        return;
    SetButtonPressed(false);
    // A repeating button acted on press and on each tick, so releasing it only stops the timer; a
    // plain push button acts here.
    if (repeat_ && repeatTimer_)
        repeatTimer_->SetEnabled(false);
    else
        DoPress();
}

void TiButtonAbstract::DoPress()
{
    // Actions run in this order: the handler, the scene, the URL, the program, then a scroll step
    // when scrolling by press.
    OnPress(this);
    if (pressScene_)
        pressScene_->SceneSelect(2);
    if (!pressUrl_.empty())
        OpenURL(pressUrl_);
    if (!pressExec_.empty())
        ShellOpen(pressExec_, pressExecParams_, "", 0, 0); // the desktop window, shown normally
    if (scrollLayer_ && scroll_ == TiButtonScroll::isPress)
        scrollLayer_->LayerScrollStep(scrollDirection_);
}

// --- The pointer ---

void TiButtonAbstract::DoMouse(const TiMouseEvent& event)
{
    // The item's handlers see every event, even on a disabled button.
    TiItem::DoMouse(event);
    if (!enabled_)
        return;
    // Only the left button presses and releases; down and up events of other buttons are ignored.
    const bool left = event.Button == TiMouseButton::imbLeft;
    switch (event.State) {
    case TiMouseState::imsEnter: PointerEnter(); break;
    case TiMouseState::imsMove: PointerMove(); break;
    case TiMouseState::imsLeave: PointerLeave(); break;
    case TiMouseState::imsDown: if (left) PointerDown(); break;
    case TiMouseState::imsUp: if (left) PointerUp(); break;
    case TiMouseState::imsWheel: PointerWheel(event.WheelDelta); break;
    default: break;
    }
}

bool TiButtonAbstract::DragScrolls() const
{
    return scrollLayer_ && scroll_ == TiButtonScroll::isDrag;
}

void TiButtonAbstract::PointerEnter()
{
    // The open hand shows only when dragging would scroll.
    Play(soundEnter_);
    if (DragScrolls())
        SetMouseCursor(kCursorHandOpened);
    SetButtonHovered(true);
    if (touchLayer_)
        touchLayer_->TouchShow(this);
    if (touchItem_)
        touchItem_->TouchShow(this);
}

void TiButtonAbstract::PointerMove()
{
    // Layer dragging follows the pointer only after a press began it.
    if (dragScrolling_ && scrollLayer_)
        scrollLayer_->DragScrollMove();
    if (touchLayer_)
        touchLayer_->TouchFollow(this);
    if (touchItem_)
        touchItem_->TouchFollow(this);
}

void TiButtonAbstract::PointerLeave()
{
    // Leaving stops repeating and un-presses a push button; switches and radio buttons keep their
    // pressed state.
    if (repeatTimer_)
        repeatTimer_->SetEnabled(false);
    if (style_ == TiButtonStyle::ibButton)
        SetButtonPressed(false);
    SetButtonHovered(false);
    Play(soundLeave_);
    if (touchLayer_)
        touchLayer_->TouchHide();
    if (touchItem_)
        touchItem_->TouchHide();
}

void TiButtonAbstract::PointerDown()
{
    if (DragScrolls()) {
        // Capturing keeps moves and the release coming to this button while the pointer is dragged
        // off it.
        MouseCaptureSet(true);
        dragScrolling_ = true;
        scrollLayer_->DragScrollBegin();
        SetMouseCursor(kCursorHandClosed);
    } else {
        SetMouseCursor(kCursorFingerPush);
    }
    Press();
}

void TiButtonAbstract::PointerUp()
{
    // The drag ends only if one began and the button still scrolls by dragging.
    if (dragScrolling_ && DragScrolls()) {
        scrollLayer_->DragScrollEnd();
        dragScrolling_ = false;
        MouseCaptureSet(false);
        SetMouseCursor(kCursorHandOpened);
    } else {
        SetMouseCursor(kCursorFinger);
    }
    Release();
}

void TiButtonAbstract::PointerWheel(double delta)
{
    // Only drag-scrolling buttons scroll by wheel, vertically by half the delta: a delta of 120
    // scrolls 60.
    if (DragScrolls())
        scrollLayer_->LayerScroll(0, delta / 2);
}
