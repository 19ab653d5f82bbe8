#pragma once
// The page engine's frame director. Everything that moves on pages (page
// transitions, actions, group transitions, the colour visualisation) is a
// rule registered with the director; every tick of its timer is one frame:
//
//   1. OnTimer;
//   2. the pre-frame hook (pages with frame-driven refresh present what the
//      previous frame rendered);
//   3. every rule in list order gets Tick; one that answers false is removed
//      at once (Stopped, and freed when AutoFree) and the next takes its
//      place; a rule added during the frame is ticked in the same frame;
//   4. the post-frame hook (the pages render what the rules changed);
//   5. with no rule and no hook left, the timer stops.
//
// The timer runs exactly while there is a rule or a hook (and stops with
// StopDirector until something starts it again).

#include "animation/iTimersOld.h"
#include "core/Methods.h"
#include "components/Components.h"

#include <cstdint>
#include <vector>

class TiDirectorOld;

class TiRule : public TObject {
public:
    TiRule() = default;
    // A rule that is still registered leaves its director (without Stopped:
    // use Free to have Stopped run).
    ~TiRule() override;
    TiRule(const TiRule&) = delete;
    TiRule& operator=(const TiRule&) = delete;

    TiDirectorOld* Director() const { return director_; }
    // The director frees the rule when it removes it.
    bool AutoFree = true;

    // Whether the rule goes on.
    virtual bool Tick() = 0;
    // Called when the rule joins a director / leaves it.
    virtual void Started() = 0;
    virtual void Stopped() = 0;
    // Whether the rule belongs to the control (removed with it).
    virtual bool IsFor(TObject* control) = 0;

    // Destroys the rule; a registered one first leaves its director (so
    // Stopped runs) without being freed twice.
    void Free();

private:
    friend class TiDirectorOld;
    TiDirectorOld* director_ = nullptr;
};

// A frame hook: a routine with its data.
using TiFrameHook = TiMethod<>;

class TiDirectorOld : public TComponent {
    HEARTH_CLASS(TiDirectorOld, TComponent)
    explicit TiDirectorOld(TComponent* owner);
    ~TiDirectorOld() override;

    void AddRule(TiRule* rule);
    void RemoveRule(TiRule* rule);
    // Removes, in list order, every rule that IsFor the control.
    void RemoveRulesFor(TObject* control);
    int RuleCount() const { return static_cast<int>(rules_.size()); }
    TiRule* Rules(int index) const;

    TiFrameHook PreFrameHook() const { return preFrame_; }
    TiFrameHook PostFrameHook() const { return postFrame_; }
    void SetPreFrameHook(TiFrameHook hook);
    void SetPostFrameHook(TiFrameHook hook);

    // Stops the timer (the title's end).
    void StopDirector();
    uint32_t Interval() const { return timer_->Interval(); }
    void SetInterval(uint32_t interval);
    TiTimerOld* Timer() const { return timer_; }
    TNotifyEvent OnTimer;

    // One frame (the timer's tick).
    void Frame();
    // Nothing to do: asked for by the owner of the hooks during a frame
    // whose hooks found nothing to present or render. Without rules and
    // without an OnTimer handler (which wants every tick) the timer then
    // rests until Wake; it stays enabled.
    void RestUntilWoken();
    // Something changed that the hooks will want to show: frames resume.
    void Wake();

private:
    friend class TiRule;
    void TimerTick(TObject* sender);
    // Takes a rule that is being destroyed off the list (no Stopped).
    void ForgetRule(TiRule* rule);
    void UpdateTimer();
    // Takes the rule at index out: Stopped, freed when AutoFree.
    void RemoveAt(size_t index);

    std::vector<TiRule*> rules_;
    TiTimerOld* timer_;
    TiFrameHook preFrame_;
    TiFrameHook postFrame_;
    // The index of the rule being ticked, while a frame runs.
    long frameIndex_ = -1;
};

// Registers the stream classes of the frame director.
void RegisterDirectorsOldClasses();
