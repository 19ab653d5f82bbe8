// Frame animations and their picture sequences: numbered file names, empty
// entries for files that cannot be read, access of the wrong kind; frames
// drawn through their masks on a real page, advanced by the animation's own
// timer at its interval while the page is shown, looping or stopping at the
// end; tiles of one picture as frames.
#include "SlideShowFixtures.h"

#include "pages/iAnimationsOld.h"

#include <QElapsedTimer>

#include <cstdio>

using namespace slides_test;

namespace {

// Colour frames "a1.efx" ... of 40 x 30.
const std::vector<TColor> kFrameColors = {clBrick, clSlate, clLeaf};

void AddFrames(effects::TPictureFolder& folder, const std::string& prefix, const std::vector<TColor>& colors)
{
    for (size_t i = 0; i < colors.size(); ++i)
        folder.Add(prefix + std::to_string(i + 1) + ".efx", Strip(40, 30, {colors[i]}));
}

} // namespace

TEST(BitmapListTest, FilesAreNumberedToTheWidthOfTheCountAndUnreadableOnesLeaveEmptyEntries)
{
    effects::TPictureFolder folder;
    for (int i = 1; i <= 23; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "f%02d.efx", i);
        if (i != 5)
            folder.Add(name, Strip(2, 2, {TColor(i)}));
    }
    TiBitmaps bitmaps;
    bitmaps.SetFileNames("f#.efx");
    bitmaps.SetFileCount(23);
    EXPECT_EQ(bitmaps.FileName(1), "f01.efx");
    EXPECT_EQ(bitmaps.FileName(23), "f23.efx");
    bitmaps.Load(&folder.Loader);
    ASSERT_EQ(bitmaps.Count(), 23);
    EXPECT_EQ(bitmaps.Bitmap(4), nullptr);
    ASSERT_NE(bitmaps.Bitmap(0), nullptr);
    EXPECT_EQ(BufferColor(*bitmaps.Bitmap(0), 0, 0), TColor(1));
    // An index past the end gives the last picture.
    EXPECT_EQ(bitmaps.Bitmap(99), bitmaps.Bitmap(22));
    EXPECT_THROW(
        {
            try {
                bitmaps.Mask(0);
            } catch (const Exception& e) {
                EXPECT_STREQ(e.what(), "TiBitmaps jest typu bss24BitsColor.");
                throw;
            }
        },
        Exception);

    // A new pattern is read at once; without a loader from the files.
    bitmaps.SetFileNames(folder.FullName("f2#.efx"));
    bitmaps.SetFileCount(3);
    ASSERT_EQ(bitmaps.Count(), 3);
    EXPECT_EQ(BufferColor(*bitmaps.Bitmap(1), 0, 0), TColor(22)); // "f22.efx"
    bitmaps.Unload();
    bitmaps.Load(nullptr);
    EXPECT_EQ(BufferColor(*bitmaps.Bitmap(2), 0, 0), TColor(23));

    // As masks they are read again.
    bitmaps.SetKind(TiBitmapsKind::bss8BitsMask);
    EXPECT_TRUE(bitmaps.Loaded());
    ASSERT_NE(bitmaps.Mask(0), nullptr);
    EXPECT_THROW(
        {
            try {
                bitmaps.Bitmap(0);
            } catch (const Exception& e) {
                EXPECT_STREQ(e.what(), "TiBitmaps nie jest typu bss24BitsColor.");
                throw;
            }
        },
        Exception);

    // Without a pattern or a count there is nothing.
    TiBitmaps empty;
    empty.SetFileCount(4);
    empty.Load(&folder.Loader);
    EXPECT_EQ(empty.Count(), 0);
    EXPECT_EQ(empty.Bitmap(0), nullptr);
}

namespace {

class AnimationTest : public SlidePageTest {
protected:
    void SetUp() override
    {
        SlidePageTest::SetUp();
        AddFrames(pictures, "a", kFrameColors);
    }
    TiAnimationOld* NewAnimation()
    {
        auto* animation = New<TiAnimationOld>("animation", MakeRect(10, 20, 40, 30));
        animation->Bitmaps()->SetFileNames("a#.efx");
        animation->Bitmaps()->SetFileCount(3);
        return animation;
    }
};

} // namespace

