// Action sets: starting, stopping and finishing their actions, completion,
// and the script text form they are stored in.
#include "iActionsTestTargets.h"

#include "stream/StreamErrors.h"

using namespace actions_test;

namespace {

// Counts the calls of a set's callback.
struct TCallCount {
    int Calls = 0;
    // Packs a captureless function and this into the set's callback, so the TCallCount must
    // outlive the set that holds it.
    TiActionSetCallback Callback() { return {[](void* data, TiActionSet*) { ++static_cast<TCallCount*>(data)->Calls; }, this}; }
};

// A three-action script. The blocks are joined by '|', lines end in CR LF, and each ActionFor
// names a control of the form. Only the first block has a name after "object".
const char* const cThreeActions =
    "object pomoc_menu_ejecting: TiActionAlpha\r\n"
    "  ActionFor = iForma.image\r\n"
    "  Tweening = tsTime\r\n"
    "  Speed = 10\r\n"
    "  Time = 5\r\n"
    "  Amount = 0\r\n"
    "end|object TiActionPosition\r\n"
    "  ActionFor = iForma.box\r\n"
    "  Tweening = tsSpeed\r\n"
    "  Easing = -100\r\n"
    "  Speed = 12.5\r\n"
    "  X = 40\r\n"
    "  Y = -3\r\n"
    "end|object TiActionScroll\r\n"
    "  ActionFor = iForma.list\r\n"
    "  Y = 200\r\n"
    "end";

class ActionSetsTest : public ActionsFixture {
protected:
    void SetUp() override
    {
        ActionsFixture::SetUp();
        // The control names match the targets that the script text refers to.
        box = NewMoving(form.get(), "box", MakeRect(0, 0, 10, 10));
        image = NewFading(form.get(), "image", 255);
        list = NewScrolling(form.get(), "list");
        // Every test of this fixture counts completions through done.
        set.OnComplete = done.Callback();
    }

    TMovingControl* box = nullptr;
    TFadingControl* image = nullptr;
    TScrollingControl* list = nullptr;
    TiActionSet set;
    TCallCount done;
};

} // namespace

TEST_F(ActionSetsTest, ASetCompletesOnceWhenItsLastActionEnds)
{
    // The fade runs over 2 frames and the move over 4, so the set can only complete on the fourth
    // frame.
    auto fade = MakeAction<TiActionAlpha>(image, TiTweeningStyle::tsTime, 0, 2);
    auto move = MakeAction<TiActionPosition>(box, TiTweeningStyle::tsTime, 0, 4);
    move->X = 40;
    set.AddAction(std::move(fade));
    set.AddAction(std::move(move));
    TCallCount started;
    set.OnStart = started.Callback();
    set.StartSet(director);
    // OnStart is called once, inside StartSet itself.
    EXPECT_EQ(started.Calls, 1);
    EXPECT_TRUE(set.Running());
    director->Frame();
    director->Frame(); // the fade ends; the move goes on
    EXPECT_EQ(done.Calls, 0);
    director->Frame();
    director->Frame();
    // Completion comes on the fourth frame, when the move ends, and only once, although two
    // actions ended.
    EXPECT_EQ(done.Calls, 1);
    EXPECT_FALSE(set.Running());
    EXPECT_EQ(image->Alpha, 0);
    EXPECT_EQ(box->Left(), 40);
}

TEST_F(ActionSetsTest, ASetThatEndsAtOnceCompletesDuringStartSet)
{
    // A single action without tweening: the end value and completion at once.
    auto jump = MakeAction<TiActionPosition>(box, TiTweeningStyle::tsNone);
    jump->X = 70;
    set.AddAction(std::move(jump));
    // No frame is run: both the end value and the completion happen inside StartSet.
    set.StartSet(director);
    EXPECT_EQ(box->Left(), 70);
    EXPECT_EQ(done.Calls, 1);

    // An action that ends at once before one that runs: the set completes
    // only when the running one ends too.
    auto fade = MakeAction<TiActionAlpha>(image, TiTweeningStyle::tsTime, 0, 3);
    set.AddAction(std::move(fade));
    box->Changes.clear();
    // Action 0 is the earlier jump, which is tsNone again. It is retargeted with a new X, so it
    // ends at once while the fade runs.
    set.Actions(0)->SetActionFor(box);
    static_cast<TiActionPosition*>(set.Actions(0))->X = 10;
    set.StartSet(director);
    // The jump that ended at once did not complete the set, because the fade is still running.
    EXPECT_EQ(done.Calls, 1);
    // RunFrames returns the number of frames run, which is 3 for the fade's Time of 3.
    EXPECT_EQ(RunFrames(), 3);
    EXPECT_EQ(done.Calls, 2);
}

