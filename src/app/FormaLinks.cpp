/*
 * Handles what the main window opens outside its own pages: hover and click on link texts, partner
 * buttons and the partner banner, the opening notice, and the document shelf. A partner number is
 * looked up with PartnerLink and turned by PlanLink into a plan whose form picks a document, a web
 * address, a presentation or a program. Names are resolved against the title's folder by
 * TitleFile, and a refused or missing file is reported in a message box. A web or program opening
 * shows the notice; its close handler hides it, resumes the scene page on screen and restarts the
 * hints clock. link_enter saves the text's colour in linkColor_ and link_leave puts it back, so
 * the two handlers work as a pair.
 */
#include "app/FormaLinks.h"

#include "app/FormaHints.h"
#include "app/FormaShell.h"
#include "app/HandlerList.h"
#include "app/PartnerLinks.h"
#include "core/CodePages.h"
#include "core/Files.h"
#include "core/LanguageTables.h"
#include "core/iFunctions.h"
#include "core/iStrings.h"
#include "media/iMixers.h"
#include "pages/iEffectButtons.h"
#include "pages/iEffectSlideShows.h"
#include "pages/iEffectTexts.h"
#include "pages/iPages.h"
#include "platform/MessageBoxes.h"
#include "platform/Timers.h"
#include "resources/iLoaders.h"
#include "windows/BuildSettings.h"
#include "windows/NamedParts.h"
#include "windows/forma.h"

namespace {

// Colour of a link text while the mouse is over it; link_leave restores the colour saved by
// link_enter instead.
constexpr TColor kLinkLit = static_cast<TColor>(11165246);

TiEffectText* LinkText(TObject* sender)
{
    return dynamic_cast<TiEffectText*>(sender);
}

// A sender that is not a component gives 0, so partner_przycisk_press then looks up partner number
// 0.
int TagOf(TObject* sender)
{
    auto* component = dynamic_cast<TComponent*>(sender);
    return component ? component->Tag() : 0;
}

} // namespace

TiFormaLinks::TiFormaLinks(TiForma& window, TiFormaShell& shell, TiFormaHints& hints)
    : window_(window), shell_(shell), hints_(hints)
{
}

TiFormaLinks::~TiFormaLinks() = default;

void TiFormaLinks::AddHandlers(TiHandlerList& handlers)
{
    using X = TiFormaLinks;
    handlers.Add("link_enter", &X::link_enter);
    handlers.Add("link_leave", &X::link_leave);
    handlers.Add("link_click", &X::link_click);
    handlers.Add("partner_przycisk_press", &X::partner_przycisk_press);
    handlers.Add("partnerzy_banner_przycisk_press", &X::partnerzy_banner_przycisk_press);
    handlers.Add("partnerzy_banner_logo_change", &X::partnerzy_banner_logo_change);
    handlers.Add("otworz_parterzy_close_click", &X::otworz_parterzy_close_click);
    handlers.Add("pdf_click", &X::pdf_click);
}

template<class T>
T* TiFormaLinks::Part(const std::string& name) const
{
    return NamedPart<T>(window_, name);
}

void TiFormaLinks::LoadDocumentShelf()
{
    // Without a loader the shelf stays unloaded, but the links are still captioned.
    if (TiPages* pages = window_.MainPages(); pages && pages->Loader())
        shelf_.Load(*pages->Loader());
    CaptionDocumentLinks();
}

// A document link (category "pdf") names its document in its tag string,
// "~" standing for the language; its caption is the language text "pdf_"
// followed by that name without its language ("dachy_~": "pdf_dachy").
void TiFormaLinks::CaptionDocumentLinks()
{
    for (int i = 0; i < window_.ComponentCount(); ++i) {
        auto* link = dynamic_cast<TiEffectText*>(window_.Components(i));
        if (!link || link->Categories().IndexOf("pdf") < 0)
            continue;
        try {
            link->SetText(LanguageText("pdf_" + Replace(link->TagString, "_~", "")));
        } catch (const std::exception&) {
            // A link without a caption keeps its own text.
        }
    }
}

std::string TiFormaLinks::TitleFolder() const
{
    TiPages* pages = window_.MainPages();
    // The fallback gets a trailing backslash because TitleFile puts relative names straight after
    // the folder.
    return pages && pages->Loader() ? pages->Loader()->FullPath("") : IncludeTrailingBackslash(ProgramFolder());
}

