#pragma once
// TiFormaTitle: the title's main window with its application. The window's
// life is TiForma's; the handlers its stream names come from its parts,
// one per area of the title:
//
//   TiFormaShell   the frame: header, menus, navigation, music, exit, credits
//   TiFormaHints   the help hints and their narration
//   TiFormaTexts   the guide's text pages, the advice section, paged pages
//   TiFormaScenes  the pages the scene director draws, and its scenes' buttons
//   TiFormaKatalog the catalogue of house designs: lists, search, favourites,
//                  the design pages
//   TiFormaFilms   films in the small film display
//   TiFormaCalculators  the financial and credit calculators
//   TiFormaExampleDesigns  the example designs beside the house area
//   TiFormaLoanTable    the comparison of banks' housing loans
//   TiFormaPrint   the print window: options, preview, printing
//   TiFormaOrder   the order window
//   TiFormaLinks   links in texts, partner content, the document shelf
//   TiFormaAddresses    the directory of public offices
//   TiFormaColours the colours of the design pages: surfaces, palette, colour sets
//   TiFormaPlans   the plans of a design and the furniture on them
//   TiFormaEstate       the estate of five houses turning in the scene
//   TiFormaInterviews   the interviews and the building film in the scenes

#include "app/FormaAddresses.h"
#include "app/FormaCalculators.h"
#include "app/FormaColours.h"
#include "app/FormaEstate.h"
#include "app/FormaExampleDesigns.h"
#include "app/FormaFilms.h"
#include "app/FormaHints.h"
#include "app/FormaInterviews.h"
#include "app/FormaKatalog.h"
#include "app/FormaLinks.h"
#include "app/FormaLoanTable.h"
#include "app/FormaOrder.h"
#include "app/FormaPrint.h"
#include "app/FormaPlans.h"
#include "app/FormaScenes.h"
#include "app/FormaShell.h"
#include "app/FormaTexts.h"
#include "windows/forma.h"

#include <string>
#include <vector>

class TiFormaTitle : public TiForma,
                     public TiFormaShell,
                     public TiFormaHints,
                     public TiFormaTexts,
                     public TiFormaScenes,
                     public TiFormaKatalog,
                     public TiFormaFilms,
                     public TiFormaCalculators,
                     public TiFormaExampleDesigns,
                     public TiFormaLoanTable,
                     public TiFormaPrint,
                     public TiFormaOrder,
                     public TiFormaLinks,
                     public TiFormaAddresses,
                     public TiFormaColours,
                     public TiFormaPlans,
                     public TiFormaEstate,
                     public TiFormaInterviews {
    HEARTH_CLASS(TiFormaTitle, TiForma)
    explicit TiFormaTitle(TComponent* owner);
    ~TiFormaTitle() override;

    // The handlers the title's parts publish (not TiForma's own).
    static const std::vector<std::string>& HandlerNames();

    void PrepareContent(TiProgress& progress) override;
    void LayoutContent() override;

    void CloseFilmView() override { FilmStop(); }
    void PauseScenePage(TiPage* page) override { PauseScene(page); }
    void ResumeScenePage(TiPage* page) override { ResumeScene(page); }

protected:
    void LinkLanguagePages() override;
    void DesignPagesFilled(const TiProjekt& projekt) override { LayoutPlans(projekt); }
    void DesignPagesShown(const TiProjekt& projekt) override { ShowFurniture(projekt); }
    void DesignPagesLeaving() override { LeaveFurniture(); }
    void ViewModeSwitching() override { DeselectFurniture(); }
    void MoveFurnitureByKey(uint16_t& key, TShiftState shift) override { MoveFurnitureWithKey(key, shift); }
    void ResetIdleCounter() override;
    void CopyColourView() override { CopyViewToClipboard(); }
    void DestroyContent() override { KeepEditedColours(); }
    void DesignViewsLoad(const TiProjekt& projekt) override { OpenDesignColours(projekt); }
    std::vector<TColor> ThumbnailColours(const TiProjekt& projekt) const override
    {
        return ThumbnailColoursFor(projekt);
    }
    void ViewModeChanged(int mode) override { ColourViewModeChanged(mode); }
    // Printing takes the furniture the user placed on the plans.
    std::string PrintedArrangement() const override { return CurrentArrangement(); }
    void DrawPrintedFurniture(int level, const std::string& arrangement, TiBitmap24& plan) const override
    {
        DrawArrangement(level, arrangement, plan);
    }
};
