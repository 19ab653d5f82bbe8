// The cross-fade and the fade through a colour: frames at chosen steps on a
// drawing target and in a buffer rectangle, with both pictures (of equal and
// of different sizes), with one of them, and with none.
#include "TransitionFixtures.h"

#include <algorithm>
#include <type_traits>

using namespace transitions;

namespace {

// This colour is used only by the colour fade; the expected frames fill with the same value.
constexpr TColor kFadeColor = 0x0040A0E0;

// Which pictures a case has.
struct TCase {
    const char* Name;
    int SW, SH, TW, TH; // 0 for a missing picture
};
// The cases cover equal sizes, a larger source, a larger target, each picture alone, and neither.
constexpr TCase kCases[] = {{"both", 12, 10, 12, 10},
                            {"larger source", 12, 10, 9, 7},
                            {"larger target", 9, 7, 12, 10},
                            {"source only", 12, 10, 0, 0},
                            {"target only", 0, 0, 12, 10},
                            {"none", 0, 0, 0, 0}};

// The fixture owns the pictures and keeps a model of each. A missing picture leaves its pointer
// null and its model default-built.
struct TFrameCheck {
    std::unique_ptr<TiBitmap24> Source, Target;
    TModel S, T;
    explicit TFrameCheck(const TCase& c)
    {
        if (c.SW) {
            Source = MakePicture(c.SW, c.SH, 1);
            S = TModel::Of(*Source);
        }
        if (c.TW) {
            Target = MakePicture(c.TW, c.TH, 2);
            T = TModel::Of(*Target);
        }
    }
    // A missing picture is passed as null, so the transition sees its absence.
    void Attach(TiTransition& transition) const
    {
        transition.SetSource(Source.get());
        transition.SetTarget(Target.get());
    }
};

// Runs every case, step count and chosen step.
template<class Transition, class OnDC, class InBuffer>
void CheckFrames(const char* style, OnDC onDC, InBuffer inBuffer)
{
    for (const TCase& c : kCases) {
        const TFrameCheck pictures(c);
        for (int steps : {7, 8, 10}) {
            Transition transition;
            // Only the colour fade is given a colour. The if constexpr keeps the call out of the
            // other types.
            if constexpr (std::is_same_v<Transition, TiTransitionColor>)
                transition.SetColor(kFadeColor);
            transition.SetSteps(steps);
            pictures.Attach(transition);
            // Steps past the step count (9, 10 and 13 against 7 or 8) are clamped through s and
            // must show the final frame.
            for (int step : {0, 1, 2, 3, 4, 5, 6, 7, 9, 10, 13}) {
                transition.SetStep(step);
                const int s = std::min(step, steps);
                const std::string label = std::string(c.Name) + " " + style + " step " +
                                          std::to_string(step) + "/" + std::to_string(steps);
                TModel onTarget(kTargetW, kTargetH, kMarker);
                onDC(onTarget, pictures, s, steps);
                EXPECT_FRAME(PaintedOnDC(transition, kTargetW, kTargetH), onTarget, label + " (dc)");
                TModel inRect(kBufferW, kBufferH, kMarker);
                inBuffer(inRect, pictures, s, steps);
                EXPECT_FRAME(PaintedInBuffer(transition, kBufferW, kBufferH, kRect), inRect,
                             label + " (buffer)");
            }
        }
    }
}

const TRect kWholeTarget = MakeRect(0, 0, kTargetW, kTargetH);

// The picture a fade starts from on a drawing target: the source, or black
// of the target's size.
TModel StartingPicture(const TFrameCheck& p)
{
    // Callers reach this only when at least one picture exists, so without a source the target's
    // size is taken.
    return p.Source ? p.S : TModel(p.T.W, p.T.H, clBlack);
}

} // namespace

TEST(FadeTest, AlphaFadesTheTargetInOverTheSource)
{
    CheckFrames<TiTransitionAlpha>(
        "alpha",
        [](TModel& m, const TFrameCheck& p, int s, int n) {
            if (!p.Source && !p.Target)
                return;
            TModel composed = StartingPicture(p);
            if (p.Target)
                composed.Blend(p.T, 255 - s * 255 / n, 0, 0, MakeRect(0, 0, composed.W, composed.H));
            m.PutWhole(composed, 0, 0, kWholeTarget);
        },
        [](TModel& m, const TFrameCheck& p, int s, int n) {
            // With both pictures, the source is put plainly and the target blended over it. With
            // the source alone, the source is blended with the rising value s*255/n.
            if (p.Source && p.Target)
                m.PutWhole(p.S, kRect.Left, kRect.Top, kRect);
            else if (p.Source)
                m.Blend(p.S, s * 255 / n, kRect.Left, kRect.Top, kRect);
            if (p.Target)
                m.Blend(p.T, 255 - s * 255 / n, kRect.Left, kRect.Top, kRect);
        });
}

TEST(FadeTest, ColorFadesTheSourceIntoTheColourAndTheColourIntoTheTarget)
{
    CheckFrames<TiTransitionColor>(
        "color",
        [](TModel& m, const TFrameCheck& p, int s, int n) {
            TModel composed;
            int alpha;
            if (p.Source && p.Target) {
                composed = 2 * s < n ? p.S : p.T;
                // With both pictures, the value falls over the first half and rises back over the
                // second, symmetric about the middle. For n=7, s=3 and s=4 both give 37; for n=10,
                // s=5 gives 0, the solid frame the last test expects.
                alpha = 2 * s < n ? 255 - s * 510 / n : 255 - (n - s) * 510 / n;
            } else if (p.Source) {
                composed = p.S;
                // With one picture, the value falls for a lone source and rises for a lone target.
                alpha = 255 - s * 255 / n;
            } else if (p.Target) {
                composed = p.T;
                alpha = s * 255 / n;
            } else {
                return;
            }
            composed.FillAlpha(MakeRect(0, 0, composed.W, composed.H), kFadeColor, alpha,
                               MakeRect(0, 0, composed.W, composed.H));
            m.PutWhole(composed, 0, 0, kWholeTarget);
        },
        [](TModel& m, const TFrameCheck& p, int s, int n) {
            // In a buffer, the colour fade draws nothing unless both pictures exist.
            if (!p.Source || !p.Target)
                return;
            const bool first = 2 * s < n;
            m.PutWhole(first ? p.S : p.T, kRect.Left, kRect.Top, kRect);
            m.FillAlpha(kRect, kFadeColor, first ? 255 - s * 510 / n : 255 - (n - s) * 510 / n,
                        kRect);
        });
}

TEST(FadeTest, ColorWithTenStepsIsTheColourAloneAtTheMiddle)
{
    auto source = MakePicture(12, 10, 1);
    auto target = MakePicture(12, 10, 2);
    TiTransitionColor transition;
    transition.SetColor(kFadeColor);
    transition.SetSteps(10);
    transition.SetSource(source.get());
    transition.SetTarget(target.get());
    transition.SetStep(5);
    TModel solid(kTargetW, kTargetH, kMarker);
    // Only the 12×10 picture area turns solid; the rest of the drawing target stays marker.
    solid.Fill(MakeRect(0, 0, 12, 10), kFadeColor, kWholeTarget);
    EXPECT_FRAME(PaintedOnDC(transition, kTargetW, kTargetH), solid, "frame 5 of 10");
}