void TiFormaLinks::PlaySound(const char* name) const
{
    if (auto* sound = Part<TiMixerSound>(name))
        sound->Play();
}

// --- Links in texts ----------------------------------------------------------

void TiFormaLinks::link_enter(TObject* sender)
{
    TiEffectText* text = LinkText(sender);
    if (!text)
        return;
    PlaySound("button_enter");
    // Saved before the colour is changed; before any enter it is 0, which a leave would then
    // apply.
    linkColor_ = static_cast<unsigned>(text->Font()->Color());
    TFontStyles style = text->Font()->Style();
    style.Include(TFontStyle::fsUnderline);
    text->Font()->SetStyle(style);
    text->Font()->SetColor(kLinkLit);
    text->Invalidate();
}

void TiFormaLinks::link_leave(TObject* sender)
{
    TiEffectText* text = LinkText(sender);
    if (!text)
        return;
    TFontStyles style = text->Font()->Style();
    style.Exclude(TFontStyle::fsUnderline);
    text->Font()->SetStyle(style);
    text->Font()->SetColor(static_cast<TColor>(linkColor_));
    text->Invalidate();
}

std::string TiFormaLinks::LinkTarget(const std::string& tagString, const std::string& text)
{
    if (!tagString.empty())
        return tagString;
    const std::string lower = LowerCaseAscii(text);
    if (text.find('@') != std::string::npos)
        return lower.starts_with("mailto:") ? text : "mailto:" + text;
    return lower.starts_with("http://") ? text : "http://" + text;
}

void TiFormaLinks::link_click(TObject* sender)
{
    TiEffectText* text = LinkText(sender);
    if (!text)
        return;
    PlaySound("button_press");
    // The notice shows the web icon before the address is handed to the shell.
    ShowNotice(true);
    OpenURL(LinkTarget(text->TagString, Trim(text->Text())));
}

// --- Partner content --------------------------------------------------------------

void TiFormaLinks::partner_przycisk_press(TObject* sender)
{
    // Only text senders sound; other partner buttons play nothing here.
    if (LinkText(sender))
        PlaySound("button_press");
    const int number = TagOf(sender);
    // A partner without an entry opens nothing and leaves the page as it is.
    if (PartnerLink(number, TitleSettings().Language, TitleSettings().Edition).empty())
        return;
    // A scene page under the notice waits; closing the notice resumes it.
    shell_.PauseScenePage(shell_.PageOnScreen());
    shell_.CloseFilmView();
    OpenPartner(number);
}

void TiFormaLinks::OpenPartner(int number)
{
    const std::string& link = PartnerLink(number, TitleSettings().Language, TitleSettings().Edition);
    const TiLinkPlan plan = PlanLink(link);
    // Returns before the hints are stopped, so an empty plan changes nothing.
    if (plan.Form == TiLinkForm::lfNothing)
        return;
    hints_.StopHints();
    // A document opens without the notice.
    if (plan.Form == TiLinkForm::lfDocument) {
        OpenDocument(plan.Target);
        return;
    }
    // The notice shows for the web, presentation and program forms, with the web icon only for the
    // web form.
    ShowNotice(plan.Form == TiLinkForm::lfWeb);
    if (plan.Form == TiLinkForm::lfWeb) {
        // The window goes back to its original resolution before the browser opens.
        window_.SetResolution(TiResolution::rOriginal);
        OpenURL(plan.Target);
        return;
    }
    if (plan.Form == TiLinkForm::lfPresentation) {
        // Without the title's own viewer the desktop's shows the file.
        std::string viewer;
        // The viewer is only checked for existence. Without it, the presentation's file in
        // Parameters opens as a document; with it, StartProgram resolves the target again.
        if (!TitleFile(plan.Target, viewer) || !FileExists(viewer)) {
            OpenDocument(plan.Parameters);
            return;
        }
    }
    StartProgram(plan.Target, plan.Parameters);
}

// A name of the title's data as a file: "^" is the title's folder, and so
// is the folder of a name without one. False for a name that would leave
// the folder.
bool TiFormaLinks::TitleFile(const std::string& name, std::string& file) const
{
    const std::string folder = TitleFolder();
    // A refused name leaves file unusable and makes callers report the name.
    if (!ExpandTitleFolder(name, folder, file))
        return false;
    // Kept as given when it starts with a slash or backslash or has a drive colon: "C:\x.exe"
    // stays, and "docs\a.pdf" becomes the folder followed by "docs\a.pdf".
    const bool absolute = file.starts_with("\\") || file.starts_with("/") || (file.size() > 1 && file[1] == ':');
    if (!absolute)
        file = folder + file;
    return true;
}

