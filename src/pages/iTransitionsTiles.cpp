// Tile transitions: square tiles of the target appearing in random order,
// or fading in through blend stages in a diagonal wave.

#include "core/iFunctions.h"
#include "imaging/iBitmapsOld.h"
#include "pages/TransitionRandom.h"
#include "pages/iTransitions.h"

#include <algorithm>
#include <numeric>

// --- The grid ---

namespace {

// Zero or negative Size gives one-pixel tiles, so the division and modulo below never see a zero
// side.
int32_t TileSide(int32_t size)
{
    return std::max(1, size);
}

int32_t TilesAcross(int32_t length, int32_t side)
{
    // Ceiling division in 64 bits, so adding side - 1 cannot overflow: length 100 with side 32
    // gives 131 / 32 = 4 tiles, the last one reaching past the edge.
    return length <= 0 ? 0 : int32_t((int64_t(length) + side - 1) / side);
}

// 0 .. count - 1.
std::vector<int32_t> Numbers(int32_t count)
{
    // A negative count gives an empty list.
    std::vector<int32_t> numbers(size_t(std::max(0, count)));
    std::iota(numbers.begin(), numbers.end(), 0);
    return numbers;
}

} // namespace

void TiTileGrid::Cover(int32_t width, int32_t height)
{
    const int32_t side = TileSide(Size);
    Columns = TilesAcross(width, side);
    Rows = TilesAcross(height, side);
}

TRect TiTileGrid::TileRect(int32_t tile) const
{
    const int32_t side = TileSide(Size);
    // Row-major index: with 4 columns and side 32, tile 5 sits at (32, 32). Edge tiles may extend
    // past the picture.
    return MakeRect(tile % Columns * side, tile / Columns * side, side, side);
}

std::vector<int32_t> ShuffledTiles(std::vector<int32_t> tiles)
{
    // Each pick takes a random one of those left; the last one left fills
    // its place, so no pick moves the rest.
    std::vector<int32_t> order;
    order.reserve(tiles.size());
    while (!tiles.empty()) {
        // The pick indexes tiles, so it must be below the current size; the result is a
        // permutation of the input with duplicates kept.
        const size_t pick = TransitionRandom(uint32_t(tiles.size()));
        order.push_back(tiles[pick]);
        tiles[pick] = tiles.back();
        tiles.pop_back();
    }
    return order;
}

// --- Tile: random order ---

const TClassInfo& TiTransitionTile::StaticClassInfo()
{
    static const TClassInfo info = TClassInfo::Make<TiTransitionTile>("TiTransitionTile", {});
    return info;
}

void TiTransitionTile::Prepare()
{
    // Start sizes the cache to the pictures before calling Prepare, so the grid covers the cache;
    // shown_ restarts at the head of the new order.
    grid_.Cover(Cache().VisibleWidth(), Cache().VisibleHeight());
    order_ = ShuffledTiles(Numbers(grid_.Count()));
    shown_ = 0;
}

void TiTransitionTile::SetStep(int32_t step)
{
    if (step == Step())
        return;
    // As many tiles appear as the step's share of all of them grew.
    const TiTransitionFrame from = FrameAt(Step()), to = FrameAt(step);
    const int64_t count = grid_.Count();
    // Integer shares per frame: 10 tiles, 4 steps, step 1 to 2 gives 20/4 - 10/4 = 3. Going
    // backwards gives a negative number, clamped to 0, so tiles never vanish; the upper clamp
    // keeps shown_ within order_.
    const int64_t grown = count * to.Step / to.Steps - count * from.Step / from.Steps;
    const size_t appear = size_t(std::clamp<int64_t>(grown, 0, int64_t(order_.size() - shown_)));
    for (size_t i = 0; i < appear; ++i, ++shown_) {
        const TRect tile = grid_.TileRect(order_[shown_]);
        CopyFromTarget(tile);
        PartChanged(tile);
    }
    CommitChanges();
    StoreStep(step);
}

// --- Tile smooth: a wave of fading tiles ---

const TClassInfo& TiTransitionTileSmooth::StaticClassInfo()
{
    static const TClassInfo info = TClassInfo::Make<TiTransitionTileSmooth>("TiTransitionTileSmooth", {});
    return info;
}

int32_t TiTransitionTileSmooth::FadingStages() const
{
    // Negative fading_ counts as no blend stages.
    return std::max(0, fading_);
}

void TiTransitionTileSmooth::Prepare()
{
    grid_.Cover(Cache().VisibleWidth(), Cache().VisibleHeight());
    // Index 0 holds waiting tiles, 1 to fading the blend stages, and fading + 1 the finished
    // tiles.
    stages_.assign(size_t(FadingStages()) + 2, {});
    QueueLines(Lines());
}

