// Effect images on a real page: drawing their effect at the picture's size,
// fading through their mask (redrawing only themselves), media that follow
// the page or stay cached, pictures that cannot be read, hits shaped by the
// mask, panning the picture by dragging, and the enter and leave sounds.
#include "iEffectControlsFixtures.h"

#include "pages/iEffectImages.h"

using namespace effects_test;

namespace {

class EffectImagesTest : public EffectPageTest {
protected:
    TiEffectImage* NewImage(const std::string& name, const TRect& bounds, const std::string& file,
                            TiPage* on = nullptr)
    {
        auto* image = New<TiEffectImage>(name, bounds, on);
        image->Effect()->Bitmap()->SetFileName(file);
        return image;
    }
};

} // namespace

TEST_F(EffectImagesTest, AnImageDrawsItsPictureAtThePicturesSizeAndFadesOnlyItself)
{
    pictures.Add("brick.efx", Strip(40, 30, {clBrick}));
    TiEffectImage* image = NewImage("image", MakeRect(10, 20, 5, 5), "brick.efx");
    image->SetAutoWidth(true);
    image->SetAutoHeight(true);
    Start();

    EXPECT_EQ(image->BoundsRect(), MakeRect(10, 20, 40, 30));
    EXPECT_EQ(Shown(10, 20), clBrick);
    EXPECT_EQ(Shown(49, 49), clBrick);
    EXPECT_EQ(Shown(50, 20), clSand);

    std::vector<TRect> painted;
    {
        pages_test::TPaintRecorder recorder(page);
        image->SetActionAlpha(128);
        painted = recorder.Painted;
    }
    EXPECT_EQ(painted, std::vector<TRect>{image->BoundsRect()});
    EXPECT_EQ(image->GetActionAlpha(), 128);
    EXPECT_EQ(image->Effect()->Mask()->Alpha(), 128);
    EXPECT_EQ(Shown(30, 30), FadedColor(clSand, clBrick, 128));
    EXPECT_EQ(Shown(60, 30), clSand);
}

TEST_F(EffectImagesTest, MediaFollowThePageUnlessCachedAndANewPictureIsReadAtOnce)
{
    pictures.Add("brick.efx", Strip(40, 30, {clBrick}));
    pictures.Add("slate.efx", Strip(40, 30, {clSlate}));
    TiPage* other = NewPage("other", clLeaf);
    TiEffectImage* plain = NewImage("plain", MakeRect(0, 0, 40, 30), "brick.efx");
    TiEffectImage* cached = NewImage("cached", MakeRect(50, 0, 40, 30), "brick.efx");
    cached->SetLoadCache(true);
    Start();
    ASSERT_TRUE(plain->IsLoaded() && cached->IsLoaded());

    ChangeTo(other);
    EXPECT_FALSE(plain->IsLoaded());
    EXPECT_EQ(plain->Effect()->Bitmap()->Bitmap24(), nullptr);
    EXPECT_TRUE(cached->IsLoaded());
    EXPECT_NE(cached->Effect()->Bitmap()->Bitmap24(), nullptr);

    ChangeTo(page);
    EXPECT_EQ(Shown(10, 10), clBrick);
    cached->Effect()->Bitmap()->SetFileName("slate.efx");
    EXPECT_EQ(Shown(60, 10), clSlate);
}

TEST_F(EffectImagesTest, APictureThatCannotBeReadIsLeftOutAndItsMaskStillLoads)
{
    pictures.Add("damaged.efx", "BAD picture");
    pictures.Add("mask.efx", GrayPicture(40, 30, 0));
    TiEffectImage* image = NewImage("image", MakeRect(10, 10, 40, 30), "damaged.efx");
    image->Effect()->Mask()->SetFileName("mask.efx");
    image->Effect()->SetFillBackground(true);
    image->Effect()->SetFillColor(clLeaf);
    ASSERT_NO_THROW(Start());

    EXPECT_TRUE(image->IsLoaded());
    EXPECT_EQ(image->Effect()->Bitmap()->Bitmap24(), nullptr);
    EXPECT_NE(image->Effect()->Mask()->MaskImage(), nullptr);
    // What it has is drawn: the fill through the mask.
    EXPECT_EQ(Shown(20, 20), clLeaf);
}

