// Fills, galleries, panels, animations and picture items, in the pixels of
// the frame they draw.
#include "FillFixtures.h"

#include "core/Exceptions.h"
#include "scenes/iAnimations.h"
#include "scenes/iGalleries.h"
#include "scenes/iItemImages.h"
#include "scenes/iPanels.h"

#include <vector>

using namespace scenes_test;

TEST_F(FillTest, AFillShowsItsTileOfThePictureAtItsOwnSize)
{
    // Cells of 66 × 98: tile (2, 1) starts at (132, 98) of the picture.
    const std::string strip = Cells("strip.bmp", 4, 3, 66, 98);
    TiScene* scene = Scene("main");
    TiLayer* layer = Layer(scene);
    // The fill is placed at (4,2) with exactly one cell's size, 66 × 98, so its last pixel is
    // (69,99) and (69,59) lies inside.
    auto* item = Place<TiItemFill>(layer, MakeRect(4, 2, 66, 98));
    item->Graphic().SetFillStyle(TiGraphicFillStyle::idCopy);
    item->Graphic().SetFileBitmap(strip);
    ShowAndDraw(scene);
    ASSERT_TRUE(item->Prepared());
    struct TCase {
        int tileX, tileY;
    };
    for (const TCase c : {TCase{0, 0}, TCase{2, 1}, TCase{1, 2}, TCase{3, 0}}) {
        // TileSet picks the cell to show; Draw redraws so the new tile reaches the frame.
        item->Fill()->TileSet(c.tileX, c.tileY);
        Draw();
        EXPECT_EQ(Frame(4, 2), Cell(c.tileX, c.tileY)) << c.tileX << "," << c.tileY;
        EXPECT_EQ(Frame(69, 59), Cell(c.tileX, c.tileY)) << c.tileX << "," << c.tileY;
        // (3,2) and (70,2) lie one pixel left and right of the fill and must stay black.
        EXPECT_EQ(Frame(3, 2), 0u);
        EXPECT_EQ(Frame(70, 2), 0u) << "nothing beyond the fill's width";
    }
}

// Five fill items at x = i × 12, each showing cell i of one 5 × 1 strip of 10 × 10 cells through
// the shared gallery graphic; loads and releases count the strip's OnPreparedOn and OnPreparedOff
// events.
class GalleryTest : public FillTest {
protected:
    void SetUp() override
    {
        FillTest::SetUp();
        gallery = new TiGallery(form.get());
        gallery->SetDirector(director);
        strip = new TiGalleryGraphic(form.get());
        strip->SetGallery(gallery);
        strip->Graphic()->SetFillStyle(TiGraphicFillStyle::idCopy);
        strip->Graphic()->SetFileBitmap(Cells("gallery.bmp", 5, 1, 10, 10));
        strip->OnPreparedOn = TNotifyEvent([this](TObject*) { ++loads; });
        strip->OnPreparedOff = TNotifyEvent([this](TObject*) { ++releases; });
        scene = Scene("main");
        layer = Layer(scene);
        for (int i = 0; i < 5; ++i) {
            auto* item = Place<TiItemFill>(layer, MakeRect(i * 12, 5, 10, 10));
            item->Fill()->SetGallery(strip);
            item->Fill()->SetTileX(i);
            items.push_back(item);
        }
    }

    TiGallery* gallery = nullptr;
    TiGalleryGraphic* strip = nullptr;
    TiScene* scene = nullptr;
    TiLayer* layer = nullptr;
    std::vector<TiItemFill*> items;
    int loads = 0;
    int releases = 0;
};

