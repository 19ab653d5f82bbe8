#include "pages/TransitionRules.h"

#include "pages/TransitionHooks.h"

TiTransitionRule::TiTransitionRule(TiTransition& transition) : transition_(transition) {}

bool TiTransitionRule::Tick()
{
    // The finishing callback may free the transition, and this rule with it:
    // nothing of either is touched afterwards.
    return transition_.NextStep();
}

void TiTransitionRule::Started()
{
    transition_.SetStep(0);
}

void TiTransitionRule::Stopped() {}

bool TiTransitionRule::IsFor(TObject*)
{
    return false;
}

