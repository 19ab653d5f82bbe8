// The window base classes on real offscreen windows: starting, display
// modes, activation, engine timer ticks, the wheel, and the mixed window's
// scene engine seams.
#include "FormStreamFake.h"
#include "core/Exceptions.h"
#include "core/Files.h"
#include "platform/PlatformClasses.h"
#include "stream/StreamConversions.h"
#include "support/TempFolder.h"
#include "platform/FormClients.h"
#include "platform/Screens.h"
#include "support/InputEvents.h"
#include "support/OffscreenApplication.h"
#include "support/ScopedHooks.h"
#include "windows/iForms.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using TLog = std::vector<std::string>;

// A page set: started with its window.
class TFakePages : public TWinControl, public TFormPageSet, public TFormWheelClient {
public:
    // As both a page set and a wheel client, this child is started with its window and handed
    // wheel messages; it logs both.
    TFakePages(TWinControl* parent, TLog& log) : TWinControl(parent), log_(log) { SetParent(parent); }
    void FormStart() override { log_.push_back("pages start"); }
    void FormMouseWheel(const TWheelMessage& message) override
    {
        log_.push_back("pages wheel " + std::to_string(message.Delta));
    }

private:
    TLog& log_;
};

// A windowless engine control.
class TFakeEngineControl : public TControl, public TFormWheelClient {
public:
    // A windowless control 50 by 50 at the window's corner that logs the wheel messages it is
    // handed.
    TFakeEngineControl(TWinControl* parent, TLog& log) : TControl(parent), log_(log)
    {
        SetBounds(0, 0, 50, 50);
        SetParent(parent);
    }
    void FormMouseWheel(const TWheelMessage& message) override
    {
        log_.push_back("control wheel " + std::to_string(message.Delta));
    }

private:
    TLog& log_;
};

class TStartForm : public TiFormOld {
public:
    // The page-set child and the two start handlers all log, so the order of a start shows up in
    // the log.
    explicit TStartForm(TLog& log) : TiFormOld(nullptr)
    {
        new TFakePages(this, log);
        BeforeStart = TNotifyEvent([&log](TObject*) { log.push_back("before start"); });
        AfterStart = TNotifyEvent([&log](TObject*) { log.push_back("after start"); });
    }
};

class TQuietForm : public TiFormOld {
public:
    // This window adds nothing. Its stream in SetUp sets AutoStart to 0, so it waits for an
    // explicit Start.
    TQuietForm() : TiFormOld(nullptr) {}
};

// Display modes as a test wants them; records every switch.
class TModes : public TDisplayModeSource {
public:
    // Mode lists the given modes by index and returns false past the end. RegistryMode always
    // reports the fixed desktop mode. Apply records every mode and always succeeds.
    TModes(std::vector<TDisplayMode> modes, TDisplayMode registry) : modes_(std::move(modes)), registry_(registry) {}
    bool Mode(int index, TDisplayMode& mode) const override
    {
        if (index < 0 || index >= static_cast<int>(modes_.size()))
            return false;
        mode = modes_[static_cast<size_t>(index)];
        return true;
    }
    TDisplayMode RegistryMode() const override { return registry_; }
    bool Apply(const TDisplayMode& mode) override
    {
        Applied->push_back(mode);
        return true;
    }
    // Applied is shared, so a test can still read the recorded switches after ownership of the
    // source moves into TScopedDisplayModes.
    std::shared_ptr<std::vector<TDisplayMode>> Applied = std::make_shared<std::vector<TDisplayMode>>();

private:
    std::vector<TDisplayMode> modes_;
    TDisplayMode registry_;
};

class TCountingTimer : public TEngineTimer {
public:
    // The timer counts every tick it is handed and records each window id it is rebound to.
    void HandleTick() override { ++Ticks; }
    void RebindWindow(TWindowId window) override { Rebound.push_back(window); }
    int Ticks = 0;
    std::vector<TWindowId> Rebound;
};

// The test's own 60 Hz desktop mode. Cases compare rates against it, and windows are expected to
// return to it.
const TDisplayMode kDesktop{1280, 1024, 32, 60};

class FormOldTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The application starts active with ShowMainForm on, so an auto-start window can be seen
        // turning ShowMainForm off. It offers three 800x600 modes and one 640x480 mode.
        UseOffscreenApplication();
        Application().ActivationChanged(true);
        Application().ShowMainForm = true;
        auto source = std::make_unique<TModes>(
            std::vector<TDisplayMode>{{800, 600, 16, 60}, {800, 600, 32, 60}, {800, 600, 32, 75}, {640, 480, 32, 60}},
            kDesktop);
        applied = source->Applied;
        modes.emplace(std::move(source));
        // Streams are found by the upper-cased class name, as the Opened list in the first test
        // shows.
        streams.Add("TSTARTFORM", {{"Width", 400}, {"Height", 300}});
        streams.Add("TQUIETFORM", {{"Width", 200}, {"Height", 100}, {"AutoStart", 0}});
    }
    void TearDown() override
    {
        // The display-mode source is dropped first, then the application is left active for the
        // next test.
        modes.reset();
        Application().ActivationChanged(true);
    }

    // The fake installs its stream source and reader when constructed, so it exists before any
    // CreateForm in a test.
    TFormStreamFake streams;
    std::optional<TScopedDisplayModes> modes;
    std::shared_ptr<std::vector<TDisplayMode>> applied;
    TLog log;
};

} // namespace

TEST_F(FormOldTest, AnAutoStartFormStartsItselfAndItsPageSetsAtTheFirstIdleMoment)
{
    TStartForm* form = CreateForm<TStartForm>(log);
    // Creating the window opens exactly one stream, named after its class.
    EXPECT_EQ(streams.Opened, (std::vector<std::string>{"TSTARTFORM"}));
    // An auto-start window is borderless and centred on the screen, for example at (Screen width -
    // 400) / 2 for its 400 pixel stream width. It stays hidden until the first idle moment.
    EXPECT_EQ(form->BorderStyle(), TBorderStyle::bsNone);
    EXPECT_FALSE(form->Showing());
    EXPECT_FALSE(Application().ShowMainForm); // the form shows itself
    EXPECT_EQ(form->Left(), (Screen().Width() - 400) / 2);
    EXPECT_EQ(form->Top(), (Screen().Height() - 300) / 2);

    // At idle the window shows itself. It runs BeforeStart, then starts its page sets, then runs
    // AfterStart.
    RunFor(20);
    EXPECT_TRUE(form->Showing());
    EXPECT_EQ(log, (TLog{"before start", "pages start", "after start"}));
    form->Free();
}

TEST_F(FormOldTest, AFormWhoseStreamSaysNoAutoStartWaitsForStart)
{
    TQuietForm* form = CreateForm<TQuietForm>();
    // Idle time alone never shows a window whose stream turned AutoStart off; Start shows it at
    // once.
    RunFor(30);
    EXPECT_FALSE(form->Showing());
    EXPECT_FALSE(form->AutoStart());
    form->Start();
    EXPECT_TRUE(form->Showing());
    form->Free();
}

TEST_F(FormOldTest, AMissingStreamFailsTheCreation)
{
    class TNoStreamForm : public TiFormOld {
    public:
        TNoStreamForm() : TiFormOld(nullptr) {}
    };
    try {
        // With no stream registered for the class, creation throws, and the message names the
        // upper-case class name.
        CreateForm<TNoStreamForm>();
        FAIL();
    } catch (const Exception& error) {
        EXPECT_EQ(std::string(error.what()), "Resource TNOSTREAMFORM not found");
    }
}

TEST_F(FormOldTest, AnErrorInTheCreationEventIsShownAndTheWindowStillComes)
{
    class TFailingForm : public TiFormOld {
    public:
        TFailingForm() : TiFormOld(nullptr)
        {
            OnCreate = TNotifyEvent([](TObject*) { throw Exception("Invalid language identifier."); });
        }
    };
    // An empty stream leaves AutoStart at its default, so the window still shows itself at idle.
    streams.Add("TFAILINGFORM", {});
    TMessageBoxAnswers boxes;
    TFailingForm* form = CreateForm<TFailingForm>();
    // The exception from OnCreate appears as one message box, and creation continues instead of
    // failing.
    ASSERT_EQ(boxes.Requests.size(), 1u);
    EXPECT_EQ(boxes.Requests[0].Text, "Invalid language identifier.");
    RunFor(10);
    EXPECT_TRUE(form->Showing());
    form->Free();
}