TEST_F(GalleryTest, ManyItemsShareOnePictureLoadedOnceAndReleasedWithTheLast)
{
    // The scene is shown before the director is prepared: the items the
    // gallery turned away are prepared when it becomes active.
    ShowAndDraw(scene);
    EXPECT_TRUE(gallery->Active());
    // Five users share the picture, yet it is loaded once.
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(strip->UserCount(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(items[size_t(i)]->Prepared());
        EXPECT_EQ(Frame(i * 12 + 5, 10), Cell(i, 0)) << i;
    }
    // Deleting an item removes it as a user; the strip is released only with the last one.
    for (int i = 0; i < 4; ++i)
        delete items[size_t(i)];
    EXPECT_TRUE(strip->Prepared()) << "one user is left";
    EXPECT_EQ(releases, 0);
    delete items[4];
    EXPECT_FALSE(strip->Prepared());
    EXPECT_EQ(releases, 1);
    EXPECT_EQ(loads, 1);
}

TEST_F(GalleryTest, AKeptPictureStaysUntilTheDirectorUnprepares)
{
    // With the cache on, the picture stays prepared after every item leaves its layer; only
    // unpreparing the director makes the gallery inactive and releases it.
    strip->SetPrepareCache(true);
    ShowAndDraw(scene);
    for (TiItemFill* item : items)
        item->SetLayer(nullptr);
    EXPECT_TRUE(strip->Prepared());
    director->PreparedSet(false);
    EXPECT_FALSE(gallery->Active());
    EXPECT_FALSE(strip->Prepared());
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(releases, 1);
}

TEST_F(GalleryTest, ADestroyedGalleryGraphicIsForgottenByItsFills)
{
    ShowAndDraw(scene);
    // Deleting the gallery graphic clears it from every fill that used it and from the gallery's
    // item list, so (5,10) draws nothing.
    delete strip;
    for (TiItemFill* item : items)
        EXPECT_EQ(item->Fill()->Gallery(), nullptr);
    Draw();
    EXPECT_EQ(Frame(5, 10), 0u);
    EXPECT_EQ(gallery->ItemCount(), 0);
}

TEST_F(GalleryTest, ItemsAreCountedAndABadIndexRaisesItsText)
{
    // Only strip is marked to prepare at start, so StartItemsCollect returns it and not other.
    strip->SetPrepareStart(true);
    auto* other = new TiGalleryGraphic(form.get());
    other->SetGallery(gallery);
    EXPECT_EQ(gallery->ItemCount(), 2);
    EXPECT_EQ(gallery->ItemGet(1), other);
    std::vector<TiGalleryItem*> start;
    gallery->StartItemsCollect(start);
    EXPECT_EQ(start, std::vector<TiGalleryItem*>{strip});
    try {
        // Two items make 0..1 the valid range, so index 2 must raise; ADD_FAILURE catches the case
        // where nothing is raised.
        gallery->ItemGet(2);
        ADD_FAILURE() << "no error";
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "TiGalleryItem index (2) is out of bounds (0..1) in TiGallery.ItemGet.");
    }
}

TEST_F(FillTest, APanelDrawsNinePartsOfItsPictureAroundAndAcrossItsRectangle)
{
    const std::string frame = Cells("panel.bmp", 3, 3, 4, 4);
    TiScene* scene = Scene("main");
    // The panel spans x 10..39 and y 10..31; its 4 × 4 corner cells sit in those corners, and the
    // middle row and column of cells fill what is in between.
    auto* panel = Place<TiItemPanel>(Layer(scene), MakeRect(10, 10, 30, 22));
    panel->Graphic().SetFillStyle(TiGraphicFillStyle::idCopy);
    panel->Graphic().SetFileBitmap(frame);
    ShowAndDraw(scene);
    ASSERT_TRUE(panel->Prepared());
    struct TCase {
        int x, y;
        int column, row; // -1: nothing drawn
    };
    const TCase cases[] = {
        {10, 10, 0, 0}, {13, 13, 0, 0}, {38, 11, 2, 0}, {11, 30, 0, 2}, {39, 31, 2, 2},  // corners
        {14, 10, 1, 0}, {25, 11, 1, 0}, {35, 12, 1, 0}, {25, 30, 1, 2},                  // top, bottom
        {11, 20, 0, 1}, {38, 27, 2, 1}, {25, 20, 1, 1}, {35, 27, 1, 1}, {14, 14, 1, 1},  // sides, centre
        {9, 20, -1, -1}, {40, 20, -1, -1}, {25, 9, -1, -1}, {25, 32, -1, -1},             // outside
    };
    for (const TCase& c : cases)
        EXPECT_EQ(Frame(c.x, c.y), c.column < 0 ? 0u : Cell(c.column, c.row)) << c.x << "," << c.y;
    // Drawing leaves the fill where the item put it.
    EXPECT_EQ(panel->Fill()->Bounds(), MakeRect(10, 10, 30, 22));
}

