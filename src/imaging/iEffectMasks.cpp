#include "imaging/iEffectMasks.h"

#include "imaging/iBitmapsOld.h"
#include "components/Properties.h"

#include <exception>

const TClassInfo& TiEffectMask::StaticClassInfo()
{
    static const TClassInfo info = TClassInfo::Make<TiEffectMask>("TiEffectMask", {
        Property("CoordinateParent", &TiEffectMask::CoordinateParent, &TiEffectMask::SetCoordinateParent),
        Property("Alpha", &TiEffectMask::Alpha, &TiEffectMask::SetAlpha),
        Property("FileName", &TiEffectMask::FileName, &TiEffectMask::SetFileName),
    });
    return info;
}

TiEffectMask::TiEffectMask() = default;
TiEffectMask::~TiEffectMask() = default;

void TiEffectMask::SetAlpha(uint8_t value)
{
    if (value == alpha_)
        return;
    const bool crossesZero = (value == 0) != (alpha_ == 0);
    if (crossesZero && mask_)
        mask_->Invert();
    alpha_ = value;
    Changed();
}

int32_t TiEffectMask::ImageWidth() const
{
    return mask_ ? mask_->VisibleWidth() : 0;
}

int32_t TiEffectMask::ImageHeight() const
{
    return mask_ ? mask_->VisibleHeight() : 0;
}

void TiEffectMask::Load(TiLoader* loader)
{
    if (Loaded())
        return;
    mask_.reset();
    if (!FileName().empty()) {
        try {
            mask_ = std::make_unique<TiBitmap8>();
            LoadPicture(*mask_, loader);
            if (mask_->IsEmpty())
                mask_.reset();
            else if (alpha_ == 0)
                mask_->Invert();
        } catch (const std::exception&) {
            // An unreadable mask is left out; the effect draws unmasked.
            mask_.reset();
        }
    }
    TiEffectLayer::Load(loader);
}

void TiEffectMask::Unload()
{
    TiEffectLayer::Unload();
    mask_.reset();
}

void TiEffectMask::Paint(TiBitmap24& buffer, const TRect& rect, int32_t tileOffsetY,
                         int32_t tileOffsetX)
{
    if (!paintCallback_ || alpha_ == 255)
        return;
    if (!mask_ && alpha_ == 0) {
        paintCallback_(buffer, rect);
        return;
    }

    // Keep what lies underneath, then let the content paint over it.
    const TRect clip = DrawableArea(buffer);
    TiBitmap24 backup;
    backup.SetSize(clip.Width, clip.Height);
    buffer.Draw(backup, clip, 0, 0);
    paintCallback_(buffer, rect);

    // The drawing rectangle inside the copies, and the part of the mask
    // that falls on it.
    const TRect inCopy = MakeRect(SaturateToInt32(int64_t(rect.Left) - clip.Left),
                                  SaturateToInt32(int64_t(rect.Top) - clip.Top), rect.Width, rect.Height);
    int64_t maskLeft = int64_t(tileOffsetX) - OffsetX();
    int64_t maskTop = int64_t(tileOffsetY) - OffsetY();
    if (CoordinateParent()) {
        maskLeft += rect.Left;
        maskTop += rect.Top;
    }
    const TRect inMask =
        MakeRect(SaturateToInt32(maskLeft), SaturateToInt32(maskTop), rect.Width, rect.Height);

    if (mask_ && alpha_ > 0) {
        // Take the content out, restore the underlying picture and blend
        // the content back through the mask with the extra transparency.
        TiBitmap24 content;
        content.SetSize(clip.Width, clip.Height);
        buffer.Draw(content, clip, 0, 0);
        backup.Draw(buffer, backup.VisibleRect(), clip.Left, clip.Top);
        buffer.DrawMaskedAlpha(content, *mask_, rect.Left, rect.Top, inCopy, inMask, alpha_);
    } else if (mask_) {
        // The mask is held inverted: blending the underlying picture back
        // through it keeps the content where the file is black.
        buffer.DrawMasked(backup, *mask_, rect.Left, rect.Top, inCopy, inMask);
    } else {
        buffer.DrawAlpha(backup, uint8_t(255 - alpha_), rect.Left, rect.Top, inCopy);
    }
}
