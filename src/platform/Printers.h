#pragma once
// The printer: the one the user chose in the printer set-up dialog (or the
// system's default), or a PDF file. A document is printed page by page on
// the printer's canvas between BeginDoc and EndDoc.

#include "platform/Canvases.h"
#include "components/Components.h"
#include "components/Events.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

enum class TPrinterOrientation { poPortrait, poLandscape };
HEARTH_ENUM_NAMES(TPrinterOrientation, "poPortrait", "poLandscape");

class TPrinterDevice; // the toolkit printer (private to the platform layer)

class TPrinter : public TObject {
public:
    TPrinter();
    ~TPrinter() override;
    TPrinter(const TPrinter&) = delete;
    TPrinter& operator=(const TPrinter&) = delete;

    // The system's printers, and the one printed on (empty: the default).
    std::vector<std::string> Printers() const;
    std::string PrinterName() const;
    void SetPrinterName(const std::string& name);
    // Print into this PDF file instead (empty: the printer).
    std::string OutputFile() const;
    void SetOutputFile(const std::string& fileName);
    // The paper, in millimetres (the set-up dialog may change it).
    void SetPaperSize(double widthMm, double heightMm);
    TPrinterOrientation Orientation() const;
    void SetOrientation(TPrinterOrientation orientation);
    // The document's name in the print queue.
    std::string Title;

    // The printable area in the printer's pixels, and its resolution.
    int PageWidth() const;
    int PageHeight() const;
    int PixelsPerInchX() const;
    int PixelsPerInchY() const;

    // Raise Exception "Printing in progress" when already printing;
    // NewPage, EndDoc and Canvas raise "Printer is not currently printing"
    // when not. BeginDoc raises "Printer selected is not valid" when the
    // printer cannot start a document.
    void BeginDoc();
    void NewPage();
    void EndDoc();
    // Ends the document without finishing it.
    void Abort();
    bool Printing() const { return canvas_ != nullptr; }
    int PageNumber() const { return page_; }
    TCanvas& Canvas();

    TPrinterDevice& Device() const { return *device_; }

private:
    // A toolkit printer that failed to start keeps refusing new settings;
    // a new one with the same settings takes its place.
    void RenewDevice();

    std::unique_ptr<TPrinterDevice> device_;
    std::unique_ptr<TCanvas> canvas_;
    int page_ = 0;
};

TPrinter& Printer();

// Shows the printer set-up dialog for a printer; true when confirmed. Tests
// install their own.
using TPrinterDialogRunner = std::function<bool(TPrinter& printer)>;
void SetPrinterDialogRunner(TPrinterDialogRunner runner);

// The printer set-up dialog as a component: Execute shows it for the
// program's printer.
class TPrinterSetupDialog : public TComponent {
    HEARTH_CLASS(TPrinterSetupDialog, TComponent)
    explicit TPrinterSetupDialog(TComponent* owner);

    // True when the user confirmed a printer.
    bool Execute();
    TNotifyEvent OnShow;
    TNotifyEvent OnClose;
    // Kept as the stream gives it.
    int HelpContext = 0;
};
