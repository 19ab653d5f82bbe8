// Menus and menu items: the item's state machine, AutoHide, a menu started
// and stopped with its page, the debounce of rapid requests, and menus read
// from and written to a window's stream.
#include "iActionsTestTargets.h"

#include "animation/iMenus.h"
#include "components/ComponentReader.h"
#include "components/ComponentWriter.h"
#include "platform/Timers.h"
#include "stream/TextReader.h"

#include <QElapsedTimer>

using namespace actions_test;

namespace {

using TLog = std::vector<std::string>;
using S = TiMenuItemState;

// Each test gets a menu on the form that runs its sets through the fixture's director, and the
// menu's three events append their label to log. Tests then compare log against an exact list, so
// both the order and the count of events matter.
class MenusTest : public ActionsFixture {
protected:
    void SetUp() override
    {
        ActionsFixture::SetUp();
        menu = new TiMenu(form.get());
        menu->SetName("menu");
        menu->SetDirector(director);
        // A delay of zero makes each request act at once with the debounce timer left off, as the
        // end of RapidRequestsActOnceWithTheLastAfterAQuietTick shows. Tests that need the
        // debounce set their own delay.
        menu->SetAntiShakerDelay(0);
        menu->BeforeStart = Logger("menu BeforeStart");
        menu->AfterStart = Logger("menu AfterStart");
        menu->OnStop = Logger("menu OnStop");
    }

    TNotifyEvent Logger(const std::string& text)
    {
        // The text is captured by copy, so each event keeps its own label after the argument is
        // gone.
        return TNotifyEvent([this, text](TObject*) { log.push_back(text); });
    }

    // An item that fades image in (Alpha to 0) and out (to 255) over frames.
    TiMenuItem* NewItem(const std::string& name, TFadingControl* image, uint32_t frames = 4)
    {
        // The item belongs to the form and joins the menu through SetMenu. Both fades are tsTime
        // with Time = frames, so each frame moves Alpha by an equal share of the distance. With 4
        // frames from 255 down to 0 the steps are 63.75, giving 191, 128, 64, 0.
        auto* item = new TiMenuItem(form.get());
        item->SetName(name);
        item->SetMenu(menu);
        auto in = MakeAction<TiActionAlpha>(image, TiTweeningStyle::tsTime, 0, frames);
        in->Amount = 0;
        auto out = MakeAction<TiActionAlpha>(image, TiTweeningStyle::tsTime, 0, frames);
        out->Amount = 255;
        item->Ejecting()->AddAction(std::move(in));
        item->Hiding()->AddAction(std::move(out));
        item->BeforeEjecting = Logger(name + " BeforeEjecting");
        item->AfterEjecting = Logger(name + " AfterEjecting");
        item->BeforeHiding = Logger(name + " BeforeHiding");
        item->AfterHiding = Logger(name + " AfterHiding");
        return item;
    }

    // Brings a fresh item into state.
    void Reach(TiMenuItem* item, S state)
    {
        // A fresh item is hidden, so that state needs no call. Each later state is reached by the
        // calls before it: isEjecting is one Eject, isEjected lets that fade finish, and isHiding
        // starts a hide from Alpha 0 and leaves it running.
        if (state == S::isHidden)
            return;
        item->Eject();
        if (state == S::isEjecting)
            return;
        // The eject fade is the only rule, so RunFrames returns once it ends and the item has
        // settled in isEjected.
        RunFrames();
        if (state == S::isEjected)
            return;
        item->Hide();
    }

    TiMenu* menu = nullptr;
    TLog log;
};

} // namespace

