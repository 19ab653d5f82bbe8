#include "windows/forma.h"

#include "core/Files.h"
#include "core/LanguageTables.h"
#include "core/iTypes.h"
#include "media/iMixers.h"
#include "pages/iEffectTexts.h"
#include "pages/iPages.h"
#include "platform/FormStreams.h"
#include "platform/Registry.h"
#include "components/Properties.h"
#include "platform/Screens.h"
#include "platform/Timers.h"
#include "resources/iFilers.h"
#include "scenes/iDirectors.h"
#include "scenes/iDisplays.h"
#include "windows/BuildSettings.h"
#include "windows/Editions.h"
#include "windows/LanguageFonts.h"
#include "windows/NamedParts.h"
#include "windows/ProgramEntry.h"
#include "windows/ProgramLanguage.h"

namespace {

constexpr int kPageAreaWidth = 800;
constexpr int kPageAreaHeight = 600;
// The window round the page area in windowed mode.
constexpr int kWindowedWidth = 850;
constexpr int kWindowedHeight = 650;
// The frame (shadow_pages) reaches this far beyond the page area.
constexpr int kFrameMargin = 25;

// The user's settings of the title, and the value that turns the crisp
// scaling of the page area in full screen off (an integer: 0 off, else on).
const char* const kSettingsKey = "\\Software\\Vexo\\Brindle\\Korvel";
const char* const kScalingValue = "Skalowanie";

// Scaling is on unless the user's settings turn it off; a value that cannot
// be read leaves it on.
bool CrispScalingWanted()
{
    try {
        TRegistry registry;
        if (!registry.OpenKeyReadOnly(kSettingsKey) || !registry.ValueExists(kScalingValue))
            return true;
        return registry.ReadInteger(kScalingValue) != 0;
    } catch (const ERegistryException&) {
        return true;
    }
}

TMainWindowFactory& InstalledFactory()
{
    static TMainWindowFactory factory;
    return factory;
}

// Where the page area starts along one side of the window: centred, or at 0
// when the window is smaller.
int PageAreaOffset(int windowSize, int areaSize)
{
    return windowSize >= areaSize ? (windowSize - areaSize) / 2 : 0;
}

// The texts of the pages that come from the language table: an effect text
// in the category "language" shows the text its TagString names.
void ShowLanguageTexts(const TComponent& window)
{
    for (int i = 0; i < window.ComponentCount(); ++i) {
        auto* text = dynamic_cast<TiEffectText*>(window.Components(i));
        if (text && !text->TagString.empty() && text->Categories().IndexOf("language") >= 0)
            text->SetText(LanguageText(text->TagString));
    }
}

} // namespace

const TClassInfo& TiForma::StaticClassInfo()
{
    static const TClassInfo info = [] {
        THandlerTable handlers;
        handlers.Add("iFormCreate", &TiForma::iFormCreate);
        handlers.Add("iFormBeforeStart", &TiForma::iFormBeforeStart);
        handlers.Add("iFormResize", &TiForma::iFormResize);
        handlers.Add("iFormResolutionChange", &TiForma::iFormResolutionChange);
        handlers.Add("iFormActiveChange", &TiForma::iFormActiveChange);
        handlers.Add("iFormKeyDown", &TiForma::iFormKeyDown);
        handlers.Add("iFormCloseQuery", &TiForma::iFormCloseQuery);
        handlers.Add("iFormClose", &TiForma::iFormClose);
        handlers.Add("iFormDestroy", &TiForma::iFormDestroy);
        return TClassInfo::Make<TiForma>("TiForma", {}, std::move(handlers));
    }();
    return info;
}

TiForma::TiForma(TComponent* owner) : TiFormMixed(owner)
{
    // In full screen on a large screen the page area and all round it are
    // shown at a whole factor; the pages still work in 800 × 600.
    if (CrispScalingWanted())
        SetCrispScaleArea(kPageAreaWidth, kPageAreaHeight);
}

TiForma::~TiForma() = default;

void TiForma::ReadStream()
{
    ReadFormStream(*this, "TIFORMA");
}

TiPages* TiForma::MainPages() const
{
    return NamedPart<TiPages>(*this, "iPages");
}

// --- Creation ---

void TiForma::iFormCreate(TObject*)
{
    TiPages* pages = MainPages();
    if (!pages)
        return;
    ApplyLanguageFonts(*pages, CurrentLanguage());
    LoadLanguageFile(*pages->Loader(), "i\\layout\\language.txt");
    pages->Loader()->SetLanguage(CurrentLanguage());
    ChooseStartPage();
    LinkLanguagePages();
}

void TiForma::ChooseStartPage()
{
    const std::string name = MainStartPageName(TitleSettings().Edition, CurrentLanguage());
    if (name.empty())
        return;
    // A page this stream does not have leaves the stream's own start page.
    auto* page = NamedPart<TiPage>(*this, name);
    if (page && page->Parent() == MainPages())
        MainPages()->SetStartPage(page);
}

// --- Start and window modes ---

void TiForma::iFormBeforeStart(TObject*)
{
    SetWindowMode(TiWindowMode::wmFullScreen);
    BringToFront();
}

void TiForma::SetWindowMode(TiWindowMode mode)
{
    CloseFilmView();
    if (mode == TiWindowMode::wmFullScreen) {
        SetWindowState(TWindowState::wsNormal);
        SetResolution(TiResolution::rOriginal);
        // Centred before it is maximised: moving a maximised window would
        // give up its maximised state. The window it restores to is centred.
        CenterOnScreen();
        SetWindowState(TWindowState::wsMaximized);
        SetFormStyle(TFormStyle::fsNormal);
        ShowBackdrop(false);
        return;
    }
    SetResolution(TiResolution::rOriginal);
    SetWindowState(TWindowState::wsNormal);
    SetFormStyle(TFormStyle::fsNormal);
    CenterOnScreen();
    ShowBackdrop(true);
    SetBounds((Screen().Width() - kWindowedWidth) / 2, (Screen().Height() - kWindowedHeight) / 2, kWindowedWidth,
              kWindowedHeight);
}

