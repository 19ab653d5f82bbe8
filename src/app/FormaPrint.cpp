/*
 * Runs the print window of a design page. Opening it, or changing any option, calls UpdateOptions
 * and then BuildPreview. PrintJob turns the pressed buttons into a job, and a composer lays that
 * job out twice: into picture pages for the preview strip, and into printer pages when OK is
 * pressed. Both composers draw from Sources(), which is created on first use and can be replaced.
 * The page count of the last preview is kept and later sets how far the progress bar moves per
 * printed page, so printing relies on a preview having been built first. Subclasses can supply the
 * shown colours, the user's arrangement and the furniture drawing through the protected virtuals.
 */
#include "app/FormaPrint.h"

#include "app/FormaHints.h"
#include "app/FormaKatalog.h"
#include "app/HandlerList.h"
#include "app/PrintSources.h"
#include "app/PrinterPages.h"
#include "app/Projekty.h"
#include "app/iChromesOld.h"
#include "core/LanguageTables.h"
#include "imaging/iBitmapsOld.h"
#include "pages/iControls.h"
#include "pages/iEffectButtons.h"
#include "pages/iEffectImages.h"
#include "pages/iEffectTexts.h"
#include "pages/iPages.h"
#include "platform/MessageBoxes.h"
#include "platform/Printers.h"
#include "windows/NamedParts.h"
#include "windows/ProgramLanguage.h"
#include "windows/forma.h"

#include <algorithm>
#include <exception>

namespace {

// The window's parts.
const char* const kWindowGroup = "okno_druk_grupa";
const char* const kProgressGroup = "okno_druk_progress_grupa";
const char* const kProgressBar = "okno_druk_progress_bar";
const char* const kVeil = "okno_szyba";
const char* const kPreviewGroup = "druk_mini_grupa";
const char* const kPreview = "druk_mini";
const char* const kPageFrame = "druk_strona_mini";
// The progress bar starts this wide and grows by kProgressSpan over a job.
constexpr int kProgressStart = 5;
// Example: with 4 expected pages, after page 2 the bar is 5 + 230 * 2 / 4 = 120 pixels wide. Pages
// beyond the expected count are clamped, so the bar stops at 235.
constexpr int kProgressSpan = 230;

} // namespace

TiFormaPrint::TiFormaPrint(TiForma& window, TiFormaKatalog& katalog, TiFormaHints& hints)
    : window_(window), katalog_(katalog), hints_(hints)
{
}

TiFormaPrint::~TiFormaPrint() = default;

void TiFormaPrint::AddHandlers(TiHandlerList& handlers)
{
    using C = TiFormaPrint;
    // Registers each handler under the name the window's stream uses for it.
    handlers.Add("menu_druk_click", &C::menu_druk_click);
    handlers.Add("druk_mini_update", &C::druk_mini_update);
    handlers.Add("okno_druk_ok_click", &C::okno_druk_ok_click);
    handlers.Add("druk_close_click", &C::druk_close_click);
    handlers.Add("druk_scroll_click", &C::druk_scroll_click);
}

template<class T>
T* TiFormaPrint::Part(const std::string& name) const
{
    return NamedPart<T>(window_, name);
}

bool TiFormaPrint::Pressed(const std::string& name) const
{
    auto* button = Part<TiEffectButtonAbstract>(name);
    // A missing button reads as not pressed.
    return button && button->Pressed();
}

void TiFormaPrint::SetVisible(const std::string& name, bool visible) const
{
    if (auto* control = Part<TControl>(name))
        control->SetVisible(visible);
}

void TiFormaPrint::SetPrintSources(std::unique_ptr<TiPrintSources> sources)
{
    // Replacing the sources takes ownership. A null pointer empties the slot, and the next
    // Sources() call then rebuilds the design-folder sources.
    sources_ = std::move(sources);
}

TiPrintSources& TiFormaPrint::Sources()
{
    // The default sources read from the main pages' loader and call back into DrawPrintedFurniture
    // for each level's plan. The callback captures this, which owns the sources.
    if (!sources_)
        sources_ = std::make_unique<TiDesignPrintSources>(
            *window_.MainPages()->Loader(), [this](int level, const std::string& arrangement, TiBitmap24& plan) {
                DrawPrintedFurniture(level, arrangement, plan);
            });
    return *sources_;
}

std::vector<TColor> TiFormaPrint::PrintedColours() const
{
    std::vector<TColor> colours;
    // Collects one colour per channel from the view's chrome. Without the chrome the list is
    // empty.
    if (auto* chrome = Part<TiChromeOld>("widok_chrome")) {
        for (int channel = 0; channel < cKoloryCount; ++channel)
            colours.push_back(chrome->ChannelColor(channel));
    }
    return colours;
}

