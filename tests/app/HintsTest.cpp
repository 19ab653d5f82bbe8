// The help hints on the start page of edition 0: shown after their delay
// while the mouse is still, closed by their button and never shown twice,
// marked seen when their control is used.
#include "ShellFixtures.h"

#include "pages/iEffectImages.h"

using namespace title_test;

namespace {

class HintsTest : public ShellTest {
protected:
    std::string Current() const
    {
        const int index = window->CurrentHint();
        return index < 0 ? std::string() : window->Hints()[index].Image->Name();
    }

    bool WaitForHint(const std::string& name) { return RunUntil([&] { return Current() == name; }, kPatience); }
};

} // namespace

TEST_F(HintsTest, AHintShowsOnItsTopicAfterItsDelayClosesByItsButtonAndNeverReturns)
{
    ASSERT_NO_FATAL_FAILURE(Start(0, "en", "start"));
    EXPECT_TRUE(window->HintsEnabled());
    EXPECT_TRUE(window->TopicActive("start"));
    ASSERT_TRUE(WaitForHint("pomoc_start_kategorie"));
    auto* image = Part<TiEffectImage>(*window, "pomoc_start_kategorie");
    auto* close = Part<TControl>(*window, "pomoc_button_close");
    // The buttons go where the picture marks them in red.
    const TiPomoc& hint = window->Hints()[window->CurrentHint()];
    EXPECT_EQ(hint.ClosePosition, MakePoint(250, 2));
    EXPECT_EQ(hint.HidePosition, MakePoint(14, 94));
    ASSERT_TRUE(RunUntil([&] { return close->Visible(); }, kPatience)); // faded in
    EXPECT_EQ(close->Left(), image->Left() + 250);
    EXPECT_EQ(close->Top(), image->Top() + 2);
    EXPECT_TRUE(Part<TControl>(*window, "pomoc_button_ok")->Visible());
    RunFor(100);
    const QImage shown = Snapshot(pages);
    KeepSnapshot(shown, "hint");
    // The balloon's green band.
    EXPECT_TRUE(Near(Pixel(shown, image->Left() + 120, image->Top() + 24), 0x6F9B4C, 20));

    Click("pomoc_button_close");
    ASSERT_TRUE(RunUntil([&] { return !image->Visible(); }, kPatience));
    EXPECT_TRUE(window->Hints()[0].Seen);
    EXPECT_FALSE(close->Visible());
    // The next one in the table's order comes; the first one never again.
    ASSERT_TRUE(WaitForHint("pomoc_start_projekty"));
}

TEST_F(HintsTest, AHintWaitsForAStillMouseAndUsingItsControlMarksItSeen)
{
    ASSERT_NO_FATAL_FAILURE(Start(0, "en", "start"));
    // Moving the mouse all the time: no hint.
    for (int i = 0; i < 30; ++i) {
        MouseMove(pages, 300 + i % 2, 560);
        RunFor(150);
    }
    EXPECT_EQ(window->CurrentHint(), -1);
    EXPECT_LT(window->IdleCounter(), 10);
    // Still: it comes.
    ASSERT_TRUE(WaitForHint("pomoc_start_kategorie"));

    // The window-size button explains itself once it is used.
    const auto seen = [&](const std::string& name) {
        for (const TiPomoc& hint : window->Hints())
            if (hint.Image->Name() == name)
                return hint.Seen;
        return false;
    };
    EXPECT_FALSE(seen("pomoc_start_ekran"));
    Click("header_resize");
    EXPECT_TRUE(seen("pomoc_start_ekran"));
    // The help button shows the next hint at once.
    Click("header_pomoc");
    EXPECT_EQ(Current(), "pomoc_start_projekty");
}

TEST_F(HintsTest, AHintIsSpokenOverLoweredMusicWhichComesBackWhenTheNarratorEnds)
{
    ASSERT_NO_FATAL_FAILURE(Start(0, "en", "start"));
    auto* mixer = Part<TiMixer>(*window, "iMixer");
    auto* music = Part<TiMixerSound>(*window, "muzyka");
    auto* narration = Part<TiMixerSound>(*window, "lektor_start_kategorie");
    ASSERT_TRUE(narration->SoundLoaded());
    EXPECT_FALSE(narration->Playing());
    ASSERT_TRUE(WaitForHint("pomoc_start_kategorie"));
    EXPECT_TRUE(narration->Playing());
    EXPECT_EQ(narration->Volume(), -300);
    EXPECT_EQ(music->Volume(), -1300);

    // Without the music, the voice alone is what the device plays.
    music->Stop();
    Loudness(*mixer, 8820); // what the device held already
    EXPECT_GT(Loudness(*mixer, 22050), 300);
    // Its end puts the music back at its normal level.
    for (int i = 0; i < 40 && narration->Playing(); ++i) {
        Loudness(*mixer, 22050);
        RunFor(20);
    }
    EXPECT_FALSE(narration->Playing());
    EXPECT_EQ(music->Volume(), -500);
    Loudness(*mixer, 8820);
    EXPECT_LT(Loudness(*mixer), 1);
}
