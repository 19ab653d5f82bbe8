// Transitions that move pictures or reveal them in strips: push, eject,
// hide and lines. On a drawing target the pictures keep their own sizes; in
// a buffer they move within the given rectangle.

#include "core/iFunctions.h"
#include "imaging/iBitmapsOld.h"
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
    switch (Direction()) {
    case TiDirection::idUp: {
        const int32_t c = Round(p.SH * (1 - f));
        CopyToDC(dc, *p.S, PictureRows(*p.S, 0, c), 0, p.SH - c);
        CopyToDC(dc, *p.T, PictureRows(*p.T, c, p.TH), 0, 0);
        break;
    }
    case TiDirection::idRight: {
        const int32_t c = Round(p.SW * f);
        CopyToDC(dc, *p.S, PictureColumns(*p.S, c, p.SW), 0, 0);
        CopyToDC(dc, *p.T, PictureColumns(*p.T, 0, c), p.TW - c, 0);
        break;
    }
    case TiDirection::idDown: {
        const int32_t c = Round(p.SH * f);
        CopyToDC(dc, *p.S, PictureRows(*p.S, c, p.SH), 0, 0);
        CopyToDC(dc, *p.T, PictureRows(*p.T, 0, c), 0, p.TH - c);
        break;
    }
    case TiDirection::idLeft: {
        const int32_t c = Round(p.SW * (1 - f));
        CopyToDC(dc, *p.S, PictureColumns(*p.S, 0, c), p.SW - c, 0);
        CopyToDC(dc, *p.T, PictureColumns(*p.T, c, p.TW), 0, 0);
        break;
    }
    }
}

