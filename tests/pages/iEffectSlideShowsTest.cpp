// Slide shows on a real page driven by the frame director: the active
// picture and changing it at once, slides crossing over through their
// transition one step per frame, changes during a transition, automatic
// showing on the slide-show timer while the page is shown, files read into
// memory or decoded at load, media following the page, and pictures that
// cannot be read.
#include "SlideShowFixtures.h"

#include "pages/iEffectSlideShows.h"
#include "platform/Timers.h"

using namespace slides_test;

namespace {

class SlideShowTest : public SlidePageTest {
protected:
    void SetUp() override
    {
        SlidePageTest::SetUp();
        pictures.Add("brick.efx", Strip(40, 30, {clBrick}));
        pictures.Add("slate.efx", Strip(40, 30, {clSlate}));
        pictures.Add("leaf.efx", Strip(40, 30, {clLeaf}));
    }
    // A slide show of the three pictures at (10, 20), fading over 4 steps.
    TiEffectSlideShow* NewShow(TiPage* on = nullptr)
    {
        auto* show = New<TiEffectSlideShow>("show", MakeRect(10, 20, 40, 30), on);
        show->FileNames()->SetText("brick.efx\r\nslate.efx\r\nleaf.efx");
        show->TransitionNext()->Style = TiTransitionStyle::tsAlpha;
        show->TransitionNext()->Steps = 4;
        show->AfterActiveChange = TNotifyEvent([this](TObject* sender) {
            log.push_back("active " + std::to_string(static_cast<TiEffectSlideShow*>(sender)->FileActive()));
        });
        show->AfterBitmapChange = Note("bitmap");
        show->AfterFinish = Note("finish");
        return show;
    }
    TColor ShownOnShow() { return Composed(20, 30); }
};

} // namespace

TEST_F(SlideShowTest, TheActivePictureIsShownAndSettingFileActiveChangesItAtOnce)
{
    TiEffectSlideShow* show = NewShow();
    show->SetFileActive(1);
    log.clear();
    Start();
    EXPECT_EQ(Shown(10, 20), clSlate);
    EXPECT_EQ(Shown(49, 49), clSlate);
    EXPECT_EQ(Shown(50, 20), clSand);

    // Past the last it counts round; no transition runs.
    show->SetFileActive(5);
    Frames(1);
    EXPECT_EQ(show->FileActive(), 2);
    EXPECT_FALSE(show->SlideRunning());
    EXPECT_EQ(Shown(20, 30), clLeaf);
    EXPECT_EQ(log, (TLog{"active 2"}));

    // The same value again changes nothing.
    log.clear();
    show->SetFileActive(2);
    EXPECT_TRUE(log.empty());

    // Without file names there is no picture, and FileActive stays 0.
    show->FileNames()->Clear();
    show->SetFileActive(2);
    Frames(1);
    EXPECT_EQ(show->FileActive(), 0);
    EXPECT_EQ(show->CurrentPicture(), nullptr);
    EXPECT_EQ(Shown(20, 30), clSand);
    EXPECT_EQ(log, (TLog{"active 0"}));
}

TEST_F(SlideShowTest, TheNextSlideCrossesOverOneStepPerFrameAndAdvancingWaitsForIt)
{
    TiEffectSlideShow* show = NewShow();
    Start();
    ASSERT_EQ(ShownOnShow(), clBrick);

    show->NextSlide();
    EXPECT_EQ(log, (TLog{"active 1"}));
    EXPECT_TRUE(show->SlideRunning());
    // Step s of 4 draws the new picture over the old one with transparency
    // 255 - s * 255 div 4.
    Frames(1);
    EXPECT_EQ(ShownOnShow(), BlendColor(clSlate, clBrick, 255 - 63));
    Frames(1);
    EXPECT_EQ(ShownOnShow(), BlendColor(clSlate, clBrick, 255 - 127));
    EXPECT_EQ(Composed(60, 30), clSand); // only the slide show changes

    // Advancing while the transition runs does nothing.
    show->NextSlide();
    EXPECT_EQ(show->FileActive(), 1);
    EXPECT_EQ(log, (TLog{"active 1"}));

    Frames(2);
    EXPECT_EQ(ShownOnShow(), clSlate);
    EXPECT_TRUE(show->SlideRunning());
    Frames(1); // the frame after the last step ends it
    EXPECT_FALSE(show->SlideRunning());
    EXPECT_EQ(log, (TLog{"active 1", "bitmap"}));
    EXPECT_EQ(ShownOnShow(), clSlate);
    EXPECT_EQ(Shown(20, 30), clSlate);

    // After the last picture comes the first.
    show->NextSlide();
    show->NextSlide();
    Frames(5);
    show->NextSlide();
    Frames(5);
    EXPECT_EQ(show->FileActive(), 0);
    EXPECT_EQ(ShownOnShow(), clBrick);
}

