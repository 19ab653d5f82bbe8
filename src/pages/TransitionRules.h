#pragma once
// The director rule that drives a transition: one step per frame until the
// transition has finished. The transition holds its rule (the director does
// not free it).

#include "animation/iDirectorsOld.h"

class TiTransition;

class TiTransitionRule : public TiRule {
public:
    explicit TiTransitionRule(TiTransition& transition);
    // NextStep of the transition.
    bool Tick() override;
    // The transition starts at step 0.
    void Started() override;
    void Stopped() override;
    // A transition belongs to no control: hiding a page never removes it.
    bool IsFor(TObject* control) override;

private:
    TiTransition& transition_;
};