int TiFormaPrint::PrintedComposition() const
{
    // Until the design is repainted it shows its own colour set.
    const TiProjekt* projekt = katalog_.CurrentProject();
    if (!projekt)
        return 1;
    const std::vector<TColor> own(projekt->Kolory.begin(), projekt->Kolory.end());
    // Returns 1 when the shown colours match the design's own set element by element, otherwise 0.
    // With no design loaded it returns 1.
    return PrintedColours() == own ? 1 : 0;
}

TiPrintJob TiFormaPrint::PrintJob() const
{
    TiPrintJob job;
    const TiProjekt* projekt = katalog_.CurrentProject();
    job.ColourView = Pressed("druk_wizualizacja");
    job.Parameters = Pressed("druk_parametry");
    job.Plans = Pressed("druk_rzuty");
    // The design's own colours are printed unless the user-colours button is pressed. With no
    // design loaded, the current colours are always used.
    if (projekt && !Pressed("druk_karnacja_uzytkownika"))
        job.Colours.assign(projekt->Kolory.begin(), projekt->Kolory.end());
    else
        job.Colours = PrintedColours();
    // The default arrangement needs a loaded design. If neither arrangement button is pressed, the
    // job keeps no arrangement, so plans print without furniture.
    if (projekt && Pressed("druk_aranzacja_domyslna"))
        job.Arrangement = projekt->Aranzacja;
    else if (Pressed("druk_aranzacja_uzytkownika"))
        job.Arrangement = PrintedArrangement();
    if (auto* authors = Part<TiEffectText>("autor_tekst"))
        job.Authors = authors->Text();
    job.Footer = LanguageText("druk_stopka");
    job.Language = CurrentLanguage();
    return job;
}

// --- Handlers ---

void TiFormaPrint::menu_druk_click(TObject*)
{
    hints_.MarkSeen("pomoc_projekt_druk");
    hints_.StopHints();
    SetVisible(kWindowGroup, true);
    SetVisible(kVeil, true);
    SetVisible(kProgressGroup, false);
    // The preview is built at once, using the same path as an option change.
    druk_mini_update(nullptr);
}

void TiFormaPrint::druk_mini_update(TObject*)
{
    UpdateOptions();
    BuildPreview();
}

void TiFormaPrint::druk_close_click(TObject*)
{
    // Checks whether either window was visible before everything is hidden.
    const bool open = [&] {
        auto* group = Part<TControl>(kWindowGroup);
        auto* progress = Part<TControl>(kProgressGroup);
        return (group && group->Visible()) || (progress && progress->Visible());
    }();
    SetVisible(kWindowGroup, false);
    SetVisible(kProgressGroup, false);
    SetVisible(kVeil, false);
    // Every navigation closes the window; only a window that was open
    // gives the hints back their clock.
    if (open)
        hints_.StartClock();
}

void TiFormaPrint::okno_druk_ok_click(TObject*)
{
    Print();
    // Print hides the options window itself. Closing afterwards also hides the progress and the
    // veil, including after a cancelled set-up dialog.
    druk_close_click(nullptr);
}

void TiFormaPrint::druk_scroll_click(TObject* sender)
{
    auto* group = Part<TiGroup>(kPreviewGroup);
    const auto* button = dynamic_cast<TComponent*>(sender);
    if (!group || !button)
        return;
    // The button's Tag gives the direction. With Tag 1 the strip moves left by one preview step,
    // which shows the next page; with Tag -1 it moves the other way.
    int dx = -button->Tag() * kPreviewStep, dy = 0;
    group->ShiftMembers(dx, dy, TiScrollBorder::slOutside);
}

// --- Options and preview ---

void TiFormaPrint::UpdateOptions()
{
    auto* cost = Part<TControl>("projekt_menu_kosztorys");
    // The cost option is offered only while the design menu's cost entry is both enabled and
    // visible; otherwise its veil covers the option.
    const bool costShown = cost && cost->Enabled() && cost->Visible();
    SetVisible("druk_kosztorys", costShown);
    SetVisible("druk_kosztorys_szyba", !costShown);

    const bool view = Pressed("druk_wizualizacja");
    const bool ownSet = PrintedComposition() == 1;
    SetVisible("druk_karnacja_domyslna", view);
    SetVisible("druk_karnacja_domyslna_off", !view);
    // When the view is on and the design already shows its own colours, the own-colours button is
    // pressed and disabled and the user-colours choice is hidden, so nothing can be chosen.
    if (auto* own = Part<TiEffectButtonAbstract>("druk_karnacja_domyslna")) {
        own->SetEnabled(view && !ownSet);
        if (view && ownSet) {
            own->SetPressed(true);
            if (auto* user = Part<TiEffectButtonAbstract>("druk_karnacja_uzytkownika"))
                user->SetPressed(false);
        }
    }
    SetVisible("druk_karnacja_uzytkownika", view && !ownSet);
    SetVisible("druk_karnacja_uzytkownika_off", !(view && !ownSet));

    // The three arrangement choices appear only while plans are to be printed; otherwise their
    // veil shows.
    const bool plans = Pressed("druk_rzuty");
    for (const char* name : {"druk_aranzacja_bez", "druk_aranzacja_domyslna", "druk_aranzacja_uzytkownika"})
        SetVisible(name, plans);
    SetVisible("druk_aranzacja_off", !plans);
}