TEST_F(FillTest, AnimationsStepOneFramePerDirectorFrameWithTheirLoopRule)
{
    // 3 × 2 frames of 10 × 10.
    const std::string frames = Cells("frames.bmp", 3, 2, 10, 10);
    TiScene* scene = Scene("main");
    auto* animation = Place<TiAnimation>(Layer(scene), MakeRect(0, 0, 10, 10));
    animation->Graphic().SetFillStyle(TiGraphicFillStyle::idCopy);
    animation->Graphic().SetFileBitmap(frames);
    ShowAndDraw(scene);
    ASSERT_EQ(animation->FramesInPicture(), 6);

    struct TCase {
        const char* name;
        double interval;
        bool loop;
        int jump;
        int count;
        std::vector<int> frames; // after each 40 ms director frame
    };
    // Each DoFramePrepare(0.040) adds 40 ms. With 28.6 ms the animation still moves one frame per
    // call; with 100 ms it moves at 120 ms and 240 ms, giving 0,0,1,1,1,2,2,2; a count of 4 wraps
    // after frame 3; a jump of 2 wraps to frame 2; without loop it stays on 5.
    const TCase cases[] = {
        {"faster than the director", 28.6, true, 0, 0, {1, 2, 3, 4, 5, 0, 1, 2}},
        {"stops on the last frame", 28.6, false, 0, 0, {1, 2, 3, 4, 5, 5, 5, 5}},
        {"loops back to the jump", 28.6, true, 2, 0, {1, 2, 3, 4, 5, 2, 3, 4}},
        {"a frame count", 40, true, 0, 4, {1, 2, 3, 0, 1, 2, 3, 0}},
        {"every third frame", 100, true, 0, 0, {0, 0, 1, 1, 1, 2, 2, 2}},
    };
    for (const TCase& c : cases) {
        // Play is stopped before the settings change so each case starts from frame 0 with its own
        // rule.
        animation->SetFramePlay(false);
        animation->SetFrameCount(c.count);
        animation->SetFrameActive(0);
        animation->SetFrameInterval(c.interval);
        animation->SetFrameLoop(c.loop);
        animation->SetFrameLoopJump(c.jump);
        animation->SetFramePlay(true);
        std::vector<int> seen;
        for (size_t i = 0; i < c.frames.size(); ++i) {
            animation->DoFramePrepare(0.040);
            seen.push_back(animation->FrameActive());
        }
        EXPECT_EQ(seen, c.frames) << c.name;
    }
    // The frame shows its cell: frame 4 is column 1 of row 1.
    animation->SetFramePlay(false);
    animation->SetFrameCount(0);
    animation->SetFrameActive(4);
    animation->DoFramePrepare(1.0);
    EXPECT_EQ(animation->FrameActive(), 4) << "a stopped animation stays";
    Draw();
    // Frame 4 is column 4 % 3 = 1 of row 4 / 3 = 1.
    EXPECT_EQ(Frame(5, 5), Cell(1, 1));
    animation->SetFrameActive(10);
    // SetFrameActive keeps the frame within 0..5: 10 becomes 5 and -3 becomes 0.
    EXPECT_EQ(animation->FrameActive(), 5);
    animation->SetFrameActive(-3);
    EXPECT_EQ(animation->FrameActive(), 0);
    animation->SetFrameFPS(0);
    // An FPS of 0 gives an interval of 1000, and a negative interval becomes 1.
    EXPECT_EQ(animation->FrameInterval(), 1000);
    animation->SetFrameInterval(-5);
    EXPECT_EQ(animation->FrameInterval(), 1);
}

