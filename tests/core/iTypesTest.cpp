/*
 * Tests the core list and notification types, the progress counter and the ring buffer. TListener
 * writes one log line per call and can run onTold while being notified, which the tests use to
 * change a notifier list in the middle of a Notify. Notifier tests then compare the log with the
 * expected order of calls, and buffer tests follow the read and write indexes through wrap-around.
 */
#include "core/Exceptions.h"
#include "core/iTypes.h"

#include "ErrorText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A subscriber that writes down what it is told and can act while told.
class TListener : public TObject {
public:
    explicit TListener(std::vector<std::string>& log, std::string name) : log_(log), name_(std::move(name)) {}

    // Logs whether a component was passed, then runs onTold if it is set.
    void Destroyed(TObject* component)
    {
        log_.push_back(name_ + (component ? ":component" : ":none"));
        if (onTold)
            onTold();
    }
    void StateChanged(TObject* sender, int state)
    {
        // The ":nosender" suffix appears only when no sender was passed.
        log_.push_back(name_ + ":" + std::to_string(state) + (sender ? "" : ":nosender"));
        if (onTold)
            onTold();
    }
    void OtherState(TObject*, int state) { log_.push_back(name_ + ":other" + std::to_string(state)); }

    // Runs after logging, inside the notifier's call, so it can change the list being walked.
    std::function<void()> onTold;

private:
    std::vector<std::string>& log_;
    std::string name_;
};

// A derived class with nothing added, used to show that a handler's object class does not set
// entries apart.
class TLoudListener : public TListener {
public:
    using TListener::TListener;
};

} // namespace

TEST(TiList, AdditionsChainAndBadIndexesRaise)
{
    int a = 1, b = 2, c = 3;
    TiList<int> list;
    // Add returns the list, so calls chain.
    list.Add(&a).Add(&b).Add(&c);
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(*list[2], 3);
    // Remove returns the index the item had, or -1 when it was not there.
    EXPECT_EQ(list.Remove(&b), 1);
    EXPECT_EQ(list.Remove(&b), -1);
    EXPECT_EQ(list.IndexOf(&c), 1);
    list.Insert(2, &b);
    EXPECT_EQ(list.Items(2), &b);
    EXPECT_EQ(list.ClassName(), "TiList");
    // Bad indexes raise with the index in the message; Insert accepts positions up to Count, so 4
    // on a three-item list raises.
    EXPECT_EQ(ErrorText([&] { list.Items(3); }), "List index out of bounds (3)");
    EXPECT_EQ(ErrorText([&] { list.Delete(-1); }), "List index out of bounds (-1)");
    EXPECT_THROW(list.Insert(4, &a), EListError);
}

TEST(TiNotifies, OneEntryPerKeyFoundAndRemovedByKey)
{
    std::vector<std::string> log;
    TListener first(log, "first"), second(log, "second");
    TiNotifies notifies;
    notifies.Add(&first, MakeMethod<&TListener::Destroyed>(&first));
    // Entries are keyed by their first argument, and a second Add for a present key is ignored
    // even with another handler, so the first entry still calls first's Destroyed.
    notifies.Add(&first, MakeMethod<&TListener::Destroyed>(&second)); // key present: ignored
    notifies.Add(&second, MakeMethod<&TListener::Destroyed>(&second));
    EXPECT_EQ(notifies.Count(), 2);
    EXPECT_EQ(notifies.IndexOf(&second), 1);

    // Each entry's handler gets the component passed to Notify.
    notifies.Notify(&first);
    EXPECT_EQ(log, (std::vector<std::string> {"first:component", "second:component"}));

    notifies.Remove(&first);
    EXPECT_EQ(notifies.IndexOf(&first), -1);
    notifies.Remove(&first); // absent: nothing happens
    EXPECT_EQ(notifies.Count(), 1);
    EXPECT_EQ(ErrorText([&] { notifies.Delete(1); }), "List index out of bounds (1)");
    notifies.Clear();
    EXPECT_EQ(notifies.Count(), 0);
}