std::vector<std::deque<int32_t>> TiTransitionTileSmooth::Lines() const
{
    // Columns are the lines of a horizontal wave, rows those of a vertical one.
    const bool columns = direction_ == TiDirection::idLeft || direction_ == TiDirection::idRight;
    // Reversed waves list their lines from the last column or row first.
    const bool reversed = direction_ == TiDirection::idRight || direction_ == TiDirection::idDown;
    const int32_t lineCount = columns ? grid_.Columns : grid_.Rows;
    const int32_t perLine = columns ? grid_.Rows : grid_.Columns;
    std::vector<std::deque<int32_t>> lines;
    for (int32_t i = 0; i < lineCount; ++i) {
        const int32_t line = reversed ? lineCount - 1 - i : i;
        std::vector<int32_t> tiles;
        for (int32_t k = 0; k < perLine; ++k)
            tiles.push_back(columns ? k * grid_.Columns + line : line * grid_.Columns + k);
        const std::vector<int32_t> shuffled = ShuffledTiles(std::move(tiles));
        lines.emplace_back(shuffled.begin(), shuffled.end());
    }
    return lines;
}

void TiTransitionTileSmooth::QueueLines(std::vector<std::deque<int32_t>> lines)
{
    if (lines.empty())
        return;
    const int64_t count = int64_t(lines.size());
    // Every line from Lines has the same length, so the first stands for all.
    const int64_t perLine = int64_t(lines.front().size());
    // Chunks of at least one tile, however short the lines.
    const int64_t chunk = std::max<int64_t>(1, perLine / std::max(1, length_));
    const int64_t rounds = (perLine + chunk - 1) / chunk;
    std::deque<int32_t>& waiting = stages_.front();
    for (int64_t round = 0; round < count + rounds; ++round) {
        for (int64_t j = std::min(round, count - 1); j >= std::max<int64_t>(0, round - rounds); --j) {
            std::deque<int32_t>& line = lines[size_t(j)];
            for (int64_t k = 0; k < chunk && !line.empty(); ++k) {
                waiting.push_back(line.front());
                line.pop_front();
            }
        }
    }
}

size_t TiTransitionTileSmooth::TilesStartingAt(int32_t step) const
{
    const size_t waiting = stages_.front().size();
    // Steps left for starting tiles once the blend stages and the first step are set aside.
    const int32_t moving = Steps() - FadingStages() - 1;
    // Too few steps for the stages: everything starts at once.
    if (moving <= 0)
        return waiting;
    const double count = grid_.Count();
    // Step 1 takes half a share: 100 tiles, 20 steps and 4 stages give moving 15, so 3 tiles at
    // step 1, 7 per step up to step 15, and every waiting tile from step 16.
    if (step == 1)
        return size_t(std::max(0, Round(count / (2.0 * moving))));
    if (step < Steps() - FadingStages())
        return size_t(std::max(0, Round(count / moving)));
    return waiting;
}

void TiTransitionTileSmooth::MoveToStage(int32_t tile, int32_t stage)
{
    const TRect square = grid_.TileRect(tile);
    const int32_t fading = FadingStages();
    // Restoring the source first keeps blends from stacking; the blend value drops by 255 /
    // (fading + 1) per stage and reaches 0 at the finished stage.
    RestoreFromSource(square);
    if (const TiBitmap24* target = Target())
        MutableCache().DrawAlpha(*target, uint8_t((fading + 1 - stage) * 255 / (fading + 1)),
                                 square.Left, square.Top, square);
    PartChanged(square);
    stages_[size_t(stage)].push_back(tile);
}

void TiTransitionTileSmooth::RunStep()
{
    const int32_t fading = FadingStages();
    // Walking from the highest stage down moves each tile one stage per step; walking upward would
    // push a tile through several stages at once.
    for (int32_t stage = fading; stage >= 1; --stage) {
        std::deque<int32_t> moving;
        moving.swap(stages_[size_t(stage)]);
        for (int32_t tile : moving)
            MoveToStage(tile, stage + 1);
    }
    // The step is stored first so TilesStartingAt counts for the new step.
    StoreStep(Step() + 1);
    std::deque<int32_t>& waiting = stages_.front();
    const size_t starting = std::min(TilesStartingAt(Step()), waiting.size());
    for (size_t i = 0; i < starting; ++i) {
        const int32_t tile = waiting.front();
        waiting.pop_front();
        MoveToStage(tile, 1);
    }
}

void TiTransitionTileSmooth::SetStep(int32_t step)
{
    // Once every tile is done, further steps change nothing.
    auto done = [this] {
        // The last stage holds finished tiles and is left out of the check.
        return std::all_of(stages_.begin(), stages_.end() - 1,
                           [](const std::deque<int32_t>& stage) { return stage.empty(); });
    };
    if (Step() < 0)
        StoreStep(0);
    if (!stages_.empty()) {
        // Only forward steps run; a lower step just stores the number and leaves the cache as it
        // is.
        while (Step() < step && !done())
            RunStep();
    }
    CommitChanges();
    // Stored even when the loop stopped early, so Step() always equals the requested step.
    StoreStep(step);
}