TEST(DisplayModeChoice, TheDeepestModeOfTheSizeNotFasterThanTheDesktopWins)
{
    struct Case {
        std::vector<TDisplayMode> modes;
        TiResolution resolution;
        bool found;
        TDisplayMode chosen;
    } cases[] = {
        {{{800, 600, 16, 60}, {800, 600, 32, 60}, {800, 600, 32, 75}}, TiResolution::r800x600, true, {800, 600, 32, 60}},
        {{{800, 600, 32, 60}, {800, 600, 16, 60}}, TiResolution::r800x600, true, {800, 600, 32, 60}},
        // A faster rate never wins back a lower depth, nor a deeper mode a lower rate.
        {{{800, 600, 16, 60}, {800, 600, 32, 50}}, TiResolution::r800x600, true, {800, 600, 16, 60}},
        {{{640, 480, 8, 60}, {1024, 768, 32, 60}}, TiResolution::r1024x768, true, {1024, 768, 32, 60}},
        {{{800, 600, 32, 85}}, TiResolution::r800x600, false, {}},
        {{{1024, 768, 32, 60}}, TiResolution::r640x480, false, {}},
        {{{800, 600, 32, 60}}, TiResolution::rOriginal, false, {}},
    };
    for (const Case& c : cases) {
        TModes modes(c.modes, kDesktop);
        TDisplayMode chosen;
        EXPECT_EQ(ChooseDisplayMode(c.resolution, kDesktop, modes, chosen), c.found);
        if (c.found) {
            EXPECT_EQ(chosen, c.chosen);
        }
    }
}

TEST_F(FormOldTest, AResolutionMakesTheWindowTopmostAndCentredAndLeavingTheProgramGivesItUp)
{
    TQuietForm* form = CreateForm<TQuietForm>();
    form->Start();
    int resolutionChanges = 0;
    TLog activeChanges;
    form->OnResolutionChange = TNotifyEvent([&](TObject*) { ++resolutionChanges; });
    form->OnActiveChange = TNotifyEvent([&](TObject* sender) {
        activeChanges.push_back(static_cast<TiFormOld*>(sender)->Active() ? "active" : "inactive");
    });
    EXPECT_EQ(form->SavedDisplayMode(), kDesktop);

    // Asking for rOriginal while already on it applies no mode and fires no event.
    form->SetResolution(TiResolution::rOriginal); // unchanged: nothing happens
    EXPECT_EQ(resolutionChanges, 0);
    EXPECT_TRUE(applied->empty());

    form->SetBounds(0, 0, 200, 100);
    // The best 800x600 mode, 32 bits at 60 Hz, is applied. The window becomes stay-on-top, keeps
    // its 200 by 100 client area, is centred again, and fires OnResolutionChange once.
    form->SetResolution(TiResolution::r800x600);
    EXPECT_EQ(*applied, (std::vector<TDisplayMode>{{800, 600, 32, 60}}));
    EXPECT_EQ(form->FormStyle(), TFormStyle::fsStayOnTop);
    EXPECT_EQ(form->ClientWidth(), 200);
    EXPECT_EQ(form->ClientHeight(), 100);
    EXPECT_EQ(form->Left(), (Screen().Width() - 200) / 2);
    EXPECT_EQ(resolutionChanges, 1);
    EXPECT_TRUE(form->Showing());

    // When the application loses activation, the window gives up its resolution. The desktop mode
    // is applied again, the style returns to normal, and a second change event fires.
    Application().ActivationChanged(false);
    EXPECT_FALSE(form->Active());
    EXPECT_EQ(form->Resolution(), TiResolution::rOriginal);
    EXPECT_EQ(applied->back(), kDesktop);
    EXPECT_EQ(form->FormStyle(), TFormStyle::fsNormal);
    EXPECT_EQ(resolutionChanges, 2);
    // Becoming active again does not bring back 800x600. The active-change handler logs the drop
    // and the return, in that order.
    Application().ActivationChanged(true);
    EXPECT_EQ(form->Resolution(), TiResolution::rOriginal); // not asked for again
    EXPECT_EQ(activeChanges, (TLog{"inactive", "active"}));

    // With no mode of the size the display stays, the window still changes.
    applied->clear();
    // No 1024x768 mode is listed, so no mode is applied, yet the window still turns stay-on-top.
    form->SetResolution(TiResolution::r1024x768);
    EXPECT_TRUE(applied->empty());
    EXPECT_EQ(form->FormStyle(), TFormStyle::fsStayOnTop);
    // Destroying the window gives the desktop its mode back.
    form->Free();
    EXPECT_EQ(*applied, (std::vector<TDisplayMode>{kDesktop}));
}