// Each row gives a start state, whether Eject or Hide is asked, and what follows: the new state,
// the events fired, and which set runs. An Eject while ejecting, or a Hide while hiding, fires its
// Before event again. An Eject while ejected, or a Hide while hidden, does nothing at all.
TEST_F(MenusTest, AnItemFollowsItsStateTable)
{
    const struct {
        S From;
        bool Eject;
        S To;
        TLog Events;
        bool EjectingRuns, HidingRuns;
    } cases[] = {
        {S::isHidden, true, S::isEjecting, {"item BeforeEjecting"}, true, false},
        {S::isHidden, false, S::isHidden, {}, false, false},
        {S::isEjecting, true, S::isEjecting, {"item BeforeEjecting"}, true, false},
        {S::isEjecting, false, S::isHiding, {"item BeforeHiding"}, false, true},
        {S::isEjected, true, S::isEjected, {}, false, false},
        {S::isEjected, false, S::isHiding, {"item BeforeHiding"}, false, true},
        {S::isHiding, true, S::isEjecting, {"item BeforeEjecting"}, true, false},
        {S::isHiding, false, S::isHiding, {"item BeforeHiding"}, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(TEnumNames<S>::Names[int(c.From)]) + (c.Eject ? " Eject" : " Hide"));
        // Image and item are made afresh at Alpha 255 for each row and deleted at its end, so no
        // row starts from another row's item.
        TFadingControl* image = NewFading(form.get(), "", 255);
        TiMenuItem* item = NewItem("item", image);
        Reach(item, c.From);
        ASSERT_EQ(item->State(), c.From);
        log.clear();
        c.Eject ? item->Eject() : item->Hide();
        EXPECT_EQ(item->State(), c.To);
        EXPECT_EQ(log, c.Events);
        EXPECT_EQ(item->Ejecting()->Running(), c.EjectingRuns);
        EXPECT_EQ(item->Hiding()->Running(), c.HidingRuns);

        // A set that completes settles the state and fires the After event.
        log.clear();
        RunFrames();
        // The moving states end in their target: isEjecting becomes isEjected and isHiding becomes
        // isHidden. A resting state stays as it is.
        const S settled = c.To == S::isEjecting ? S::isEjected : c.To == S::isHiding ? S::isHidden : c.To;
        EXPECT_EQ(item->State(), settled);
        if (c.To == S::isEjecting)
            EXPECT_EQ(log, TLog{"item AfterEjecting"});
        else if (c.To == S::isHiding)
            EXPECT_EQ(log, TLog{"item AfterHiding"});
        else
            EXPECT_EQ(log, TLog{});
        // Only an item that settles ejected ends at Alpha 0. Every other row ends faded out at
        // 255, either by a finished hide or because the image was never touched.
        EXPECT_EQ(image->Alpha, settled == S::isEjected ? 0 : 255);
        delete item;
        delete image;
    }
}

TEST_F(MenusTest, HidingDuringTheEjectStartsFromWhereTheEjectStopped)
{
    TFadingControl* image = NewFading(form.get(), "image", 255);
    TiMenuItem* item = NewItem("item", image);
    item->Eject();
    director->Frame();
    director->Frame();
    // Two steps of 63.75 from 255 leave 127.5.
    EXPECT_EQ(image->Alpha, 128); // 127.5, halves to even
    item->Hide();
    // Hide stops the ejecting fade, so the director holds only the hiding one.
    EXPECT_EQ(director->RuleCount(), 1); // only the hiding fade runs
    RunFrames();
    // The hide starts from 128, not 0, and covers 127 in four steps of 31.75: 159.75, 191.5,
    // 223.25 and 255 round to 160, 192, 223 and 255.
    EXPECT_EQ(image->Alphas, (std::vector<int>{191, 128, 160, 192, 223, 255}));
    // No AfterEjecting fires, because the eject never completed.
    EXPECT_EQ(log, (TLog{"item BeforeEjecting", "item BeforeHiding", "item AfterHiding"}));
}

