// The cover (the target uncovering behind a coloured band, built step by
// step in a cache) and the double wipe with a bar (buffers only): frames at
// chosen steps against the formulas, and every changed pixel repainted.
#include "TransitionFixtures.h"

#include <algorithm>

using namespace transitions;

namespace {

constexpr TColor kBandColor = 0x000000FF;
constexpr int kSteps = 8;

// Settings and pictures of a transition with a band or bar.
template<class Banded>
void Prepare(Banded& transition, TiDirection direction, int size, int steps, TiBitmap24* source,
             TiBitmap24* target)
{
    transition.SetDirection(direction);
    transition.SetSize(size);
    transition.SetColor(kBandColor);
    transition.SetSteps(steps);
    transition.SetSource(source);
    transition.SetTarget(target);
}

// The cache after step v following step p: the target's part between the
// two edges copied into the same place, the band ahead of the new edge.
void CoverStep(TModel& cache, const TModel& T, TiDirection d, int p, int v, int size)
{
    // Every write into the cache is clipped to the cache's own bounds, so a band that runs past an
    // edge is cut off.
    const TRect all = MakeRect(0, 0, cache.W, cache.H);
    // These are the fractions of the way through at the previous and the current step. For
    // example, p=3 and v=4 give 0.375 and 0.5.
    const double from = double(p) / kSteps, to = double(v) / kSteps;
    const int W = cache.W, H = cache.H;
    TRect uncovered, band;
    switch (d) {
    case TiDirection::idUp: {
        // Upward, the uncovered strip runs from the old edge q down to the new edge r, and the
        // band lies just below r. For example, H=16, p=3 and v=4 give q=6 and r=8: rows 6 to 7 are
        // uncovered and the band starts at row 8.
        const int q = RoundEven(H * from), r = RoundEven(H * to);
        uncovered = MakeRect(0, q, W, r - q);
        band = MakeRect(0, r, W, size);
        break;
    }
    case TiDirection::idRight: {
        // Rightward, the edge moves left from the right side: r is the old edge and q the new one,
        // and the band lies left of q. For example, W=16, p=1 and v=2 give r=14 and q=12, so
        // columns 12 to 13 are uncovered and the band ends at column 11.
        const int r = RoundEven(W * (1 - from)), q = RoundEven(W * (1 - to));
        uncovered = MakeRect(q, 0, r - q, H);
        band = MakeRect(q - size, 0, size, H);
        break;
    }
    case TiDirection::idDown: {
        // Downward mirrors idRight on rows: the edge climbs from the bottom and the band sits
        // above the new edge q.
        const int r = RoundEven(H * (1 - from)), q = RoundEven(H * (1 - to));
        uncovered = MakeRect(0, q, W, r - q);
        band = MakeRect(0, q - size, W, size);
        break;
    }
    case TiDirection::idLeft: {
        // Leftward mirrors idUp on columns, with the band to the right of the new edge r.
        const int q = RoundEven(W * from), r = RoundEven(W * to);
        uncovered = MakeRect(q, 0, r - q, H);
        band = MakeRect(r, 0, size, H);
        break;
    }
    }
    // The next step's copy overwrites any band pixels that fall inside its strip. Band pixels
    // beyond that strip stay in the cache until a later strip reaches them.
    cache.Put(T, uncovered, uncovered.Left, uncovered.Top, all);
    // With no size, or at the last step when the whole target is uncovered, no band is drawn.
    if (size > 0 && v < kSteps)
        cache.Fill(band, kBandColor, all);
}

} // namespace

TEST(CoverTest, EachStepUncoversMoreOfTheTargetBehindTheBand)
{
    for (const TPair& pair : kPairs) {
        auto source = MakePicture(pair.SW, pair.SH, 1);
        auto target = MakePicture(pair.TW, pair.TH, 2);
        const TModel S = TModel::Of(*source), T = TModel::Of(*target);
        for (TiDirection direction : kDirections) {
            // Size 0 checks the frames without any band. The other sizes give a thin band and a
            // thick one.
            for (int size : {0, 2, 30}) {
                TiTransitionCover transition;
                Prepare(transition, direction, size, kSteps, source.get(), target.get());
                // The test starts the transition before stepping; the expected cache then starts
                // as the source.
                transition.Start();
                // The cache starts as the source; each step changes it.
                TModel cache = S;
                // Step 0 applies no CoverStep, so its expected frame is the plain source. Later
                // steps build on the model one step at a time, just as the transition's cache
                // does.
                for (int v = 0; v <= kSteps; ++v) {
                    transition.SetStep(v);
                    if (v > 0)
                        CoverStep(cache, T, direction, v - 1, v, size);
                    const std::string label = std::string(pair.Name) + " size " +
                                              std::to_string(size) + " " +
                                              Label("cover", direction, v, kSteps);
                    // Marker pixels stand for anything the transition leaves unpainted. The cache
                    // is put at the drawing target's origin and clipped to the target's size.
                    TModel onTarget(kTargetW, kTargetH, kMarker);
                    onTarget.PutWhole(cache, 0, 0, MakeRect(0, 0, kTargetW, kTargetH));
                    EXPECT_FRAME(PaintedOnDC(transition, kTargetW, kTargetH), onTarget, label);
                    TModel inRect(kBufferW, kBufferH, kMarker);
                    // In a buffer, the cache appears at the rectangle's corner, cut to the smaller
                    // of the cache's size and the rectangle's size.
                    inRect.Put(cache, MakeRect(0, 0, std::min(cache.W, kRect.Width), std::min(cache.H, kRect.Height)),
                               kRect.Left, kRect.Top, kRect);
                    EXPECT_FRAME(PaintedInBuffer(transition, kBufferW, kBufferH, kRect), inRect, label);
                }
            }
        }
    }
}

