#pragma once
// The print window of a design page: what to print (colour view in the
// design's or the current colours, description and parameters, plans with
// no, the design's or the user's furniture), a live preview of the pages,
// the printer set-up and printing with a progress bar.
//
// It is a part of the main window (TiFormaTitle): its handlers are the
// window's handlers, named in the stream "TIFORMA".

#include "app/PrintComposer.h"
#include "app/PrintPreviewStrip.h"

#include <memory>
#include <string>
#include <vector>

class TObject;
class TiBitmap24;
class TiEffectButtonAbstract;
class TiForma;
class TiFormaHints;
class TiFormaKatalog;
class TiHandlerList;
class TiPrintSources;

class TiFormaPrint {
public:
    TiFormaPrint(TiForma& window, TiFormaKatalog& katalog, TiFormaHints& hints);
    virtual ~TiFormaPrint();

    static void AddHandlers(TiHandlerList& handlers);

    // --- Operations other parts use ---

    // Where the brochure's pictures come from (the design's folder until
    // another source is given). Null restores the design's folder.
    void SetPrintSources(std::unique_ptr<TiPrintSources> sources);
    // The pages the preview shows.
    int PreviewPageCount() const { return previewPages_; }
    // What the options ask for, for the design on screen.
    TiPrintJob PrintJob() const;

    // --- Handlers ---

    void menu_druk_click(TObject* sender);
    void druk_mini_update(TObject* sender);
    void okno_druk_ok_click(TObject* sender);
    void druk_close_click(TObject* sender);
    // The preview's arrow buttons (Tag -1 and 1): a page to either side.
    void druk_scroll_click(TObject* sender);

protected:
    // The colour set chosen on the design page: 1 is the design's own.
    virtual int PrintedComposition() const;
    // The colours the design is shown in now.
    virtual std::vector<TColor> PrintedColours() const;
    // The furniture the user has placed on the plans (serialised).
    virtual std::string PrintedArrangement() const { return {}; }
    // Draws the pieces of arrangement on level (1..5) into plan, the
    // level's picture as the design's folder holds it; no pieces here.
    virtual void DrawPrintedFurniture(int, const std::string&, TiBitmap24&) const {}

private:
    template<class T>
    T* Part(const std::string& name) const;
    bool Pressed(const std::string& name) const;
    void SetVisible(const std::string& name, bool visible) const;
    void UpdateOptions();
    void BuildPreview();
    void Print();
    // Shows why printing failed; nothing else changes.
    void ReportFailure(const std::string& reason) const;
    void ShowProgress(int width) const;
    TiPrintSources& Sources();

    TiForma& window_;
    TiFormaKatalog& katalog_;
    TiFormaHints& hints_;
    std::unique_ptr<TiPrintSources> sources_;
    int previewPages_ = 0;
};