void TiFormaLinks::StartProgram(const std::string& program, const std::string& parameters)
{
    const std::string folder = TitleFolder();
    std::string file, arguments;
    // Any failure, including a parameter that leaves the folder, is reported under the program's
    // name as written.
    if (!TitleFile(program, file) || !ExpandTitleParameters(parameters, folder, arguments) || !FileExists(file)) {
        ReportMissing(program);
        return;
    }
    // The program runs with the title's folder as its working folder.
    ShellOpen(file, arguments, folder, ApplicationWindow(), 0);
}

bool TiFormaLinks::OpenDocument(const std::string& name)
{
    std::string file;
    if (!TitleFile(name, file) || !FileExists(file)) {
        ReportMissing(name);
        return false;
    }
    // The film view closes only once the file is known to exist.
    shell_.CloseFilmView();
    return ShellOpen(file, "", ExtractFilePath(file), ApplicationWindow(), 0);
}

void TiFormaLinks::ReportMissing(const std::string& file) const
{
    std::string shown = file;
    // The leading "^" is dropped from the name shown to the user.
    if (shown.starts_with("^"))
        shown.erase(0, 1);
    MessageBox(LanguageText("otworz_brak") + "\n\n" + shown, window_.Caption(), MB_OK | MB_ICONEXCLAMATION,
               ApplicationWindow());
}

void TiFormaLinks::partnerzy_banner_przycisk_press(TObject*)
{
    if (auto* logos = Part<TiEffectSlideShow>("partnerzy_banner_logo"))
        OpenPartner(logos->FileActive() + 1);
}

void TiFormaLinks::partnerzy_banner_logo_change(TObject*)
{
    auto* logos = Part<TiEffectSlideShow>("partnerzy_banner_logo");
    auto* button = Part<TControl>("partnerzy_banner_przycisk");
    if (!logos || !button)
        return;
    // The banner shows the default table's partners.
    button->SetEnabled(!PartnerLink(logos->FileActive() + 1, "", 0).empty());
}

// --- The opening notice ----------------------------------------------------------

void TiFormaLinks::ShowNotice(bool web)
{
    auto* group = Part<TControl>("otworz_partnerzy_grupa");
    if (!group)
        return;
    if (auto* icon = Part<TControl>("otworz_partnerzy_www"))
        icon->SetVisible(web);
    if (auto* icon = Part<TControl>("otworz_partnerzy_mm"))
        icon->SetVisible(!web);
    group->Show();
    if (auto* timer = Part<TTimer>("otworz_partnerzy_timer")) {
        // Switching the timer off and on restarts its interval, so every opening gives the notice
        // its full time.
        timer->SetEnabled(false);
        timer->SetEnabled(true);
    }
    group->Repaint();
}

void TiFormaLinks::otworz_parterzy_close_click(TObject*)
{
    // The timer stops even when the notice is already hidden; only a visible notice resumes the
    // page and the clock, so a repeated close does nothing more.
    if (auto* timer = Part<TTimer>("otworz_partnerzy_timer"))
        timer->SetEnabled(false);
    auto* group = Part<TControl>("otworz_partnerzy_grupa");
    if (!group || !group->Visible())
        return;
    group->Hide();
    shell_.ResumeScenePage(shell_.PageOnScreen());
    hints_.StartClock();
}

// --- The document shelf ------------------------------------------------------------

void TiFormaLinks::pdf_click(TObject* sender)
{
    auto* control = dynamic_cast<TiControl*>(sender);
    if (!control)
        return;
    if (LinkText(sender))
        PlaySound("button_press");
    OpenShelfDocument(control->TagString);
}

void TiFormaLinks::OpenShelfDocument(const std::string& name)
{
    // With language "pl", "dachy_~" becomes "dachy_pl". An empty name or one not on the shelf
    // opens nothing and reports nothing.
    const std::string localized = Replace(name, "~", TitleSettings().Language);
    if (localized.empty() || !shelf_.Listed(localized))
        return;
    OpenDocument(TiDocumentShelf::FileOf(localized));
}
