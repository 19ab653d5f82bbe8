/*
 * Builds the title window's class info and handler table, constructs the window from its parts,
 * and runs their preparation in a fixed order. TitleHandlers creates one static table on first
 * use, and each part's AddHandlers fills it. StaticClassInfo and HandlerNames both read that same
 * instance. The constructor hands the window itself to every part as the references it keeps.
 */
#include "app/FormaTitle.h"

#include "app/HandlerList.h"
#include "components/ClassInfo.h"

namespace {

// table is declared before list, so it is constructed first and list can wrap it.
struct TTitleHandlers {
    THandlerTable table;
    TiHandlerList list{table};
    TTitleHandlers()
    {
        TiFormaShell::AddHandlers(list);
        TiFormaHints::AddHandlers(list);
        TiFormaTexts::AddHandlers(list);
        TiFormaScenes::AddHandlers(list);
        TiFormaKatalog::AddHandlers(list);
        TiFormaFilms::AddHandlers(list);
        TiFormaCalculators::AddHandlers(list);
        TiFormaExampleDesigns::AddHandlers(list);
        TiFormaLoanTable::AddHandlers(list);
        TiFormaPrint::AddHandlers(list);
        TiFormaOrder::AddHandlers(list);
        TiFormaLinks::AddHandlers(list);
        TiFormaAddresses::AddHandlers(list);
        TiFormaColours::AddHandlers(list);
        TiFormaPlans::AddHandlers(list);
        TiFormaEstate::AddHandlers(list);
        TiFormaInterviews::AddHandlers(list);
    }
};

const TTitleHandlers& TitleHandlers()
{
    // A function-local static is built once, on the first call, and shared by both readers below.
    static const TTitleHandlers handlers;
    return handlers;
}

} // namespace

const TClassInfo& TiFormaTitle::StaticClassInfo()
{
    static const TClassInfo info = TClassInfo::Make<TiFormaTitle>("TiFormaTitle", {}, TitleHandlers().table);
    return info;
}

const std::vector<std::string>& TiFormaTitle::HandlerNames()
{
    return TitleHandlers().list.Names();
}

// Each part takes *this as its window and shell. The static_cast passes the TiForma base to the
// parts that take only the window.
TiFormaTitle::TiFormaTitle(TComponent* owner)
    : TiForma(owner), TiFormaShell(*this, *this), TiFormaHints(static_cast<TiForma&>(*this)), TiFormaTexts(*this, *this),
      TiFormaScenes(static_cast<TiForma&>(*this)),
      TiFormaKatalog(*this, *this, *this),
      TiFormaFilms(*this, *this),
      TiFormaCalculators(*this, *this),
      TiFormaExampleDesigns(*this, *this, *this, *this),
      TiFormaLoanTable(*this, *this),
      TiFormaPrint(*this, *this, *this),
      TiFormaOrder(*this, *this, *this),
      TiFormaLinks(*this, *this, *this),
      TiFormaAddresses(*this, *this),
      TiFormaColours(*this, *this, *this),
      TiFormaPlans(*this, *this, *this),
      TiFormaEstate(static_cast<TiForma&>(*this)),
      TiFormaInterviews(*this, *this)
{
    // Narration lowers the music; each narration's end sets it back.
    OnNarration = [this] { MusicVolume(false); };
}

TiFormaTitle::~TiFormaTitle() = default;

void TiFormaTitle::PrepareContent(TiProgress& progress)
{
    ShowLanguageTexts();
    StartSceneEngine();
    PrepareEstate();
    ShowSceneTexts();
    // RememberPages runs before PrepareShell and the later steps, so each control's own page is
    // recorded before any page borrows controls.
    RememberPages();
    LoadCalculators();
    PrepareShell(progress);
    PrepareKatalog();
    LoadDocumentShelf();
    PrepareColours();
    PreparePlans();
}

void TiFormaTitle::LayoutContent()
{
    LayoutShell();
    PrepareSceneStill();
}

void TiFormaTitle::LinkLanguagePages()
{
    // Forwards explicitly to TiFormaShell's version.
    TiFormaShell::LinkLanguagePages();
}

void TiFormaTitle::ResetIdleCounter()
{
    // Forwards explicitly to TiFormaHints' version.
    TiFormaHints::ResetIdleCounter();
}