TEST_F(FillTest, APicturesItemShowsItsActiveFileAndLoadsOnlyThatOne)
{
    const std::string red = Picture("red.bmp", 8, 8, [](int, int) { return 0xFF0000u; });
    const std::string blue = Picture("blue.bmp", 8, 8, [](int, int) { return 0x0000FFu; });
    TiScene* scene = Scene("main");
    auto* images = Place<TiItemImages>(Layer(scene), MakeRect(2, 2, 1, 1));
    // With ViewSizeAuto the 1 × 1 placement takes the size of the first picture, 8.
    images->SetViewSizeAuto(true);
    TStringList files;
    files.Add(red);
    files.Add(blue);
    // The empty third name gives a slot with no fill: SlotFill(2) is null.
    files.Add("");
    images->SetFiles(files);
    ShowAndDraw(scene);
    ASSERT_TRUE(images->Prepared());
    EXPECT_EQ(images->ViewSizeX(), 8) << "the size of the first picture";
    EXPECT_EQ(Frame(5, 5), 0xFF0000u);
    EXPECT_TRUE(images->SlotFill(0)->Prepared());
    EXPECT_FALSE(images->SlotFill(1)->Prepared());
    EXPECT_EQ(images->SlotFill(2), nullptr);

    images->SetFileActive(1);
    Draw();
    EXPECT_EQ(Frame(5, 5), 0x0000FFu);
    // Switching the active file releases the one before, so only one picture is loaded at a time.
    EXPECT_FALSE(images->SlotFill(0)->Prepared()) << "only the active picture is kept";
    images->SetFileActive(2);
    Draw();
    EXPECT_EQ(Frame(5, 5), 0u) << "an empty slot draws nothing";

    // With FilesLoadAll on, switching no longer releases: both slots stay prepared.
    images->SetFilesLoadAll(true);
    images->SetFileActive(0);
    images->SetFileActive(1);
    EXPECT_TRUE(images->SlotFill(0)->Prepared());
    EXPECT_TRUE(images->SlotFill(1)->Prepared());
}

TEST_F(FillTest, AFrameDrawnAgainOnlyWhereItIsDirtyHasThePixelsOfAWholeFrame)
{
    const std::string frames = Cells("steps.bmp", 3, 2, 10, 10);
    TiScene* scene = Scene("main");
    TiLayer* layer = Layer(scene);
    Fill(layer, MakeRect(0, 0, kWidth, kHeight), TColor(0x800000)); // navy
    std::vector<TiAnimation*> animations;
    for (int i = 0; i < 3; ++i) {
        auto* animation = Place<TiAnimation>(layer, MakeRect(5 + i * 25, 20, 10, 10));
        animation->Graphic().SetFillStyle(TiGraphicFillStyle::idCopy);
        animation->Graphic().SetFileBitmap(frames);
        animations.push_back(animation);
    }
    ShowAndDraw(scene);
    const auto pixels = [&] {
        std::vector<uint32_t> all;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                all.push_back(Frame(x, y));
        return all;
    };
    for (int step = 1; step < 5; ++step) {
        // Each change draws a frame of its own dirty part at once.
        animations[size_t(step % 3)]->SetFrameActive(step);
        animations[0]->SetViewPositionY(20 + step);
        const std::vector<uint32_t> partial = pixels();
        const int shown = animations[0]->FrameActive();
        EXPECT_EQ(Frame(6, 21 + step), Cell(shown % 3, shown / 3)) << "the moved animation is drawn where it went";
        // The old top row of the moved animation is drawn again with the navy background.
        EXPECT_EQ(Frame(6, 20), 0x000080u) << "and erased where it was";
        Draw();
        // A full Draw must not change a single pixel of the frame drawn only where it was dirty.
        EXPECT_EQ(partial, pixels()) << "step " << step;
    }
}
