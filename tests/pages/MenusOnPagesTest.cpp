// Menus on a real offscreen page: a page resets and starts its menu, the
// mouse entering a control ejects a menu item and leaving hides it, a button
// press ejects one; the item's scripts slide a panel and fade a picture,
// checked frame by frame in the page's composed picture.
#include "PageFixtures.h"

#include "animation/AnimationClasses.h"
#include "animation/iDirectorsOld.h"
#include "animation/iMenus.h"
#include "pages/iEffectButtonDrawing.h"
#include "pages/iEffectImages.h"

#include <cmath>

using namespace pages_test;

namespace {

// The panel slides in from the left; the logo fades in. Hiding undoes both.
const char* const cEjecting = "object TiActionPosition\r\n"
                              "  ActionFor = iForma.panel\r\n"
                              "  Tweening = tsTime\r\n"
                              "  Time = 4\r\n"
                              "  X = 20\r\n"
                              "  Y = 90\r\n"
                              "end|object TiActionAlpha\r\n"
                              "  ActionFor = iForma.logo\r\n"
                              "  Tweening = tsTime\r\n"
                              "  Time = 4\r\n"
                              "  Amount = 0\r\n"
                              "end";
const char* const cHiding = "object TiActionPosition\r\n"
                            "  ActionFor = iForma.panel\r\n"
                            "  Tweening = tsTime\r\n"
                            "  Easing = -100\r\n"
                            "  Time = 4\r\n"
                            "  X = -60\r\n"
                            "  Y = 90\r\n"
                            "end|object TiActionAlpha\r\n"
                            "  ActionFor = iForma.logo\r\n"
                            "  Tweening = tsTime\r\n"
                            "  Time = 4\r\n"
                            "  Amount = 255\r\n"
                            "end";

// One channel of the logo drawn with transparency alpha over the page: the
// content keeps the weight (255 - alpha) / 256; opaque, it is drawn as it is.
int Channel(int under, int content, int alpha)
{
    if (alpha == 0)
        return content;
    return under + int(std::floor((255.0 - alpha) * (content - under) / 256));
}

TColor FadedColor(TColor under, TColor content, int alpha)
{
    TColor result = 0;
    for (int shift = 0; shift < 24; shift += 8)
        result |= TColor(Channel(int(under >> shift & 255), int(content >> shift & 255), alpha)) << shift;
    return result;
}

class MenusOnPagesTest : public testing::Test {
protected:
    void SetUp() override
    {
        UseOffscreenApplication();
        RegisterAnimationClasses();
        form = std::make_unique<TPageForm>();
        form->SetName("iForma");
        RegisterGlobalComponent(form.get());
        director = new TiDirectorOld(form.get());
        pages = new TiPages(form.get());
        pages->SetBounds(0, 0, 200, 150);
        pages->SetParent(form.get());
        pages->SetDirector(director);
        pages->Loader()->SetBaseDir(pictures.Loader.BaseDir());
        pictures.Add("logo.tpx", 40, 40, clLeaf);
        page = new TiPage(form.get());
        page->SetName("home");
        page->SetColor(clSand);
        page->SetParent(pages);

        hotspot = new TSwatch(form.get(), page, "hotspot", MakeRect(10, 10, 40, 30), clSlate);
        panel = new TSwatch(form.get(), page, "panel", MakeRect(-60, 90, 50, 30), clBrick);
        logo = new TiEffectImage(form.get());
        logo->SetName("logo");
        logo->SetBounds(120, 20, 40, 40);
        logo->Effect()->Bitmap()->SetFileName("logo.tpx");
        logo->SetParent(page);

        menu = new TiMenu(form.get());
        menu->SetName("menu");
        menu->SetDirector(director);
        menu->SetAntiShakerDelay(0);
        item = new TiMenuItem(form.get());
        item->SetName("item");
        item->SetMenu(menu);
        item->Ejecting()->SetData(cEjecting);
        item->Hiding()->SetData(cHiding);
        page->SetMenu(menu);
        hotspot->SetOnTouchMenu(item);

        pages->SetStartPage(page);
        pages->Start();
    }
    void TearDown() override
    {
        form.reset();
        RunFor(1);
    }

    // One director frame; the page composes what it changed at its end.
    void Frame() { director->Frame(); }

    // What a frame shows: the panel's left edge and the logo's colour.
    void ExpectFrame(int panelLeft, int alpha)
    {
        EXPECT_EQ(panel->Left(), panelLeft);
        EXPECT_EQ(logo->GetActionAlpha(), alpha);
        const TiBitmap24& buffer = *page->BackBuffer();
        const int right = panelLeft + panel->Width();
        if (right > 0) {
            EXPECT_EQ(BufferColor(buffer, right - 1, 100), clBrick) << "panel at " << panelLeft;
        }
        if (right >= 0) {
            EXPECT_EQ(BufferColor(buffer, right, 100), clSand) << "panel at " << panelLeft;
        }
        EXPECT_EQ(BufferColor(buffer, 140, 40), FadedColor(clSand, clLeaf, alpha)) << "alpha " << alpha;
    }

