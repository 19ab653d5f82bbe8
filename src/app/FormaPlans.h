#pragma once
// The plans of a design and the furniture on them: the plans of all its
// levels side by side, each with its legend of rooms, in two views (as
// drawn and mirrored), the ruler, the furniture catalogue with the panel of
// the selected piece, and the arrangement kept per design between runs.
//
// It is a part of the main window (TiFormaTitle): its handlers are the
// window's handlers, named in the stream "TIFORMA". The catalogue tells it
// when the design pages are filled, shown and left.

#include "app/FurnitureOldMaster.h"
#include "platform/Input.h"
#include "windows/NamedParts.h"

#include <memory>
#include <string>

class TiBitmap24;
class TiEffectScroller;
class TiForma;
class TiFormaHints;
class TiFormaKatalog;
class TiGroup;
class TiHandlerList;
class TiProjekt;
struct TiProjektRzut;
class TiEffectButtonAbstract;

class TiFormaPlans {
public:
    TiFormaPlans(TiForma& window, TiFormaKatalog& katalog, TiFormaHints& hints);
    virtual ~TiFormaPlans();

    static void AddHandlers(TiHandlerList& handlers);

    // Once, at preparation: the pieces' captions, the catalogue's section
    // titles and the rulers' text.
    void PreparePlans();

    // --- What the catalogue tells ---

    // The design pages were filled with projekt: the buttons released, the
    // legends drawn and the plans laid out.
    void LayoutPlans(const TiProjekt& projekt);
    // The design pages are on screen: the design's furniture comes.
    void ShowFurniture(const TiProjekt& projekt);
    // The design pages are left: the furniture is kept and goes.
    void LeaveFurniture();

    // --- Operations other parts use ---

    // Draws level (1..5) of the plan on screen (mirrored when the mirrored
    // plan is shown) with the user's furniture into picture at scale (1 =
    // screen pixels); false when the level has no plan picture.
    bool DrawPlanWithFurniture(int level, TiBitmap24& picture, double scale = 1.0) const;
    // Draws the pieces of arrangement (the stored text) that stand on level
    // (1..5) into plan, which holds that level's picture as the design's
    // folder has it.
    void DrawArrangement(int level, const std::string& arrangement, TiBitmap24& plan) const;
    // The arrangement of the plan on screen, as it would be stored.
    std::string CurrentArrangement() const;
    // With a piece selected, the arrow keys move it (10 pixels with Shift).
    void MoveFurnitureWithKey(uint16_t key, TShiftState shift);
    bool PlansMirrored() const;
    // No piece is selected any more; its panel goes.
    void DeselectFurniture();

    // --- Handlers ---

    void menu_rzuty_click(TObject* sender);
    void rzut_wstecz_click(TObject* sender);
    void rzut_przycisk_odbicie_click(TObject* sender);
    void rzut_miarka_click(TObject* sender);
    void rzut_scroller_grupa_down(TObject* sender, TMouseButton button, TShiftState shift, int x, int y);
    void meble_master_selected(TObject* sender);
    void meble_master_item_down(TObject* sender, TMouseButton button, TShiftState shift, int x, int y);
    void meble_master_mouse_up(TObject* sender, TMouseButton button, TShiftState shift, int x, int y);
    void mebel_rotate_press(TObject* sender);
    void mebel_remove_press(TObject* sender);
    void mebel_panel_close_click(TObject* sender, TMouseButton button, TShiftState shift, int x, int y);
    void scroller_paint(TiEffectScroller* scroller, TiBitmap24* bitmap);

private:
    template<class T>
    T* Part(const std::string& name) const
    {
        return NamedPart<T>(window_, name);
    }
    void SetVisible(const std::string& name, bool visible) const;
    TiEffectButtonAbstract* Button(const std::string& name) const;
    TiFurnitureOldMaster* Master() const;
    // The scroll group of plan view (1 as drawn, 2 mirrored) and its images.
    TiGroup* ScrollGroup(int view) const;
    TiPlanImages Images(int view) const;

    void ReleaseButtons();
    void DrawLegend(int level, const TiProjektRzut& rzut);
    bool LayoutColumn(const TiProjekt& projekt, int level, int& x);
    void UpdateScrollBounds();
    void ShowRuler(bool on);
    void PlacePanel();
    // Writes the shown plan's arrangement under the loaded design's name.
    void SaveFurniture();

    TiForma& window_;
    TiFormaKatalog& katalog_;
    TiFormaHints& hints_;
    // The design whose furniture is on the plans, by its name.
    std::string furnitureOf_;
    bool furnitureShown_ = false;
    int modeBeforePlans_ = 0;
};
