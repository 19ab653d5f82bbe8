// Push, eject, hide and lines: every direction's frames at chosen steps,
// on a drawing target and in a buffer rectangle, pixel for pixel against the
// frames drawn from the formulas; pictures of equal and of different sizes.
#include "TransitionFixtures.h"

#include <algorithm>
#include <functional>

using namespace transitions;

namespace {

// With eight steps, f = step / 8 is exact in binary, for example 0.375 at step 3, so the only
// rounding in the expected frames comes from RoundEven.
constexpr int kSteps = 8;
// Steps around the ends and the middle, and one beyond the last (painted as
// the last).
constexpr int kChosenSteps[] = {0, 1, 3, 4, 5, 7, 8, 11};

// The expected frame: s of n over the marker, given the two pictures, the
// rectangle (for buffers) and the clip.
using TExpected = std::function<void(TModel& frame, const TModel& S, const TModel& T,
                                     TiDirection direction, double f, const TRect& clip)>;

// Each check runs every pair of pictures, every direction and every chosen step. The expected
// frame starts filled with kMarker, so any pixel the formula leaves alone must also be left
// untouched by the transition.
class MoveStylesTest : public testing::Test {
protected:
    // Paints every pair, direction and chosen step and compares.
    template<class Transition>
    void CheckOnDC(const char* style, const TExpected& expected)
    {
        // On a drawing target, the frame is kTargetW by kTargetH and the clip is that whole frame.
        Check<Transition>(style, expected, true);
    }
    template<class Transition>
    void CheckInBuffer(const char* style, const TExpected& expected)
    {
        // In a buffer, the frame is kBufferW by kBufferH and both the transition and the formula
        // are clipped to kRect, so the marker must remain everywhere outside it.
        Check<Transition>(style, expected, false);
    }

private:
    template<class Transition>
    void Check(const char* style, const TExpected& expected, bool onDC)
    {
        for (const TPair& pair : kPairs) {
            // Seeds 1 and 2 give the source and the target different pixels, so a pixel taken from
            // the wrong picture fails the comparison.
            auto source = MakePicture(pair.SW, pair.SH, 1);
            auto target = MakePicture(pair.TW, pair.TH, 2);
            const TModel S = TModel::Of(*source), T = TModel::Of(*target);
            for (TiDirection direction : kDirections) {
                // A fresh transition is made for each direction and reused across the chosen
                // steps, with only SetStep changing, so each painted frame must follow from the
                // current step alone.
                Transition transition;
                transition.SetDirection(direction);
                transition.SetSteps(kSteps);
                transition.SetSource(source.get());
                transition.SetTarget(target.get());
                for (int step : kChosenSteps) {
                    transition.SetStep(step);
                    // Step 11 gives min(11, 8) / 8 = 1, the same f as step 8, so a step past the
                    // end is expected to paint the last frame.
                    const double f = double(std::min(step, kSteps)) / kSteps;
                    const std::string label = std::string(pair.Name) + " " +
                                              Label(style, direction, step, kSteps);
                    if (onDC) {
                        // The formula writes into the marker-filled frame, and EXPECT_FRAME
                        // compares it pixel for pixel with what the transition painted.
                        TModel frame(kTargetW, kTargetH, kMarker);
                        expected(frame, S, T, direction, f, MakeRect(0, 0, kTargetW, kTargetH));
                        EXPECT_FRAME(PaintedOnDC(transition, kTargetW, kTargetH), frame, label);
                    } else {
                        TModel frame(kBufferW, kBufferH, kMarker);
                        expected(frame, S, T, direction, f, kRect);
                        EXPECT_FRAME(PaintedInBuffer(transition, kBufferW, kBufferH, kRect), frame,
                                     label);
                    }
                }
            }
        }
    }
};

// Lines with Size 3.
struct TLinesOfThree : TiTransitionLines {
    TLinesOfThree() { SetSize(3); }
};

// Makes a full-width strip from row first up to, but not including, row end. Its height is end -
// first, which is zero when the two are equal, as happens at step 0 of the lines formulas.
TRect Rows(const TModel& picture, int first, int end)
{
    return MakeRect(0, first, picture.W, end - first);
}

// Makes a full-height strip of columns from first up to end; its width is end - first.
TRect Columns(const TModel& picture, int first, int end)
{
    return MakeRect(first, 0, end - first, picture.H);
}

} // namespace