TEST(CoverTest, AStepRepaintsWhatItChangedOnAnEngineControlAndTheWholeOfAnyOtherControl)
{
    auto source = MakePicture(12, 10, 1);
    auto target = MakePicture(12, 10, 2);
    for (TiDirection direction : kDirections) {
        TRecordingControl owner(12, 10);
        TiTransitionCover transition;
        Prepare(transition, direction, 3, kSteps, source.get(), target.get());
        transition.SetOwner(&owner);
        transition.Start();
        // This is the frame right after Start, the baseline the first step is compared against.
        TModel before = PaintedInBuffer(transition, 12, 10, MakeRect(0, 0, 12, 10));
        for (int v = 1; v <= kSteps; ++v) {
            // Clearing the recorded repaints first means each step is judged only by what that
            // step invalidated.
            owner.Forget();
            transition.SetStep(v);
            const TModel after = PaintedInBuffer(transition, 12, 10, MakeRect(0, 0, 12, 10));
            EXPECT_TRUE(ChangesRepainted(before, after, owner)) << Label("cover", direction, v, kSteps);
            // An engine control must only get rectangle repaints from a step, never a whole
            // repaint.
            EXPECT_EQ(owner.Wholes, 0);
            before = after;
        }
    }
    // A control that is not an engine control is repainted whole, once a step.
    TPlainControl plain;
    // Only the pictures and owner are set here; steps, size and direction stay at their defaults.
    TiTransitionCover transition;
    transition.SetSource(source.get());
    transition.SetTarget(target.get());
    transition.SetOwner(&plain);
    transition.Start();
    transition.SetStep(3);
    EXPECT_EQ(plain.Wholes, 1);
    // Setting the same step again must not repaint, so the count stays at 1.
    transition.SetStep(3); // unchanged: nothing to repaint
    EXPECT_EQ(plain.Wholes, 1);
}

// --- Cover twice ---

namespace {

// The frame of step s in the rectangle: the first half wipes the source away,
// the second wipes the target in, the bar at the moving edge.
void CoverTwiceFrame(TModel& m, const TModel* S, const TModel* T, TiDirection d, int s, int size)
{
    const int n = kSteps;
    // With n=8, steps 0 to 3 show the source and steps 4 to 8 show the target.
    const bool first = 2 * s < n;
    const TModel* picture = first ? S : T;
    // A missing picture leaves the whole frame as marker, with no bar either.
    if (!picture)
        return;
    const TModel& I = *picture;
    const int x = kRect.Left, y = kRect.Top, w = kRect.Width, h = kRect.Height;
    const int shownW = std::min(I.W, w), shownH = std::min(I.H, h);
    // A rises from 0 to L over the first half and falls back from L to 0 over the second. For
    // example, with L=12 and n=8, s=1 gives 3, s=2 gives 6 and s=5 gives 9.
    auto A = [&](int L) { return first ? RoundEven(2.0 * s * L / n) : RoundEven((2 - 2.0 * s / n) * L); };
    // B is A's complement: it falls from L to 0 over the first half and rises from 0 to L over the
    // second. With L=12, s=1 gives 9 and s=5 gives 3.
    auto B = [&](int L) { return first ? RoundEven((1 - 2.0 * s / n) * L) : RoundEven(L * (2.0 * s / n - 1)); };
    // Only at the exact middle step, possible only when n is even (s=4 of 8), is the bar shifted
    // by its own size. At that step the image edge (A or B of the target) sits at the far side, so
    // the shift pulls the bar back inside the rectangle; at every other step the shift is zero.
    const int middle = 2 * s == n ? size : 0;
    TRect bar;
    switch (d) {
    case TiDirection::idUp: {
        const int t = A(I.H);
        m.Put(I, MakeRect(0, t, shownW, shownH - t), x, y + t, kRect);
        bar = MakeRect(x, y + t - middle, w, size);
        break;
    }
    case TiDirection::idRight: {
        // Clamping keeps the copied width inside the part of the picture the rectangle shows.
        const int e = std::min(B(I.W), shownW);
        m.Put(I, MakeRect(0, 0, e, shownH), x, y, kRect);
        // Here the bar sits just inside the edge, ending at x+e, unless the middle shift moves it.
        bar = MakeRect(x + e - size + middle, y, size, h);
        break;
    }
    case TiDirection::idDown: {
        const int g = std::min(B(I.H), shownH);
        m.Put(I, MakeRect(0, 0, shownW, g), x, y, kRect);
        bar = MakeRect(x, y + g - size + middle, w, size);
        break;
    }
    case TiDirection::idLeft: {
        const int l = A(I.W);
        m.Put(I, MakeRect(l, 0, shownW - l, shownH), x + l, y, kRect);
        bar = MakeRect(x + l - middle, y, size, h);
        break;
    }
    }
    // The bar is skipped when its size is 0 and at the final step.
    if (size > 0 && s < n)
        m.Fill(bar, kBandColor, kRect);
}

} // namespace