TEST_F(SlideShowTest, ShowFileDuringATransitionCompletesItFirstAndTakesAGivenTransition)
{
    TiEffectSlideShow* show = NewShow();
    Start();
    show->NextSlide();
    Frames(1);
    log.clear();

    // A push from the left (the new picture enters from the left edge).
    TiTransitionProperty push;
    push.Style = TiTransitionStyle::tsPush;
    push.Direction = TiDirection::idLeft;
    push.Steps = 2;
    show->ShowFile(2, push.CreateTransition());
    EXPECT_EQ(log, (TLog{"bitmap", "active 2"}));
    EXPECT_EQ(show->CurrentPicture()->Width(), 40);
    Frames(1);
    // Half way: the old picture (slate, completed) on the right half, the new
    // one on the left half.
    EXPECT_EQ(Composed(15, 30), clLeaf);
    EXPECT_EQ(Composed(45, 30), clSlate);
    Frames(2);
    EXPECT_EQ(ShownOnShow(), clLeaf);
    EXPECT_EQ(log, (TLog{"bitmap", "active 2", "bitmap"}));

    // An index outside the list shows the first picture.
    log.clear();
    show->ShowFile(7);
    Frames(6);
    EXPECT_EQ(show->FileActive(), 0);
    EXPECT_EQ(ShownOnShow(), clBrick);
    EXPECT_EQ(log, (TLog{"active 0", "bitmap"}));
}

TEST_F(SlideShowTest, AutomaticShowingRunsOnTheTimerOnlyWhileThePageIsShown)
{
    TiPage* other = NewPage("other", clSky);
    TiEffectSlideShow* show = NewShow();
    show->SetFileActive(2);
    show->SetShowLoop(false);
    show->SetShowAuto(true);
    log.clear();
    EXPECT_FALSE(show->Timer()->Running());
    Start();
    EXPECT_TRUE(show->Timer()->Running());
    EXPECT_EQ(show->ShowInterval(), 1000u);

    // At the last picture without ShowLoop the next tick ends the showing.
    show->Timer()->Fire();
    EXPECT_FALSE(show->ShowAuto());
    EXPECT_FALSE(show->Timer()->Running());
    EXPECT_EQ(show->FileActive(), 2);
    EXPECT_EQ(log, (TLog{"finish"}));

    // With ShowLoop it goes on with the first.
    log.clear();
    show->SetShowLoop(true);
    show->SetShowAuto(true);
    show->Timer()->Fire();
    EXPECT_EQ(show->FileActive(), 0);
    EXPECT_EQ(log, (TLog{"active 0"}));
    Frames(5);

    // Hidden, it stops; shown again, it runs again.
    GoTo(other);
    EXPECT_FALSE(show->Timer()->Running());
    show->Timer()->Fire(); // a tick already on its way changes nothing
    EXPECT_EQ(show->FileActive(), 0);
    GoTo(page);
    EXPECT_TRUE(show->Timer()->Running());

    // Real ticks of the timer, and real frames of the director.
    log.clear();
    show->SetShowInterval(20);
    ASSERT_TRUE(RunUntil([&] { return log.size() >= 4; }));
    EXPECT_EQ(log[0], "active 1");
    EXPECT_EQ(log[1], "bitmap");
    EXPECT_EQ(log[2], "active 2");
}

TEST_F(SlideShowTest, CachedFilesAreDecodedFromMemoryAndUncachedOnesFromTheLoaderWhenNeeded)
{
    TiEffectSlideShow* cached = NewShow();
    auto* plain = New<TiEffectSlideShow>("plain", MakeRect(100, 20, 40, 30));
    plain->FileNames()->Assign(*cached->FileNames());
    plain->SetCacheAll(false);
    Start();

    // The files change after loading: the cached show still has the old
    // pictures, the other reads the new one when it needs it.
    pictures.Add("slate.efx", Strip(40, 30, {clSky}));
    cached->SetFileActive(1);
    plain->SetFileActive(1);
    Frames(1);
    EXPECT_EQ(Composed(20, 30), clSlate);
    EXPECT_EQ(Composed(110, 30), clSky);
}

