/*
 * Composes an effect from three parts it owns. The constructor points the mask's paint callback at
 * PaintContent, so Paint hands all drawing to the mask, which calls back for the fill, picture and
 * filters and then blends that result over what lay underneath. Container changes go to all three
 * parts, but loading and unloading go only to the bitmap and the mask. Paint and PaintContent
 * compute the same tile offsets from TileX and TileY, so the picture and the mask shift together.
 */
#include "imaging/iEffects.h"

#include "imaging/iBitmapsOld.h"
#include "platform/Idents.h"
#include "components/Properties.h"

const TClassInfo& TiEffect::StaticClassInfo()
{
    static const TClassInfo info = TClassInfo::Make<TiEffect>("TiEffect", {
        Property("Bitmap", &TiEffect::Bitmap),
        Property("FX", &TiEffect::FX),
        Property("Mask", &TiEffect::Mask),
        Property("FillBackground", &TiEffect::FillBackground, &TiEffect::SetFillBackground),
        Property("FillColor", &TiEffect::FillColor, &TiEffect::SetFillColor).WithIdents(&ColorIdents()),
        Property("TileX", &TiEffect::TileX, &TiEffect::SetTileX),
        Property("TileY", &TiEffect::TileY, &TiEffect::SetTileY),
    });
    return info;
}

TiEffect::TiEffect()
{
    mask_.SetPaintCallback(MakeMethod<&TiEffect::PaintContent>(this));
}

void TiEffect::SetFillBackground(bool value)
{
    fillBackground_ = value;
    Changed();
}

void TiEffect::SetFillColor(TColor value)
{
    fillColor_ = value;
    Changed();
}

void TiEffect::SetTileX(int32_t value)
{
    tileX_ = value;
    // A tile change is announced through the bitmap, not through the effect's own Changed.
    bitmap_.Changed();
}

void TiEffect::SetTileY(int32_t value)
{
    tileY_ = value;
    bitmap_.Changed();
}

void TiEffect::SetContainer(TWinControl* container)
{
    TiPersistent::SetContainer(container);
    bitmap_.SetContainer(container);
    fx_.SetContainer(container);
    mask_.SetContainer(container);
}

void TiEffect::Load(TiLoader* loader)
{
    bitmap_.Load(loader);
    mask_.Load(loader);
    TiPersistent::Load(loader);
}

void TiEffect::Unload()
{
    TiPersistent::Unload();
    bitmap_.Unload();
    mask_.Unload();
}

int32_t TiEffect::TileOffsetX(const TRect& rect) const
{
    // Example: TileX 2 with a 40-wide rectangle gives 80. The product is formed in 64 bits and
    // saturated, so a huge TileX cannot wrap around.
    return SaturateToInt32(int64_t(tileX_) * rect.Width);
}

int32_t TiEffect::TileOffsetY(const TRect& rect) const
{
    return SaturateToInt32(int64_t(tileY_) * rect.Height);
}

void TiEffect::Paint(TiBitmap24& buffer, const TRect& rect)
{
    mask_.Paint(buffer, rect, TileOffsetY(rect), TileOffsetX(rect));
}

void TiEffect::PaintContent(TiBitmap24& buffer, const TRect& rect)
{
    if (fillBackground_)
        buffer.FillRect(rect, fillColor_);
    bitmap_.Paint(buffer, rect, TileOffsetY(rect), TileOffsetX(rect));
    fx_.Apply(buffer, rect);
}
