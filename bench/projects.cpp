// The catalogue's data: reading a projects file of 10,000 designs (target
// 50 ms), filtering and searching it (target 5 ms each), and filling a
// tiles page: 12 thumbnails and their weight bands read from the title's
// designs archive, decoded and drawn recoloured (target 15 ms).
//
// Run with scripts/bench.sh projects.

#include "DataFolder.h"

#include "app/KatalogFilters.h"
#include "app/ProjektyFile.h"
#include "core/Files.h"
#include "core/Streams.h"
#include "imaging/PageImageDecoders.h"
#include "imaging/PixelLibrary.h"
#include "imaging/iBitmapsOld.h"
#include "resources/iLoaders.h"
#include "resources/iStorages.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

constexpr int cDesigns = 10000;

// Designs like the title's: a name, three texts of a few hundred bytes, two
// levels of eight rooms.
const std::string& SyntheticFile()
{
    static const std::string file = [] {
        TiProjekty projekty;
        projekty.Autorzy = {"Anna Brzoza-Lis", "Tomas Vaitkus", "Marta Kowal", "Jan Ostrowski"};
        const std::string text(360, 'x');
        for (int i = 0; i < cDesigns; ++i) {
            auto p = std::make_unique<TiProjekt>();
            p->Kod = "d" + std::to_string(i);
            p->Identyfikator = "HRT-" + std::to_string(i);
            p->Aktywny = i % 7 != 0;
            p->Nazwa = "Design " + std::to_string(i * 7919 % cDesigns);
            p->Autorzy = {i % 4, (i + 1) % 4};
            p->Kondygnacje = static_cast<uint8_t>(i % 3);
            p->Styl = static_cast<uint8_t>(1 + i % 5);
            p->Kolekcje = static_cast<uint8_t>(i % 32);
            p->PowUzytkowa = 600 + i % 2000;
            p->Wysokosc = 60 + i % 60;
            p->DachKat = i % 500;
            p->Sypialnie = i % 6;
            p->Lazienki = i % 3;
            p->Garaz = static_cast<uint8_t>(i % 3);
            p->Opis = p->Technologia = p->Wykonczenie = text;
            for (const char* level : {"Parter", "Poddasze"}) {
                TiProjektRzut rzut{level, {}, {}, {}};
                for (int room = 1; room <= 8; ++room) {
                    rzut.Numery.push_back(std::to_string(room));
                    rzut.Pomieszczenia.push_back("Pokój dzienny");
                    rzut.Powierzchnie.push_back("12,5");
                }
                p->Rzuty.push_back(rzut);
            }
            projekty.Projekty.push_back(std::move(p));
        }
        return WriteProjekty(projekty);
    }();
    return file;
}

const TiProjekty& SyntheticCatalogue()
{
    static const TiProjekty projekty = [] {
        TiProjekty read;
        ReadProjekty(SyntheticFile(), read);
        return read;
    }();
    return projekty;
}

void ReadTenThousandDesigns(benchmark::State& state)
{
    // The file as the loader hands it over: an archive entry in memory.
    TMemoryStream stream(SyntheticFile());
    for (auto _ : state) {
        stream.SetPosition(0);
        TiProjekty projekty;
        ReadProjekty(stream, projekty);
        benchmark::DoNotOptimize(projekty.Projekty.data());
    }
    state.counters["MB"] = static_cast<double>(SyntheticFile().size()) / 1e6;
}
BENCHMARK(ReadTenThousandDesigns)->Unit(benchmark::kMillisecond);

void FilterCollection(benchmark::State& state)
{
    const TiProjekty& projekty = SyntheticCatalogue();
    for (auto _ : state)
        benchmark::DoNotOptimize(CollectionDesigns(projekty, 2).size());
}
BENCHMARK(FilterCollection)->Unit(benchmark::kMillisecond);

void FilterKind(benchmark::State& state)
{
    const TiProjekty& projekty = SyntheticCatalogue();
    for (auto _ : state)
        benchmark::DoNotOptimize(KindDesigns(projekty, 3).size());
}
BENCHMARK(FilterKind)->Unit(benchmark::kMillisecond);

// The slowest search: a name (upper-cased and looked for in every name)
// with five more criteria.
void SearchByNameAndFields(benchmark::State& state)
{
    const TiProjekty& projekty = SyntheticCatalogue();
    TiSearchCriteria criteria;
    criteria.Nazwa = "sign 1";
    criteria.PowierzchniaMin = 80.5;
    criteria.PowierzchniaMax = 240;
    criteria.Kondygnacje = 2;
    criteria.Autor = 2;
    criteria.Sypialnie = 2;
    for (auto _ : state)
        benchmark::DoNotOptimize(SearchDesigns(projekty, criteria).size());
}
BENCHMARK(SearchByNameAndFields)->Unit(benchmark::kMillisecond);

// A tiles page as the list fills it: each design's thumbnail and channel
// map loaded through the loader (from the archive), then drawn with the
// design's own nine colours into the page.
void FillTilesPage(benchmark::State& state)
{
    RegisterPageImageDecoders();
    LoadPixelLibrary(PixelLibraryPath());
    const std::string folder = TitlePath(std::filesystem::path(PixelLibraryPath()).parent_path().parent_path().string());
    TiStorage storage(nullptr);
    storage.SetBaseDir(folder);
    storage.SetFileName("i\\data5.i");
    storage.SetOpened(true);
    TiLoader loader;
    loader.SetBaseDir(folder);
    loader.SetStorage(&storage);
    TiBitmap24 page;
    page.SetSize(800, 600);
    for (auto _ : state) {
        for (int slot = 1; slot <= 12; ++slot) {
            TiProjekt projekt;
            projekt.Kod = (slot < 10 ? "d0" : "d") + std::to_string(slot);
            projekt.LoadMiniatura(loader);
            if (!projekt.Miniatura()) {
                state.SkipWithError("no thumbnail in the title's data folder (build title_data)");
                return;
            }
            const TiColors colours(projekt.Kolory.begin(), projekt.Kolory.end());
            page.DrawColorized(*projekt.Miniatura(), *projekt.MiniaturaKanaly(), 24 + (slot - 1) % 4 * 190,
                               198 + (slot - 1) / 4 * 132, projekt.Miniatura()->VisibleRect(), colours);
        }
        benchmark::DoNotOptimize(page.Bits());
    }
}
BENCHMARK(FillTilesPage)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
