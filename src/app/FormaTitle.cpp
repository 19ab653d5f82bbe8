#include "app/FormaTitle.h"

#include "platform/ClassInfo.h"

const TClassInfo& TiFormaTitle::StaticClassInfo()
{
    static const TClassInfo info = [] {
        THandlerTable handlers;
        TiFormaShell::AddHandlers(handlers);
        TiFormaHints::AddHandlers(handlers);
        TiFormaTexts::AddHandlers(handlers);
        return TClassInfo::Make<TiFormaTitle>("TiFormaTitle", {}, std::move(handlers));
    }();
    return info;
}

TiFormaTitle::TiFormaTitle(TComponent* owner)
    : TiForma(owner), TiFormaShell(*this, *this), TiFormaHints(static_cast<TiForma&>(*this)), TiFormaTexts(*this, *this)
{
    // Narration lowers the music; each narration's end sets it back.
    OnNarration = [this] { MusicVolume(false); };
}

TiFormaTitle::~TiFormaTitle() = default;

void TiFormaTitle::PrepareContent(TiProgress& progress)
{
    ShowLanguageTexts();
    RememberPages();
    PrepareShell(progress);
}

void TiFormaTitle::LayoutContent()
{
    LayoutShell();
}

void TiFormaTitle::LinkLanguagePages()
{
    TiFormaShell::LinkLanguagePages();
}

void TiFormaTitle::ResetIdleCounter()
{
    TiFormaHints::ResetIdleCounter();
}