TEST_F(FormOldTest, TickMessagesReachTheNamedTimerOrEveryTimer)
{
    TQuietForm* form = CreateForm<TQuietForm>();
    TCountingTimer first;
    TCountingTimer second;
    // Registering the same timer twice leaves one entry, so the count is 2.
    form->RegisterEngineTimer(&first);
    form->RegisterEngineTimer(&first); // once only
    form->RegisterEngineTimer(&second);
    EXPECT_EQ(form->EngineTimerCount(), 2);
    // Messages are posted from another thread and handled in the event loop. The first message
    // names the second timer, so only it ticks. The value 12345 matches no registered timer, so
    // every timer ticks: first ends at 1 and second at 2.
    std::thread worker([&] {
        PostWindowMessage(form->Handle(), WM_ENGINETIMER, reinterpret_cast<intptr_t>(static_cast<TEngineTimer*>(&second)));
        PostWindowMessage(form->Handle(), WM_ENGINETIMER, 12345);
    });
    worker.join();
    ASSERT_TRUE(RunUntil([&] { return first.Ticks == 1 && second.Ticks == 2; }));

    // Showing and hiding the window gives every timer its handle again.
    form->Start();
    form->Hide();
    EXPECT_GE(first.Rebound.size(), 2u);
    EXPECT_EQ(first.Rebound.back(), form->Handle());
    form->UnregisterEngineTimer(&first);
    form->UnregisterEngineTimer(&second);
    form->Free();
}

TEST_F(FormOldTest, TheWheelGoesToEveryEngineControlAmongTheChildren)
{
    TQuietForm* form = CreateForm<TQuietForm>();
    // Children are handed the wheel in creation order: the page set, then the engine control. The
    // plain TWinControl is not a wheel client and gets nothing.
    new TFakePages(form, log);
    new TFakeEngineControl(form, log);
    auto* plain = new TWinControl(form);
    plain->SetParent(form);
    form->Start();
    log.clear();
    // The point (60, 60) lies outside the engine control's 50 by 50 bounds, yet it still receives
    // the wheel.
    MouseWheel(form, 60, 60, 120);
    EXPECT_EQ(log, (TLog{"pages wheel 120", "control wheel 120"}));
    form->Free();
}

namespace {

class TFakeDirector : public TComponent, public TFormSceneDirector {
public:
    TFakeDirector(TComponent* owner, TLog& log) : TComponent(owner), log_(log) {}
    // Logs when the window starts this director, to check its place before OnCreate.
    void DirectorStart() override { log_.push_back("director start"); }

private:
    TLog& log_;
};

class TFakeDisplay : public TWinControl, public TFormSceneDisplay {
public:
    TFakeDisplay(TWinControl* parent, TLog& log) : TWinControl(parent), log_(log)
    {
        // The display sits at (30, 20) in the window, 100 by 60. The wheel point it logs is in its
        // own coordinates.
        SetBounds(30, 20, 100, 60);
        SetParent(parent);
    }
    void DisplayMouseWheel(const TWheelMessage& message, const TPoint& p) override
    {
        log_.push_back("display wheel " + std::to_string(message.Delta) + " at " + std::to_string(p.X) + "," +
                       std::to_string(p.Y));
    }

private:
    TLog& log_;
};

class TMixedForm : public TiFormMixed {
public:
    explicit TMixedForm(TLog& log) : TiFormMixed(nullptr)
    {
        new TFakeDirector(this, log);
        new TFakeDisplay(this, log);
        OnCreate = TNotifyEvent([&log](TObject*) { log.push_back("create"); });
    }
};

} // namespace

