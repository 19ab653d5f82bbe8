// Fades: the cross-fade and the fade through a colour. Both compose the
// whole frame each time (on a drawing target in a picture of their own,
// copied in one block).

#include "imaging/iBitmapsOld.h"
#include "pages/TransitionParts.h"
#include "pages/iTransitions.h"

// --- Alpha: cross-fade ---

const TClassInfo& TiTransitionAlpha::StaticClassInfo()
{
    static const TClassInfo info = TClassInfo::Make<TiTransitionAlpha>("TiTransitionAlpha", {});
    return info;
}

TiTransitionAlpha::TiTransitionAlpha() : composed_(std::make_unique<TiBitmap24>())
{
    SetSteps(15);
}

TiTransitionAlpha::~TiTransitionAlpha() = default;

TiBitmap24* TiTransitionAlpha::ComposeFrom(const TiBitmap24* picture)
{
    // Kept from frame to frame: a picture of the same size is only copied over.
    return CopyPicture(*composed_, picture, Target()) ? composed_.get() : nullptr;
}

void TiTransitionAlpha::ShowComposed(TCanvas& dc)
{
    CopyToDC(dc, *composed_, composed_->VisibleRect(), 0, 0);
}

void TiTransitionAlpha::PaintToDC(TCanvas& dc)
{
    TiBitmap24* composed = ComposeFrom(Source());
    if (!composed)
        return;
    if (const TiBitmap24* target = Target())
        composed->DrawAlpha(*target, uint8_t(255 - PaintFrame().Scaled(255)), 0, 0);
    ShowComposed(dc);
}

void TiTransitionAlpha::PaintToBuffer(TiBitmap24& buffer, const TRect& rect)
{
    const TiTransitionFrame frame = PaintFrame();
    const TiBitmap24* source = Source();
    const TiBitmap24* target = Target();
    if (source && target)
        source->Draw(buffer, rect.Left, rect.Top);
    else if (source)
        buffer.DrawAlpha(*source, uint8_t(frame.Scaled(255)), rect.Left, rect.Top);
    if (target)
        buffer.DrawAlpha(*target, uint8_t(255 - frame.Scaled(255)), rect.Left, rect.Top);
}

// --- Color: fade through a colour ---

const TClassInfo& TiTransitionColor::StaticClassInfo()
{
    static const TClassInfo info = TClassInfo::Make<TiTransitionColor>("TiTransitionColor", {});
    return info;
}

TiTransitionColor::TFade TiTransitionColor::FadeAt(const TiTransitionFrame& frame) const
{
    TiBitmap24* source = Source();
    TiBitmap24* target = Target();
    if (source && target) {
        // Into the colour over the first half, out of it over the second:
        // at the middle the picture is the colour alone.
        if (frame.FirstHalf())
            return {source, uint8_t(255 - frame.Scaled(510))};
        const TiTransitionFrame rest{frame.Steps - frame.Step, frame.Steps};
        return {target, uint8_t(255 - rest.Scaled(510))};
    }
    if (source)
        return {source, uint8_t(255 - frame.Scaled(255))};
    if (target)
        return {target, uint8_t(frame.Scaled(255))};
    return {};
}

void TiTransitionColor::PaintToDC(TCanvas& dc)
{
    const TFade fade = FadeAt(PaintFrame());
    if (!fade.Picture)
        return;
    TiBitmap24* composed = ComposeFrom(fade.Picture);
    composed->FillAlpha(color_, fade.Alpha);
    ShowComposed(dc);
}

void TiTransitionColor::PaintToBuffer(TiBitmap24& buffer, const TRect& rect)
{
    if (!Source() || !Target())
        return;
    const TFade fade = FadeAt(PaintFrame());
    fade.Picture->Draw(buffer, rect.Left, rect.Top);
    buffer.FillRectAlpha(rect, color_, fade.Alpha);
}
