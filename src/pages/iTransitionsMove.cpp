// Transitions that move pictures or reveal them in strips: push, eject,
// hide and lines. On a drawing target the pictures keep their own sizes; in
// a buffer they move within the given rectangle.

#include "core/iFunctions.h"
#include "imaging/iBitmapsOld.h"
#include "pages/TransitionAxes.h"
#include "pages/TransitionParts.h"
#include "pages/iTransitions.h"

#include <algorithm>

namespace {

// The two pictures with their visible sizes.
struct TPictures {
    TiBitmap24* S;
    TiBitmap24* T;
    int32_t SW = 0, SH = 0, TW = 0, TH = 0;

    TPictures(TiBitmap24* source, TiBitmap24* target) : S(source), T(target)
    {
        if (S) {
            SW = S->VisibleWidth();
            SH = S->VisibleHeight();
        }
        if (T) {
            TW = T->VisibleWidth();
            TH = T->VisibleHeight();
        }
    }
    bool Both() const { return S && T; }
};

// A whole picture into the buffer, when there is one.
void DrawWhole(TiBitmap24& buffer, const TiBitmap24* picture, int32_t x, int32_t y)
{
    if (picture)
        picture->Draw(buffer, x, y);
}

// The pieces below place things at a distance along the transition's axis:
// on a drawing target from its corner, in a buffer from the rectangle's.

// The picture's slice [first, end) along the axis, to at on the drawing target.
void SliceToDC(TCanvas& dc, const TTransitionAxis& axis, TiBitmap24& picture, int32_t first, int32_t end,
               int32_t at)
{
    CopyToDC(dc, picture, axis.Slice(picture, first, end), axis.X(0, at), axis.Y(0, at));
}

// The picture's slice [first, end) along the axis, to at in the buffer's rectangle.
void SliceToBuffer(TiBitmap24& buffer, const TRect& rect, const TTransitionAxis& axis, const TiBitmap24& picture,
                   int32_t first, int32_t end, int32_t at)
{
    CopyToBuffer(buffer, picture, axis.Slice(picture, first, end), axis.X(rect.Left, at), axis.Y(rect.Top, at));
}

// A whole picture, when there is one, to at in the buffer's rectangle.
void WholeToBuffer(TiBitmap24& buffer, const TRect& rect, const TTransitionAxis& axis, const TiBitmap24* picture,
                   int32_t at)
{
    DrawWhole(buffer, picture, axis.X(rect.Left, at), axis.Y(rect.Top, at));
}

} // namespace

// --- Push: both pictures move ---

const TClassInfo& TiTransitionPush::StaticClassInfo()
{
    static const TClassInfo info = TClassInfo::Make<TiTransitionPush>("TiTransitionPush", {});
    return info;
}

void TiTransitionPush::PaintToDC(TCanvas& dc)
{
    const TPictures p(Source(), Target());
    if (!p.Both())
        return;
    const double f = PaintFrame().Fraction();
    const TTransitionAxis axis(Direction());
    const int32_t ls = axis.Length(*p.S), lt = axis.Length(*p.T);
    // c: where the source is cut, measured on the source.
    if (axis.Forward()) {
        const int32_t c = Round(ls * f);
        SliceToDC(dc, axis, *p.S, c, ls, 0);
        SliceToDC(dc, axis, *p.T, 0, c, lt - c);
    } else {
        const int32_t c = Round(ls * (1 - f));
        SliceToDC(dc, axis, *p.S, 0, c, ls - c);
        SliceToDC(dc, axis, *p.T, c, lt, 0);
    }
}

void TiTransitionPush::PaintToBuffer(TiBitmap24& buffer, const TRect& rect)
{
    const double f = PaintFrame().Fraction();
    const TTransitionAxis axis(Direction());
    const int32_t l = axis.Along(rect.Width, rect.Height);
    // off: where the target meets the source, from the rectangle's start.
    if (axis.Forward()) {
        const int32_t off = Round(l * (1 - f));
        WholeToBuffer(buffer, rect, axis, Source(), off - l);
        WholeToBuffer(buffer, rect, axis, Target(), off);
    } else {
        const int32_t off = Round(l * f);
        WholeToBuffer(buffer, rect, axis, Source(), off);
        WholeToBuffer(buffer, rect, axis, Target(), off - l);
    }
}

// --- Eject: the target slides in over the source ---

const TClassInfo& TiTransitionEject::StaticClassInfo()
{
    static const TClassInfo info = TClassInfo::Make<TiTransitionEject>("TiTransitionEject", {});
    return info;
}

void TiTransitionEject::PaintToDC(TCanvas& dc)
{
    // The source's size drives the movement.
    const TPictures p(Source(), Target());
    if (!p.Both())
        return;
    const double f = PaintFrame().Fraction();
    const TTransitionAxis axis(Direction());
    const int32_t ls = axis.Length(*p.S), lt = axis.Length(*p.T);
    if (axis.Forward()) {
        const int32_t e = Round(ls * f);
        SliceToDC(dc, axis, *p.T, 0, e, lt - e);
    } else {
        const int32_t e = Round(ls * (1 - f));
        SliceToDC(dc, axis, *p.T, e, lt, 0);
    }
}

