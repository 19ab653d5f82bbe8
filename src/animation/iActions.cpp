/*
 * Implements tween motion, the director rule that steps a running action, the action base class
 * and action sets. StartAction frees any earlier rule and snapshots the target through Prepare. A
 * motion of fewer than two frames then steps once on the spot; a longer one is handed to the
 * director as a TiRuleAction, whose Tick calls StepAction every frame. On its last frame an action
 * tells its set through ActionDone, which defers CheckDone while StartSet is still starting
 * actions. Sets read and write their actions as a script through the component reader and writer.
 */
#include "animation/iActions.h"

#include "core/Exceptions.h"
#include "components/ComponentReader.h"
#include "components/ComponentWriter.h"
#include "components/Properties.h"
#include "stream/Scripts.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

// --- Motion ---

double TiMotion::Travel(double length, uint32_t n) const
{
    // Counting in double keeps Q·n from overflowing. For example, Time 4 with Easing 0 gives P
    // 400, Q 0 and R 1600, so at n 2 the travel is length·2·400/1600, half the length.
    const double frames = n;
    return length * frames * (P + Q * frames) / R;
}

int RoundFrameValue(double value)
{
    // nearbyint rounds halves to even in the default rounding mode.
    constexpr double low = std::numeric_limits<int>::min();
    constexpr double high = std::numeric_limits<int>::max();
    if (std::isnan(value))
        return 0;
    // NaN gives 0 and values outside int clamp to its ends; 127.5 gives 128 and 126.5 gives 126.
    return static_cast<int>(std::nearbyint(std::clamp(value, low, high)));
}

namespace {

// |round(d)| frames, kept within the frame counter's range.
uint32_t FramesOf(double d)
{
    const double frames = std::fabs(std::nearbyint(d));
    // The negated test also catches NaN and infinity, which saturate to the maximum; -2.6 gives 3.
    if (!(frames < double(std::numeric_limits<uint32_t>::max())))
        return std::numeric_limits<uint32_t>::max();
    return static_cast<uint32_t>(frames);
}

} // namespace

TiMotion TiAction::ComputeMotion(double distance, double start) const
{
    const double diff = distance - start;
    TiMotion motion;
    motion.Diff = diff;
    // A Time of 0 under tsTime falls through to the one-frame jump at the end.
    if (Tweening == TiTweeningStyle::tsTime && Time > 0) {
        const double time = Time;
        // For example, diff 100, Time 4 and Easing 50 give c 0.25, U 12.5, W 37.5 and A 6.25.
        // After 4 frames that is 4·12.5 + 16·6.25/2 = 100.
        const double c = diff / time / 100;
        motion.U = (100 - Easing) * c;
        motion.W = (100 + Easing) * c;
        motion.Frames = Time;
        motion.A = (motion.W - motion.U) / time;
        // n·U + n²·A/2 = diff·n·((100 − Easing)·Time + Easing·n) / (100·Time²)
        motion.P = (100 - Easing) * time;
        motion.Q = Easing;
        // With the same numbers, Travel(100, 4) = 100·4·(200 + 200)/1600 = 100, the whole
        // difference.
        motion.R = 100 * time * time;
        return motion;
    }
    if (Tweening == TiTweeningStyle::tsSpeed && Speed > 0) {
        motion.U = (100 - Easing) * Speed / 100;
        motion.W = (100 + Easing) * Speed / 100;
        // For example, diff 10, Speed 4 and Easing 0 give d = 20/8 = 2.5, which rounds to even as
        // 2 frames.
        const double d = 2 * diff / (motion.U + motion.W); // frames, as a real
        // A diff of 0, or a d that is NaN or infinite, falls through to the one-frame jump.
        if (d != 0 && std::isfinite(d)) {
            motion.A = (motion.W - motion.U) / d;
            // A negative d means diff is negative. A already took that sign from d, and flipping U
            // and W makes them carry the direction too.
            if (d < 0) {
                motion.U = -motion.U;
                motion.W = -motion.W;
            }
            // A move shorter than half a frame still takes one frame, so
            // that the target reaches its end value.
            motion.Frames = std::max<uint32_t>(FramesOf(d), 1);
            // n·U + n²·A/2 = diff·n·((100 − Easing)·Speed·|diff| + Easing·Speed²·n) / (100·diff²)
            motion.P = (100 - Easing) * Speed * std::fabs(diff);
            motion.Q = Easing * Speed * Speed;
            motion.R = 100 * diff * diff;
            return motion;
        }
    }
    // Covers tsNone, and any time or speed that is not positive: the whole difference is applied
    // in one frame.
    motion.U = motion.W = diff;
    motion.A = 0;
    motion.Frames = 1;
    return motion;
}

// --- TiRuleAction ---

TiRuleAction::TiRuleAction(TiAction* action) : action_(action)
{
    // The director does not free this rule. FreeRule deletes it, or Tick deletes it after it was
    // orphaned.
    AutoFree = false;
}

