/*
 * Runs animation rules on a timer: each tick calls Frame, which fires OnTimer and the pre-frame
 * hook, ticks every rule in list order, drops any rule that answers false, and then fires the
 * post-frame hook. The director keeps raw rule pointers in rules_, and each rule holds a back
 * pointer director_ that AddRule sets and every removal path clears. frameIndex_ tracks the rule
 * being ticked, so removals during a frame keep the loop on the right next rule. Free leaves
 * through RemoveAt so that Stopped runs, while the destructor leaves through ForgetRule without
 * it.
 */
#include "animation/iDirectorsOld.h"

#include "core/Exceptions.h"
#include "components/ClassRegistry.h"
#include "components/Properties.h"

#include <algorithm>
#include <limits>

// --- TiRule ---

TiRule::~TiRule()
{
    AutoFree = false;
    if (director_)
        director_->ForgetRule(this);
}

void TiRule::Free()
{
    // AutoFree is cleared so that RemoveAt does not delete the rule; the delete below is the only
    // one.
    AutoFree = false;
    if (director_)
        director_->RemoveRule(this);
    delete this;
}

// --- TiDirectorOld ---

const TClassInfo& TiDirectorOld::StaticClassInfo()
{
    static const TClassInfo info = TClassInfo::Make<TiDirectorOld>("TiDirectorOld", {
        Property("Interval", &TiDirectorOld::Interval, &TiDirectorOld::SetInterval),
        Property("OnTimer", &TiDirectorOld::OnTimer),
    });
    return info;
}

TiDirectorOld::TiDirectorOld(TComponent* owner) : TComponent(owner), timer_(new TiTimerOld(this))
{
    timer_->SetInterval(40);
    timer_->SetIntervalWait(1);
    timer_->OnTimer = TNotifyEvent([this](TObject* sender) { TimerTick(sender); });
}

TiDirectorOld::~TiDirectorOld()
{
    timer_->SetEnabled(false);
    // Rules are removed from the back; each gets Stopped and is freed when AutoFree is set.
    while (!rules_.empty())
        RemoveAt(rules_.size() - 1);
}

void TiDirectorOld::TimerTick(TObject*)
{
    Frame();
}

void TiDirectorOld::UpdateTimer()
{
    // OnTimer alone does not keep the timer on; only rules or a hook do.
    timer_->SetEnabled(!rules_.empty() || preFrame_ || postFrame_);
}

TiRule* TiDirectorOld::Rules(int index) const
{
    if (index < 0 || index >= RuleCount())
        throw EListError("List index out of bounds (" + std::to_string(index) + ")");
    return rules_[static_cast<size_t>(index)];
}

void TiDirectorOld::AddRule(TiRule* rule)
{
    // A null rule or one already in the list is ignored.
    if (!rule || std::find(rules_.begin(), rules_.end(), rule) != rules_.end())
        return;
    // director_ is set before Started, so Started already sees Director().
    rule->director_ = this;
    rule->Started();
    rules_.push_back(rule);
    UpdateTimer();
    Wake();
}

void TiDirectorOld::RemoveAt(size_t index)
{
    TiRule* rule = rules_[index];
    rules_.erase(rules_.begin() + static_cast<long>(index));
    // This keeps the frame loop on the next rule: with frameIndex_ at 2, removing index 1 or 2
    // makes it 1, and the loop's increment moves it to 2, where the following rule now sits.
    if (frameIndex_ >= 0 && static_cast<long>(index) <= frameIndex_)
        --frameIndex_;
    // The rule is off the list and detached before Stopped runs, so a RemoveRule called from
    // Stopped finds nothing to remove.
    rule->director_ = nullptr;
    rule->Stopped();
    if (rule->AutoFree)
        delete rule;
}

void TiDirectorOld::ForgetRule(TiRule* rule)
{
    const auto found = std::find(rules_.begin(), rules_.end(), rule);
    if (found != rules_.end()) {
        const long index = static_cast<long>(found - rules_.begin());
        rules_.erase(found);
        if (frameIndex_ >= 0 && index <= frameIndex_)
            --frameIndex_;
    }
    rule->director_ = nullptr;
}

void TiDirectorOld::RemoveRule(TiRule* rule)
{
    const auto found = std::find(rules_.begin(), rules_.end(), rule);
    if (found != rules_.end())
        RemoveAt(static_cast<size_t>(found - rules_.begin()));
}

void TiDirectorOld::RemoveRulesFor(TObject* control)
{
    for (size_t i = 0; i < rules_.size();) {
        if (rules_[i]->IsFor(control))
            RemoveAt(i);
        else
            ++i;
    }
}

void TiDirectorOld::SetPreFrameHook(TiFrameHook hook)
{
    preFrame_ = hook;
    UpdateTimer();
    Wake();
}

void TiDirectorOld::SetPostFrameHook(TiFrameHook hook)
{
    postFrame_ = hook;
    UpdateTimer();
    Wake();
}

void TiDirectorOld::StopDirector()
{
    timer_->SetEnabled(false);
}

void TiDirectorOld::SetInterval(uint32_t interval)
{
    // Intervals are clamped to the timer's 16-bit range: 100000 becomes 65535.
    timer_->SetInterval(static_cast<uint16_t>(std::min<uint32_t>(interval, std::numeric_limits<uint16_t>::max())));
}

void TiDirectorOld::RestUntilWoken()
{
    if (rules_.empty() && !OnTimer)
        timer_->RestAfterTick();
}

void TiDirectorOld::Wake()
{
    timer_->Wake();
}

void TiDirectorOld::Frame()
{
    if (OnTimer)
        OnTimer(this);
    if (preFrame_)
        preFrame_();
    // The list may change while rules tick: rules added are ticked in this
    // frame, rules removed before the current one shift it back.
    struct EndOfFrame {
        long& index;
        // This resets frameIndex_ even when a Tick throws.
        ~EndOfFrame() { index = -1; }
    } endOfFrame{frameIndex_};
    // The size is read on each pass, so rules added during the frame are ticked too.
    for (frameIndex_ = 0; frameIndex_ < static_cast<long>(rules_.size()); ++frameIndex_) {
        TiRule* rule = rules_[static_cast<size_t>(frameIndex_)];
        if (!rule->Tick()) {
            // The rule is looked up again because its Tick may have changed the list; if it has
            // already left, nothing is removed.
            const auto found = std::find(rules_.begin(), rules_.end(), rule);
            if (found != rules_.end())
                RemoveAt(static_cast<size_t>(found - rules_.begin()));
        }
    }
    frameIndex_ = -1;
    if (postFrame_)
        postFrame_();
    // This is checked after the hooks have run, since they may have changed the hooks or the
    // rules.
    if (rules_.empty() && !preFrame_ && !postFrame_)
        timer_->SetEnabled(false);
}

void RegisterDirectorsOldClasses()
{
    RegisterClasses<TiDirectorOld>();
}
