// The printer: documents printed page by page (here into a PDF file) and
// the printer set-up dialog behind its component.
#include "core/Exceptions.h"
#include "platform/Printers.h"
#include "support/OffscreenApplication.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

TEST(Printers, ADocumentIsPrintedPageByPage)
{
    UseOffscreenApplication();
    TempFolder folder;
    TPrinter printer;
    // With an output file set, the document is written into that PDF file.
    printer.SetOutputFile(folder.File("brochure.pdf"));
    printer.Title = "Projekt";
    EXPECT_GT(printer.PageWidth(), 0);
    // Page sizes are in printer pixels and are positive; height above width means portrait.
    EXPECT_GT(printer.PageHeight(), printer.PageWidth()); // portrait
    EXPECT_GT(printer.PixelsPerInchX(), 0);

    // Canvas throws while no document is open.
    EXPECT_THROW(printer.Canvas(), Exception);
    printer.BeginDoc();
    EXPECT_TRUE(printer.Printing());
    EXPECT_EQ(printer.PageNumber(), 1);
    try {
        // A second BeginDoc during printing throws the message checked in the catch; ADD_FAILURE
        // marks the test failed if it does not throw.
        printer.BeginDoc();
        ADD_FAILURE();
    } catch (const Exception& error) {
        EXPECT_EQ(std::string(error.what()), "Printing in progress");
    }
    printer.Canvas().Font().SetHeight(-40);
    printer.Canvas().TextOut(100, 100, "Strona 1");
    // NewPage moves output to page 2; the red fill lands on that page.
    printer.NewPage();
    printer.Canvas().Brush().Color = clRed;
    printer.Canvas().FillRect(MakeRect(100, 100, 500, 500));
    EXPECT_EQ(printer.PageNumber(), 2);
    printer.EndDoc();
    EXPECT_FALSE(printer.Printing());
    try {
        // EndDoc without a document in progress throws.
        printer.EndDoc();
        ADD_FAILURE();
    } catch (const Exception& error) {
        EXPECT_EQ(std::string(error.what()), "Printer is not currently printing");
    }
    const std::string pdf = TempFolder::Read(folder.File("brochure.pdf"));
    // The file must be more than 100 bytes long and begin with the PDF header.
    ASSERT_GT(pdf.size(), 100u);
    EXPECT_EQ(pdf.substr(0, 5), "%PDF-");

    printer.SetOrientation(TPrinterOrientation::poLandscape);
    // Switching to landscape swaps the page sides, so width exceeds height.
    EXPECT_GT(printer.PageWidth(), printer.PageHeight());
}

TEST(Printers, TheSetupDialogAnswersThroughItsRunner)
{
    UseOffscreenApplication();
    TPrinterSetupDialog dialog(nullptr);
    std::vector<std::string> log;
    dialog.OnShow = TNotifyEvent([&](TObject*) { log.push_back("show"); });
    dialog.OnClose = TNotifyEvent([&](TObject*) { log.push_back("close"); });
    bool answer = false;
    // Execute answers with what the runner returns, and the runner is handed the program's global
    // Printer().
    TScopedPrinterDialog runner([&](TPrinter& printer) {
        log.push_back(&printer == &Printer() ? "the program's printer" : "another printer");
        return answer;
    });
    EXPECT_FALSE(dialog.Execute());
    answer = true;
    EXPECT_TRUE(dialog.Execute());
    // Each Execute raises OnShow before the runner and OnClose after it, whether it answers false
    // or true.
    EXPECT_EQ(log, (std::vector<std::string>{"show", "the program's printer", "close", "show", "the program's printer",
                                             "close"}));
}

TEST(Printers, APrinterThatFailedToStartTakesNewSettingsAndPrintsWithThem)
{
    UseOffscreenApplication();
    TempFolder folder;
    TPrinter printer;
    // Paper of 210 by 297 in portrait; the pixel sizes are kept to compare after the failure.
    printer.SetPaperSize(210, 297);
    printer.SetOrientation(TPrinterOrientation::poPortrait);
    const int width = printer.PageWidth(), height = printer.PageHeight();
    // The folder does not exist, so the file cannot be created and BeginDoc fails.
    printer.SetOutputFile(folder.File("no-such-folder/brochure.pdf"));
    try {
        printer.BeginDoc();
        ADD_FAILURE();
    } catch (const Exception& error) {
        EXPECT_EQ(std::string(error.what()), "Printer selected is not valid");
    }
    EXPECT_FALSE(printer.Printing());
    // The paper survives; another file is taken and printed into.
    EXPECT_EQ(printer.PageWidth(), width);
    EXPECT_EQ(printer.PageHeight(), height);
    printer.SetOutputFile(folder.File("brochure.pdf"));
    EXPECT_EQ(printer.OutputFile(), folder.File("brochure.pdf"));
    // With a valid file, the same printer starts and ends a document, which writes a PDF header.
    printer.BeginDoc();
    printer.EndDoc();
    EXPECT_EQ(TempFolder::Read(folder.File("brochure.pdf")).substr(0, 5), "%PDF-");
}