TEST_F(MoveStylesTest, PushOnADrawingTargetMovesBothPicturesAwayFromTheSideTheTargetEnters)
{
    CheckOnDC<TiTransitionPush>("push", [](TModel& m, const TModel& S, const TModel& T,
                                           TiDirection d, double f, const TRect& all) {
        switch (d) {
        case TiDirection::idUp: {
            // The cut c is taken from the source's height and is also used to cut the target, so
            // with pictures of different sizes the target follows the source. For example, with
            // S.H = 40 at step 4, f = 0.5 and c = RoundEven(20) = 20: the source's top 20 rows go
            // to y = 20 and the target's rows from 20 onward go to y = 0.
            const int c = RoundEven(S.H * (1 - f));
            m.Put(S, Rows(S, 0, c), 0, S.H - c, all);
            m.Put(T, Rows(T, c, T.H), 0, 0, all);
            break;
        }
        case TiDirection::idRight: {
            // At f = 1, c = S.W, so no source columns remain and the target's first S.W columns
            // are drawn from x = T.W - S.W.
            const int c = RoundEven(S.W * f);
            m.Put(S, Columns(S, c, S.W), 0, 0, all);
            m.Put(T, Columns(T, 0, c), T.W - c, 0, all);
            break;
        }
        case TiDirection::idDown: {
            const int c = RoundEven(S.H * f);
            m.Put(S, Rows(S, c, S.H), 0, 0, all);
            m.Put(T, Rows(T, 0, c), 0, T.H - c, all);
            break;
        }
        case TiDirection::idLeft: {
            const int c = RoundEven(S.W * (1 - f));
            m.Put(S, Columns(S, 0, c), S.W - c, 0, all);
            m.Put(T, Columns(T, c, T.W), 0, 0, all);
            break;
        }
        }
    });
}

TEST_F(MoveStylesTest, PushInABufferMovesBothWholePicturesWithinTheRectangle)
{
    CheckInBuffer<TiTransitionPush>("push", [](TModel& m, const TModel& S, const TModel& T,
                                               TiDirection d, double f, const TRect& r) {
        // Offsets here come from the rectangle's size, not from the pictures', and whole pictures
        // are placed, leaving Put's clip r to cut whatever falls outside. For example, with h = 8
        // and f = 0.5, o = 4: the source sits 4 rows lower and the target starts at y - 4, so its
        // upper half is clipped.
        const int x = r.Left, y = r.Top, w = r.Width, h = r.Height;
        switch (d) {
        case TiDirection::idUp: {
            const int o = RoundEven(h * f);
            m.PutWhole(S, x, y + o, r);
            m.PutWhole(T, x, y + o - h, r);
            break;
        }
        case TiDirection::idRight: {
            // With 1 - f, the offset at f = 0 is o = w, which puts the target entirely to the
            // right of the rectangle and the source at x.
            const int o = RoundEven(w * (1 - f));
            m.PutWhole(S, x + o - w, y, r);
            m.PutWhole(T, x + o, y, r);
            break;
        }
        case TiDirection::idDown: {
            const int o = RoundEven(h * (1 - f));
            m.PutWhole(S, x, y + o - h, r);
            m.PutWhole(T, x, y + o, r);
            break;
        }
        case TiDirection::idLeft: {
            const int o = RoundEven(w * f);
            m.PutWhole(S, x + o, y, r);
            m.PutWhole(T, x + o - w, y, r);
            break;
        }
        }
    });
}

TEST_F(MoveStylesTest, EjectOnADrawingTargetDrawsOnlyTheIncomingTargetSizedByTheSource)
{
    CheckOnDC<TiTransitionEject>("eject", [](TModel& m, const TModel& S, const TModel& T,
                                             TiDirection d, double f, const TRect& all) {
        switch (d) {
        case TiDirection::idUp:
            // Only the target is drawn, so the model keeps the marker wherever the source would
            // be. At f = 0 the strip starts at row S.H, so with equal sizes nothing is drawn.
            m.Put(T, Rows(T, RoundEven(S.H * (1 - f)), T.H), 0, 0, all);
            break;
        case TiDirection::idRight: {
            // e grows with f from the source's width, and the target's first e columns are placed
            // against its right edge at T.W - e.
            const int e = RoundEven(S.W * f);
            m.Put(T, Columns(T, 0, e), T.W - e, 0, all);
            break;
        }
        case TiDirection::idDown: {
            const int e = RoundEven(S.H * f);
            m.Put(T, Rows(T, 0, e), 0, T.H - e, all);
            break;
        }
        case TiDirection::idLeft:
            m.Put(T, Columns(T, RoundEven(S.W * (1 - f)), T.W), 0, 0, all);
            break;
        }
    });
}

