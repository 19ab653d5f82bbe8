/*
 * Drives the launcher from creation to hand-over. iFormCreate sets the language, applies the
 * edition's look and arms the countdown, and start_ontimer calls starter_start_press when it runs
 * out. starter_start_press creates the main window through CreateMainWindow, then runs
 * PrepareContent, the preload list and LayoutContent, each under a weighted stage of progress_,
 * whose OnChange redraws both bars. ready_ is the shared flag between loading and the handlers
 * that can end it, namely the activation events and the offered start button. HandOver clears it,
 * so the main window is started at most once per load.
 */
#include "windows/starter.h"

#include "core/CodePages.h"
#include "core/LanguageTables.h"
#include "core/iFunctions.h"
#include "core/iStrings.h"
#include "media/iMixers.h"
#include "pages/TransitionRandom.h"
#include "pages/iEffectButtons.h"
#include "pages/iEffectTexts.h"
#include "pages/iPages.h"
#include "platform/Application.h"
#include "platform/Clocks.h"
#include "platform/Cursors.h"
#include "components/Properties.h"
#include "platform/SystemVersion.h"
#include "platform/Timers.h"
#include "scenes/iDirectors.h"
#include "scenes/iDisplays.h"
#include "scenes/iGalleries.h"
#include "scenes/iItems.h"
#include "windows/BuildSettings.h"
#include "windows/Editions.h"
#include "windows/LanguageFonts.h"
#include "windows/NamedParts.h"
#include "windows/ProgramEntry.h"
#include "windows/ProgramLanguage.h"
#include "windows/forma.h"

#include <chrono>

namespace {

// The shares of the loading stages, adding up to 1.
constexpr double kStageBeforeWindow = 0.05;
constexpr double kStageWindow = 0.4;
constexpr double kStagePreload = 0.4;
constexpr double kStageLayout = 0.1;

// Puts the number where the text has "#"; for example, "Start in # s" with 7 gives "Start in 7 s".
std::string WithNumber(const std::string& text, int number)
{
    return Replace(text, "#", IntText(number));
}

} // namespace

const TClassInfo& TiStarter::StaticClassInfo()
{
    static const TClassInfo info = [] {
        // The stream names its event handlers by these strings, so a renamed method still needs
        // its string kept here.
        THandlerTable handlers;
        handlers.Add("iFormCreate", &TiStarter::iFormCreate);
        handlers.Add("start_ontimer", &TiStarter::start_ontimer);
        handlers.Add("starter_start_press", &TiStarter::starter_start_press);
        handlers.Add("starter_exit_click", &TiStarter::starter_exit_click);
        handlers.Add("iFormActivate", &TiStarter::iFormActivate);
        handlers.Add("iFormActiveChange", &TiStarter::iFormActiveChange);
        return TClassInfo::Make<TiStarter>("TiStarter", {}, std::move(handlers));
    }();
    return info;
}

TiStarter::TiStarter(TComponent* owner) : TiFormOld(owner) {}

TiStarter::~TiStarter() = default;

void TiStarter::CreateParams(TCreateParams& params)
{
    TiFormOld::CreateParams(params);
    const TSystemVersion version = SystemVersion();
    // Deliberate: major and minor are tested apart, as the title does, so 6.0 and 10.0 get no shadow.
    if (version.NtFamily && version.Major >= 5 && version.Minor >= 1)
        params.WindowClassStyle |= CS_DROPSHADOW;
}

// --- Creation ---

void TiStarter::iFormCreate(TObject*)
{
    // These are reset here rather than relying on the field initialisers, and OnChange is hooked
    // before any stage can report progress.
    ready_ = false;
    countdown_ = CountdownStart;
    SetPartVisible("progress_grupa", false);
    SetPartVisible("progress2_grupa", false);
    progress_.OnChange = MakeMethod<&TiStarter::UpdateProgressDisplay>(this);

    const std::string language = TitleSettings().Language;
    SetCurrentLanguage(language);
    auto* pages = NamedPart<TiPages>(*this, "iPages");
    // Without "iPages", the language file, the fonts, the edition's look and the countdown set-up
    // are all skipped.
    if (!pages)
        return;
    pages->Loader()->SetLanguage(language);
    LoadLanguageFile(*pages->Loader(), "i\\starter\\language.txt");
    ApplyLanguageFonts(*pages, language);
    ApplyEdition();

    // A further copy of the program never starts by itself.
    const bool countingDown = ProgramState().FirstInstance;
    if (auto* timer = NamedPart<TTimer>(*this, "start_timer"))
        timer->SetEnabled(countingDown);
    SetPartVisible("text", countingDown);
    SetPartVisible("text2", countingDown);
    ShowCountdown();
}