TEST_F(FormOldTest, AMixedWindowStartsItsDirectorsBeforeCreationAndGivesDisplaysTheWheel)
{
    streams.Add("TMIXEDFORM", {{"Width", 300}, {"Height", 200}, {"AutoStart", 0}});
    // LiveCount counts mixed windows in existence, so the test compares against the count it found
    // before.
    const int before = TiFormMixed::LiveCount();
    TMixedForm* form = CreateForm<TMixedForm>(log);
    EXPECT_EQ(TiFormMixed::LiveCount(), before + 1);
    // Directors are started before OnCreate runs, even though the stream turns AutoStart off.
    EXPECT_EQ(log, (TLog{"director start", "create"}));
    form->Start();
    log.clear();
    // The wheel at window point (40, 25) reaches the display as (10, 5), that is (40 - 30, 25 -
    // 20).
    MouseWheel(form, 40, 25, -240);
    EXPECT_EQ(log, (TLog{"display wheel -240 at 10,5"}));
    form->Free();
    // Freeing the window brings LiveCount back to its earlier value.
    EXPECT_EQ(TiFormMixed::LiveCount(), before);
}

namespace {

// A window read from a real stream file, with a handler the stream names.
class TStreamedForm : public TiFormOld {
    HEARTH_CLASS(TStreamedForm, TiFormOld)
    explicit TStreamedForm(TComponent* owner) : TiFormOld(owner) {}
    void tick(TObject*) { ++Ticks; }
    int Ticks = 0;
};

const TClassInfo& TStreamedForm::StaticClassInfo()
{
    // The class info is built once. It records the method under the name "tick", which lets the
    // stream's "OnTimer = tick" bind the timer to this window.
    static const TClassInfo info = [] {
        THandlerTable handlers;
        handlers.Add("tick", &TStreamedForm::tick);
        return TClassInfo::Make<TStreamedForm>("TStreamedForm", {}, std::move(handlers));
    }();
    return info;
}

} // namespace

TEST(FormStreamFiles, AWindowIsReadFromTheStreamFileNamedAfterItsClass)
{
    UseOffscreenApplication();
    // Registering the platform classes lets the stream create the TTimer it names.
    RegisterPlatformClasses();
    TempFolder folder;
    // The program file is placed in the temporary folder, so the window's stream is looked up
    // there as the lower-case class name with ".dfm".
    TScopedProgramFile program(TitlePath(folder.File("hearth")));
    const std::string text = "object iStreamed: TStreamedForm\n"
                             "  Width = 320\n"
                             "  Height = 240\n"
                             "  AutoStart = False\n"
                             "  Resolution = rOriginal\n"
                             "  object tick_timer: TTimer\n"
                             "    Interval = 10\n"
                             "    OnTimer = tick\n"
                             "  end\n"
                             "end\n";
    // The text form is converted to the binary stream format under the upper-case class name
    // before being written.
    folder.Write("tstreamedform.dfm", StreamTextToBinary(text, "TSTREAMEDFORM"));
    TStreamedForm* form = CreateForm<TStreamedForm>(nullptr);
    EXPECT_EQ(form->Name(), "iStreamed");
    EXPECT_EQ(form->Width(), 320);
    EXPECT_FALSE(form->AutoStart());
    ASSERT_NE(form->FindComponent("tick_timer"), nullptr);
    // The 10 ms timer ticks while the window is still hidden, because the stream turned AutoStart
    // off.
    RunFor(30);
    EXPECT_FALSE(form->Showing()); // waits for Start
    EXPECT_GE(form->Ticks, 1);    // the stream bound the timer to the window's handler
    form->Start();
    EXPECT_TRUE(form->Showing());
    form->Free();
}
