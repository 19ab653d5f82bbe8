/*
 * Shows and hides the order window on a design page and opens its addresses in the browser. The
 * menu handler shows the three groups and stops the hints. The close handler hides the groups
 * again and restarts the hint clock. The order address comes from the current design's
 * Identyfikator and the TagString of "okno_zamowienie_ok". Every address goes through OpenAddress,
 * which reports an empty address or a failed opening in a message box.
 */
#include "app/FormaOrder.h"

#include "app/FormaHints.h"
#include "app/FormaKatalog.h"
#include "app/HandlerList.h"
#include "app/OrderAddress.h"
#include "app/Projekty.h"
#include "core/LanguageTables.h"
#include "core/iFunctions.h"
#include "pages/iControls.h"
#include "platform/MessageBoxes.h"
#include "windows/NamedParts.h"
#include "windows/forma.h"

namespace {

const char* const kGroups[] = {"okno_zamowienie_grupa", "okno_zamowienie_lt_grupa", "okno_szyba"};

} // namespace

TiFormaOrder::TiFormaOrder(TiForma& window, TiFormaKatalog& katalog, TiFormaHints& hints)
    : window_(window), katalog_(katalog), hints_(hints)
{
}

TiFormaOrder::~TiFormaOrder() = default;

void TiFormaOrder::AddHandlers(TiHandlerList& handlers)
{
    using C = TiFormaOrder;
    handlers.Add("menu_zamow_click", &C::menu_zamow_click);
    handlers.Add("zamowienie_ok_click", &C::zamowienie_ok_click);
    handlers.Add("zamowienie_close_click", &C::zamowienie_close_click);
    handlers.Add("zamowienie_www_click", &C::zamowienie_www_click);
}

void TiFormaOrder::SetVisible(const char* name, bool visible) const
{
    if (auto* control = NamedPart<TControl>(window_, name))
        control->SetVisible(visible);
}

std::string TiFormaOrder::Setting(const char* control) const
{
    auto* part = NamedPart<TiControl>(window_, control);
    // A missing control gives an empty setting, which OpenAddress treats as a failure.
    return part ? part->TagString : std::string();
}

void TiFormaOrder::menu_zamow_click(TObject*)
{
    hints_.MarkSeen("pomoc_projekt_zamowienie");
    hints_.StopHints();
    for (const char* name : kGroups)
        SetVisible(name, true);
}

void TiFormaOrder::zamowienie_ok_click(TObject*)
{
    if (const TiProjekt* projekt = katalog_.CurrentProject())
        OpenAddress(OrderAddress(Setting("okno_zamowienie_ok"), projekt->Identyfikator));
    // The window closes whether or not a design is current or the address opened.
    zamowienie_close_click(nullptr);
}

void TiFormaOrder::zamowienie_www_click(TObject*)
{
    const std::string site = Setting("okno_zamowienie_www");
    // A setting that is not a web address becomes empty, so the user gets the error message
    // instead.
    OpenAddress(IsWebAddress(site) ? site : std::string());
}

void TiFormaOrder::zamowienie_close_click(TObject*)
{
    auto* group = NamedPart<TControl>(window_, kGroups[0]);
    // The hint clock restarts only when the window was actually open, so a second close leaves it
    // alone.
    const bool open = group && group->Visible();
    for (const char* name : kGroups)
        SetVisible(name, false);
    if (open)
        hints_.StartClock();
}

void TiFormaOrder::OpenAddress(const std::string& address) const
{
    if (!address.empty()) {
        // Skipped for an empty address, which goes straight to the message box.
        window_.SetResolution(TiResolution::rOriginal);
        if (OpenURL(address))
            return;
    }
    MessageBox(LanguageText("zamowienie_blad"), LanguageText("zamowienie_tytul"), MB_OK | MB_ICONEXCLAMATION);
}
