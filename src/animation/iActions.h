#pragma once
// Actions: one property of one target animated over a number of director
// frames (a control's position, size or scroll offset, or the transparency
// of an effect's mask; the classes are in iActionsControls.h).
//
// A running action is a rule of the page engine's frame director, so every
// running action advances once per frame, on the window thread. Starting an
// action takes the target's current value as the start, works out the motion
// from the action's tweening settings (ComputeMotion) and then applies one
// value per frame; the last frame applies the end value exactly.
//
// Actions are grouped in action sets (TiActionSet). A set tells its owner
// when every action it started has ended; menu items run one set to show
// themselves and one to go away. A set is stored in the component streams as
// a script: the text form of each action, joined by "|".

#include "animation/iDirectorsOld.h"
#include "core/Methods.h"
#include "components/Components.h"
#include "components/EnumNames.h"
#include "stream/StreamValues.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TiAction;
class TiActionSet;

// How an action's duration is given: not at all (the end value at once), as
// a number of frames (Time), or as an average speed per frame (Speed).
enum class TiTweeningStyle { tsNone, tsTime, tsSpeed };
HEARTH_ENUM_NAMES(TiTweeningStyle, "tsNone", "tsTime", "tsSpeed");

// The motion of one tween from start to start + Diff: after n frames the
// value is start + n·U + n²·A/2; U is the speed of the first frame, W the
// speed at the end, A the change of speed per frame.
//
// Frames are evaluated in the equivalent form start + Diff·n·(P + Q·n)/R,
// whose only division comes last: a frame that the formula puts exactly on a
// half (255·2/4 = 127.5) stays exactly there, so rounding it to even gives
// the same frame on every machine.
struct TiMotion {
    double U = 0;
    double W = 0;
    double A = 0;
    uint32_t Frames = 0;
    double Diff = 0;
    double P = 1;
    double Q = 0;
    double R = 1;

    // How far a path of the given length has gone after n frames (the
    // motion's own path when length is Diff).
    double Travel(double length, uint32_t n) const;
    // The value after n frames.
    double ValueAt(double start, uint32_t n) const { return start + Travel(Diff, n); }
};

// A frame value as a whole number: rounded to the nearest, halves to even
// (and kept within the range of an int).
int RoundFrameValue(double value);

// The director rule that steps a running action. The action owns it.
class TiRuleAction : public TiRule {
public:
    explicit TiRuleAction(TiAction* action);

    TiAction* Action() const { return action_; }

    bool Tick() override;
    void Started() override;
    void Stopped() override;
    bool IsFor(TObject* control) override;

private:
    friend class TiAction;
    TiAction* action_;
    // The rule is inside its own Tick; an action that lets go of it then
    // leaves it to free itself when the tick returns.
    bool ticking_ = false;
    bool orphaned_ = false;
};

class TiAction : public TComponent {
    HEARTH_CLASS(TiAction, TComponent)
    explicit TiAction(TComponent* owner);
    // Stops (the rule leaves its director) and leaves its set.
    ~TiAction() override;

    TiTweeningStyle Tweening = TiTweeningStyle::tsNone;
    // Percent, -100 … 100: negative starts fast and stops softly, positive
    // starts softly and ends fast, 0 is linear.
    double Easing = 0;
    // Frames (tsTime).
    uint32_t Time = 0;
    // Average units per frame (tsSpeed).
    double Speed = 0;

    // The target. A target the action class does not accept is ignored.
    TComponent* ActionFor() const { return actionFor_; }
    void SetActionFor(TComponent* target);

    TiDirectorOld* Director() const { return director_; }
    bool Running() const { return running_; }
    TiActionSet* ActionSet() const { return set_; }
    // The frame reached, and the frames of the motion in progress.
    uint32_t FrameNumber() const { return frame_; }
    uint32_t FrameCount() const { return frames_; }
    // The start values read when the action was last started (an action of
    // the same class), or null.
    const TiAction* Snapshot() const { return snapshot_.get(); }

