// Dragging furniture over a design's plan in the demo title: the title
// starts offscreen, the first design's plans are opened, 40 pieces are
// placed on the first level, and one more piece is dragged across the plan
// with the left button held. Each step is one mouse move followed by the
// repaint it asks for (the page composing its dirty rectangles and
// presenting them).
//
//   scripts/bench.sh plans
//
//   - DragPiece: one mouse move of a placed piece and its repaint;
//   - DragFromCatalogue: the same for a piece drawn out of the catalogue,
//     which moves over the plan outside any plan group.
// The figure to read is the time per iteration (target: 2 ms at most).

#include "TitleStart.h"

#include "app/FormaTitle.h"
#include "app/FurnitureOldItem.h"
#include "app/FurnitureOldMaster.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

namespace {

TiFormaTitle* Title()
{
    return dynamic_cast<TiFormaTitle*>(bench_title::MainWindow());
}

bool OpenPlans()
{
    using namespace bench_title;
    TiPages* pages = MainWindow()->MainPages();
    Press(pages, Part<TControl>("header_menu_projekty"));
    RunUntil([] { return PageShown("spis_A1") || PageShown("spis_A2"); }, 20000);
    RunFor(500);
    Press(pages, Part<TControl>("spis_projekt1_przycisk"));
    RunUntil([] { return PageShown("projekt_1") || PageShown("projekt_2"); }, 20000);
    RunFor(500);
    Press(pages, Part<TControl>("projekt_menu_rzuty"));
    RunFor(1000);
    return Title() && Title()->ViewMode() == 2;
}

// 40 pieces spread over the first level in a grid, all sheets in turn.
void PlaceForty()
{
    auto* master = bench_title::Part<TiFurnitureOldMaster>("meble_master");
    auto* group = bench_title::Part<TiGroup>("rzut_1_scroller_grupa");
    master->DestroyPlaced(group);
    TiFurnitureRecords records;
    const int rows[] = {3, 8, 10, 3, 10, 2, 10, 17, 5};
    for (int i = 0; i < 40; ++i)
        records.push_back({0, -120 + (i % 8) * 34, -90 + (i / 8) * 40, i % 9, i % rows[i % 9], i % 8});
    TiPlanImages images{};
    for (int n = 1; n <= 5; ++n)
        images[size_t(n - 1)] = bench_title::Part<TControl>("rzut_1_" + std::to_string(n));
    master->Parse(ArrangementText(records), group, images, false);
    RunFor(300);
}

// Moves the mouse to and fro along a line with the button held; each
// iteration is one move and the repaint it asks for.
void DragAlong(benchmark::State& state, TPoint from, int span)
{
    TiPages* pages = bench_title::MainWindow()->MainPages();
    TiPage* page = pages->ActivePage();
    MouseMove(pages, from.X, from.Y);
    MousePress(pages, from.X, from.Y);
    page->Flush();
    int step = 0;
    for (auto _ : state) {
        const int offset = (step / span) % 2 ? span - step % span : step % span;
        MouseMove(pages, from.X + offset * 2, from.Y + offset, Qt::LeftButton);
        page->Flush();
        ++step;
    }
    MouseRelease(pages, from.X, from.Y);
    RunFor(200);
}

TPoint CentreOf(const TControl* control)
{
    return MakePoint(control->Left() + control->Width() / 2, control->Top() + control->Height() / 2);
}

void DragPiece(benchmark::State& state)
{
    PlaceForty();
    auto* master = bench_title::Part<TiFurnitureOldMaster>("meble_master");
    auto* group = bench_title::Part<TiGroup>("rzut_1_scroller_grupa");
    // The last piece placed, held where its mask is opaque.
    TiFurnitureOldItem* piece = master->PlacedItems(group).back();
    TPoint grip = piece->Centre();
    for (int y = 0; y < piece->Height(); ++y) {
        for (int x = 0; x < piece->Width(); ++x) {
            if (piece->Mask().PixelAt(x, y) == 0) {
                grip = MakePoint(piece->Left() + x, piece->Top() + y);
                y = piece->Height();
                break;
            }
        }
    }
    const TPoint before = piece->Centre();
    DragAlong(state, grip, 40);
    // The piece followed the mouse (it ends where the last move left it).
    state.counters["moved_px"] = double(std::abs(piece->Centre().X - before.X) + std::abs(piece->Centre().Y - before.Y));
    state.counters["pieces"] = double(master->PlacedItems(group).size());
}

void DragFromCatalogue(benchmark::State& state)
{
    PlaceForty();
    auto* master = bench_title::Part<TiFurnitureOldMaster>("meble_master");
    const int before = master->ItemCount();
    DragAlong(state, CentreOf(bench_title::Part<TControl>("mebel_11")), 60);
    // The piece drawn out is dropped where the last move left it: on the
    // plan it stays, outside it goes.
    state.counters["drawn_out"] = double(master->ItemCount() - before);
    state.counters["pieces"] = double(master->PlacedItems(bench_title::Part<TiGroup>("rzut_1_scroller_grupa")).size());
}

} // namespace

BENCHMARK(DragPiece)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(DragFromCatalogue)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (!bench_title::Start() || !OpenPlans())
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