TEST(CoverTwiceTest, TheSourceIsWipedAwayThenTheTargetWipedInWithABarAtTheEdge)
{
    for (const TPair& pair : kPairs) {
        auto source = MakePicture(pair.SW, pair.SH, 1);
        auto target = MakePicture(pair.TW, pair.TH, 2);
        const TModel S = TModel::Of(*source), T = TModel::Of(*target);
        for (TiDirection direction : kDirections) {
            for (int size : {0, 1, 3}) {
                TiTransitionCoverTwice transition;
                Prepare(transition, direction, size, kSteps, source.get(), target.get());
                // Step 10 lies beyond kSteps and is clamped to 8 for the expected frame, so it
                // must look like the last step.
                for (int step : {0, 1, 3, 4, 5, 7, 8, 10}) {
                    transition.SetStep(step);
                    TModel expected(kBufferW, kBufferH, kMarker);
                    CoverTwiceFrame(expected, &S, &T, direction, std::min(step, kSteps), size);
                    EXPECT_FRAME(PaintedInBuffer(transition, kBufferW, kBufferH, kRect), expected,
                                 std::string(pair.Name) + " size " + std::to_string(size) + " " +
                                     Label("cover twice", direction, step, kSteps));
                }
                // Nothing at all on a drawing target.
                EXPECT_FRAME(PaintedOnDC(transition, kTargetW, kTargetH),
                             TModel(kTargetW, kTargetH, kMarker), "cover twice on a drawing target");
            }
        }
    }
}

TEST(CoverTwiceTest, AMissingPictureLeavesItsHalfEmpty)
{
    auto target = MakePicture(12, 10, 2);
    const TModel T = TModel::Of(*target);
    // The direction is never set, so this test expects the default direction to paint like idLeft.
    TiTransitionCoverTwice transition;
    transition.SetSteps(kSteps);
    transition.SetSize(2);
    transition.SetColor(kBandColor);
    transition.SetTarget(target.get());
    // Step 1 falls in the empty source half, so it expects marker only. Step 6 falls in the target
    // half.
    for (int step : {1, 6}) {
        transition.SetStep(step);
        TModel expected(kBufferW, kBufferH, kMarker);
        CoverTwiceFrame(expected, nullptr, &T, TiDirection::idLeft, step, 2);
        EXPECT_FRAME(PaintedInBuffer(transition, kBufferW, kBufferH, kRect), expected,
                     Label("cover twice without source", TiDirection::idLeft, step, kSteps));
    }
}

TEST(CoverTwiceTest, EveryStepRepaintsWhatChangedOfItsOwner)
{
    auto source = MakePicture(12, 10, 1);
    auto target = MakePicture(12, 10, 2);
    const TRect whole = MakeRect(0, 0, 12, 10);
    for (int steps : {7, 8}) { // the middle falls between steps and on a step
        for (TiDirection direction : kDirections) {
            TRecordingControl owner(12, 10);
            TiTransitionCoverTwice transition;
            Prepare(transition, direction, 2, steps, source.get(), target.get());
            transition.SetOwner(&owner);
            // The baseline is taken without calling Start, unlike the cover test.
            TModel before = PaintedInBuffer(transition, 12, 10, whole);
            for (int v = 1; v <= steps; ++v) {
                owner.Forget();
                transition.SetStep(v);
                const TModel after = PaintedInBuffer(transition, 12, 10, whole);
                EXPECT_TRUE(ChangesRepainted(before, after, owner))
                    << Label("cover twice", direction, v, steps);
                before = after;
            }
        }
    }
}
