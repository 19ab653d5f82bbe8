#pragma once
// TiEffectGroupTransition: how an effect group covers itself in (eject) or
// out (hide), one step per frame of its page set's director.
//
// The group's members are clipped to a part of the group that grows from an
// edge (igCover), from the centre line outwards (igCoverInto), or blinks
// off and on each frame (igStrobo); a line of Color marks each moving edge.
// The movement waits Delay frames, then takes Steps frames, eased by Easing
// percent. Hiding is the same movement run backwards with the easing turned
// round, so that a group hides the way it came; at its end the group is
// invisible.
//
// A group keeps three of these: the settings for covering in
// (TransitionEject) and out (TransitionHide), which belong to no group and
// do nothing on their own, and the running copy (Transition), which takes
// the settings of one of them when it starts and clips the group.

#include "core/iColors.h"
#include "core/iRects.h"
#include "imaging/iAligns.h"
#include "components/Components.h"
#include "components/EnumNames.h"

#include <cstdint>
#include <vector>

class TiBitmap24;
class TiEffectGroup;
class TiEffectGroupTransitionRule;

enum class TiEffectGroupTransitionStyle { igNone, igCover, igCoverInto, igStrobo };
HEARTH_ENUM_NAMES(TiEffectGroupTransitionStyle, "igNone", "igCover", "igCoverInto", "igStrobo");

enum class TiEffectGroupTransitionState { igEject, igHide };
HEARTH_ENUM_NAMES(TiEffectGroupTransitionState, "igEject", "igHide");

class TiEffectGroupTransition : public TPersistent {
    HEARTH_CLASS(TiEffectGroupTransition, TPersistent)
    // Settings without a group, or the running copy of group.
    explicit TiEffectGroupTransition(TiEffectGroup* group = nullptr,
                                     TiEffectGroupTransitionState state = TiEffectGroupTransitionState::igEject);
    // A transition still running leaves its director.
    ~TiEffectGroupTransition() override;
    TiEffectGroupTransition(const TiEffectGroupTransition&) = delete;
    TiEffectGroupTransition& operator=(const TiEffectGroupTransition&) = delete;

    // --- Settings (changing one shows the step again) ---

    // A new style starts again from step 0.
    TiEffectGroupTransitionStyle Style() const { return style_; }
    void SetStyle(TiEffectGroupTransitionStyle value);
    TiEffectGroupTransitionState State() const { return state_; }
    void SetState(TiEffectGroupTransitionState value);
    // The edge the cover starts from.
    TiDirection Direction() const { return direction_; }
    void SetDirection(TiDirection value) { direction_ = value; }
    // The moving edge's line, and its transparency (0 opaque).
    TColor Color() const { return color_; }
    void SetColor(TColor value) { color_ = value; }
    uint8_t Alpha() const { return alpha_; }
    void SetAlpha(uint8_t value) { alpha_ = value; }
    // Frames to wait before moving.
    int32_t Delay() const { return delay_; }
    void SetDelay(int32_t value);
    // Frames of movement; values below 1 count as 1.
    int32_t Steps() const { return steps_; }
    void SetSteps(int32_t value);
    // The current frame, 0 to Steps + Delay.
    int32_t Step() const { return step_; }
    void SetStep(int32_t value);
    // Percent: 100 starts slowly, -100 starts fast and stops softly.
    int32_t Easing() const { return easing_; }
    void SetEasing(int32_t value) { easing_ = value; }

    // Copies every setting (Step included) of another transition, not its
    // group or its run.
    void Assign(const TPersistent& source) override;

    // --- Running ---

    TiEffectGroup* Group() const { return group_; }
    bool Running() const { return running_; }
    // The group's clip and moving edges for the current step.
    void ApplyStep();
    // Runs from step 0 on the director of the group's page set (nothing
    // without one, or while already registered); the group becomes visible.
    void StartTransition();
    // Completes a running transition at once.
    void StopTransition();
    // The moving edges' lines, while the cover is on its way.
    void DrawEdges(TiBitmap24& buffer) const;

private:
    friend class TiEffectGroupTransitionRule;

    // What a step shows, in the group's own coordinates.
    struct TCover {
        TRect Clip;
        std::vector<TRect> Edges;
        bool Clipped = false;
    };
    // How far the movement has come: 0 to Steps, turned round when hiding.
    int32_t Progress() const;
    TCover CoverAt(int32_t progress) const;
    int32_t ClampStep(int64_t value) const;
    // One director frame: whether the rule goes on.
    bool Tick();
    void RuleStopped(TiEffectGroupTransitionRule* rule);
    void FinishTransition();

    TiEffectGroup* group_;
    TiEffectGroupTransitionStyle style_ = TiEffectGroupTransitionStyle::igCover;
    TiEffectGroupTransitionRule* rule_ = nullptr;
    TiDirection direction_ = TiDirection::idLeft;
    TiEffectGroupTransitionState state_;
    bool running_ = false;
    TColor color_ = clBlack;
    uint8_t alpha_ = 0;
    int32_t delay_ = 0;
    int32_t steps_ = 10;
    int32_t step_ = 0;
    int32_t easing_ = 0;
};