TEST_F(MoveStylesTest, EjectInABufferKeepsTheUncoveredSourceAndSlidesTheTargetInFromTheOtherSide)
{
    CheckInBuffer<TiTransitionEject>("eject", [](TModel& m, const TModel& S, const TModel& T,
                                                 TiDirection d, double f, const TRect& r) {
        const int x = r.Left, y = r.Top, w = r.Width, h = r.Height;
        switch (d) {
        case TiDirection::idUp: {
            // The top e rows of the source stay in place and the whole target begins at row e
            // below them, clipped by r. For example, h = 8 and f = 0.25 give e = RoundEven(6) = 6.
            const int e = RoundEven(h * (1 - f));
            m.Put(S, Rows(S, 0, e), x, y, r);
            m.PutWhole(T, x, y + e, r);
            break;
        }
        case TiDirection::idRight: {
            // The source's columns from g onward are drawn at x + g, that is, where they already
            // were, while the whole target ends at x + g.
            const int g = RoundEven(w * f);
            m.Put(S, Columns(S, g, w), x + g, y, r);
            m.PutWhole(T, x + g - w, y, r);
            break;
        }
        case TiDirection::idDown: {
            const int g = RoundEven(h * f);
            m.Put(S, Rows(S, g, h), x, y + g, r);
            m.PutWhole(T, x, y + g - h, r);
            break;
        }
        case TiDirection::idLeft: {
            const int e = RoundEven(w * (1 - f));
            m.Put(S, Columns(S, 0, e), x, y, r);
            m.PutWhole(T, x + e, y, r);
            break;
        }
        }
    });
}

TEST_F(MoveStylesTest, HideOnADrawingTargetSlidesTheSourceAwayOverTheStillTarget)
{
    CheckOnDC<TiTransitionHide>("hide", [](TModel& m, const TModel& S, const TModel& T,
                                           TiDirection d, double f, const TRect& all) {
        switch (d) {
        case TiDirection::idUp: {
            // The source shifts up by c, and the target's bottom c rows appear in place at T.H -
            // c. That position is measured from the target's height, while c comes from the
            // source's.
            const int c = RoundEven(S.H * f);
            m.Put(S, Rows(S, c, S.H), 0, 0, all);
            m.Put(T, Rows(T, T.H - c, T.H), 0, T.H - c, all);
            break;
        }
        case TiDirection::idRight: {
            const int c = RoundEven(S.W * f);
            // The source moves right by c and its last c columns leave the frame, while the
            // target's first c columns appear in place at the left.
            m.Put(S, Columns(S, 0, S.W - c), c, 0, all);
            m.Put(T, Columns(T, 0, c), 0, 0, all);
            break;
        }
        case TiDirection::idDown: {
            const int c = RoundEven(S.H * f);
            m.Put(S, Rows(S, 0, S.H - c), 0, c, all);
            m.Put(T, Rows(T, 0, c), 0, 0, all);
            break;
        }
        case TiDirection::idLeft: {
            const int c = RoundEven(S.W * f);
            m.Put(S, Columns(S, c, S.W), 0, 0, all);
            m.Put(T, Columns(T, T.W - c, T.W), T.W - c, 0, all);
            break;
        }
        }
    });
}

TEST_F(MoveStylesTest, HideInABufferMovesTheWholeSourceAndUncoversTheTargetInPlace)
{
    CheckInBuffer<TiTransitionHide>("hide", [](TModel& m, const TModel& S, const TModel& T,
                                               TiDirection d, double f, const TRect& r) {
        // Unlike the push and eject buffer formulas, this one uses the pictures' sizes S.H and
        // S.W; only the position x, y is taken from r.
        const int x = r.Left, y = r.Top;
        switch (d) {
        case TiDirection::idUp: {
            const int e = RoundEven(S.H * (1 - f));
            // For example, S.H = 10 and f = 0.5 give e = 5: the whole source is drawn from y - 5,
            // and the target's rows from 5 onward are drawn at y + 5.
            m.PutWhole(S, x, y + e - S.H, r);
            m.Put(T, Rows(T, e, T.H), x, y + e, r);
            break;
        }
        case TiDirection::idRight: {
            const int e = RoundEven(S.W * f);
            m.PutWhole(S, x + e, y, r);
            m.Put(T, Columns(T, 0, e), x, y, r);
            break;
        }
        case TiDirection::idDown: {
            const int e = RoundEven(S.H * f);
            m.PutWhole(S, x, y + e, r);
            m.Put(T, Rows(T, 0, e), x, y, r);
            break;
        }
        case TiDirection::idLeft: {
            const int e = RoundEven(S.W * (1 - f));
            m.PutWhole(S, x + e - S.W, y, r);
            m.Put(T, Columns(T, e, T.W), x + e, y, r);
            break;
        }
        }
    });
}