void TiTransitionEject::PaintToBuffer(TiBitmap24& buffer, const TRect& rect)
{
    const TPictures p(Source(), Target());
    const double f = PaintFrame().Fraction();
    const TTransitionAxis axis(Direction());
    const int32_t l = axis.Along(rect.Width, rect.Height);
    // The part of the source not yet covered stays in place; e: the target's edge.
    if (axis.Forward()) {
        const int32_t e = Round(l * f);
        if (p.S)
            SliceToBuffer(buffer, rect, axis, *p.S, e, l, e);
        WholeToBuffer(buffer, rect, axis, p.T, e - l);
    } else {
        const int32_t e = Round(l * (1 - f));
        if (p.S)
            SliceToBuffer(buffer, rect, axis, *p.S, 0, e, 0);
        WholeToBuffer(buffer, rect, axis, p.T, e);
    }
}

// --- Hide: the source slides away, uncovering the target ---

const TClassInfo& TiTransitionHide::StaticClassInfo()
{
    static const TClassInfo info = TClassInfo::Make<TiTransitionHide>("TiTransitionHide", {});
    return info;
}

void TiTransitionHide::PaintToDC(TCanvas& dc)
{
    const TPictures p(Source(), Target());
    if (!p.Both())
        return;
    const double f = PaintFrame().Fraction();
    const TTransitionAxis axis(Direction());
    const int32_t ls = axis.Length(*p.S), lt = axis.Length(*p.T);
    // c: how far the source has gone.
    const int32_t c = Round(ls * f);
    if (axis.Forward()) {
        SliceToDC(dc, axis, *p.S, 0, ls - c, c);
        SliceToDC(dc, axis, *p.T, 0, c, 0);
    } else {
        SliceToDC(dc, axis, *p.S, c, ls, 0);
        SliceToDC(dc, axis, *p.T, lt - c, lt, lt - c);
    }
}

void TiTransitionHide::PaintToBuffer(TiBitmap24& buffer, const TRect& rect)
{
    const TPictures p(Source(), Target());
    if (!p.Both())
        return;
    const double f = PaintFrame().Fraction();
    const TTransitionAxis axis(Direction());
    const int32_t ls = axis.Length(*p.S), lt = axis.Length(*p.T);
    // e: the source's trailing edge.
    if (axis.Forward()) {
        const int32_t e = Round(ls * f);
        WholeToBuffer(buffer, rect, axis, p.S, e);
        SliceToBuffer(buffer, rect, axis, *p.T, 0, e, 0);
    } else {
        const int32_t e = Round(ls * (1 - f));
        WholeToBuffer(buffer, rect, axis, p.S, e - ls);
        SliceToBuffer(buffer, rect, axis, *p.T, e, lt, e);
    }
}

// --- Lines: the target appears in parallel bands ---

const TClassInfo& TiTransitionLines::StaticClassInfo()
{
    static const TClassInfo info = TClassInfo::Make<TiTransitionLines>("TiTransitionLines", {});
    return info;
}

TiTransitionLines::TiTransitionLines()
{
    SetSteps(15);
}

void TiTransitionLines::PaintToDC(TCanvas& dc)
{
    TiBitmap24* t = Target();
    const TiTransitionFrame frame = PaintFrame();
    // Frame 0 shows the source alone: no strip has appeared yet.
    if (!t || frame.Step == 0)
        return;
    const int32_t s = frame.Step, n = frame.Steps;
    const TTransitionAxis axis(Direction());
    const int32_t bands = std::max(1, size_);
    const int32_t across = axis.Length(*t);
    // A picture narrower than the band count gets bands of one pixel.
    const int32_t band = std::max(1, across / bands);
    // The strip that appeared since the step before, within a band.
    int32_t first, end;
    if (!axis.Forward()) {
        first = Round(double(int64_t(s - 1) * band) / n);
        end = Round(band * (double(s) / n));
    } else {
        first = Round((1 - double(s) / n) * band);
        end = Round(band * (1 - double(s - 1) / n));
    }
    // Bands follow one another to the far edge: what is left after the last
    // whole band gets its strips too, however wide it is.
    for (int64_t at = first; at < across; at += band)
        SliceToDC(dc, axis, *t, int32_t(at), int32_t(at) + end - first, int32_t(at));
}

void TiTransitionLines::PaintToBuffer(TiBitmap24& buffer, const TRect& rect)
{
    const TPictures p(Source(), Target());
    if (!p.Both())
        return;
    const TiTransitionFrame frame = PaintFrame();
    const int32_t period = std::max(1, size_);
    const int32_t thick = Round(double(int64_t(frame.Step) * period) / frame.Steps);
    p.S->Draw(buffer, rect.Left, rect.Top);
    if (thick <= 0)
        return;
    const TTransitionAxis axis(Direction());
    const int32_t l = axis.Along(rect.Width, rect.Height);
    // The bands grow from their edges on the side the transition comes from.
    if (axis.Forward()) {
        for (int64_t at = l; at >= 0; at -= period)
            SliceToBuffer(buffer, rect, axis, *p.T, int32_t(at) - thick, int32_t(at), int32_t(at) - thick);
    } else {
        for (int64_t at = 0; at < l; at += period)
            SliceToBuffer(buffer, rect, axis, *p.T, int32_t(at), int32_t(at) + thick, int32_t(at));
    }
}