TEST(TiNotifies, HandlersMayRemoveThemselvesAndOthersWhileTold)
{
    std::vector<std::string> log;
    TListener a(log, "a"), b(log, "b"), c(log, "c"), d(log, "d");
    TiNotifies notifies;
    for (TListener* listener : {&a, &b, &c, &d})
        notifies.Add(listener, MakeMethod<&TListener::Destroyed>(listener));
    // b leaves and takes c with it; a newcomer added meanwhile is not told yet.
    TListener late(log, "late");
    // Notify must cope with changes while it walks: b removes itself and c and adds late. c is
    // then skipped, d is still told, late waits for the next Notify, and a, d and late remain.
    b.onTold = [&] {
        notifies.Remove(&b);
        notifies.Remove(&c);
        notifies.Add(&late, MakeMethod<&TListener::Destroyed>(&late));
    };
    notifies.Notify(nullptr);
    EXPECT_EQ(log, (std::vector<std::string> {"a:none", "b:none", "d:none"}));
    EXPECT_EQ(notifies.Count(), 3);
}

TEST(TiStateNotifies, EntriesAreComparedByRoutineAlone)
{
    std::vector<std::string> log;
    TListener first(log, "first");
    TLoudListener second(log, "second");
    TiStateNotifies notifies;
    notifies.Add(MakeMethod<&TListener::StateChanged>(&first));
    // The same routine for another object (even of a derived class) is taken
    // for the entry already there.
    notifies.Add(MakeMethod<&TListener::StateChanged>(&second));
    EXPECT_EQ(notifies.Count(), 1);
    // IndexOf also matches by routine, so second's method finds the entry made for first.
    EXPECT_EQ(notifies.IndexOf(MakeMethod<&TListener::StateChanged>(&second)), 0);
    // Another routine of the same object is a new entry.
    notifies.Add(MakeMethod<&TListener::OtherState>(&first));
    EXPECT_EQ(notifies.Count(), 2);

    // Entries are told in the order they were added, each with the sender and the state.
    notifies.Notify(&first, 2);
    EXPECT_EQ(log, (std::vector<std::string> {"first:2", "first:other2"}));

    // Removing by another object's handler removes the entry of that routine.
    notifies.Remove(MakeMethod<&TListener::StateChanged>(&second));
    EXPECT_EQ(notifies.Count(), 1);
    EXPECT_EQ(notifies.IndexOf(MakeMethod<&TListener::StateChanged>(&first)), -1);
    // Deleting index 0 removes the remaining OtherState entry.
    notifies.Delete(0);
    EXPECT_EQ(notifies.Count(), 0);
    EXPECT_EQ(ErrorText([&] { notifies.Delete(0); }), "List index out of bounds (0)");
}

TEST(TiStateNotifies, AHandlerLeavingWhileToldSkipsNoOneElse)
{
    std::vector<std::string> log;
    TListener a(log, "a");
    TiStateNotifies notifies;
    notifies.Add(MakeMethod<&TListener::StateChanged>(&a));
    notifies.Add(MakeMethod<&TListener::OtherState>(&a));
    // a's StateChanged entry removes itself during Notify, and the next entry, OtherState, must
    // still run.
    a.onTold = [&] { notifies.Remove(MakeMethod<&TListener::StateChanged>(&a)); };
    notifies.Notify(nullptr, 3);
    EXPECT_EQ(log, (std::vector<std::string> {"a:3:nosender", "a:other3"}));
    EXPECT_EQ(notifies.Count(), 1);
}

TEST(TiProgress, StagesAddUpTheirShares)
{
    TiProgress progress;
    std::vector<double> told;
    struct TRecorder {
        std::vector<double>* values;
        // Records Value at each OnChange call.
        void Changed(TiProgress* p) { values->push_back(p->Value()); }
    } recorder {&told};
    progress.OnChange = MakeMethod<&TRecorder::Changed>(&recorder);

    EXPECT_EQ(progress.Value(), 0);
    // BeginStage counts the running stage in full and opens a new one with the given share: 0.05 +
    // 0.05 are done, then 0.4 × 0.5 adds 0.2, giving 0.3.
    progress.BeginStage(0.05);
    progress.BeginStage(0.05);
    progress.BeginStage(0.4);
    progress.SetStagePosition(0.5);
    EXPECT_DOUBLE_EQ(progress.Value(), 0.3);
    EXPECT_EQ(told.size(), 4u); // once for every change

    progress.SetStagePosition(1.5); // a finished stage counts in full, no more
    EXPECT_DOUBLE_EQ(progress.Value(), 0.5);
    progress.BeginStage(0.5);
    // 0.05 + 0.05 + 0.4 + 0.5 are now closed, giving 1, and the new stage has a share of 0.
    progress.BeginStage(0);
    EXPECT_DOUBLE_EQ(progress.Value(), 1);
    EXPECT_DOUBLE_EQ(progress.Total(), 1);

    // Shares that overshoot never report more than the whole.
    progress.SetStagePosition(0);
    // The closed shares now add up to 1.3; Value and the value seen by OnChange stop at 1.
    progress.BeginStage(0.3);
    progress.SetStagePosition(1);
    EXPECT_EQ(progress.Value(), 1);
    EXPECT_EQ(told.back(), 1);
}