// Only AutoHide items are hidden by another AutoHide item's eject. The log order shows the hide of
// a starts before b's own BeforeEjecting. a had one frame of eject (191) before it turned back, so
// it ends at 255.
TEST_F(MenusTest, EjectingAnAutoHideItemHidesTheOthersAtOnce)
{
    TFadingControl* first = NewFading(form.get(), "first", 255);
    TFadingControl* second = NewFading(form.get(), "second", 255);
    TFadingControl* third = NewFading(form.get(), "third", 255);
    TiMenuItem* a = NewItem("a", first);
    TiMenuItem* b = NewItem("b", second);
    TiMenuItem* c = NewItem("c", third);
    a->AutoHide = true;
    b->AutoHide = true;
    a->Eject();
    c->Eject(); // not AutoHide: stays
    director->Frame();
    log.clear();
    b->Eject(); // while a's eject still runs
    EXPECT_EQ(log, (TLog{"a BeforeHiding", "b BeforeEjecting"}));
    EXPECT_EQ(a->State(), S::isHiding);
    EXPECT_EQ(c->State(), S::isEjecting);
    RunFrames();
    EXPECT_EQ(first->Alpha, 255);
    EXPECT_EQ(second->Alpha, 0);
    EXPECT_EQ(third->Alpha, 0);
}

TEST_F(MenusTest, AMenuStartsAndStopsWithItsPage)
{
    TFadingControl* images[4];
    TiMenuItem* items[4];
    const S starts[] = {S::isHidden, S::isEjected, S::isEjecting, S::isHiding};
    const char* names[] = {"hidden", "ejected", "ejecting", "hiding"};
    for (int i = 0; i < 4; ++i) {
        // All images start at 128, so the jump each item makes at MenuBeforeStart shows in Alpha.
        images[i] = NewFading(form.get(), std::string("image_") + names[i], 128);
        items[i] = NewItem(names[i], images[i]);
        items[i]->SetStateOnStart(starts[i]);
        EXPECT_EQ(items[i]->State(), starts[i]);
    }

    // Before the page appears: every target jumps to its start state.
    menu->MenuBeforeStart();
    EXPECT_EQ(log, TLog{"menu BeforeStart"});
    // A moving state is rewound to where its set begins: an ejecting item becomes hidden at Alpha
    // 255, and a hiding item becomes ejected at Alpha 0. Nothing is queued on the director yet.
    const S reset[] = {S::isHidden, S::isEjected, S::isHidden, S::isEjected};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(items[i]->State(), reset[i]) << names[i];
        EXPECT_EQ(images[i]->Alpha, reset[i] == S::isEjected ? 0 : 255) << names[i];
    }
    EXPECT_EQ(director->RuleCount(), 0);

    // After it has appeared: the moving ones are set going.
    log.clear();
    menu->MenuAfterStart();
    // Only the two moving items restart their sets, and their events fire before the menu's
    // AfterStart.
    EXPECT_EQ(log, (TLog{"ejecting BeforeEjecting", "hiding BeforeHiding", "menu AfterStart"}));
    director->Frame();
    // One step from 255 is 191.25 and one step up from 0 is 63.75, which round to 191 and 64.
    EXPECT_EQ(images[2]->Alpha, 191);
    EXPECT_EQ(images[3]->Alpha, 64);

    // When it goes: everything stops where it is.
    log.clear();
    // MenuStop removes the rules but keeps each item's state and each image's Alpha where the last
    // frame left them.
    menu->MenuStop();
    EXPECT_EQ(log, TLog{"menu OnStop"});
    EXPECT_EQ(director->RuleCount(), 0);
    EXPECT_EQ(items[2]->State(), S::isEjecting);
    EXPECT_EQ(images[2]->Alpha, 191);
}