TEST_F(ActionSetsTest, AnEmptySetOrOneWithoutADirectorNeverCompletes)
{
    // An empty set reports Running after StartSet, but with no action to end it never calls
    // OnComplete.
    set.StartSet(director);
    EXPECT_TRUE(set.Running());
    EXPECT_EQ(done.Calls, 0);

    set.AddAction(MakeAction<TiActionAlpha>(image, TiTweeningStyle::tsNone));
    // Without a director even a tsNone action applies nothing, so the alpha stays 255.
    set.StartSet(nullptr);
    EXPECT_EQ(image->Alpha, 255);
    EXPECT_EQ(done.Calls, 0);
}

TEST_F(ActionSetsTest, StopLeavesTargetsWhereTheyAreAndFinishPutsThemAtTheEnd)
{
    auto move = MakeAction<TiActionPosition>(box, TiTweeningStyle::tsTime, 0, 4);
    move->X = 40;
    auto fade = MakeAction<TiActionAlpha>(image, TiTweeningStyle::tsTime, 0, 5);
    // The fade runs from 255 to 5 over 5 frames: 250 / 5 = 50 per frame, so after one frame the
    // alpha is 205.
    fade->Amount = 5;
    set.AddAction(std::move(move));
    set.AddAction(std::move(fade));
    TCallCount stopped;
    set.OnStop = stopped.Callback();
    set.StartSet(director);
    director->Frame();
    // StopSet takes all rules off and calls OnStop, but not OnComplete.
    set.StopSet();
    EXPECT_EQ(stopped.Calls, 1);
    EXPECT_FALSE(set.Running());
    EXPECT_EQ(director->RuleCount(), 0);
    // The move runs from 0 to 40 over 4 frames, so one frame left it at 10.
    EXPECT_EQ(box->Left(), 10);
    EXPECT_EQ(image->Alpha, 205);
    EXPECT_EQ(done.Calls, 0);

    // FinishAll writes the end values directly. It neither adds rules nor restarts the set.
    set.FinishAll();
    EXPECT_EQ(box->Left(), 40);
    EXPECT_EQ(image->Alpha, 5);
    EXPECT_EQ(director->RuleCount(), 0);
    EXPECT_FALSE(set.Running());
}

TEST_F(ActionSetsTest, ASetRestartedFromItsCompletionRunsAgain)
{
    auto fade = MakeAction<TiActionAlpha>(image, TiTweeningStyle::tsTime, 0, 2);
    // 255 to 55 over 2 frames: 155, then 55.
    fade->Amount = 55;
    set.AddAction(std::move(fade));
    struct TRestart {
        TiActionSet* Set;
        TiDirectorOld* Director;
        TFadingControl* Image;
        int Runs = 0;
    } restart{&set, director, image};
    set.OnComplete = {[](void* data, TiActionSet*) {
                          auto* r = static_cast<TRestart*>(data);
                          if (++r->Runs == 1) {
                              r->Image->SetActionAlpha(255);
                              // StartSet is called from inside the completion callback, that is,
                              // while the director is in the middle of its frame.
                              r->Set->StartSet(r->Director); // from inside the ending frame
                          }
                      },
                      &restart};
    set.StartSet(director);
    // The new run's first frame comes in the frame that ended the old one.
    EXPECT_EQ(RunFrames(), 3);
    EXPECT_EQ(restart.Runs, 2);
    // Frame 1 gives 155. Frame 2 gives 55, then the callback writes 255, then the new run's first
    // frame gives 155. Frame 3 gives 55. That is 3 frames and 5 values.
    EXPECT_EQ(image->Alphas, (std::vector<int>{155, 55, 255, 155, 55}));
}

TEST_F(ActionSetsTest, ActionsFreedElsewhereLeaveTheSet)
{
    auto kept = MakeAction<TiActionAlpha>(image, TiTweeningStyle::tsNone);
    // The set gets a raw pointer while the unique_ptr keeps ownership. Resetting it destroys the
    // action, and the set drops it.
    set.AddAction(kept.get());
    set.AddAction(MakeAction<TiActionPosition>(box, TiTweeningStyle::tsNone));
    EXPECT_EQ(set.ActionCount(), 2);
    kept.reset();
    EXPECT_EQ(set.ActionCount(), 1);
    EXPECT_EQ(set.Actions(0)->ClassName(), "TiActionPosition");
    // Asking for an index past the count throws EListError.
    EXPECT_THROW(set.Actions(1), EListError);

    // An owned action moved to another set belongs to that set now.
    TiActionSet other;
    // Adding an action to another set takes it out of this one.
    other.AddAction(set.Actions(0));
    EXPECT_EQ(set.ActionCount(), 0);
    EXPECT_EQ(other.Actions(0)->ActionSet(), &other);
}

