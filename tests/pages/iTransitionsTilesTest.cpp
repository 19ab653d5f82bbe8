// Tiles in random order and tiles fading in as a wave: the grid, the order,
// how many tiles move at each step, the frames against the formulas and
// what each step repaints.
#include "TransitionFixtures.h"

#include "pages/TransitionRandom.h"

#include <algorithm>
#include <set>

using namespace transitions;

namespace {

const TRect kWhole = MakeRect(0, 0, 13, 11);

// A started transition between two 13 x 11 pictures (tiles of 3 leave a
// partial last column and row), shown by owner.
template<class Transition>
struct TStarted {
    std::unique_ptr<TiBitmap24> Source = MakePicture(13, 11, 1);
    std::unique_ptr<TiBitmap24> Target = MakePicture(13, 11, 2);
    TModel S = TModel::Of(*Source), T = TModel::Of(*Target);
    TRecordingControl Owner{13, 11};
    Transition Tiles;

    explicit TStarted(int steps, int size = 3)
    {
        Tiles.SetSize(size);
        Tiles.SetSteps(steps);
        Tiles.SetSource(Source.get());
        Tiles.SetTarget(Target.get());
        Tiles.SetOwner(&Owner);
    }
    // Starts from the same seed every time: the same order of tiles.
    void Start()
    {
        SetTransitionRandSeed(20241215);
        Tiles.Start();
    }
    TModel Painted() { return PaintedInBuffer(Tiles, 13, 11, kWhole); }
};

TRect TileAt(int tile, int columns, int size)
{
    return MakeRect(tile % columns * size, tile / columns * size, size, size);
}

} // namespace

// --- Tile ---

TEST(TileTest, TheGridCoversThePictureAndTheOrderIsAPermutationOfItsTiles)
{
    TStarted<TiTransitionTile> t(10);
    t.Start();
    EXPECT_EQ(t.Tiles.Grid().Columns, 5);
    EXPECT_EQ(t.Tiles.Grid().Rows, 4);
    std::vector<int32_t> order = t.Tiles.Order();
    std::sort(order.begin(), order.end());
    std::vector<int32_t> all(20);
    for (int i = 0; i < 20; ++i)
        all[size_t(i)] = i;
    EXPECT_EQ(order, all);

    // The order is the generator's: the same seed gives the same order.
    TStarted<TiTransitionTile> again(10);
    again.Start();
    EXPECT_EQ(again.Tiles.Order(), t.Tiles.Order());
}

TEST(TileTest, EachStepCopiesItsShareOfTilesFromTheTargetAndRepaintsThem)
{
    TStarted<TiTransitionTile> t(6);
    t.Start();
    const std::vector<int32_t>& order = t.Tiles.Order();
    TModel before = t.Painted();
    EXPECT_FRAME(before, t.S, "step 0 shows the source");
    for (int v = 1; v <= 6; ++v) {
        t.Owner.Forget();
        t.Tiles.SetStep(v);
        TModel expected = t.S;
        for (int i = 0; i < 20 * v / 6; ++i) {
            const TRect tile = TileAt(order[size_t(i)], 5, 3);
            expected.Put(t.T, tile, tile.Left, tile.Top, kWhole);
        }
        const TModel after = t.Painted();
        EXPECT_FRAME(after, expected, "tile step " + std::to_string(v));
        EXPECT_EQ(int(t.Owner.Parts.size()), 20 * v / 6 - 20 * (v - 1) / 6);
        EXPECT_TRUE(ChangesRepainted(before, after, t.Owner));
        before = after;
    }
    EXPECT_FRAME(before, t.T, "the last step shows the target");
}

TEST(TileTest, TwentyStepsOver1200TilesRevealSixtyTilesAStep)
{
    // 790 x 590 in tiles of 20: 40 x 30 tiles, the last column and row
    // partly outside the picture.
    auto source = MakePicture(790, 590, 1);
    auto target = MakePicture(790, 590, 2);
    TRecordingControl owner(790, 590);
    TiTransitionTile tiles;
    tiles.SetSteps(20);
    tiles.SetSource(source.get());
    tiles.SetTarget(target.get());
    tiles.SetOwner(&owner);
    tiles.Start();
    EXPECT_EQ(tiles.Grid().Columns, 40);
    EXPECT_EQ(tiles.Grid().Rows, 30);
    for (int v = 1; v <= 20; ++v) {
        owner.Forget();
        tiles.SetStep(v);
        EXPECT_EQ(owner.Parts.size(), 60u) << "step " << v;
    }
}

TEST(TileTest, AnOwnerThatIsNoEngineControlIsRepaintedWholeOnceAStep)
{
    auto source = MakePicture(13, 11, 1);
    auto target = MakePicture(13, 11, 2);
    TPlainControl owner;
    TiTransitionTile tiles;
    tiles.SetSize(3);
    tiles.SetSteps(4);
    tiles.SetSource(source.get());
    tiles.SetTarget(target.get());
    tiles.SetOwner(&owner);
    tiles.Start();
    tiles.SetStep(1);
    EXPECT_EQ(owner.Wholes, 1);
}

// --- Tile smooth ---

namespace {

// The column (or row) of each tile of stage 0, in order.
std::vector<int> LinesOfQueue(const TiTransitionTileSmooth& tiles, bool columns)
{
    std::vector<int> lines;
    for (int32_t tile : tiles.Stages().front())
        lines.push_back(columns ? tile % tiles.Grid().Columns : tile / tiles.Grid().Columns);
    return lines;
}

} // namespace

