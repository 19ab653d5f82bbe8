/*
 * Hands the composer one printer canvas per page, opening the print job on the first page and
 * ending it in Finish.
 */
#include "app/PrinterPages.h"

#include "platform/Printers.h"

TiPrinterPages::TiPrinterPages(TPrinter& printer, std::function<void(int page)> onPage)
    : printer_(printer), onPage_(std::move(onPage))
{
}

TiPrinterPages::~TiPrinterPages()
{
    // A job still open here was never finished, so it is aborted.
    if (printer_.Printing())
        printer_.Abort();
}

TCanvas& TiPrinterPages::NewPage()
{
    ++pages_;
    if (onPage_)
        onPage_(pages_);
    if (pages_ == 1)
        printer_.BeginDoc();
    else
        printer_.NewPage();
    return printer_.Canvas();
}

void TiPrinterPages::Finish()
{
    if (printer_.Printing())
        printer_.EndDoc();
}
