/*
 * Runs the state machine shared by all effect buttons. Mouse enter and leave drive Hovered, and
 * button down and up call Press and Release, which branch on the style. Every change to Hovered or
 * Pressed goes through SetHovered or SetPressed, which call the StateChanged hook and then
 * Invalidate. DoPress runs the configured actions, called either directly or by a repeat timer
 * made on first use. Showing or hiding the page clears the mouse state.
 */
#include "pages/iEffectButtons.h"

#include "core/iFunctions.h"
#include "pages/iPages.h"
#include "platform/Forms.h"
#include "platform/MenuClients.h"
#include "components/Properties.h"
#include "platform/Timers.h"
#include "resources/iLoaders.h"

const TClassInfo& TiEffectButtonAbstract::StaticClassInfo()
{
    using C = TiEffectButtonAbstract;
    // Built once, on the first call; PressCategory, OnPressURL, OnPress and the execute fields are
    // bound as plain fields.
    static const TClassInfo info = TClassInfo::Make<C>("TiEffectButtonAbstract", {
        Property("Hovered", &C::Hovered, &C::SetHovered),
        Property("Pressed", &C::Pressed, &C::SetPressed),
        Property("Style", &C::Style, &C::SetStyle),
        Property("SoundPress", &C::SoundPress, &C::SetSoundPress),
        Property("PressInterval", &C::PressInterval, &C::SetPressInterval),
        Property("PressRepeat", &C::PressRepeat, &C::SetPressRepeat),
        Property("PressCategory", &C::PressCategory),
        Property("OnPressMenu", &C::OnPressMenu, &C::SetOnPressMenu),
        Property("OnPressPage", &C::OnPressPage, &C::SetOnPressPage),
        Property("OnPressURL", &C::OnPressURL),
        Property("OnPress", &C::OnPress),
        Property("OnPressScrollControl", &C::OnPressScrollControl, &C::SetOnPressScrollControl),
        Property("OnPressScrollStyle", &C::OnPressScrollStyle),
        Property("OnPressExecute", &C::OnPressExecute),
        Property("OnPressExecuteParameters", &C::OnPressExecuteParameters),
    });
    return info;
}

TiEffectButtonAbstract::TiEffectButtonAbstract(TComponent* owner) : TiEffectControl(owner)
{
    SetCursor(crFinger);
}

TiEffectButtonAbstract::~TiEffectButtonAbstract() = default;

// --- State ---

void TiEffectButtonAbstract::SetHovered(bool value)
{
    // An unchanged value returns early: no StateChanged and no redraw.
    if (value == hovered_)
        return;
    hovered_ = value;
    StateChanged();
    Invalidate();
}

void TiEffectButtonAbstract::SetPressed(bool value)
{
    if (value == pressed_)
        return;
    pressed_ = value;
    StateChanged();
    Invalidate();
}

void TiEffectButtonAbstract::SetStyle(TiEffectButtonStyle value)
{
    style_ = value;
    // A button switched to ebsButton while down and not hovered comes up, for example a checked
    // check box turned into a plain button with the mouse away.
    if (style_ == TiEffectButtonStyle::ebsButton && pressed_ && !hovered_)
        SetPressed(false);
}

void TiEffectButtonAbstract::StateChanged() {}

void TiEffectButtonAbstract::EnabledChanged()
{
    // Enabling changes what is drawn, so subclasses hear of it through the same hook as hover and
    // press.
    TiEffectControl::EnabledChanged();
    StateChanged();
}

// --- Pressing ---

void TiEffectButtonAbstract::SetPressInterval(uint16_t value)
{
    pressInterval_ = value;
    // A running timer takes the new interval at once; otherwise StartRepeat applies it later.
    if (repeatTimer_)
        repeatTimer_->SetInterval(value);
}

void TiEffectButtonAbstract::SetOnPressMenu(TComponent* item)
{
    // Components that are not menu items are stored as null.
    pressMenu_ = dynamic_cast<TMenuItemClient*>(item) ? item : nullptr;
}

bool TiEffectButtonAbstract::Repeating() const
{
    return repeatTimer_ && repeatTimer_->Enabled();
}

void TiEffectButtonAbstract::StartRepeat()
{
    // The timer is made once, with no owner, and is held by repeatTimer_. It stays disabled until
    // StartRepeat; each tick calls DoPress with the timer as sender.
    if (!repeatTimer_) {
        repeatTimer_ = std::make_unique<TTimer>(nullptr);
        repeatTimer_->SetEnabled(false);
        repeatTimer_->OnTimer = TNotifyEvent([this](TObject* timer) { DoPress(timer); });
    }
    repeatTimer_->SetInterval(pressInterval_);
    repeatTimer_->SetEnabled(true);
}

void TiEffectButtonAbstract::StopRepeat()
{
    if (repeatTimer_)
        repeatTimer_->SetEnabled(false);
}