TEST_F(SlideShowTest, PicturesThatCannotBeReadShowNothingAndTheShowGoesOn)
{
    pictures.Add("damaged.efx", "BAD picture");
    TiEffectSlideShow* show = NewShow();
    show->FileNames()->SetText("brick.efx\r\ndamaged.efx\r\n\r\nmissing.efx\r\nleaf.efx");
    show->TransitionNext()->Style = TiTransitionStyle::tsNone;
    ASSERT_NO_THROW(Start());
    for (int index = 1; index <= 3; ++index) {
        show->NextSlide();
        Frames(1);
        EXPECT_EQ(show->FileActive(), index);
        EXPECT_EQ(show->CurrentPicture(), nullptr) << index;
        EXPECT_EQ(ShownOnShow(), clSand) << index;
    }
    show->NextSlide();
    Frames(1);
    EXPECT_EQ(ShownOnShow(), clLeaf);
}

TEST_F(SlideShowTest, LoadAllDecodesEveryPictureAtLoadAndMediaFollowThePageUnlessCached)
{
    TiPage* other = NewPage("other", clSky);
    TiEffectSlideShow* show = NewShow();
    show->SetLoadAll(true);
    show->SetCacheAll(false);
    auto* kept = New<TiEffectSlideShow>("kept", MakeRect(100, 20, 40, 30));
    kept->FileNames()->SetText("leaf.efx");
    kept->SetLoadCache(true);
    Start();
    // Decoded at load: removing the files changes nothing.
    pictures.Add("slate.efx", "BAD picture");
    show->SetFileActive(1);
    Frames(1);
    EXPECT_EQ(ShownOnShow(), clSlate);

    GoTo(other);
    EXPECT_FALSE(show->IsLoaded());
    EXPECT_EQ(show->CurrentPicture(), nullptr);
    EXPECT_TRUE(kept->IsLoaded());
    EXPECT_NE(kept->CurrentPicture(), nullptr);
}

TEST_F(SlideShowTest, LeavingThePageDuringATransitionCompletesIt)
{
    TiPage* other = NewPage("other", clSky);
    TiEffectSlideShow* show = NewShow();
    Start();
    show->NextSlide();
    Frames(2);
    log.clear();
    GoTo(other);
    EXPECT_FALSE(show->SlideRunning());
    EXPECT_EQ(show->SlideTransition(), nullptr);
    EXPECT_EQ(log, (TLog{"bitmap"}));
    GoTo(page);
    Frames(1);
    EXPECT_EQ(ShownOnShow(), clSlate);
}

TEST_F(SlideShowTest, NewFileNamesAreReadAtOnce)
{
    TiEffectSlideShow* show = NewShow();
    Start();
    show->FileNames()->SetText("leaf.efx\r\nbrick.efx");
    Frames(1);
    EXPECT_EQ(ShownOnShow(), clLeaf);
}

TEST_F(SlideShowTest, WithoutADirectorASlideChangesAtOnce)
{
    pages->SetDirector(nullptr);
    page->SetRefreshByDirector(false);
    TiEffectSlideShow* show = NewShow();
    Start();
    show->NextSlide();
    EXPECT_FALSE(show->SlideRunning());
    // Completed before the change is announced.
    EXPECT_EQ(log, (TLog{"bitmap", "active 1"}));
    EXPECT_EQ(Shown(20, 30), clSlate);
}

TEST_F(SlideShowTest, TheMouseEnteringAndLeavingPlaysItsSounds)
{
    TiEffectSlideShow* show = NewShow();
    show->SetSoundEnter(new TLoggedSound(form.get(), "enter", log));
    show->SetSoundLeave(new TLoggedSound(form.get(), "leave", log));
    Start();
    MouseMove(page, 20, 30);
    MouseMove(page, 100, 100);
    EXPECT_EQ(log, (TLog{"enter", "leave"}));
}

TEST_F(SlideShowTest, AHandlerMayChainTheNextSlideAndSettingFileActiveLeavesARunningTransitionAlone)
{
    TiEffectSlideShow* show = NewShow();
    show->TransitionNext()->Steps = 2;
    int chained = 0;
    show->AfterBitmapChange = TNotifyEvent([&](TObject*) {
        if (chained++ == 0)
            show->NextSlide();
    });
    Start();
    show->NextSlide();
    // Brick to slate; the frame that ends it starts slate to leaf, whose
    // first step it shows.
    Frames(3);
    EXPECT_EQ(chained, 1);
    EXPECT_TRUE(show->SlideRunning());
    EXPECT_EQ(show->FileActive(), 2);
    EXPECT_EQ(ShownOnShow(), BlendColor(clLeaf, clSlate, 255 - 127));

    // The picture set directly is not shown while the transition runs from
    // the one it replaced, and the transition ends on its own target.
    show->SetFileActive(0);
    Frames(1);
    EXPECT_EQ(ShownOnShow(), clLeaf);
    Frames(1);
    EXPECT_EQ(chained, 2);
    EXPECT_FALSE(show->SlideRunning());
    EXPECT_EQ(ShownOnShow(), clLeaf);
}
