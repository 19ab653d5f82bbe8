// A page set, its pages and controls read from a window's component stream,
// then started.
#include "PageFixtures.h"

#include "animation/iDirectorsOld.h"
#include "core/Streams.h"
#include "pages/PageClasses.h"
#include "components/ClassRegistry.h"
#include "components/ComponentReader.h"
#include "stream/StreamConversions.h"
#include "support/StreamedWindow.h"

using namespace pages_test;

TEST(PageStreamTest, AStreamedPageSetKeepsItsSettingsAndStartsOnItsStartPage)
{
    // The reader makes components from their class names, so the page and director classes are
    // registered before the text is read.
    UseOffscreenApplication();
    RegisterPageClasses();
    RegisterDirectorsOldClasses();
    // The text sets ActivePage, gives the start page no bounds and stores ScrollX; the checks
    // below show which of these the read keeps.
    const std::string text = "object forma: TPageForm\n"
                             "  object director: TiDirectorOld\n"
                             "    Interval = 25\n"
                             "  end\n"
                             "  object iPages: TiPages\n"
                             "    Width = 200\n"
                             "    Height = 150\n"
                             "    ActivePage = frame\n"
                             "    Loader.Language = 'lt'\n"
                             "    StartPage = start\n"
                             "    StartTransition.Style = tsAlpha\n"
                             "    StartTransition.Steps = 5\n"
                             "    EndTransition.Steps = 10\n"
                             "    Director = director\n"
                             "    FontsLoad = False\n"
                             "    object frame: TiPage\n"
                             "      Color = clWhite\n"
                             "      object mover: TiGroup\n"
                             "        Left = 20\n"
                             "        Top = 10\n"
                             "        Width = 100\n"
                             "        Height = 40\n"
                             "        GroupClip = True\n"
                             "        ScrollX = 7\n"
                             "        ScrollCursor = True\n"
                             "        ScrollBorder = slInside\n"
                             "        Categories.Strings = (\n"
                             "          'film_button')\n"
                             "        TagString = 'tag'\n"
                             "        TagReal = 2.5\n"
                             "      end\n"
                             "    end\n"
                             "    object start: TiPage\n"
                             "      Color = 255\n"
                             "      LayerUnder = frame\n"
                             "      RefreshByDirector = False\n"
                             "      Transition.Style = tsAlpha\n"
                             "      Transition.Steps = 8\n"
                             "    end\n"
                             "  end\n"
                             "end\n";
    // The form shows itself and runs the message loop before the stream is read into it.
    TPageForm form;
    ReadWindowText(form, text);

    // StreamedPart finds a read component by its name and type; a null result stops the test at
    // the assert instead of crashing on a later line.
    auto* pages = StreamedPart<TiPages>(form, "iPages");
    auto* frame = StreamedPart<TiPage>(form, "frame");
    auto* start = StreamedPart<TiPage>(form, "start");
    auto* mover = StreamedPart<TiGroup>(form, "mover");
    ASSERT_TRUE(pages && frame && start && mover);
    // ActivePage = frame is in the text, yet no page is active after the read.
    EXPECT_EQ(pages->ActivePage(), nullptr); // not taken from the stream
    EXPECT_EQ(pages->Loader()->Language(), "lt");
    EXPECT_EQ(pages->StartPage(), start);
    EXPECT_EQ(pages->StartTransition()->Style, TiTransitionStyle::tsAlpha);
    EXPECT_EQ(pages->StartTransition()->Steps, 5);
    // Only Steps of EndTransition is in the text, so its Style stays tsNone.
    EXPECT_EQ(pages->EndTransition()->Style, TiTransitionStyle::tsNone);
    EXPECT_EQ(pages->EndTransition()->Steps, 10);
    // The director is read as a name and linked to the component of that name.
    EXPECT_EQ(pages->Director(), form.FindComponent("director"));
    EXPECT_EQ(start->LayerUnder(), frame);
    EXPECT_EQ(start->Transition()->Steps, 8);
    EXPECT_FALSE(start->RefreshByDirector());
    // A page takes the whole 200 x 150 of its set even though the text gives it no bounds.
    EXPECT_EQ(start->BoundsRect(), MakeRect(0, 0, 200, 150));
    // No page is shown before Start.
    EXPECT_FALSE(start->Visible());
    EXPECT_EQ(mover->Parent(), frame);
    EXPECT_EQ(mover->BoundsRect(), MakeRect(20, 10, 100, 40));
    EXPECT_EQ(mover->ScrollX(), 7); // stored as read, nothing moved
    EXPECT_TRUE(mover->GroupClip());
    // ScrollCursor = True shows as the open-hand cursor on the group.
    EXPECT_EQ(mover->Cursor(), crHandOpened);
    EXPECT_EQ(mover->ScrollBorder(), TiScrollBorder::slInside);
    EXPECT_EQ(mover->Categories().Strings(0), "film_button");
    EXPECT_EQ(mover->TagString, "tag");
    EXPECT_DOUBLE_EQ(mover->TagReal, 2.5);
    // Neither property is stored, so they are not written back when the component is written out.
    EXPECT_FALSE(TiGroup::StaticClassInfo().FindProperty("ScrollX")->Stored);
    EXPECT_FALSE(TiPage::StaticClassInfo().FindProperty("Left")->Stored);

    // Start begins the stream's start transition, five tsAlpha steps.
    pages->Start();
    EXPECT_TRUE(pages->InTransition());
    auto* director = StreamedPart<TiDirectorOld>(form, "director");
    // At most ten frames are run, so a transition that never ends fails the checks below instead
    // of hanging the test.
    for (int frameCount = 0; frameCount < 10 && pages->InTransition(); ++frameCount)
        director->Frame();
    EXPECT_EQ(pages->ActivePage(), start);
    // Checked once the start transition has ended.
    EXPECT_EQ(mover->Parent(), start); // borrowed from the frame
    // The start page's Color = 255 from the text is expected as clRed at a point inside its 200 x
    // 150 bounds.
    EXPECT_EQ(ImageColor(Snapshot(start), 150, 100), clRed);
}