bool TiRuleAction::Tick()
{
    if (!action_)
        return false;
    // While ticking_ is set, a FreeRule reached from inside StepAction (a set restarting or
    // freeing the action) only marks the rule, because deleting it would pull it out from under
    // this call.
    ticking_ = true;
    const bool more = action_->StepAction();
    ticking_ = false;
    if (orphaned_) {
        // The action restarted or went during its step and let go of this
        // rule, which has already left the director.
        delete this;
        // After delete this, no member may be touched.
        return false;
    }
    return more;
}

void TiRuleAction::Started()
{
    if (action_)
        action_->Started();
}

void TiRuleAction::Stopped()
{
    if (action_)
        action_->Stopped();
}

bool TiRuleAction::IsFor(TObject* control)
{
    return action_ && control && action_->ActionFor() == control;
}

// --- TiAction ---

const TClassInfo& TiAction::StaticClassInfo()
{
    static const TClassInfo info = TClassInfo::Make<TiAction>("TiAction", {
        Property("ActionFor", &TiAction::ActionFor, &TiAction::SetActionFor),
        Property("Tweening", &TiAction::Tweening),
        Property("Easing", &TiAction::Easing),
        Property("Time", &TiAction::Time),
        Property("Speed", &TiAction::Speed),
    });
    return info;
}

TiAction::TiAction(TComponent* owner) : TComponent(owner) {}

TiAction::~TiAction()
{
    // The rule leaves the director before the action's members go.
    FreeRule();
    if (set_)
        static_cast<void>(set_->RemoveAction(this).release()); // already being destroyed
}

void TiAction::SetActionFor(TComponent* target)
{
    // Null clears the target; a target the class refuses leaves the old one in place.
    if (!target || Accepts(target))
        actionFor_ = target;
}

void TiAction::FreeRule()
{
    // rule_ is cleared before the director is told, so any call reached from Stopped finds no
    // rule.
    TiRuleAction* rule = std::exchange(rule_, nullptr);
    if (!rule)
        return;
    if (TiDirectorOld* director = rule->Director())
        director->RemoveRule(rule); // Stopped runs through the rule
    // Without action_, a rule still held elsewhere does nothing in Tick, Started or Stopped.
    rule->action_ = nullptr;
    if (rule->ticking_)
        rule->orphaned_ = true;
    else
        delete rule;
}

void TiAction::StartAction(TiDirectorOld* director)
{
    // Freeing the old rule first means one action never has two rules.
    FreeRule();
    director_ = director;
    if (!director || !ActionFor())
        return;
    // frames_ is read only after Prepare, where the class works out its motion.
    Prepare();
    frame_ = 0;
    if (frames_ >= 2) {
        rule_ = new TiRuleAction(this);
        director->AddRule(rule_); // Started runs through the rule
    } else {
        Started();
        StepAction();
    }
}

void TiAction::DetachAction()
{
    FreeRule();
    director_ = nullptr;
}

bool TiAction::StepAction()
{
    // frame_ counts from 1. With frames_ 0 nothing is applied and the action ends here (0 < 0 is
    // false).
    ++frame_;
    if (frames_ > 0)
        ApplyFrame();
    // With frames_ 3, the steps return true, true, false.
    const bool more = frame_ < frames_;
    if (!more) {
        running_ = false;
        // The set may restart or free this action: nothing follows.
        if (set_)
            set_->ActionDone(this);
    }
    return more;
}

void TiAction::Started()
{
    running_ = true;
}

void TiAction::Stopped()
{
    running_ = false;
}

void TiAction::Prepare()
{
    snapshot_.reset();
    // The snapshot is a blank instance of the action's own registered class.
    std::unique_ptr<TPersistent> blank(ClassInfo().Create(nullptr));
    if (auto* action = dynamic_cast<TiAction*>(blank.get())) {
        // Ownership passes from blank only after the cast succeeds, so an object that is not an
        // action is freed by blank.
        blank.release();
        snapshot_.reset(action);
        snapshot_->SetActionFor(ActionFor());
        snapshot_->ReadFromTarget();
    }
}

// --- TiActionSet ---

const TClassInfo& TiActionSet::StaticClassInfo()
{
    static const TClassInfo info = TClassInfo::Make<TiActionSet>("TiActionSet", {
        CustomProperty("Data", &TiActionSet::ReadData, &TiActionSet::WriteData),
    });
    return info;
}

TiActionSet::TiActionSet() = default;

TiActionSet::~TiActionSet()
{
    ClearActions();
}

TiAction* TiActionSet::Actions(int index) const
{
    if (index < 0 || index >= ActionCount())
        throw EListError("List index out of bounds (" + std::to_string(index) + ")");
    return actions_[static_cast<size_t>(index)];
}

void TiActionSet::AddAction(TiAction* action)
{
    // Null, or an action already in this set, changes nothing.
    if (!action || action->set_ == this)
        return;
    // Leaving the old set first hands over ownership when that set owned the action.
    std::unique_ptr<TiAction> owned = action->set_ ? action->set_->RemoveAction(action) : nullptr;
    action->set_ = this;
    actions_.push_back(action);
    if (owned)
        owned_.push_back(std::move(owned));
}