void TiStarter::ApplyEdition()
{
    const TStarterEdition edition = StarterEdition(TitleSettings().Edition);
    auto* pages = NamedPart<TiPages>(*this, "iPages");
    if (auto* page = NamedPart<TiPage>(*this, edition.StartPage); page && pages)
        pages->SetStartPage(page);
    if (auto* page = NamedPart<TiPage>(*this, "starter_teksty"); page && !edition.Background.empty())
        page->Background()->SetFileName(edition.Background);
    if (auto* group = NamedPart<TControl>(*this, "button2_grupa"); group && edition.MovesGroup)
        group->SetBounds(edition.GroupLeft, edition.GroupTop, group->Width(), group->Height());
    // A TitleKey takes the title from the language table just loaded; otherwise FixedTitle is
    // converted from UTF-8 to the code page.
    const std::string title =
        edition.TitleKey.empty() ? CodePageFromUtf8(edition.FixedTitle) : LanguageText(edition.TitleKey);
    Application().Title = title;
    SetCaption(title);
}

void TiStarter::ShowCountdown()
{
    SetPartText("text", WithNumber(LanguageText("starter_countdown"), countdown_));
    SetPartText("text2", WithNumber(LanguageText("starter_countdown2"), countdown_));
}

// --- Countdown ---

void TiStarter::start_ontimer(TObject*)
{
    SetPartVisible("text", true);
    // Starting from 20, the first tick shows 19 and the twentieth tick reaches 0 and starts
    // loading, so the start comes twenty ticks after creation.
    --countdown_;
    if (countdown_ <= 0)
        starter_start_press(this);
    else
        ShowCountdown();
}

// --- Loading ---

void TiStarter::starter_start_press(TObject*)
{
    ShowLoading();
    try {
        LoadMainWindow();
    } catch (...) {
        // The error is shown by whatever started the loading (a button or
        // the countdown); the user can still leave.
        OfferCancel();
        throw;
    }
    SetScreenCursor(crDefault);
    ready_ = true;
    // Processing messages can deliver an activation that calls HandOver, which clears ready_, so
    // the flag is checked again afterwards.
    Application().ProcessMessages();
    if (!ready_)
        return; // handed over while the messages were processed
    if (Active())
        HandOver();
    else
        OfferHandOver();
}

void TiStarter::ShowLoading()
{
    SetFormStyle(TFormStyle::fsNormal);
    // Stopping the timer keeps a countdown tick from starting a second load while this one runs.
    if (auto* timer = NamedPart<TTimer>(*this, "start_timer"))
        timer->SetEnabled(false);
    SetPartText("text", LanguageText("starter_loading"));
    SetPartVisible("text2", false);
    progress_.BeginStage(kStageBeforeWindow);

    // The clock seeds the random transitions, so their order differs from run to run.
    SetTransitionRandSeed(static_cast<uint32_t>(ClockNow().time_since_epoch().count()));
    SetScreenCursor(crCD);
    for (const char* button : {"button_start", "button2_start", "button_anuluj", "button2_anuluj"})
        SetPartVisible(button, false);
    SetPartVisible("progress_grupa", true);
    SetPartVisible("progress2_grupa", true);
    progress_.BeginStage(kStageBeforeWindow);
}

void TiStarter::LoadMainWindow()
{
    TiForma* window = CreateMainWindow();
    // The window is stored before preparation because HandOver later finds it through
    // ProgramState, not through a member.
    ProgramState().MainWindow = window;
    progress_.BeginStage(kStageWindow);
    window->PrepareContent(progress_);
    progress_.BeginStage(kStagePreload);
    Preload(*window);
    window->LayoutContent();
    progress_.BeginStage(kStageLayout);
    progress_.BeginStage(0);
}

std::vector<std::function<void(TiLoader*)>> TiStarter::PreloadList(const TiForma& window)
{
    std::vector<std::function<void(TiLoader*)>> list;
    // Closures are collected first so the total is known before any progress is reported. A
    // component that matches several of these casts contributes an entry for each.
    for (int i = 0; i < window.ComponentCount(); ++i) {
        TComponent* component = window.Components(i);
        if (auto* control = dynamic_cast<TiEffectControl*>(component); control && control->LoadStart())
            list.push_back([control](TiLoader* loader) { control->Load(loader); });
        if (auto* director = dynamic_cast<TiDirector*>(component); director && director->Prepared()) {
            std::vector<TiItem*> items;
            director->StartItemsCollect(items);
            for (TiItem* item : items)
                list.push_back([item](TiLoader*) { item->PreparedSet(true); });
        }
        if (auto* gallery = dynamic_cast<TiGallery*>(component); gallery && gallery->Active()) {
            std::vector<TiGalleryItem*> items;
            gallery->StartItemsCollect(items);
            for (TiGalleryItem* item : items)
                list.push_back([item](TiLoader*) { item->GalleryPreparedSet(true); });
        }
    }
    return list;
}