TEST(TileSmoothTest, TheWaveQueuesEachLineInChunksStartingARoundAfterTheLineBefore)
{
    // 3 x 2 tiles of 3 on a 9 x 6 picture.
    auto source = MakePicture(9, 6, 1);
    auto target = MakePicture(9, 6, 2);
    struct TCase {
        TiDirection Direction;
        int Length;
        std::vector<int> Lines; // the line of each queued tile
    };
    const TCase cases[] = {
        // Columns as lines (2 tiles each), one tile a chunk, two rounds a line.
        {TiDirection::idLeft, 2, {0, 1, 0, 2, 1, 2}},
        {TiDirection::idRight, 2, {2, 1, 2, 0, 1, 0}},
        // Rows as lines (3 tiles each), one tile a chunk, three rounds a line.
        {TiDirection::idUp, 2, {0, 1, 0, 1, 0, 1}},
        {TiDirection::idDown, 3, {1, 0, 1, 0, 1, 0}},
        // A whole line a chunk.
        {TiDirection::idLeft, 1, {0, 0, 1, 1, 2, 2}},
        // More chunks than tiles in a line: one tile a chunk.
        {TiDirection::idLeft, 10, {0, 1, 0, 2, 1, 2}},
    };
    for (const TCase& c : cases) {
        SetTransitionRandSeed(7);
        TiTransitionTileSmooth tiles;
        tiles.SetSize(3);
        tiles.SetDirection(c.Direction);
        tiles.SetLength(c.Length);
        tiles.SetSource(source.get());
        tiles.SetTarget(target.get());
        tiles.Start();
        ASSERT_EQ(tiles.Stages().size(), 5u); // Fading 3: waiting, three blends, done
        const bool columns = c.Direction == TiDirection::idLeft || c.Direction == TiDirection::idRight;
        EXPECT_EQ(LinesOfQueue(tiles, columns), c.Lines) << Label("tile smooth", c.Direction, 0, 0)
                                                         << " length " << c.Length;
        const auto& queue = tiles.Stages().front();
        EXPECT_EQ(std::set<int32_t>(queue.begin(), queue.end()).size(), 6u);
    }
}

TEST(TileSmoothTest, TilesBlendThroughTheStagesInWavesAndEndOnTheTarget)
{
    for (int fading : {0, 1, 3}) {
        for (int steps : {fading + 2, 10}) {
            TStarted<TiTransitionTileSmooth> t(steps);
            t.Tiles.SetFading(fading);
            t.Tiles.SetLength(2);
            t.Start();
            const int columns = t.Tiles.Grid().Columns, count = t.Tiles.Grid().Count();
            // The expected stages, run from the same queue.
            std::vector<std::vector<int32_t>> stages(size_t(fading) + 2);
            stages[0].assign(t.Tiles.Stages().front().begin(), t.Tiles.Stages().front().end());
            TModel expected = t.S;
            auto move = [&](int32_t tile, int stage) {
                const TRect square = TileAt(tile, columns, 3);
                expected.Put(t.S, square, square.Left, square.Top, kWhole);
                expected.Blend(t.T, square, (fading + 1 - stage) * 255 / (fading + 1), square.Left,
                               square.Top, kWhole);
                stages[size_t(stage)].push_back(tile);
            };
            TModel before = t.Painted();
            const int moving = steps - fading - 1;
            for (int v = 1; v <= steps; ++v) {
                for (int k = fading; k >= 1; --k) {
                    const std::vector<int32_t> tiles = std::move(stages[size_t(k)]);
                    stages[size_t(k)].clear();
                    for (int32_t tile : tiles)
                        move(tile, k + 1);
                }
                size_t starting = v == 1 ? size_t(RoundEven(count / (2.0 * moving)))
                                  : v < steps - fading ? size_t(RoundEven(double(count) / moving))
                                                      : stages[0].size();
                starting = std::min(starting, stages[0].size());
                const std::vector<int32_t> started(stages[0].begin(), stages[0].begin() + long(starting));
                stages[0].erase(stages[0].begin(), stages[0].begin() + long(starting));
                for (int32_t tile : started)
                    move(tile, 1);

                t.Owner.Forget();
                t.Tiles.SetStep(v);
                const TModel after = t.Painted();
                const std::string label = "fading " + std::to_string(fading) + " step " +
                                          std::to_string(v) + "/" + std::to_string(steps);
                EXPECT_FRAME(after, expected, label);
                EXPECT_TRUE(ChangesRepainted(before, after, t.Owner)) << label;
                for (size_t k = 0; k < stages.size(); ++k)
                    EXPECT_EQ(t.Tiles.Stages()[k].size(), stages[k].size()) << label << " stage " << k;
                before = after;
            }
            EXPECT_FRAME(before, t.T, "the last step shows the target");
        }
    }
}

TEST(TileSmoothTest, SettingAStepAheadRunsEveryStepInBetween)
{
    TStarted<TiTransitionTileSmooth> stepped(10), jumped(10);
    stepped.Start();
    jumped.Start();
    for (int v = 1; v <= 6; ++v)
        stepped.Tiles.SetStep(v);
    jumped.Tiles.SetStep(6);
    EXPECT_EQ(jumped.Tiles.Step(), 6);
    EXPECT_FRAME(jumped.Painted(), stepped.Painted(), "steps 1 to 6 at once");
}
