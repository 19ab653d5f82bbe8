// Slide shows, effect groups, scrollers, rulers and frame animations read
// from a window's component stream with every setting, the scroller bound
// once the stream's references are linked, frames placed once their counts
// are read, and the running state kept out of what is written back.
#include "PageFixtures.h"

#include "animation/iDirectorsOld.h"
#include "core/Streams.h"
#include "pages/PageClasses.h"
#include "pages/SlideShowClasses.h"
#include "pages/iAnimationsOld.h"
#include "pages/iEffectGroups.h"
#include "pages/iEffectRulers.h"
#include "pages/iEffectScrollers.h"
#include "pages/iEffectSlideShows.h"
#include "components/ComponentReader.h"
#include "components/ComponentWriter.h"
#include "platform/Timers.h"
#include "stream/StreamConversions.h"
#include "support/StreamedWindow.h"

using namespace pages_test;

TEST(SlideShowStreamTest, EverySettingIsReadFromTheStream)
{
    UseOffscreenApplication();
    RegisterPageClasses();
    RegisterDirectorsOldClasses();
    // The slide show, group, scroller, ruler and animation classes are registered on top of the
    // page and director classes.
    RegisterSlideShowClasses();
    // The scroller comes before panel in the text, so ScrollGroupControl = panel can be bound only
    // when references are linked after the whole text is read; the ruler likewise joins panel
    // through Group.
    const std::string text = "object forma: TPageForm\n"
                             "  object director: TiDirectorOld\n"
                             "  end\n"
                             "  object iPages: TiPages\n"
                             "    Width = 300\n"
                             "    Height = 200\n"
                             "    Director = director\n"
                             "    object strona: TiPage\n"
                             "      object pokaz: TiEffectSlideShow\n"
                             "        FileActive = 2\n"
                             "        FileNames.Strings = (\n"
                             "          'a.efx'\n"
                             "          'b.efx'\n"
                             "          'c.efx')\n"
                             "        TransitionNext.Style = tsAlpha\n"
                             "        TransitionNext.Steps = 5\n"
                             "        TransitionPrev.Style = tsPush\n"
                             "        ShowAuto = True\n"
                             "        ShowLoop = False\n"
                             "        ShowInterval = 3000\n"
                             "        LoadAll = True\n"
                             "        CacheAll = False\n"
                             "        LoadCache = True\n"
                             "      end\n"
                             "      object suwak: TiEffectScroller\n"
                             "        Left = 200\n"
                             "        Width = 10\n"
                             "        Height = 60\n"
                             "        ScrollGroupControl = panel\n"
                             "        ScrollType = isScrollY\n"
                             "      end\n"
                             "      object panel: TiEffectGroup\n"
                             "        Width = 100\n"
                             "        Height = 50\n"
                             "        GroupEject = False\n"
                             "        TransitionEject.Style = igCoverInto\n"
                             "        TransitionEject.Steps = 8\n"
                             "        TransitionEject.Color = clRed\n"
                             "        TransitionHide.Direction = idUp\n"
                             "        TransitionHide.Easing = -100\n"
                             "        TransitionHide.Delay = 3\n"
                             "      end\n"
                             "      object linijka: TiEffectRuler\n"
                             "        Width = 100\n"
                             "        Height = 100\n"
                             "        Group = panel\n"
                             "        Scale = 0.05292\n"
                             "        Text = '# cm'\n"
                             "        Border = True\n"
                             "        BorderColor = clRed\n"
                             "        Font.Height = -13\n"
                             "      end\n"
                             "      object animacja: TiAnimationOld\n"
                             "        Bitmaps.FileNames = 'a#.efx'\n"
                             "        Bitmaps.FileCount = 3\n"
                             "        Masks.FileNames = 'm#.efx'\n"
                             "        Frame = 2\n"
                             "        Interval = 40\n"
                             "        Animate = True\n"
                             "        Loop = False\n"
                             "      end\n"
                             "      object kafle: TiAnimationTileOld\n"
                             "        FrameActive = 7\n"
                             "        FrameCountX = 10\n"
                             "        FrameCountY = 13\n"
                             "        Interval = 30\n"
                             "        Animate = True\n"
                             "      end\n"
                             "    end\n"
                             "  end\n"
                             "end\n";
    TPageForm form;
    // Reading the text also links the references between the components it made.
    ReadWindowText(form, text);

    auto* show = StreamedPart<TiEffectSlideShow>(form, "pokaz");
    auto* scroller = StreamedPart<TiEffectScroller>(form, "suwak");
    auto* panel = StreamedPart<TiEffectGroup>(form, "panel");
    auto* ruler = StreamedPart<TiEffectRuler>(form, "linijka");
    auto* animation = StreamedPart<TiAnimationOld>(form, "animacja");
    auto* tiles = StreamedPart<TiAnimationTileOld>(form, "kafle");
    // Every later check dereferences these, so a component missing from the read stops the test
    // here.
    ASSERT_TRUE(show && scroller && panel && ruler && animation && tiles);

    // FileCount is not in the text; it comes from the three FileNames strings.
    EXPECT_EQ(show->FileCount(), 3);
    EXPECT_EQ(show->FileActive(), 2);
    EXPECT_EQ(show->TransitionNext()->Style, TiTransitionStyle::tsAlpha);
    EXPECT_EQ(show->TransitionNext()->Steps, 5);
    EXPECT_EQ(show->TransitionPrev()->Style, TiTransitionStyle::tsPush);
    EXPECT_TRUE(show->ShowAuto());
    // ShowAuto is read as True, but the show's timer runs only while its page is shown.
    EXPECT_FALSE(show->Timer()->Enabled()); // the page is not shown
    EXPECT_FALSE(show->ShowLoop());
    // ShowInterval is unsigned, hence the 3000u.
    EXPECT_EQ(show->ShowInterval(), 3000u);
    EXPECT_TRUE(show->LoadAll());
    EXPECT_FALSE(show->CacheAll());
    EXPECT_TRUE(show->LoadCache());

    EXPECT_FALSE(panel->GroupEject());
    EXPECT_EQ(panel->TransitionEject()->Style(), TiEffectGroupTransitionStyle::igCoverInto);
    EXPECT_EQ(panel->TransitionEject()->Steps(), 8);
    EXPECT_EQ(panel->TransitionEject()->Color(), clRed);
    // Direction of TransitionEject is not in the text, so it keeps idLeft.
    EXPECT_EQ(panel->TransitionEject()->Direction(), TiDirection::idLeft);
    // TransitionHide has no Style or Steps in the text: it keeps igCover and 10 steps, and its
    // state is igHide.
    EXPECT_EQ(panel->TransitionHide()->Style(), TiEffectGroupTransitionStyle::igCover);
    EXPECT_EQ(panel->TransitionHide()->State(), TiEffectGroupTransitionState::igHide);
    EXPECT_EQ(panel->TransitionHide()->Direction(), TiDirection::idUp);
    EXPECT_EQ(panel->TransitionHide()->Easing(), -100);
    EXPECT_EQ(panel->TransitionHide()->Delay(), 3);
    EXPECT_EQ(panel->TransitionHide()->Steps(), 10);

    // Bound once the ruler had joined the panel: members twice the panel's
    // height give a thumb of half its track.
    EXPECT_EQ(scroller->ScrollGroupControl(), panel);
    EXPECT_EQ(scroller->ScrollType(), TiEffectScrollerType::isScrollY);
    // The ruler, 100 high inside the 50-high panel, makes the members twice the panel's height, so
    // the thumb is 30 of the scroller's 60.
    EXPECT_EQ(scroller->ScrollYPage(), 30);
    // The panel can scroll over 100 - 50 = 50 pixels and the thumb over 60 - 30 = 30, so a panel
    // scroll of -20 puts the thumb at 20 · 30 / 50 = 12.
    panel->SetScrollY(-20);
    EXPECT_EQ(scroller->ScrollY(), 12);

    EXPECT_EQ(ruler->Group(), panel);
    EXPECT_DOUBLE_EQ(ruler->Scale(), 0.05292);
    EXPECT_EQ(ruler->Text(), "# cm");
    EXPECT_TRUE(ruler->Border());
    EXPECT_EQ(ruler->BorderColor(), clRed);
    EXPECT_EQ(ruler->Font()->Height(), -13);
    // Color is not in the text, so the ruler keeps clWindow.
    EXPECT_EQ(ruler->Color(), clWindow);

    EXPECT_EQ(animation->Bitmaps()->FileNames(), "a#.efx");
    EXPECT_EQ(animation->Bitmaps()->FileCount(), 3);
    EXPECT_EQ(animation->Masks()->FileNames(), "m#.efx");
    EXPECT_EQ(animation->Frame(), 2);
    EXPECT_EQ(animation->Interval(), 40);
    EXPECT_TRUE(animation->Animate());
    // As with the slide show, Animate reads True while the animation's timer stays off.
    EXPECT_FALSE(animation->Timer()->Enabled());
    EXPECT_FALSE(animation->Loop());

    // The frame is placed once the counts are read.
    EXPECT_EQ(tiles->FrameActive(), 7);
    // FrameActive is read before the counts; with 10 frames a row, frame 7 sits in column 7 of the
    // first row.
    EXPECT_EQ(tiles->Effect()->TileX(), 7);
    // The frame count is FrameCountX times FrameCountY, 10 · 13 = 130.
    EXPECT_EQ(tiles->FrameCount(), 130);
    EXPECT_EQ(tiles->Interval(), 30);

    // The running transition and its step are not written back.
    panel->Transition()->SetStep(3);
    const std::string written = WriteComponentText(*panel);
    // "Transition." cannot match the TransitionEject. or TransitionHide. lines, since those
    // continue with a letter after "Transition".
    EXPECT_EQ(written.find("Transition."), std::string::npos) << written;
    EXPECT_EQ(written.find("Step ="), std::string::npos) << written;
    // Steps = 8 differs from the default of 10, so it is written.
    EXPECT_NE(written.find("TransitionEject.Steps = 8"), std::string::npos) << written;
    // Style and direction are written even with their first values.
    EXPECT_NE(written.find("TransitionHide.Style = igCover"), std::string::npos) << written;
    // idLeft is the value TransitionEject keeps when the text gives no direction, yet it is
    // written.
    EXPECT_NE(written.find("TransitionEject.Direction = idLeft"), std::string::npos) << written;
}
