/*
 * Builds and paints the coverage mask of TiEffectTextImage. BuildMask draws the text in black on a
 * white 8-bit picture Scale times the size of the room inside the margins, then reduces it into
 * mask_. TextChanged, LoadMedia and BoundsChanged rebuild the mask; BoundsChanged does so only for
 * a size other than maskFor_. UnloadMedia drops it. FitFrame lets the inherited FitText measure
 * with the same scaled font and room. Paint draws the mask in ShadowColor when Shadow is set, then
 * in Color.
 */
#include "pages/iEffectTextImages.h"

#include "imaging/iBitmapsOld.h"
#include "platform/Canvases.h"
#include "platform/Idents.h"
#include "components/Properties.h"

const TClassInfo& TiEffectTextImage::StaticClassInfo()
{
    static const TClassInfo info = TClassInfo::Make<TiEffectTextImage>("TiEffectTextImage", {
        Property("Color", &TControl::Color, &TControl::SetColor).WithIdents(&ColorIdents()),
        Property("Smooth", &TiEffectTextImage::Smooth, &TiEffectTextImage::SetSmooth),
    });
    return info;
}

TiEffectTextImage::TiEffectTextImage(TComponent* owner) : TiEffectText(owner)
{
    SetColor(clWindow);
}

TiEffectTextImage::~TiEffectTextImage() = default;

void TiEffectTextImage::SetSmooth(uint8_t value)
{
    if (value == smooth_)
        return;
    smooth_ = value;
    TextChanged();
    Invalidate();
}

// --- The coverage mask ---

TSize TiEffectTextImage::TextRoom() const
{
    // Margins that take the whole width or height leave an empty room, and BuildMask makes no mask
    // then; e.g. Width 20 with TextMarginX 10 gives 2*10 >= 20.
    if (2 * TextMarginX() >= Width() || 2 * TextMarginY() >= Height())
        return {};
    return {Width() - 2 * TextMarginX(), Height() - 2 * TextMarginY()};
}

TFont TiEffectTextImage::ScaledFont() const
{
    TFont font = TextFont();
    font.SetHeight(font.Height() * Scale());
    return font;
}

void TiEffectTextImage::BuildMask()
{
    mask_.reset();
    // Recorded even when no mask results, so BoundsChanged does not rebuild again for the same
    // size.
    maskFor_ = {Width(), Height()};
    const TSize room = TextRoom();
    if (room.Width == 0 || Text().empty())
        return;
    const int scale = Scale();
    TiBitmap8 large;
    large.SetUseDIBSection(true);
    large.SetSize(room.Width * scale, room.Height * scale);
    if (large.IsEmpty() || !large.DC())
        return;
    large.Fill(255);
    TFont font = ScaledFont();
    font.SetColor(clBlack);
    DrawTextOn(*large.DC(), MakeRect(0, 0, large.Width(), large.Height()), Text(), font, TextFormat());
    mask_ = std::make_unique<TiBitmap8>();
    mask_->SetSize(room.Width, room.Height);
    // Each mask pixel is reduced from a scale-by-scale block of the large picture; with Smooth 4,
    // a 100x20 room is drawn at 400x80.
    mask_->Downsample(large, scale);
}

void TiEffectTextImage::TextChanged()
{
    if (IsLoaded())
        BuildMask();
    else
        mask_.reset();
}

void TiEffectTextImage::BoundsChanged()
{
    TiEffectText::BoundsChanged();
    if (IsLoaded() && (maskFor_.Width != Width() || maskFor_.Height != Height()))
        BuildMask();
}

void TiEffectTextImage::LoadMedia(TiLoader*)
{
    BuildMask();
}

void TiEffectTextImage::UnloadMedia()
{
    mask_.reset();
}

TiEffectText::TFitFrame TiEffectTextImage::FitFrame() const
{
    const TSize room = TextRoom();
    const int scale = Scale();
    return {ScaledFont(), room.Width * scale, room.Width * scale, room.Height * scale};
}

// --- Drawing ---

void TiEffectTextImage::Paint(TiBitmap24& buffer)
{
    if (!mask_)
        return;
    const int x = Left() + TextMarginX();
    const int y = Top() + TextMarginY();
    if (Shadow()) {
        const TPoint shift = ShadowShift();
        buffer.DrawColorMask(*mask_, ShadowColor(), x + shift.X, y + shift.Y);
    }
    const TPoint shift = TextShift();
    buffer.DrawColorMask(*mask_, Color(), x + shift.X, y + shift.Y);
}