TEST_F(MenusTest, RapidRequestsActOnceWithTheLastAfterAQuietTick)
{
    TFadingControl* image = NewFading(form.get(), "image", 255);
    TiMenuItem* item = NewItem("item", image);
    menu->SetAntiShakerDelay(100);
    item->RequestEject();
    item->RequestHide();
    item->RequestEject();
    // Each request replaces the one pending, so only the last of the three is kept.
    EXPECT_EQ(item->PendingRequest(), TiMenuRequest::mrEject);
    EXPECT_TRUE(menu->DebounceTimer()->Enabled());
    EXPECT_EQ(item->State(), S::isHidden);

    // ProcessRequests stands in for the timer's tick. A tick that finds requests newer than the
    // last tick only waits; the first tick with none new acts on the pending request.
    menu->ProcessRequests(); // new requests since the last tick: wait
    EXPECT_EQ(item->State(), S::isHidden);
    item->RequestHide(); // a new one: waits again
    item->RequestEject();
    menu->ProcessRequests();
    EXPECT_EQ(item->State(), S::isHidden);
    menu->ProcessRequests(); // a quiet tick: the last request acts
    EXPECT_EQ(item->State(), S::isEjecting);
    EXPECT_EQ(log, TLog{"item BeforeEjecting"});
    EXPECT_EQ(item->PendingRequest(), TiMenuRequest::mrNone);
    // The timer is still on after acting, and only a tick that finds nothing pending turns it off.
    EXPECT_TRUE(menu->DebounceTimer()->Enabled());
    menu->ProcessRequests(); // nothing waits: the timer stops
    EXPECT_FALSE(menu->DebounceTimer()->Enabled());

    // Without a delay requests act at once and the timer stays off.
    menu->SetAntiShakerDelay(0);
    item->RequestHide();
    EXPECT_EQ(item->State(), S::isHiding);
    EXPECT_FALSE(menu->DebounceTimer()->Enabled());
}

TEST_F(MenusTest, ShakingTheMouseEjectsOnceAfterTheDelay)
{
    TFadingControl* image = NewFading(form.get(), "image", 255);
    TiMenuItem* item = NewItem("item", image);
    menu->SetAntiShakerDelay(100);
    // The requests go through the TMenuItemClient base, the way a control reaches an item, and not
    // through TiMenuItem.
    TMenuItemClient* client = item; // as a control's OnTouchMenu asks
    client->RequestEject();
    client->RequestHide();
    client->RequestEject();
    QElapsedTimer sinceLast;
    sinceLast.start();
    // RunUntil runs the event loop, so here the menu's real timer does the ticks. At least the 100
    // ms delay passes after the last request before the item moves.
    ASSERT_TRUE(RunUntil([&] { return item->State() != S::isHidden; }));
    EXPECT_GE(sinceLast.elapsed(), 100);
    EXPECT_EQ(item->State(), S::isEjecting);
    ASSERT_TRUE(RunUntil([&] { return !menu->DebounceTimer()->Enabled(); }));
    EXPECT_EQ(std::count(log.begin(), log.end(), "item BeforeEjecting"), 1);
    // The Hide between the two Ejects never acted.
    EXPECT_EQ(std::count(log.begin(), log.end(), "item BeforeHiding"), 0);
}

TEST_F(MenusTest, WithoutActionsOrADirectorAnItemStaysInBetween)
{
    auto* empty = new TiMenuItem(form.get());
    empty->SetMenu(menu);
    // With no actions no set ever completes, so the item stays in isEjecting however many frames
    // run.
    empty->Eject();
    EXPECT_EQ(empty->State(), S::isEjecting);
    RunFrames();
    EXPECT_EQ(empty->State(), S::isEjecting);

    TFadingControl* image = NewFading(form.get(), "image", 255);
    TiMenuItem* item = NewItem("item", image);
    // With no director the state changes but no fade starts, so Alpha stays 255.
    menu->SetDirector(nullptr);
    item->Eject();
    EXPECT_EQ(item->State(), S::isEjecting);
    EXPECT_EQ(image->Alpha, 255);

    // A handler that fails does not stop the item.
    menu->SetDirector(director);
    // The handler throws, yet the state still changes and the hiding fade is still queued.
    item->BeforeHiding = TNotifyEvent([](TObject*) { throw Exception("broken handler"); });
    item->Hide();
    EXPECT_EQ(item->State(), S::isHiding);
    EXPECT_EQ(director->RuleCount(), 1);
}