TEST_F(AnimationTest, FramesAreDrawnThroughTheirMasksAndCountRound)
{
    TiAnimationOld* animation = NewAnimation();
    // Frame 1's mask lets through only its left half.
    pictures.Add("m1.efx", effects_test::GrayPicture(40, 30, 0));
    pictures.Add("m2.efx", effects_test::GrayPicture(40, 30, 0, MakeRect(20, 0, 20, 30), 255));
    pictures.Add("m3.efx", effects_test::GrayPicture(40, 30, 0));
    animation->Masks()->SetFileNames("m#.efx");
    animation->Masks()->SetFileCount(3);
    Start();
    EXPECT_EQ(Composed(15, 25), clBrick);

    animation->SetFrame(4);
    EXPECT_EQ(animation->Frame(), 1);
    Frames(1);
    EXPECT_EQ(Composed(15, 25), clSlate);
    EXPECT_EQ(Composed(45, 25), clSand);

    // With fewer masks the last frames take the last mask; a missing mask
    // leaves its frame out.
    animation->Masks()->SetFileCount(2);
    animation->SetFrame(2);
    Frames(1);
    EXPECT_EQ(Composed(15, 25), clLeaf);
    EXPECT_EQ(Composed(45, 25), clSand);
    pictures.Add("m2.efx", "BAD picture");
    animation->Masks()->SetFileNames("m#.efx");
    Frames(1);
    EXPECT_EQ(Composed(15, 25), clSand);
}

TEST_F(AnimationTest, TheAnimationRunsAtItsIntervalOnlyWhileItsPageIsShownAndStopsAtTheEndWithoutLoop)
{
    TiPage* other = NewPage("other", clSky);
    TiAnimationOld* animation = NewAnimation();
    animation->SetInterval(30);
    animation->SetLoop(false);
    animation->SetAnimate(true);
    EXPECT_FALSE(animation->Timer()->Enabled()); // not shown yet
    Start();
    EXPECT_TRUE(animation->Timer()->Enabled());

    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(RunUntil([&] { return !animation->Animate(); }));
    // Three ticks (to frame 1, to frame 2, and the one that stops), at
    // least an interval apart.
    EXPECT_GE(clock.elapsed(), 2 * 30 - 1);
    EXPECT_EQ(animation->Frame(), 2);
    EXPECT_FALSE(animation->Timer()->Enabled());
    Frames(1);
    EXPECT_EQ(Composed(15, 25), clLeaf);

    // Looping it comes round to the first frame again.
    animation->SetLoop(true);
    animation->SetInterval(10);
    animation->SetAnimate(true);
    ASSERT_TRUE(RunUntil([&] { return animation->Frame() == 0; }));

    GoTo(other);
    EXPECT_FALSE(animation->Timer()->Enabled());
    EXPECT_TRUE(animation->Animate());
    GoTo(page);
    EXPECT_TRUE(animation->Timer()->Enabled());
}

TEST_F(AnimationTest, ATileAnimationShowsOneTileOfItsPictureAsEachFrame)
{
    // Three tiles of 20 x 10 in each of two rows.
    TiBitmap24 sheet;
    sheet.SetSize(60, 20);
    const TColor colors[] = {clBrick, clSlate, clLeaf, clSky, clWhite, clBlack};
    for (int frame = 0; frame < 6; ++frame)
        sheet.FillRect(MakeRect(frame % 3 * 20, frame / 3 * 10, 20, 10), colors[frame]);
    pictures.Add("sheet.efx", sheet);
    auto* tiles = New<TiAnimationTileOld>("tiles", MakeRect(10, 20, 20, 10));
    tiles->Effect()->Bitmap()->SetFileName("sheet.efx");
    tiles->SetFrameCountX(3);
    tiles->SetFrameCountY(2);
    Start();
    EXPECT_EQ(Composed(15, 25), clBrick);

    struct TCase {
        int value, frame;
    };
    for (const TCase& c : {TCase{4, 4}, TCase{8, 2}, TCase{-3, 0}, TCase{5, 5}}) {
        tiles->SetFrameActive(c.value);
        Frames(1);
        EXPECT_EQ(tiles->FrameActive(), c.frame) << c.value;
        EXPECT_EQ(tiles->Effect()->TileX(), c.frame % 3) << c.value;
        EXPECT_EQ(tiles->Effect()->TileY(), c.frame / 3) << c.value;
        EXPECT_EQ(Composed(15, 25), colors[c.frame]) << c.value;
    }

    // Real ticks: round to the first frame, and without Loop to the last.
    tiles->SetInterval(10);
    tiles->SetAnimate(true);
    ASSERT_TRUE(RunUntil([&] { return tiles->FrameActive() == 0; }));
    tiles->SetLoop(false);
    ASSERT_TRUE(RunUntil([&] { return !tiles->Animate(); }));
    EXPECT_EQ(tiles->FrameActive(), 5);
}