void TiEffectButtonAbstract::Press()
{
    switch (style_) {
    // A check box toggles and acts on every press.
    case TiEffectButtonStyle::ebsCheckBox:
        SetPressed(!pressed_);
        PlaySound(soundPress_, TiSoundKind::skPress);
        DoPress(this);
        break;
    case TiEffectButtonStyle::ebsRadioButton:
        // A radio button already down ignores the press: no sound, no action.
        if (pressed_)
            return;
        SetPressed(true);
        if (!PressCategory.empty())
            LetUpRadioGroup();
        PlaySound(soundPress_, TiSoundKind::skPress);
        DoPress(this);
        break;
    case TiEffectButtonStyle::ebsButton:
        SetPressed(true);
        PlaySound(soundPress_, TiSoundKind::skPress);
        // A plain button without repeat does not act here; it acts in Release.
        if (pressRepeat_) {
            DoPress(this);
            StartRepeat();
        }
        break;
    }
}

void TiEffectButtonAbstract::Release()
{
    // Check boxes and radio buttons act only on press.
    if (style_ != TiEffectButtonStyle::ebsButton)
        return;
    // A button the mouse left while it was held came up then: releasing it
    // elsewhere does not act.
    const bool wasPressed = pressed_;
    // wasPressed is read first. After a mouse leave has already let the button up it is false, so
    // the release does nothing.
    SetPressed(false);
    // A repeating button already acted on press and on each tick, so release only stops the timer.
    if (pressRepeat_)
        StopRepeat();
    else if (wasPressed)
        DoPress(this);
}

void TiEffectButtonAbstract::LetUpRadioGroup()
{
    TWinControl* parent = Parent();
    if (!parent)
        return;
    for (int i = 0; i < parent->ControlCount(); ++i) {
        // Siblings that are not effect buttons give null and are skipped.
        auto* other = dynamic_cast<TiEffectButtonAbstract*>(parent->Controls(i));
        if (other && other != this && other->style_ == TiEffectButtonStyle::ebsRadioButton &&
            other->PressCategory == PressCategory)
            other->SetPressed(false);
    }
}

// --- Acting ---

void TiEffectButtonAbstract::DoPress(TObject*)
{
    // A handler may take the button away; what it was asked to do stops
    // there.
    const TComponentRef<TiEffectButtonAbstract> self = this;
    if (OnPress)
        OnPress(this);
    if (!self)
        return;
    // Each later action is skipped once the button is gone.
    if (auto* item = dynamic_cast<TMenuItemClient*>(pressMenu_.Get()))
        item->RequestEject();
    if (TiControl* control = pressScrollControl_)
        control->ScrollStep(static_cast<int>(OnPressScrollStyle));
    if (!self)
        return;
    GoToPressPage();
    if (!self)
        return;
    OpenPressURL();
    OpenPressExecute();
}

void TiEffectButtonAbstract::GoToPressPage()
{
    TiPage* page = pressPage_;
    // The page is reached only when its parent is a TiPages; otherwise nothing happens.
    if (auto* pages = page ? dynamic_cast<TiPages*>(page->Parent()) : nullptr)
        pages->GoToPage(page);
}

void TiEffectButtonAbstract::OpenPressURL()
{
    if (OnPressURL.empty())
        return;
    // A page set opens the address itself when there is one; otherwise the system handler does.
    if (TiPages* pages = FindPageSet(this))
        pages->OpenWebAddress(OnPressURL);
    else
        OpenURL(OnPressURL);
}

void TiEffectButtonAbstract::OpenPressExecute()
{
    if (OnPressExecute.empty())
        return;
    std::string file = OnPressExecute;
    std::string parameters = OnPressExecuteParameters;
    if (TiLoader* loader = FindLoader(this)) {
        // Paths are resolved only when a loader is found; empty parameters are left empty.
        file = loader->FullPath(file);
        if (!parameters.empty())
            parameters = loader->FullPath(parameters);
    }
    const TCustomForm* form = ParentForm();
    ShellOpen(file, parameters, "", form ? form->Handle() : 0, 0);
}

// --- Mouse and page ---

void TiEffectButtonAbstract::DoMouseEnter()
{
    TiEffectControl::DoMouseEnter();
    SetHovered(true);
}

void TiEffectButtonAbstract::DoMouseLeave()
{
    SetHovered(false);
    TiEffectControl::DoMouseLeave();
    // A plain button comes up on leave without acting. Release then sees it already up.
    if (style_ == TiEffectButtonStyle::ebsButton)
        SetPressed(false);
}

void TiEffectButtonAbstract::DoLButtonDown(const TMouseMessage& message)
{
    TiEffectControl::DoLButtonDown(message);
    Press();
}

void TiEffectButtonAbstract::DoLButtonUp(const TMouseMessage& message)
{
    TiEffectControl::DoLButtonUp(message);
    Release();
}

void TiEffectButtonAbstract::ForgetMouse()
{
    SetHovered(false);
    // Hover always clears. Only a plain button also comes up and stops repeating, so check boxes
    // and radio buttons keep their state.
    if (style_ == TiEffectButtonStyle::ebsButton) {
        SetPressed(false);
        StopRepeat();
    }
}

void TiEffectButtonAbstract::BeforeShow()
{
    TiEffectControl::BeforeShow();
    ForgetMouse();
}

void TiEffectButtonAbstract::AfterHide()
{
    TiEffectControl::AfterHide();
    ForgetMouse();
}
