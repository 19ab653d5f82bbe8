#pragma once
// Composed pages sent to the printer: the first page begins the print job,
// each later one starts a new sheet. A job that is not finished is
// abandoned when the pages go, so a failed printout leaves no half-written
// document behind.

#include "app/PrintComposer.h"

#include <functional>

class TPrinter;

class TiPrinterPages : public TiPrintTarget {
public:
    // onPage runs before each sheet with its number (1, 2 …).
    TiPrinterPages(TPrinter& printer, std::function<void(int page)> onPage);
    ~TiPrinterPages() override;

    TCanvas& NewPage() override;
    // Ends the job (nothing when no page was started).
    void Finish();

private:
    TPrinter& printer_;
    std::function<void(int)> onPage_;
    int pages_ = 0;
};