TEST_F(MenusTest, MenusAreReadFromAndWrittenToTheWindowStream)
{
    // The items' scripts name a target that the stream creates after them.
    const std::string window =
        "object iForma: TForm\n"
        "  object finish_menu: TiMenu\n"
        "    AntiShakerDelay = 0\n"
        "    Director = director\n"
        "    object finish_www: TiMenuItem\n"
        "      Ejecting.Data = (\n"
        "        'object TiActionAlpha'#13#10'  ActionFor = iForma.finish_logo'#13#10'  Tweening = tsTime'#13#10"
        "'  Time = 20'#13#10'  Amount = 0'#13#10'end|object TiActionPosition'#13#10'  ActionFor = iForma.finish_logo'#13#10"
        "'  X = 30'#13#10'end')\n"
        "      Hiding.Data = ('object TiActionAlpha'#13#10'  ActionFor = iForma.finish_logo'#13#10'  Amount = 255'#13#10'end')\n"
        "      StateOnStart = isEjecting\n"
        "      AutoHide = True\n"
        "    end\n"
        "  end\n"
        "  object finish_logo: TFadingControl\n"
        "  end\n"
        "end\n";
    // The stream names its director "director", so the fixture's director must carry that name for
    // the reference to resolve.
    director->SetName("director");
    // The name passed here opens every error message, as the TIBROKEN one at the end shows.
    ReadComponentRecord(*form, ReadObjectText(window, "TIFORMA"), "TIFORMA");

    auto* read = dynamic_cast<TiMenu*>(form->FindComponent("finish_menu"));
    auto* logo = dynamic_cast<TFadingControl*>(form->FindComponent("finish_logo"));
    ASSERT_TRUE(read && logo);
    EXPECT_EQ(read->Director(), director);
    ASSERT_EQ(read->ItemCount(), 1);
    TiMenuItem* item = read->Items(0);
    EXPECT_EQ(item->Name(), "finish_www");
    // StateOnStart sets State at once, just as SetStateOnStart did in
    // AMenuStartsAndStopsWithItsPage.
    EXPECT_EQ(item->State(), S::isEjecting);
    EXPECT_TRUE(item->AutoHide);
    ASSERT_EQ(item->Ejecting()->ActionCount(), 2);
    // finish_logo comes after the menu in the stream, yet both actions point at it, so the
    // scripts' targets resolve once the whole window has been read.
    EXPECT_EQ(item->Ejecting()->Actions(0)->ActionFor(), logo);
    EXPECT_EQ(item->Ejecting()->Actions(1)->ActionFor(), logo);
    ASSERT_EQ(item->Hiding()->ActionCount(), 1);
    EXPECT_EQ(item->Hiding()->Actions(0)->ActionFor(), logo);

    // Written back: the item is a child of its menu, with its scripts.
    const TStreamObject record = WriteComponentRecord(*read);
    ASSERT_EQ(record.Children.size(), 1u);
    const TStreamObject& child = record.Children[0];
    EXPECT_EQ(child.ClassName, "TiMenuItem");
    const TStreamProperty* ejecting = child.FindProperty("Ejecting.Data");
    ASSERT_NE(ejecting, nullptr);
    // The property holds a one-line string list with the set's whole Data.
    EXPECT_EQ(ejecting->Value, TStreamValue::StringList({item->Ejecting()->Data()}));
    EXPECT_NE(item->Ejecting()->Data().find("ActionFor = iForma.finish_logo"), std::string::npos);

    // A broken script stops the stream with the place of the property.
    const std::string broken = "object iBroken: TForm\n"
                               "  object m: TiMenu\n"
                               "    object i: TiMenuItem\n"
                               "      Hiding.Data = ('object TiActionAlpha'#13#10'  Amount = '#13#10'end')\n"
                               "    end\n"
                               "  end\n"
                               "end\n";
    // The broken text is read into a form of its own, leaving the fixture's form untouched.
    TTimerHostForm other;
    try {
        ReadComponentRecord(other, ReadObjectText(broken, "TIBROKEN"), "TIBROKEN");
        ADD_FAILURE() << "no error";
    } catch (const EStreamFormatError& error) {
        EXPECT_EQ(std::string(error.what()), "TIBROKEN: line 4: property Hiding.Data: line 3: value expected");
    }
}
