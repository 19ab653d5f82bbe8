// Printing a design: composing its brochure for the print window's preview
// (every option, at 364 / 297 pixels per mm, the strip of reduced pages
// included), and printing it into a PDF file at the printer's resolution,
// with the design, its pictures and the texts from the title's data folder.
// The PDF's size is reported as a counter.
//
// Run with scripts/bench.sh print.

#include "DataFolder.h"

#include "app/PrintComposer.h"
#include "app/PrintPreviewStrip.h"
#include "app/PrintSources.h"
#include "app/PrinterPages.h"
#include "app/ProjektyFile.h"
#include "core/Files.h"
#include "imaging/PageImageDecoders.h"
#include "imaging/PixelLibrary.h"
#include "imaging/iBitmapsOld.h"
#include "platform/Application.h"
#include "platform/Printers.h"
#include "resources/iLoaders.h"
#include "resources/iStorages.h"
#include "windows/ProgramLanguage.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

namespace {

// The title's main and designs archives behind one loader, in Lithuanian.
struct TTitleData {
    TiStorage layout{nullptr};
    TiStorage designs{nullptr};
    TiLoader loader;
    TiProjekty projekty;

    TTitleData()
    {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        Application().Initialize();
        RegisterPageImageDecoders();
        LoadPixelLibrary(PixelLibraryPath());
        const std::string folder =
            TitlePath(std::filesystem::path(PixelLibraryPath()).parent_path().parent_path().string());
        for (auto [storage, name] : {std::pair{&layout, "i\\data4.i"}, std::pair{&designs, "i\\data5.i"}}) {
            storage->SetBaseDir(folder);
            storage->SetFileName(name);
            storage->SetOpened(true);
        }
        loader.SetBaseDir(folder);
        loader.SetStorage(&layout);
        loader.SetStorage1(&designs);
        SetCurrentLanguage("lt");
        loader.SetLanguage("lt");
        LoadLanguageFile(loader, "i\\layout\\language.txt");
        LoadProjekty(loader, "lt", projekty);
    }

    // The first design's brochure with every option, in its own colours.
    int Compose(TiPrintTarget& target, double pixelsPerMm)
    {
        TiDesignPrintSources sources(loader);
        TiPrintJob job;
        const TiProjekt& projekt = *projekty.Projekty.front();
        job.Colours.assign(projekt.Kolory.begin(), projekt.Kolory.end());
        job.Footer = "Atspausdinta";
        job.Language = "lt";
        return TiPrintComposer(sources, projekt, job).Compose(target, pixelsPerMm);
    }
};

// The title's data, or null (the benchmark skipped) when its designs are missing.
TTitleData* Data(benchmark::State& state)
{
    static TTitleData data;
    if (data.projekty.Projekty.empty()) {
        state.SkipWithError("no designs in the title's data folder (build title_data)");
        return nullptr;
    }
    return &data;
}

void ComposePreview(benchmark::State& state)
{
    TTitleData* data = Data(state);
    if (!data)
        return;
    for (auto _ : state) {
        TiPicturePages pages(kPreviewPixelsPerMm);
        const int count = data->Compose(pages, kPreviewPixelsPerMm);
        TiBitmap24 strip;
        strip.SetSize(count * kPreviewStep, kPreviewHeight);
        DrawPreviewStrip(strip, pages.Pages(), nullptr, clWhite);
        benchmark::DoNotOptimize(strip.Bits());
    }
}
BENCHMARK(ComposePreview)->Unit(benchmark::kMillisecond);

void PrintToPdf(benchmark::State& state)
{
    TTitleData* data = Data(state);
    if (!data)
        return;
    const std::string file = (std::filesystem::temp_directory_path() / "hearth_bench_print.pdf").string();
    TPrinter& printer = Printer();
    printer.SetPaperSize(kA4Width, kA4Height);
    printer.SetOutputFile(file);
    const TiA4Fit fit =
        FitA4(printer.PageWidth(), printer.PageHeight(), printer.PixelsPerInchX(), printer.PixelsPerInchY());
    for (auto _ : state) {
        TiPrinterPages pages(printer, {});
        data->Compose(pages, fit.PixelsPerMm);
        pages.Finish();
    }
    state.counters["pdf_bytes"] = static_cast<double>(std::filesystem::file_size(file));
    state.counters["px_per_mm"] = fit.PixelsPerMm;
    std::filesystem::remove(file);
    printer.SetOutputFile("");
}
BENCHMARK(PrintToPdf)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
