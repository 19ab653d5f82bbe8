#pragma once
// The order window of a design page: it explains how a design is ordered
// and opens the design's order page on the design studio's web server in
// the user's browser, or the studio's home page.
//
// The addresses are content settings: the server of the order pages is the
// TagString of "okno_zamowienie_ok", the studio's home page that of
// "okno_zamowienie_www".
//
// It is a part of the main window (TiFormaTitle): its handlers are the
// window's handlers, named in the stream "TIFORMA".

#include <string>

class TObject;
class TiForma;
class TiFormaHints;
class TiFormaKatalog;
class TiHandlerList;

class TiFormaOrder {
public:
    TiFormaOrder(TiForma& window, TiFormaKatalog& katalog, TiFormaHints& hints);
    virtual ~TiFormaOrder();

    static void AddHandlers(TiHandlerList& handlers);

    // --- Handlers ---

    void menu_zamow_click(TObject* sender);
    void zamowienie_ok_click(TObject* sender);
    void zamowienie_close_click(TObject* sender);
    void zamowienie_www_click(TObject* sender);

private:
    // The address is opened in the desktop's mode; a failure is told.
    void OpenAddress(const std::string& address) const;
    std::string Setting(const char* control) const;
    void SetVisible(const char* name, bool visible) const;

    TiForma& window_;
    TiFormaKatalog& katalog_;
    TiFormaHints& hints_;
};