void TiTransitionPush::PaintToBuffer(TiBitmap24& buffer, const TRect& rect)
{
    const double f = PaintFrame().Fraction();
    const int32_t x = rect.Left, y = rect.Top, w = rect.Width, h = rect.Height;
    switch (Direction()) {
    case TiDirection::idUp: {
        const int32_t off = Round(h * f);
        DrawWhole(buffer, Source(), x, y + off);
        DrawWhole(buffer, Target(), x, y + off - h);
        break;
    }
    case TiDirection::idRight: {
        const int32_t off = Round(w * (1 - f));
        DrawWhole(buffer, Source(), x + off - w, y);
        DrawWhole(buffer, Target(), x + off, y);
        break;
    }
    case TiDirection::idDown: {
        const int32_t off = Round(h * (1 - f));
        DrawWhole(buffer, Source(), x, y + off - h);
        DrawWhole(buffer, Target(), x, y + off);
        break;
    }
    case TiDirection::idLeft: {
        const int32_t off = Round(w * f);
        DrawWhole(buffer, Source(), x + off, y);
        DrawWhole(buffer, Target(), x + off - w, y);
        break;
    }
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
    switch (Direction()) {
    case TiDirection::idUp: {
        const int32_t d = Round(p.SH * (1 - f));
        CopyToDC(dc, *p.T, PictureRows(*p.T, d, p.TH), 0, 0);
        break;
    }
    case TiDirection::idRight: {
        const int32_t e = Round(p.SW * f);
        CopyToDC(dc, *p.T, PictureColumns(*p.T, 0, e), p.TW - e, 0);
        break;
    }
    case TiDirection::idDown: {
        const int32_t e = Round(p.SH * f);
        CopyToDC(dc, *p.T, PictureRows(*p.T, 0, e), 0, p.TH - e);
        break;
    }
    case TiDirection::idLeft: {
        const int32_t e = Round(p.SW * (1 - f));
        CopyToDC(dc, *p.T, PictureColumns(*p.T, e, p.TW), 0, 0);
        break;
    }
    }
}

void TiTransitionEject::PaintToBuffer(TiBitmap24& buffer, const TRect& rect)
{
    const TPictures p(Source(), Target());
    const double f = PaintFrame().Fraction();
    const int32_t x = rect.Left, y = rect.Top, w = rect.Width, h = rect.Height;
    // The part of the source not yet covered stays in place.
    switch (Direction()) {
    case TiDirection::idUp: {
        const int32_t e = Round(h * (1 - f));
        if (p.S)
            CopyToBuffer(buffer, *p.S, PictureRows(*p.S, 0, e), x, y);
        DrawWhole(buffer, p.T, x, y + e);
        break;
    }
    case TiDirection::idRight: {
        const int32_t e = Round(w * f);
        if (p.S)
            CopyToBuffer(buffer, *p.S, PictureColumns(*p.S, e, w), x + e, y);
        DrawWhole(buffer, p.T, x + e - w, y);
        break;
    }
    case TiDirection::idDown: {
        const int32_t e = Round(h * f);
        if (p.S)
            CopyToBuffer(buffer, *p.S, PictureRows(*p.S, e, h), x, y + e);
        DrawWhole(buffer, p.T, x, y + e - h);
        break;
    }
    case TiDirection::idLeft: {
        const int32_t e = Round(w * (1 - f));
        if (p.S)
            CopyToBuffer(buffer, *p.S, PictureColumns(*p.S, 0, e), x, y);
        DrawWhole(buffer, p.T, x + e, y);
        break;
    }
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
    switch (Direction()) {
    case TiDirection::idUp: {
        const int32_t c = Round(p.SH * f);
        CopyToDC(dc, *p.S, PictureRows(*p.S, c, p.SH), 0, 0);
        CopyToDC(dc, *p.T, PictureRows(*p.T, p.TH - c, p.TH), 0, p.TH - c);
        break;
    }
    case TiDirection::idRight: {
        const int32_t c = Round(p.SW * f);
        CopyToDC(dc, *p.S, PictureColumns(*p.S, 0, p.SW - c), c, 0);
        CopyToDC(dc, *p.T, PictureColumns(*p.T, 0, c), 0, 0);
        break;
    }
    case TiDirection::idDown: {
        const int32_t c = Round(p.SH * f);
        CopyToDC(dc, *p.S, PictureRows(*p.S, 0, p.SH - c), 0, c);
        CopyToDC(dc, *p.T, PictureRows(*p.T, 0, c), 0, 0);
        break;
    }
    case TiDirection::idLeft: {
        const int32_t c = Round(p.SW * f);
        CopyToDC(dc, *p.S, PictureColumns(*p.S, c, p.SW), 0, 0);
        CopyToDC(dc, *p.T, PictureColumns(*p.T, p.TW - c, p.TW), p.TW - c, 0);
        break;
    }
    }
}

void TiTransitionHide::PaintToBuffer(TiBitmap24& buffer, const TRect& rect)
{
    const TPictures p(Source(), Target());
    if (!p.Both())
        return;
    const double f = PaintFrame().Fraction();
    const int32_t x = rect.Left, y = rect.Top;
    switch (Direction()) {
    case TiDirection::idUp: {
        const int32_t e = Round(p.SH * (1 - f));
        DrawWhole(buffer, p.S, x, y + e - p.SH);
        CopyToBuffer(buffer, *p.T, PictureRows(*p.T, e, p.TH), x, y + e);
        break;
    }
    case TiDirection::idRight: {
        const int32_t e = Round(p.SW * f);
        DrawWhole(buffer, p.S, x + e, y);
        CopyToBuffer(buffer, *p.T, PictureColumns(*p.T, 0, e), x, y);
        break;
    }
    case TiDirection::idDown: {
        const int32_t e = Round(p.SH * f);
        DrawWhole(buffer, p.S, x, y + e);
        CopyToBuffer(buffer, *p.T, PictureRows(*p.T, 0, e), x, y);
        break;
    }
    case TiDirection::idLeft: {
        const int32_t e = Round(p.SW * (1 - f));
        DrawWhole(buffer, p.S, x + e - p.SW, y);
        CopyToBuffer(buffer, *p.T, PictureColumns(*p.T, e, p.TW), x + e, y);
        break;
    }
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
    const bool rows = Direction() == TiDirection::idUp || Direction() == TiDirection::idDown;
    const int32_t bands = std::max(1, size_);
    const int32_t across = rows ? t->VisibleHeight() : t->VisibleWidth();
    // A picture narrower than the band count gets bands of one pixel.
    const int32_t band = std::max(1, across / bands);
    // The strip that appeared since the step before, within a band.
    int32_t first, end;
    if (Direction() == TiDirection::idUp || Direction() == TiDirection::idLeft) {
        first = Round(double(int64_t(s - 1) * band) / n);
        end = Round(band * (double(s) / n));
    } else {
        first = Round((1 - double(s) / n) * band);
        end = Round(band * (1 - double(s - 1) / n));
    }
    // Bands follow one another to the far edge: what is left after the last
    // whole band gets its strips too, however wide it is.
    for (int64_t at = first; at < across; at += band) {
        if (rows)
            CopyToDC(dc, *t, PictureRows(*t, int32_t(at), int32_t(at) + end - first), 0, int32_t(at));
        else
            CopyToDC(dc, *t, PictureColumns(*t, int32_t(at), int32_t(at) + end - first), int32_t(at), 0);
    }
}

void TiTransitionLines::PaintToBuffer(TiBitmap24& buffer, const TRect& rect)
{
    const TPictures p(Source(), Target());
    if (!p.Both())
        return;
    const TiTransitionFrame frame = PaintFrame();
    const int32_t x = rect.Left, y = rect.Top, w = rect.Width, h = rect.Height;
    const int32_t period = std::max(1, size_);
    const int32_t thick = Round(double(int64_t(frame.Step) * period) / frame.Steps);
    p.S->Draw(buffer, x, y);
    if (thick <= 0)
        return;
    switch (Direction()) {
    case TiDirection::idUp:
        for (int64_t at = 0; at < h; at += period)
            CopyToBuffer(buffer, *p.T, PictureRows(*p.T, int32_t(at), int32_t(at) + thick), x, y + int32_t(at));
        break;
    case TiDirection::idLeft:
        for (int64_t at = 0; at < w; at += period)
            CopyToBuffer(buffer, *p.T, PictureColumns(*p.T, int32_t(at), int32_t(at) + thick), x + int32_t(at), y);
        break;
    case TiDirection::idRight:
        for (int64_t at = w; at >= 0; at -= period)
            CopyToBuffer(buffer, *p.T, PictureColumns(*p.T, int32_t(at) - thick, int32_t(at)),
                         x + int32_t(at) - thick, y);
        break;
    case TiDirection::idDown:
        for (int64_t at = h; at >= 0; at -= period)
            CopyToBuffer(buffer, *p.T, PictureRows(*p.T, int32_t(at) - thick, int32_t(at)), x,
                         y + int32_t(at) - thick);
        break;
    }
}