void TiStarter::Preload(TiForma& window)
{
    TiPages* pages = window.MainPages();
    // Without a main page set the loader passed to every entry is null.
    TiLoader* loader = pages ? pages->Loader() : nullptr;
    const auto list = PreloadList(window);
    for (size_t i = 0; i < list.size(); ++i) {
        list[i](loader);
        // Each entry advances the stage by an equal share; with 4 entries the position goes 0.25,
        // 0.5, 0.75, 1. An empty list skips the loop, so no division by zero occurs.
        progress_.SetStagePosition(static_cast<double>(i + 1) / static_cast<double>(list.size()));
        UpdateAllMixers(); // the music plays on while the pictures load
    }
}

void TiStarter::OfferCancel()
{
    SetScreenCursor(crDefault);
    OfferInPlaceOfProgress("button_anuluj", "progress_grupa");
    OfferInPlaceOfProgress("button2_anuluj", "progress2_grupa");
}

void TiStarter::OfferHandOver()
{
    if (auto* button = OfferInPlaceOfProgress("button2_start", "progress2_grupa"))
        button->OnPress = TNotifyEvent([this](TObject*) { HandOver(); });
}

TiEffectButtonAbstract* TiStarter::OfferInPlaceOfProgress(const char* buttonName, const char* progressName)
{
    auto* area = NamedPart<TControl>(*this, progressName);
    // The progress area is hidden even when the button does not exist.
    if (area)
        area->SetVisible(false);
    auto* button = NamedPart<TiEffectButtonAbstract>(*this, buttonName);
    if (!button)
        return nullptr;
    if (area)
        button->SetLeft(area->Left() + (area->Width() - button->Width()) / 2);
    button->SetVisible(true);
    return button;
}

void TiStarter::UpdateProgressDisplay(TiProgress* progress)
{
    // Example: a value of 0.25 gives 25 %, a bar of 90 of 360 pixels and one of 54 of 217 pixels;
    // both bars are updated on every change.
    const double value = progress->Value();
    const int percent = Round(value * 100);
    if (auto* bar = NamedPart<TControl>(*this, "progress_1_grupa"))
        bar->SetWidth(Round(value * ProgressWidth));
    const std::string percentText = IntText(percent) + " %";
    SetPartText("progress_1_percent", percentText);
    SetPartText("progress_0_percent", percentText);

    if (auto* bar = NamedPart<TControl>(*this, "progress2_1_grupa"))
        bar->SetWidth(Round(value * Progress2Width));
    const std::string percentText2 = WithNumber(LanguageText("starter_loading2"), percent);
    SetPartText("progress2_1_percent", percentText2);
    SetPartText("progress2_0_percent", percentText2);
}

// --- Hand-over ---

void TiStarter::HandOver()
{
    if (!ready_)
        return;
    // Clearing the flag first makes later activation events or a second button press do nothing.
    ready_ = false;
    // Start runs the window's BeforeStart, which is where the main window switches to full screen.
    // If the stored window is not a TiFormOld, the starter still hides.
    if (auto* window = dynamic_cast<TiFormOld*>(ProgramState().MainWindow.Get())) {
        window->SetBounds(window->Left(), window->Top(), 800, 600);
        window->CenterOnScreen();
        window->Start();
    }
    SetFormStyle(TFormStyle::fsNormal);
    // Hide, not close: the starter stays the application's main window, and closing it later ends
    // the program.
    Hide();
}

void TiStarter::iFormActivate(TObject*)
{
    if (ready_)
        HandOver();
}

void TiStarter::iFormActiveChange(TObject*)
{
    // Only the change to active counts; losing activation while ready leaves the offered start
    // button waiting.
    if (ready_ && Active())
        HandOver();
}

void TiStarter::starter_exit_click(TObject*)
{
    if (auto* pages = NamedPart<TiPages>(*this, "iPages"))
        pages->Finish();
}

// --- Parts ---

void TiStarter::SetPartVisible(const char* name, bool visible)
{
    // Parts missing from the stream are ignored, so an edition without one of them still runs.
    if (auto* part = NamedPart<TControl>(*this, name))
        part->SetVisible(visible);
}

void TiStarter::SetPartText(const char* name, const std::string& text)
{
    if (auto* part = NamedPart<TiEffectText>(*this, name))
        part->SetText(text);
}
