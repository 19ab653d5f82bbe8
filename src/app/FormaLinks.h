#pragma once
// What the title opens outside its own pages: links in texts (web and
// mail addresses), partner content (web pages, programs, presentations and
// documents of the title's folder) and the documents of the shelf. Each
// opening shows a short notice that closes by itself after five seconds.
//
// Everything goes through the runtime's shell: programs get their
// parameters as separate arguments and no command interpreter runs. A name
// written from the title's folder ("^") that would reach outside it is
// refused, and a program or document that is not there is reported.
//
// It is a part of the main window (TiFormaTitle): its handlers are the
// window's handlers, named in the stream "TIFORMA".

#include "app/DocumentShelf.h"

#include <string>

class TiForma;
class TiFormaHints;
class TiFormaShell;
class TiHandlerList;
class TObject;

class TiFormaLinks {
public:
    TiFormaLinks(TiForma& window, TiFormaShell& shell, TiFormaHints& hints);
    virtual ~TiFormaLinks();

    static void AddHandlers(TiHandlerList& handlers);

    // At preparation: the document list, and the captions of the links to
    // its documents.
    void LoadDocumentShelf();
    const TiDocumentShelf& Shelf() const { return shelf_; }

    // Partner content number n of the title's tables.
    void OpenPartner(int number);
    // A document of the shelf by name ("~" standing for the language).
    void OpenShelfDocument(const std::string& name);
    // The address a link text opens: its tag string, or its own text made
    // into a mail or web address.
    static std::string LinkTarget(const std::string& tagString, const std::string& text);

    // --- Handlers ---

    void link_enter(TObject* sender);
    void link_leave(TObject* sender);
    void link_click(TObject* sender);
    void partner_przycisk_press(TObject* sender);
    void partnerzy_banner_przycisk_press(TObject* sender);
    void partnerzy_banner_logo_change(TObject* sender);
    void otworz_parterzy_close_click(TObject* sender);
    void pdf_click(TObject* sender);

private:
    template<class T>
    T* Part(const std::string& name) const;
    std::string TitleFolder() const;
    bool TitleFile(const std::string& name, std::string& file) const;
    void PlaySound(const char* name) const;
    // The opening notice with the web icon or the multimedia one.
    void ShowNotice(bool web);
    // "^"-written file opened as a document; false (reported) when refused
    // or missing.
    bool OpenDocument(const std::string& file);
    void StartProgram(const std::string& program, const std::string& parameters);
    void ReportMissing(const std::string& file) const;
    void CaptionDocumentLinks();

    TiForma& window_;
    TiFormaShell& shell_;
    TiFormaHints& hints_;
    TiDocumentShelf shelf_;
    // The colour of the link text under the mouse before it was lit.
    unsigned linkColor_ = 0;
};