TEST_F(MoveStylesTest, LinesInABufferGrowStripsOfTheTargetOneEveryBandPeriod)
{
    // Size 3 is the band period in pixels.
    CheckInBuffer<TLinesOfThree>("lines", [](TModel& m, const TModel& S, const TModel& T,
                                                  TiDirection d, double f, const TRect& r) {
        const int x = r.Left, y = r.Top, w = r.Width, h = r.Height, size = 3;
        // s recovers min(step, 8), because f * 8 is exact. t is the grown part of each period: s =
        // 8 gives t = 3, the whole period, and s = 0 gives t = 0, leaving only the source.
        const int s = RoundEven(f * kSteps);
        const int t = RoundEven(double(s * size) / kSteps);
        // The whole source is laid down first as the background, and the target strips are drawn
        // over it.
        m.PutWhole(S, x, y, r);
        switch (d) {
        case TiDirection::idUp:
            // For up and left, each strip starts at a multiple of 3. For right and down, the loops
            // start at the far edge p = w or h and end each strip at p, so the periods line up
            // with that side instead.
            for (int p = 0; p < h; p += size)
                m.Put(T, Rows(T, p, p + t), x, y + p, r);
            break;
        case TiDirection::idLeft:
            for (int p = 0; p < w; p += size)
                m.Put(T, Columns(T, p, p + t), x + p, y, r);
            break;
        case TiDirection::idRight:
            for (int p = w; p >= 0; p -= size)
                m.Put(T, Columns(T, p - t, p), x + p - t, y, r);
            break;
        case TiDirection::idDown:
            for (int p = h; p >= 0; p -= size)
                m.Put(T, Rows(T, p - t, p), x, y + p - t, r);
            break;
        }
    });
}

TEST_F(MoveStylesTest, LinesOnADrawingTargetDrawOnlyTheStripsThatAppearedSinceTheStepBefore)
{
    // Size 3 is the number of bands.
    CheckOnDC<TLinesOfThree>("lines", [](TModel& m, const TModel&, const TModel& T,
                                              TiDirection d, double f, const TRect& all) {
        // s recovers the step from f. The formulas use only s and s - 1, so each frame holds only
        // the strips that appeared since the step before.
        const int s = RoundEven(f * kSteps), n = kSteps, bands = 3;
        if (s == 0)
            return; // the first frame shows the source alone
        const bool rows = d == TiDirection::idUp || d == TiDirection::idDown;
        // Integer division can leave a remainder. For example, T.H = 26 with 3 bands gives b = 8
        // and leaves 2 rows at the end, which the loop below still reaches at 24 because 24 < 26.
        const int b = (rows ? T.H : T.W) / bands;
        int from, size;
        if (d == TiDirection::idUp || d == TiDirection::idLeft) {
            // Each strip lies between the previous step's share and this step's share of a band.
            // For example, with b = 8: s = 1 gives from = 0 and size = 1, and s = 8 gives from = 7
            // and size = 8 - 7 = 1.
            from = RoundEven(double((s - 1) * b) / n);
            size = RoundEven(b * (double(s) / n)) - from;
        } else {
            // Counted backward from each band's far end. For example, with b = 8 and s = 1: from =
            // RoundEven(7) = 7 and size = RoundEven(8) - 7 = 1.
            from = RoundEven((1 - double(s) / n) * b);
            size = RoundEven(b * (1 - double(s - 1) / n)) - from;
        }
        const int across = rows ? T.H : T.W;
        // Starting at from and stepping by b across the whole picture means the remainder past
        // bands * b also gets its strip, clipped by Put.
        for (int at = from; at < across; at += b) {
            if (rows)
                m.Put(T, Rows(T, at, at + size), 0, at, all);
            else
                m.Put(T, Columns(T, at, at + size), at, 0, all);
        }
    });
}

TEST(LinesTest, OnADrawingTargetTheStripsOfAllStepsMakeUpTheWholeTarget)
{
    // The target keeps what earlier frames drew: after the last frame it
    // shows the target everywhere, the remainder band included.
    auto source = MakePicture(13, 11, 1);
    // A 13 by 11 picture is not divisible by 3 or 4 bands, so a remainder is left. 13 bands equal
    // the width and exceed the height, and 40 bands exceed both.
    auto target = MakePicture(13, 11, 2);
    for (TiDirection direction : kDirections) {
        for (int bands : {1, 3, 4, 13, 40}) {
            TiTransitionLines transition;
            transition.SetDirection(direction);
            transition.SetSize(bands);
            transition.SetSteps(7);
            transition.SetSource(source.get());
            transition.SetTarget(target.get());
            // The canvas draws onto a copy of the source, so each frame lands on top of what the
            // earlier frames left.
            auto shown = CopyOf(*source);
            TMemoryCanvas canvas(shown->PixelRows());
            // Steps 0 through 7 are painted once each and in order; together they must cover the
            // whole picture by the last one.
            for (int step = 0; step <= 7; ++step) {
                transition.SetStep(step);
                transition.PaintToDC(canvas);
            }
            EXPECT_FRAME(TModel::Of(*shown), TModel::Of(*target),
                         Label("lines", direction, 7, 7) + " bands " + std::to_string(bands));
        }
    }
}