TEST_F(ActionSetsTest, ReadingAScriptGivesItsActionsInOrderWithTheirTargets)
{
    set.SetData(cThreeActions);
    ASSERT_EQ(set.ActionCount(), 3);

    auto* fade = dynamic_cast<TiActionAlpha*>(set.Actions(0));
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(fade->Name(), "pomoc_menu_ejecting");
    EXPECT_EQ(fade->ActionFor(), image);
    EXPECT_EQ(fade->Tweening, TiTweeningStyle::tsTime);
    // Time is unsigned, hence the 5u.
    EXPECT_EQ(fade->Time, 5u);
    EXPECT_EQ(fade->Speed, 10);

    auto* move = dynamic_cast<TiActionPosition*>(set.Actions(1));
    ASSERT_NE(move, nullptr);
    // The second block has no name after "object", so its name is empty.
    EXPECT_EQ(move->Name(), "");
    EXPECT_EQ(move->ActionFor(), box);
    EXPECT_EQ(move->Easing, -100);
    EXPECT_EQ(move->Speed, 12.5);
    EXPECT_EQ(move->X, 40);
    EXPECT_EQ(move->Y, -3);

    auto* scroll = dynamic_cast<TiActionScroll*>(set.Actions(2));
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(scroll->ActionFor(), list);
    EXPECT_EQ(scroll->Y, 200);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(set.Actions(i)->ActionSet(), &set);

    // Reading again replaces the actions.
    set.SetData("object TiActionSize\r\n  X = 4\r\nend");
    ASSERT_EQ(set.ActionCount(), 1);
    EXPECT_EQ(set.Actions(0)->ClassName(), "TiActionSize");
}

TEST_F(ActionSetsTest, ASetWrittenToTextReadsBackUnchanged)
{
    set.SetData(cThreeActions);
    const std::string text = set.Data();
    // Three actions give two '|' separators.
    EXPECT_EQ(std::count(text.begin(), text.end(), '|'), 2);
    // The first '\n' comes right after a '\r', so the writer uses CR LF.
    EXPECT_EQ(text.find("\n"), text.find("\r\n") + 1); // CR LF line breaks
    EXPECT_NE(text.find("ActionFor = iForma.box\r\n"), std::string::npos);

    TiActionSet copy;
    copy.SetData(text);
    // Reading the written text and writing it again gives the same text.
    EXPECT_EQ(copy.Data(), text);
    ASSERT_EQ(copy.ActionCount(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(copy.Actions(i)->ClassName(), set.Actions(i)->ClassName());
        EXPECT_EQ(copy.Actions(i)->ActionFor(), set.Actions(i)->ActionFor());
        EXPECT_EQ(copy.Actions(i)->Name(), set.Actions(i)->Name());
    }

    // The stream block: a list holding the script; nothing for an empty set.
    TStreamValue value;
    ASSERT_TRUE(set.WriteData(value));
    // WriteData stores a one-element string list holding the script. For an empty set it returns
    // false.
    EXPECT_EQ(value, TStreamValue::StringList({text}));
    TiActionSet fromBlock;
    fromBlock.ReadData(value);
    EXPECT_EQ(fromBlock.Data(), text);
    EXPECT_FALSE(TiActionSet().WriteData(value));
}

TEST_F(ActionSetsTest, ABadScriptIsRefusedAndTheSetKeepsItsActions)
{
    set.SetData(cThreeActions);
    const std::string before = set.Data();
    const struct {
        std::string Script;
        std::string Error;
    } cases[] = {
        {"object TiActionAlpha\r\n  Amount = 5\r\nend|object TiNothing\r\nend", "script: line 3: class TiNothing not found"},
        {"object TiActionAlpha\r\n  Colour = 5\r\nend", "script: line 2: property Colour does not exist in TiActionAlpha"},
        {"object TiMenu\r\nend", "script: line 1: class TiMenu is not an action"},
        {"object TiActionAlpha\r\n  Amount = 5\r\n", "script: line 3: 'end' expected"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Script);
        try {
            set.SetData(c.Script);
            ADD_FAILURE() << "no error";
        } catch (const EStreamFormatError& error) {
            EXPECT_EQ(std::string(error.what()), c.Error);
        }
        // After every refused script the set still writes out its earlier actions unchanged.
        EXPECT_EQ(set.Data(), before);
    }

    // As a stream block, the fault is told as the property's (the reader of
    // the stream adds the stream and the place).
    try {
        // Through ReadData the error is a plain Exception without the "script: " prefix.
        set.ReadData(TStreamValue::StringList({"object TiMenu\r\nend"}));
        ADD_FAILURE() << "no error";
    } catch (const EStreamFormatError&) {
        ADD_FAILURE() << "a stream error of its own";
    } catch (const Exception& error) {
        EXPECT_EQ(error.Message(), "line 1: class TiMenu is not an action");
    }
    // A stream value that is not a string list is refused as well.
    EXPECT_THROW(set.ReadData(TStreamValue::String("x")), Exception);
}