TEST_F(EffectImagesTest, AMaskShapedImageIsHitOnlyWhereItsMaskIsOpaqueEnough)
{
    pictures.Add("brick.efx", Strip(40, 30, {clBrick}));
    // Left half 64 (held as 191 while Alpha is 0), right half 63 (192).
    pictures.Add("mask.efx", GrayPicture(40, 30, 64, MakeRect(20, 0, 20, 30), 63));
    TiEffectImage* image = NewImage("image", MakeRect(10, 10, 40, 30), "brick.efx");
    image->Effect()->Mask()->SetFileName("mask.efx");
    image->SetMaskShape(true);
    image->OnMouseEnter = Note("enter");
    Start();

    EXPECT_EQ(page->ControlAtPos(MakePoint(20, 20)), nullptr);
    EXPECT_EQ(page->ControlAtPos(MakePoint(35, 20)), image);
    MouseMove(page, 20, 20);
    EXPECT_TRUE(log.empty());
    MouseMove(page, 35, 20);
    EXPECT_EQ(log, (TLog{"enter"}));
    // Fading does not change the shape, although the mask is then held the
    // other way round.
    image->SetActionAlpha(100);
    EXPECT_EQ(page->ControlAtPos(MakePoint(20, 20)), nullptr);
    EXPECT_EQ(page->ControlAtPos(MakePoint(35, 20)), image);
    // Outside the mask's picture nothing is hit.
    image->SetBounds(10, 10, 60, 30);
    EXPECT_EQ(page->ControlAtPos(MakePoint(65, 20)), nullptr);
}

TEST_F(EffectImagesTest, DraggingPansThePictureWithinTheImageAndShowingThePageUnpansIt)
{
    // A picture twice as wide as the image: brick, then slate.
    pictures.Add("wide.efx", Strip(50, 40, {clBrick, clSlate}));
    TiPage* other = NewPage("other", clLeaf);
    TiEffectImage* image = NewImage("image", MakeRect(20, 20, 50, 40), "wide.efx");
    image->SetScrollBitmap(true);
    image->SetScrollBorder(TiScrollBorder::slOutside);
    std::vector<std::string> scrolls;
    image->OnScroll = TiScrollEvent([&](TiControl*, int dx, int dy) {
        scrolls.push_back(std::to_string(dx) + "," + std::to_string(dy));
    });
    Start();
    ASSERT_TRUE(image->CanScroll());

    MouseMove(page, 60, 30);
    MousePress(page, 60, 30);
    MouseMove(page, 30, 35, Qt::LeftButton);
    EXPECT_EQ(image->GetScrollX(), -30);
    EXPECT_EQ(image->GetScrollY(), 0); // the picture is as high as the image
    EXPECT_EQ(Shown(20, 30), clBrick);
    EXPECT_EQ(Shown(45, 30), clSlate);
    // The picture keeps covering the image: at most 50 to the left.
    MouseMove(page, 0, 35, Qt::LeftButton);
    MouseRelease(page, 0, 35);
    EXPECT_EQ(image->GetScrollX(), -50);
    EXPECT_EQ(Shown(20, 30), clSlate);
    EXPECT_EQ(scrolls, (std::vector<std::string>{"-30,0", "-20,0"}));

    image->SetScrollX(-10);
    EXPECT_EQ(image->Effect()->Bitmap()->OffsetX(), -10);
    EXPECT_EQ(image->Effect()->Mask()->OffsetX(), 0); // the mask does not pan

    ChangeTo(other);
    ChangeTo(page);
    EXPECT_EQ(image->GetScrollX(), 0);
    EXPECT_EQ(Shown(65, 30), clBrick);
}

TEST_F(EffectImagesTest, TheEnterAndLeaveSoundsPlayBeforeTheMouseEvents)
{
    TLoggedSound enter(form.get(), "enter sound", log);
    TLoggedSound leave(form.get(), "leave sound", log);
    TiEffectImage* image = NewImage("image", MakeRect(10, 10, 40, 30), "");
    image->SetSoundEnter(&enter);
    image->SetSoundLeave(&leave);
    image->OnMouseEnter = Note("enter event");
    image->OnMouseLeave = Note("leave event");
    Start();

    MouseMove(page, 20, 20);
    MouseMove(page, 100, 100);
    EXPECT_EQ(log, (TLog{"enter sound", "enter event", "leave sound", "leave event"}));
}