    TSolidPictures pictures;
    std::unique_ptr<TPageForm> form;
    TiDirectorOld* director = nullptr;
    TiPages* pages = nullptr;
    TiPage* page = nullptr;
    TSwatch* hotspot = nullptr;
    TSwatch* panel = nullptr;
    TiEffectImage* logo = nullptr;
    TiMenu* menu = nullptr;
    TiMenuItem* item = nullptr;
};

} // namespace

TEST_F(MenusOnPagesTest, TheMouseOverAControlEjectsAndHidesItsItemFrameByFrame)
{
    // Shown with the item hidden: the panel outside, the logo invisible.
    ASSERT_TRUE(page->RefreshingByDirector());
    ASSERT_EQ(item->Ejecting()->Actions(0)->ActionFor(), panel);
    EXPECT_EQ(item->State(), TiMenuItemState::isHidden);
    ExpectFrame(-60, 255);

    MouseMove(page, 20, 20); // enters the hotspot
    EXPECT_EQ(item->State(), TiMenuItemState::isEjecting);
    const int lefts[] = {-40, -20, 0, 20};
    const int alphas[] = {191, 128, 64, 0}; // 255 - 63.75 n, halves to even
    for (int n = 0; n < 4; ++n) {
        SCOPED_TRACE("eject frame " + std::to_string(n + 1));
        Frame();
        ExpectFrame(lefts[n], alphas[n]);
    }
    EXPECT_EQ(item->State(), TiMenuItemState::isEjected);
    EXPECT_EQ(director->RuleCount(), 0);

    // The composed page reaches the window at the start of the next frame.
    Frame();
    const QImage shown = Snapshot(pages);
    EXPECT_EQ(ImageColor(shown, 30, 100), clBrick);
    EXPECT_EQ(ImageColor(shown, 140, 40), clLeaf);

    MouseMove(page, 100, 130); // leaves it
    EXPECT_EQ(item->State(), TiMenuItemState::isHiding);
    // Fast start, soft stop: 80 · (1/4 n)(2 - n/4)… = 35, 60, 75, 80 pixels back.
    const int backLefts[] = {-15, -40, -55, -60};
    const int backAlphas[] = {64, 128, 191, 255};
    for (int n = 0; n < 4; ++n) {
        SCOPED_TRACE("hide frame " + std::to_string(n + 1));
        Frame();
        ExpectFrame(backLefts[n], backAlphas[n]);
    }
    EXPECT_EQ(item->State(), TiMenuItemState::isHidden);
}

TEST_F(MenusOnPagesTest, LeavingBeforeTheEjectEndsHidesFromWhereItStopped)
{
    MouseMove(page, 20, 20);
    Frame();
    Frame();
    ExpectFrame(-20, 128);
    MouseMove(page, 100, 130);
    Frame();
    // 40 pixels back with easing -100 over 4 frames: 17.5 (even 18) first;
    // alpha 128 → 255 over 4 frames: 159.75 → 160.
    ExpectFrame(-38, 160);
    EXPECT_EQ(item->State(), TiMenuItemState::isHiding);
}

TEST_F(MenusOnPagesTest, AButtonPressEjectsItsItem)
{
    auto* button = new TiEffectButtonColor(form.get());
    button->SetName("button");
    button->SetBounds(10, 60, 40, 20);
    button->SetParent(page);
    button->SetOnPressMenu(item);
    hotspot->SetOnTouchMenu(nullptr);

    MouseMove(page, 20, 70);
    EXPECT_EQ(item->State(), TiMenuItemState::isHidden);
    MousePress(page, 20, 70);
    MouseRelease(page, 20, 70); // a plain button acts on release
    EXPECT_EQ(item->State(), TiMenuItemState::isEjecting);
    for (int n = 0; n < 4; ++n)
        Frame();
    ExpectFrame(20, 0);
}

TEST_F(MenusOnPagesTest, APageChangeStopsTheMenuAndShowingItAgainResetsIt)
{
    auto* other = new TiPage(form.get());
    other->SetName("other");
    other->SetParent(pages);
    MouseMove(page, 20, 20);
    Frame();
    ExpectFrame(-40, 191);

    // Leaving the page stops the animation where it is.
    pages->GoToPage(other);
    Frame();
    EXPECT_EQ(director->RuleCount(), 0);
    EXPECT_EQ(panel->Left(), -40);
    EXPECT_EQ(item->State(), TiMenuItemState::isEjecting);

    // Back again (the mouse elsewhere): the item starts hidden, its targets
    // at the hidden end.
    MouseMove(other, 150, 140);
    pages->GoToPage(page);
    Frame();
    EXPECT_EQ(item->State(), TiMenuItemState::isHidden);
    ExpectFrame(-60, 255);
}