void TiForma::ShowBackdrop(bool frameDrags)
{
    if (auto* backdrop = NamedPart<TControl>(*this, "bg_pages"))
        backdrop->SetVisible(true);
    for (const char* name : {"bg_page", "shadow_page"}) {
        if (auto* page = NamedPart<TControl>(*this, name))
            page->SetEnabled(frameDrags);
    }
}

void TiForma::iFormResize(TObject*)
{
    TiPages* pages = MainPages();
    if (!pages)
        return;
    const int left = PageAreaOffset(ClientWidth(), kPageAreaWidth);
    const int top = PageAreaOffset(ClientHeight(), kPageAreaHeight);
    pages->SetBounds(left, top, pages->Width(), pages->Height());
    if (auto* display = NamedPart<TControl>(*this, "iDisplay"))
        display->SetBounds(left, top, kPageAreaWidth, kPageAreaHeight);
    if (auto* frame = NamedPart<TControl>(*this, "shadow_pages"))
        frame->SetBounds(left - kFrameMargin, top - kFrameMargin, pages->Width() + 2 * kFrameMargin,
                         pages->Height() + 2 * kFrameMargin);
}

void TiForma::iFormResolutionChange(TObject*)
{
    if (Resolution() == TiResolution::rOriginal)
        SetWindowMode(TiWindowMode::wmWindowed);
    CloseFilmView();
}

void TiForma::iFormActiveChange(TObject*)
{
    auto* mixer = NamedPart<TiMixer>(*this, "iMixer");
    auto* helpClock = NamedPart<TTimer>(*this, "pomoc_timer");
    if (mixer && mixer->Enabled() && helpClock)
        helpClock->SetEnabled(Active());
}

// --- Keys ---

void TiForma::iFormKeyDown(TObject*, uint16_t& key, TShiftState shift)
{
    MoveFurnitureByKey(key, shift);
    if (shift.Contains(TShiftStateFlag::ssCtrl) && (key == 'C' || key == 'c'))
        CopyColourView();
    ResetIdleCounter();
}

// --- Closing ---

void TiForma::iFormCloseQuery(TObject*, bool& canClose)
{
    if (closing_) {
        canClose = true;
        return;
    }
    closing_ = true;
    canClose = false;
    if (TiPages* pages = MainPages())
        pages->Finish();
}

void TiForma::iFormClose(TObject*, TCloseAction& action)
{
    if (action != TCloseAction::caHide)
        return;
    if (TCustomForm* starter = ProgramState().Starter.Get(); starter && starter != this)
        starter->Close();
}

void TiForma::iFormDestroy(TObject*)
{
    DestroyContent();
}

// --- The application's part ---

void TiForma::AfterStreamRead()
{
    for (int i = 0; i < ComponentCount(); ++i) {
        if (auto* director = dynamic_cast<TiDirector*>(Components(i))) {
            director->Filer()->SetPath(ProgramFolder());
            director->Filer()->SetLanguage(CurrentLanguage());
        }
    }
    TiFormMixed::AfterStreamRead();
}

void TiForma::StartSceneEngine()
{
    const int edition = TitleSettings().Edition;
    auto* director = NamedPart<TiDirector>(*this, "iDirectorNew");
    if (!director || (edition != 2 && edition != 5 && edition != 6))
        return;
    try {
        director->PreparedSet(true);
        if (!director->Prepared()) {
            director->SetFrameRenderer(TiDirectorRenderer::irBitmapDC);
            director->PreparedSet(true);
        }
        // The first frame, so that the still of the start scene is ready.
        director->FrameInvalidateAll(false);
    } catch (...) {
    }
    if (auto* display = NamedPart<TiDisplay>(*this, "iDisplay"))
        display->SetVisible(false);
}

void TiForma::ShowLanguageTexts()
{
    ::ShowLanguageTexts(*this);
}

TiMixer* TiForma::StartMixer(TiProgress& progress)
{
    auto* mixer = NamedPart<TiMixer>(*this, "iMixer");
    if (!mixer)
        return nullptr;
    mixer->SetEnabled(true); // stays off when there is no sound device
    if (!mixer->Enabled())
        return nullptr;
    mixer->LoadAll(&progress);
    return mixer;
}

void TiForma::PrepareContent(TiProgress& progress)
{
    ShowLanguageTexts();
    StartSceneEngine();
    if (!StartMixer(progress))
        return;
    if (auto* music = NamedPart<TiMixerSound>(*this, "muzyka"); music && music->SoundLoaded())
        music->Play();
}

void TiForma::LayoutContent() {}
void TiForma::LinkLanguagePages() {}
void TiForma::CloseFilmView() {}
void TiForma::MoveFurnitureByKey(uint16_t&, TShiftState) {}
void TiForma::CopyColourView() {}
void TiForma::ResetIdleCounter() {}
void TiForma::DestroyContent() {}

// --- Creating the main window ---

void SetMainWindowFactory(TMainWindowFactory factory)
{
    InstalledFactory() = std::move(factory);
}

TiForma* CreateMainWindow()
{
    if (InstalledFactory())
        return InstalledFactory()();
    return CreateForm<TiForma>(nullptr);
}