    // Starts from the target's current value. Without a director or a
    // target nothing runs. A motion of fewer than two frames completes at
    // once; a longer one runs as a rule of the director.
    void StartAction(TiDirectorOld* director);
    // Stops where the target stands now (no end value, the set is not told).
    void DetachAction();
    // One frame; whether the action goes on.
    bool StepAction();

    // The motion from start to distance under the action's tweening settings.
    TiMotion ComputeMotion(double distance, double start) const;

    // --- What each action class does ---

    // Applies the value of the current frame (the end value from the last
    // frame on).
    virtual void ApplyFrame() = 0;
    virtual void Started();
    virtual void Stopped();
    // Reads the start values into a new snapshot; the classes then work out
    // their motion.
    virtual void Prepare();
    // Whether the action can animate target.
    virtual bool Accepts(TComponent* target) const = 0;
    // Takes the target's current value as the action's own value.
    virtual void ReadFromTarget() = 0;
    // Puts the target at the end value.
    virtual void ApplyFinal() = 0;
    // The action's name for people ("położenie"), in the engine's code page.
    virtual std::string DisplayName() const = 0;

protected:
    void SetFrameCount(uint32_t frames) { frames_ = frames; }

private:
    friend class TiActionSet;
    // Lets go of the rule: it leaves its director (Stopped) and is freed.
    void FreeRule();

    TiRuleAction* rule_ = nullptr;
    TComponentRef<TiDirectorOld> director_;
    TComponentRef<TComponent> actionFor_;
    bool running_ = false;
    std::unique_ptr<TiAction> snapshot_;
    uint32_t frame_ = 0;
    uint32_t frames_ = 0;
    TiActionSet* set_ = nullptr;
};

// (Set) — a set's start, stop and completion callbacks.
using TiActionSetCallback = TiMethod<TiActionSet*>;

class TiActionSet : public TPersistent {
    HEARTH_CLASS(TiActionSet, TPersistent)
    TiActionSet();
    // Frees the actions it owns; the others leave it.
    ~TiActionSet() override;
    TiActionSet(const TiActionSet&) = delete;
    TiActionSet& operator=(const TiActionSet&) = delete;

    int ActionCount() const { return static_cast<int>(actions_.size()); }
    // Raises EListError "List index out of bounds (N)" for a bad index.
    TiAction* Actions(int index) const;
    // Appends an action, which leaves any other set (and belongs to this one
    // when the other set owned it).
    void AddAction(TiAction* action);
    // Appends an action that the set owns from now on.
    void AddAction(std::unique_ptr<TiAction> action);
    // The action leaves the set; one the set owned is given to the caller.
    std::unique_ptr<TiAction> RemoveAction(TiAction* action);
    // Stops and removes every action, freeing those the set owns.
    void ClearActions();

    bool Running() const { return running_; }
    TiActionSetCallback OnStart;
    TiActionSetCallback OnStop;
    // Every action the set started has ended.
    TiActionSetCallback OnComplete;

    // OnStart; then every action starts on director, in order.
    void StartSet(TiDirectorOld* director);
    // Every action stops where it is; then OnStop.
    void StopSet();
    // Every target jumps to its end value; nothing is started.
    void FinishAll();
    // An action of the set has ended.
    void ActionDone(TiAction* action);

    // --- Text form ---

    // The script: each action's text form, lines ended by CR LF, joined by
    // "|".
    std::string Data() const;
    // Replaces the actions with those of the script. A script that is not a
    // valid text form, or that names a class that is not an action, raises
    // EStreamFormatError and leaves the set as it was.
    void SetData(const std::string& script, const std::string& streamName = "script");
    // The stream's "Data" block: a list holding the script.
    void ReadData(const TStreamValue& value);
    bool WriteData(TStreamValue& value) const;

private:
    // Reports completion when nothing runs any more.
    void CheckDone();

    std::vector<TiAction*> actions_;
    std::vector<std::unique_ptr<TiAction>> owned_;
    bool running_ = false;
    // StartSet is starting the actions: completion waits until all have
    // started.
    bool starting_ = false;
    bool endedWhileStarting_ = false;
};