namespace {

class TFrame : public TObject {
public:
    explicit TFrame(int number) : number(number) {}
    int number;
};

// The cast holds because the buffers in these tests hold only TFrame items.
int Number(TObject* item)
{
    return static_cast<TFrame*>(item)->number;
}

} // namespace

TEST(TiBuffer, AWriterAndAReaderGoRoundTheRing)
{
    TiBuffer buffer;
    // Each AddItem raises the capacity by one; with nothing written yet the count is 0, so there
    // is nothing to read.
    for (int i = 0; i < 3; ++i)
        buffer.AddItem(std::make_unique<TFrame>(i));
    EXPECT_EQ(buffer.Capacity(), 3);
    EXPECT_FALSE(buffer.HasItems());

    // Fill all three, read two, then write two more: they wrap to 0 and 1.
    std::vector<int> written;
    for (int i = 0; i < 3; ++i) {
        written.push_back(Number(buffer.WriteItem()));
        // WriteItem returns the item at the write index, and WriteNext advances that index round
        // the ring and adds one to the count.
        buffer.WriteNext();
    }
    EXPECT_FALSE(buffer.CanWrite());
    EXPECT_EQ(Number(buffer.ReadItem()), 0);
    // Moves the read index from 0 to 2 and leaves a count of 1, freeing two slots.
    buffer.ReadNext(2);
    EXPECT_EQ(Number(buffer.ReadItem()), 2);
    for (int i = 0; i < 2; ++i) {
        written.push_back(Number(buffer.WriteItem()));
        buffer.WriteNext();
    }
    EXPECT_EQ(written, (std::vector<int> {0, 1, 2, 0, 1}));
    EXPECT_EQ(buffer.Count(), 3);
    buffer.ReadNext(3);
    EXPECT_EQ(buffer.Count(), 0);
    EXPECT_EQ(Number(buffer.WriteItem()), 2); // the read index went round to 2

    buffer.WriteNext();
    // Reset sets the count to 0 and returns the write index to 0; Clear also drops the items,
    // leaving capacity 0 so nothing can be written.
    buffer.Reset();
    EXPECT_EQ(buffer.Count(), 0);
    EXPECT_EQ(Number(buffer.WriteItem()), 0);
    buffer.Clear();
    EXPECT_EQ(buffer.Capacity(), 0);
    EXPECT_FALSE(buffer.CanWrite());
}

TEST(TiBuffer, MisuseRaisesTheClassErrors)
{
    TiBuffer buffer;
    buffer.AddItem(std::make_unique<TFrame>(0));
    // With a count of 0 nothing can be read or stepped past; each misuse raises with the class and
    // operation in its text.
    EXPECT_EQ(ErrorText([&] { buffer.ReadItem(); }), "TiBuffer.ReadItem:cannot read item (count<=0)");
    EXPECT_EQ(ErrorText([&] { buffer.ReadNext(1); }), "TiBuffer.ReadNext:cannot readnext item (count<=steps)");
    EXPECT_EQ(ErrorText([&] { buffer.ReadNext(-1); }), "TiBuffer.ReadNext:cannot readnext item (count<=steps)");
    // One item and one write fill the buffer, so further writes raise.
    buffer.WriteNext();
    EXPECT_EQ(ErrorText([&] { buffer.WriteItem(); }), "TiBuffer.WriteItem:cannot write item (buffer is full)");
    EXPECT_EQ(ErrorText([&] { buffer.WriteNext(); }), "TiBuffer.WriteNext:cannot writenext item (buffer is full)");
    EXPECT_EQ(buffer.Count(), 1);

    TiBuffer empty; // no items: nothing to read or write, nothing to divide by
    // Stepping by 0 is allowed even without items, while WriteItem reports a buffer with no items
    // as full.
    empty.ReadNext(0);
    EXPECT_EQ(ErrorText([&] { empty.WriteItem(); }), "TiBuffer.WriteItem:cannot write item (buffer is full)");
}
