#pragma once
// The actions of the page engine's controls:
//
//   TiActionPosition  moves any control to (X, Y)            "położenie"
//   TiActionSize      sizes any control to X × Y             "rozmiar"
//   TiActionScroll    scrolls a page control to (X, Y)       "przewijanie"
//   TiActionAlpha     fades a control's mask to Amount       "przeźroczystość"
//
// The three point actions travel in a straight line: the motion is worked
// out along the path and split between the axes, so both coordinates arrive
// together. Targets are reached through ActionTargets.h.

#include "animation/ActionTargets.h"
#include "animation/iActions.h"

class TControl;

class TiActionPosition : public TiAction {
    HEARTH_CLASS(TiActionPosition, TiAction)
    explicit TiActionPosition(TComponent* owner);

    int X = 0;
    int Y = 0;

    void ApplyFrame() override;
    void Prepare() override;
    bool Accepts(TComponent* target) const override;
    void ReadFromTarget() override;
    void ApplyFinal() override;
    std::string DisplayName() const override;

protected:
    // The animated point of the target: Left and Top here.
    virtual bool ReadPoint(int& x, int& y) const;
    virtual void ApplyPoint(int x, int y);
    TControl* TargetControl() const;

private:
    // The motion along the straight path and its share on each axis.
    TiMotion motion_;
    double dx_ = 0;
    double dy_ = 0;
};

class TiActionSize : public TiActionPosition {
    HEARTH_CLASS(TiActionSize, TiActionPosition)
    explicit TiActionSize(TComponent* owner);

    std::string DisplayName() const override;

protected:
    // Width and Height.
    bool ReadPoint(int& x, int& y) const override;
    void ApplyPoint(int x, int y) override;
};

class TiActionScroll : public TiActionPosition {
    HEARTH_CLASS(TiActionScroll, TiActionPosition)
    explicit TiActionScroll(TComponent* owner);

    // Page controls only (TiScrollTarget).
    bool Accepts(TComponent* target) const override;
    std::string DisplayName() const override;

protected:
    // ScrollX and ScrollY.
    bool ReadPoint(int& x, int& y) const override;
    void ApplyPoint(int x, int y) override;
};

class TiActionAlpha : public TiAction {
    HEARTH_CLASS(TiActionAlpha, TiAction)
    explicit TiActionAlpha(TComponent* owner);

    // The mask's Alpha at the end: 0 opaque, 255 invisible.
    int Amount = 0;

    void ApplyFrame() override;
    void Prepare() override;
    // Controls with a fading mask (TiAlphaTarget).
    bool Accepts(TComponent* target) const override;
    void ReadFromTarget() override;
    void ApplyFinal() override;
    std::string DisplayName() const override;

private:
    TiAlphaTarget* Target() const;

    TiMotion motion_;
};
