/*
 * Wraps a high-resolution QPrinter in the process-wide TPrinter, whose settings forward to that
 * device. A document runs BeginDoc, then any number of NewPage calls, then EndDoc or Abort.
 * Between BeginDoc and its end the printer holds a canvas that owns a painting device over the
 * printer. TPrinterSetupDialog shows the installed runner or a toolkit print dialog for that same
 * printer.
 */
#include "platform/Printers.h"

#include "core/Exceptions.h"
#include "platform/CanvasDevices.h"
#include "components/Properties.h"
#include "platform/QtBridge.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

class TPrinterDevice : public QPrinter {
public:
    // High resolution makes the page metrics use the printer's own resolution rather than the
    // screen's.
    TPrinterDevice() : QPrinter(QPrinter::HighResolution) {}
};

namespace {

TPrinterDialogRunner& Runner()
{
    static TPrinterDialogRunner runner;
    return runner;
}

bool ShowPrintDialog(TPrinter& printer)
{
    QPrintDialog dialog(&printer.Device());
    // Only the whole document can be printed, to a printer or a file; selection, page ranges and
    // current page are turned off.
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    return dialog.exec() == QDialog::Accepted;
}

QRect Printable(const QPrinter& printer)
{
    // The area inside the margins, in device pixels at the device resolution; PageWidth and
    // PageHeight report it.
    return printer.pageLayout().paintRectPixels(printer.resolution());
}

} // namespace

TPrinter::TPrinter() : device_(std::make_unique<TPrinterDevice>()) {}

TPrinter::~TPrinter()
{
    // A document still open is abandoned rather than finished.
    if (Printing())
        Abort();
}

TPrinter& Printer()
{
    static TPrinter* printer = new TPrinter; // lives as long as the program
    return *printer;
}

std::vector<std::string> TPrinter::Printers() const
{
    std::vector<std::string> names;
    for (const QString& name : QPrinterInfo::availablePrinterNames())
        names.push_back(FromQString(name));
    return names;
}

std::string TPrinter::PrinterName() const
{
    return FromQString(device_->printerName());
}

void TPrinter::SetPrinterName(const std::string& name)
{
    device_->setPrinterName(ToQString(name));
}

std::string TPrinter::OutputFile() const
{
    return device_->outputFileName().toStdString();
}

void TPrinter::SetOutputFile(const std::string& fileName)
{
    device_->setOutputFileName(QString::fromStdString(fileName));
    // An empty name returns to the native printer format; any other name makes the output a PDF
    // written to that file.
    device_->setOutputFormat(fileName.empty() ? QPrinter::NativeFormat : QPrinter::PdfFormat);
}

void TPrinter::SetPaperSize(double widthMm, double heightMm)
{
    // A custom size in millimetres, for example 210 × 297 for an A4-sized page.
    device_->setPageSize(QPageSize(QSizeF(widthMm, heightMm), QPageSize::Millimeter));
}

TPrinterOrientation TPrinter::Orientation() const
{
    return device_->pageLayout().orientation() == QPageLayout::Landscape ? TPrinterOrientation::poLandscape
                                                                         : TPrinterOrientation::poPortrait;
}

void TPrinter::SetOrientation(TPrinterOrientation orientation)
{
    device_->setPageOrientation(orientation == TPrinterOrientation::poLandscape ? QPageLayout::Landscape
                                                                                : QPageLayout::Portrait);
}

int TPrinter::PageWidth() const
{
    return Printable(*device_).width();
}

int TPrinter::PageHeight() const
{
    return Printable(*device_).height();
}

int TPrinter::PixelsPerInchX() const
{
    return device_->resolution();
}

// Both axes report the one device resolution.
int TPrinter::PixelsPerInchY() const
{
    return device_->resolution();
}

void TPrinter::BeginDoc()
{
    if (Printing())
        throw Exception("Printing in progress");
    device_->setDocName(ToQString(Title));
    // The device wraps device_ and exposes its painter; an inactive painter means the job did not
    // start.
    auto device = std::make_unique<TPaintDeviceDevice>(device_.get());
    if (!device->Painter().isActive()) {
        // A printer that failed to start may stay active and refuse every
        // later setting (another file, another printer) unless abandoned.
        device.reset();
        // The wrapper is released first because it points at the old printer, which RenewDevice
        // destroys.
        RenewDevice();
        throw Exception("Printer selected is not valid");
    }
    canvas_ = std::make_unique<TDeviceCanvas>(std::move(device));
    // Pages count from 1 while a document is open; EndDoc and Abort set 0 again.
    page_ = 1;
}

void TPrinter::RenewDevice()
{
    // Every setting a caller can make is carried over; orientation and paper size travel inside
    // the page layout.
    auto renewed = std::make_unique<TPrinterDevice>();
    renewed->setPrinterName(device_->printerName());
    renewed->setOutputFormat(device_->outputFormat());
    renewed->setOutputFileName(device_->outputFileName());
    renewed->setPageLayout(device_->pageLayout());
    renewed->setDocName(device_->docName());
    device_ = std::move(renewed);
}

void TPrinter::NewPage()
{
    if (!Printing())
        throw Exception("Printer is not currently printing");
    device_->newPage();
    ++page_;
}

void TPrinter::EndDoc()
{
    if (!Printing())
        throw Exception("Printer is not currently printing");
    // Ending the document is left to destroying the canvas and the device it owns.
    canvas_.reset();
    page_ = 0;
}

void TPrinter::Abort()
{
    if (!Printing())
        return;
    // The job is aborted on the device before the canvas and its painter are released.
    device_->abort();
    canvas_.reset();
    page_ = 0;
}

TCanvas& TPrinter::Canvas()
{
    if (!Printing())
        throw Exception("Printer is not currently printing");
    return *canvas_;
}

void SetPrinterDialogRunner(TPrinterDialogRunner runner)
{
    Runner() = std::move(runner);
}

// --- TPrinterSetupDialog ---

const TClassInfo& TPrinterSetupDialog::StaticClassInfo()
{
    // The properties a component stream may set: the help context and the two event handlers.
    static const TClassInfo info = TClassInfo::Make<TPrinterSetupDialog>("TPrinterSetupDialog", {
        Property("HelpContext", &TPrinterSetupDialog::HelpContext),
        Property("OnClose", &TPrinterSetupDialog::OnClose),
        Property("OnShow", &TPrinterSetupDialog::OnShow),
    });
    return info;
}

TPrinterSetupDialog::TPrinterSetupDialog(TComponent* owner) : TComponent(owner) {}

bool TPrinterSetupDialog::Execute()
{
    if (OnShow)
        OnShow(this);
    // An installed runner replaces the toolkit dialog, so no window opens; either one gets the
    // shared printer and tells whether the choice was confirmed.
    const bool confirmed = Runner() ? Runner()(Printer()) : ShowPrintDialog(Printer());
    // Runs whatever the outcome of the dialog.
    if (OnClose)
        OnClose(this);
    return confirmed;
}
