#pragma once
// The comparison table of banks' housing loans: a window page opened from
// the credit calculator, one column per bank (a header, a picture of the
// bank's terms and a link text), a column of row labels at the left and a
// row of headers at the top. The three parts scroll together; a click on a
// header folds its column to a thin strip or unfolds it.
//
// It is a part of the main window (TiFormaTitle): its handlers are the
// window's handlers, named in the stream "TIFORMA".

#include "components/Components.h"
#include "pages/ScrollLimits.h"

#include <array>
#include <string>

class TObject;
class TControl;
class TiControl;
class TiForma;
class TiFormaShell;
class TiGroup;
class TiHandlerList;
class TiPage;

class TiFormaLoanTable {
public:
    TiFormaLoanTable(TiForma& window, TiFormaShell& shell);
    virtual ~TiFormaLoanTable();

    static void AddHandlers(TiHandlerList& handlers);

    // --- Handlers ---

    void kredyt_porownanie_show(TObject* sender);
    void okno_close(TObject* sender);
    void kredyty_show_before(TiPage* page);
    void kredyty_header_click(TObject* sender);
    void psb_kosztuje_onscrollgroup(TiControl* sender, int dx, int dy);
    void psb_kosztuje_onscroll(TiControl* sender, int dx, int dy);

private:
    static constexpr int kColumns = 24;

    // One bank: its header, the picture of its terms and its link, by Tag.
    struct TColumn {
        TComponentRef<TControl> header;
        TComponentRef<TControl> body;
        TComponentRef<TControl> link;
        // The width of the terms' picture.
        int width = 0;
        bool folded = false;
    };

    template<class T>
    T* Part(const std::string& name) const;
    void CollectColumns(TiPage* page);
    // Each column from x, one pixel after the one before it.
    void PlaceColumns(int x);
    void ShiftWithoutEcho(const char* name, int dx, int dy);

    TiForma& window_;
    TiFormaShell& shell_;
    std::array<TColumn, kColumns + 1> columns_{};
    // Where the window's close button leads back to.
    std::string returnPage_;
};