void TiActionSet::AddAction(std::unique_ptr<TiAction> action)
{
    if (!action)
        return;
    AddAction(action.get());
    // The pointer overload may already have taken ownership from a previous set. In that case the
    // argument lets go, so the action never has two owners.
    if (std::none_of(owned_.begin(), owned_.end(), [&](const auto& o) { return o.get() == action.get(); }))
        owned_.push_back(std::move(action));
    else
        action.release();
}

std::unique_ptr<TiAction> TiActionSet::RemoveAction(TiAction* action)
{
    const auto found = std::find(actions_.begin(), actions_.end(), action);
    if (found == actions_.end())
        return nullptr;
    // set_ is cleared whenever the action is found, even when null is returned because the set did
    // not own it.
    actions_.erase(found);
    action->set_ = nullptr;
    const auto owned = std::find_if(owned_.begin(), owned_.end(), [action](const auto& o) { return o.get() == action; });
    if (owned == owned_.end())
        return nullptr;
    std::unique_ptr<TiAction> given = std::move(*owned);
    owned_.erase(owned);
    return given;
}

void TiActionSet::ClearActions()
{
    for (TiAction* action : actions_) {
        // set_ is cleared before owned_ frees the actions, so their destructors do not call back
        // into this set.
        action->set_ = nullptr;
        action->DetachAction();
    }
    actions_.clear();
    owned_.clear();
    running_ = false;
}

void TiActionSet::StartSet(TiDirectorOld* director)
{
    OnStart(this);
    running_ = true;
    // Without starting_, a one-frame action that ends inside StartAction would make CheckDone see
    // the later actions, not yet started, as idle and report completion early.
    starting_ = true;
    endedWhileStarting_ = false;
    for (size_t i = 0; i < actions_.size(); ++i)
        actions_[i]->StartAction(director);
    starting_ = false;
    // Any completion held back during start is checked once, after every action has started.
    if (endedWhileStarting_)
        CheckDone();
}

void TiActionSet::StopSet()
{
    // DetachAction never calls ActionDone, so stopping raises OnStop but not OnComplete.
    for (size_t i = 0; i < actions_.size(); ++i)
        actions_[i]->DetachAction();
    running_ = false;
    OnStop(this);
}

void TiActionSet::FinishAll()
{
    // Running state and the set's callbacks are left untouched.
    for (size_t i = 0; i < actions_.size(); ++i)
        actions_[i]->ApplyFinal();
}

void TiActionSet::ActionDone(TiAction*)
{
    if (starting_)
        endedWhileStarting_ = true;
    else
        CheckDone();
}

void TiActionSet::CheckDone()
{
    // After StopSet or an earlier completion, nothing is reported again.
    if (!running_)
        return;
    if (std::any_of(actions_.begin(), actions_.end(), [](const TiAction* action) { return action->Running(); }))
        return;
    running_ = false;
    OnComplete(this);
}

// --- Text form ---

std::string TiActionSet::Data() const
{
    std::vector<TStreamObject> records;
    for (const TiAction* action : actions_)
        records.push_back(WriteComponentRecord(*action));
    return WriteScript(records);
}

void TiActionSet::SetData(const std::string& script, const std::string& streamName)
{
    // Records go into a separate list, so a failure partway through leaves the set as it was;
    // ClearActions runs only once every record has been read.
    std::vector<std::unique_ptr<TiAction>> read;
    for (const TStreamObject& record : ReadScript(script, streamName)) {
        std::unique_ptr<TComponent> component;
        try {
            component = ReadComponentObject(record, streamName);
        } catch (const EStreamFormatError&) {
            // Stream errors already carry their place; other exceptions are rewrapped with the
            // record's place.
            throw;
        } catch (const Exception& error) {
            // A class that cannot be made here (one that needs a window).
            throw EStreamFormatError(streamName, record.Place, error.Message());
        }
        if (!dynamic_cast<TiAction*>(component.get()))
            throw EStreamFormatError(streamName, record.Place, "class " + record.ClassName + " is not an action");
        // A component that is not an action is freed by its unique_ptr when the exception above is
        // thrown.
        read.emplace_back(static_cast<TiAction*>(component.release()));
    }
    ClearActions();
    for (std::unique_ptr<TiAction>& action : read)
        AddAction(std::move(action));
}

void TiActionSet::ReadData(const TStreamValue& value)
{
    if (value.Type() != TValueType::vaList)
        throw Exception("list expected, " + ValueTypeName(value.Type()) + " found");
    std::string script;
    // An empty list reads as an empty script.
    if (!value.Items().empty()) {
        const TStreamValue& first = value.Items().front();
        if (first.Type() != TValueType::vaString && first.Type() != TValueType::vaLString)
            throw Exception("string expected, " + ValueTypeName(first.Type()) + " found");
        script = first.Text();
    }
    try {
        SetData(script, "");
    } catch (const EStreamFormatError& error) {
        // Told as a fault of this property, at the place within the script.
        throw Exception(StreamErrorText("", error.Place(), error.Text()));
    }
}

bool TiActionSet::WriteData(TStreamValue& value) const
{
    // A set with no actions writes no Data block.
    if (actions_.empty())
        return false;
    value = TStreamValue::StringList({Data()});
    return true;
}