void TiFormaPrint::BuildPreview()
{
    const TiProjekt* projekt = katalog_.CurrentProject();
    auto* image = Part<TiEffectImage>(kPreview);
    auto* group = Part<TiGroup>(kPreviewGroup);
    TiPages* pages = window_.MainPages();
    if (!projekt || !image || !group || !pages)
        return;
    const TiPrintJob job = PrintJob();
    TiPicturePages sheets(kPreviewPixelsPerMm);
    // The preview is composed at preview resolution into picture pages. The page count is stored
    // for printing, and a copy goes into the progress bar's Tag.
    previewPages_ = TiPrintComposer(Sources(), *projekt, job).Compose(sheets, kPreviewPixelsPerMm);
    if (auto* bar = Part<TControl>(kProgressBar))
        bar->SetTag(previewPages_);

    // The strip: each page reduced by two inside its frame picture.
    group->SetScrollX(0);
    // The width is at least 1 pixel so the strip picture can be made even when there are no pages.
    // The image itself is hidden in that case.
    const int width = std::max(1, previewPages_ * kPreviewStep);
    image->SetBounds(group->Left(), group->Top(), width, kPreviewHeight);
    image->Load(pages->Loader());
    TiBitmap24* strip = image->Effect()->Bitmap()->ProgramPicture(width, kPreviewHeight);
    if (!strip)
        return;
    auto* frame = Part<TiEffectImage>(kPageFrame);
    if (frame)
        frame->Load(pages->Loader());
    const TiPage* active = pages->ActivePage();
    DrawPreviewStrip(*strip, sheets.Pages(), frame ? frame->Effect()->Bitmap()->Bitmap24() : nullptr,
                     active ? active->Color() : clWhite);
    image->SetVisible(previewPages_ > 0);
    image->Invalidate();

    // The strip scrolls, and the arrow buttons appear, only when it is wider than its group.
    const bool scrolls = width > group->Width();
    group->SetScrollMembers(scrolls);
    for (const char* name : {"druk_scroll_x1", "druk_scroll_x2"})
        SetVisible(name, scrolls);
}

// --- Printing ---

void TiFormaPrint::ShowProgress(int width) const
{
    if (auto* bar = Part<TControl>(kProgressBar))
        bar->SetBounds(bar->Left(), bar->Top(), width, bar->Height());
    if (TiPages* pages = window_.MainPages()) {
        // The active page is flushed after every width change, so the bar is redrawn between
        // printed pages.
        if (TiPage* page = pages->ActivePage())
            page->Flush();
    }
}

void TiFormaPrint::ReportFailure(const std::string& reason) const
{
    std::string text = LanguageText("druk_blad");
    // An empty reason shows only the general failure text.
    if (!reason.empty())
        text += "\n\n" + reason;
    MessageBox(text, LanguageText("druk_tytul"), MB_OK | MB_ICONEXCLAMATION);
}

void TiFormaPrint::Print()
{
    const TiProjekt* projekt = katalog_.CurrentProject();
    if (!projekt)
        return;
    SetVisible(kWindowGroup, false);
    SetVisible(kProgressGroup, true);
    ShowProgress(kProgressStart);

    TPrinter& printer = Printer();
    // The paper is set to A4 before the set-up dialog is shown. If the dialog is missing or
    // cancelled, the function returns with the progress group still showing.
    printer.SetPaperSize(kA4Width, kA4Height);
    auto* setup = Part<TPrinterSetupDialog>("PrinterSetup");
    if (!setup || !setup->Execute())
        return; // cancelled: nothing printed
    const TiA4Fit fit =
        FitA4(printer.PageWidth(), printer.PageHeight(), printer.PixelsPerInchX(), printer.PixelsPerInchY());
    // A fit with no pixels per millimetre means there is no usable printer, so nothing is
    // composed.
    if (fit.PixelsPerMm <= 0) {
        ReportFailure(LanguageText("druk_brak_drukarki"));
        return;
    }
    const TiPrintJob job = PrintJob();
    // Without a preview the count is taken as 1, so the bar fills after the first page.
    const int expected = std::max(1, previewPages_);
    printer.Title = projekt->Nazwa;
    try {
        TiPrinterPages sheets(printer, [&](int page) {
            ShowProgress(kProgressStart + kProgressSpan * std::min(page, expected) / expected);
        });
        // The job is composed at the printer's resolution. Finish is called only when composing
        // did not throw; any standard exception is reported with its message.
        TiPrintComposer(Sources(), *projekt, job).Compose(sheets, fit.PixelsPerMm);
        sheets.Finish();
    } catch (const std::exception& error) {
        ReportFailure(error.what());
    }
}
