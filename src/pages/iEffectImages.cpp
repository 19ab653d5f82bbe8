/*
 * Shows one effect, with optional automatic sizing, a hit area shaped by the mask, and panning.
 * The effect is adopted as a part in the constructor, loaded through LoadEffect and painted into
 * the control's bounds. Panning moves the effect's bitmap layer, its mask layer or both, as
 * ScrollBitmap and ScrollMask choose. It runs inside ChangePart, so only this control redraws. The
 * first chosen layer gives the reported scroll position.
 */
#include "pages/iEffectImages.h"

#include "imaging/iBitmapsOld.h"
#include "components/Properties.h"

namespace {

// How opaque a mask shows its effect at a pixel, whichever way the mask
// holds its picture (inverted while its Alpha is 0).
constexpr int kOpaqueEnough = 192;

} // namespace

const TClassInfo& TiEffectImage::StaticClassInfo()
{
    static const TClassInfo info = TClassInfo::Make<TiEffectImage>("TiEffectImage", {
        Property("Effect", &TiEffectImage::effect_),
        Property("MaskShape", &TiEffectImage::MaskShape, &TiEffectImage::SetMaskShape),
        Property("AutoWidth", &TiEffectImage::AutoWidth, &TiEffectImage::SetAutoWidth),
        Property("AutoHeight", &TiEffectImage::AutoHeight, &TiEffectImage::SetAutoHeight),
        Property("ScrollBitmap", &TiEffectImage::ScrollBitmap, &TiEffectImage::SetScrollBitmap),
        Property("ScrollMask", &TiEffectImage::ScrollMask, &TiEffectImage::SetScrollMask),
    });
    return info;
}

TiEffectImage::TiEffectImage(TComponent* owner) : TiEffectControl(owner)
{
    // The effect is adopted at construction, so it already points at the parent when the control
    // is placed.
    AdoptPart(effect_);
}

// --- Size ---

void TiEffectImage::SetAutoWidth(bool value)
{
    autoWidth_ = value;
    ApplyAutoSize();
}

void TiEffectImage::SetAutoHeight(bool value)
{
    autoHeight_ = value;
    ApplyAutoSize();
}

void TiEffectImage::ApplyAutoSize()
{
    // A side takes the picture's size only when its flag is set and that size is positive. With no
    // picture loaded, the size is 0 and the current Width or Height stays. Example: AutoWidth
    // alone with a 320 x 200 picture gives width 320 and keeps the height.
    const int width = effect_.Bitmap()->ImageWidth();
    const int height = effect_.Bitmap()->ImageHeight();
    SetBounds(Left(), Top(), autoWidth_ && width > 0 ? width : Width(),
              autoHeight_ && height > 0 ? height : Height());
}

// --- Media and drawing ---

void TiEffectImage::LoadMedia(TiLoader* loader)
{
    LoadEffect(effect_, loader);
    // Sizing runs after loading, so the new picture's size applies.
    ApplyAutoSize();
}

void TiEffectImage::UnloadMedia()
{
    effect_.Unload();
}

void TiEffectImage::Paint(TiBitmap24& buffer)
{
    effect_.Paint(buffer, BoundsRect());
}

bool TiEffectImage::HitTest(int x, int y) const
{
    if (!TiEffectControl::HitTest(x, y))
        return false;
    // Without MaskShape, every point inside the bounds hits; the same holds when there is no mask
    // picture.
    if (!maskShape_)
        return true;
    const TiEffectMask& mask = *effect_.Mask();
    const TiBitmap8* picture = mask.MaskImage();
    if (!picture)
        return true;
    // x and y are used as picture coordinates, and a point outside the picture misses.
    if (picture->IsEmpty() || x < 0 || y < 0 || x >= picture->Width() || y >= picture->Height())
        return false;
    const int held = picture->PixelAt(x, y);
    // Example: with Alpha 0, a pixel of 200 gives opacity 200, which hits. With any other Alpha,
    // the same pixel gives 55, which misses.
    const int opacity = mask.Alpha() == 0 ? held : 255 - held;
    return opacity >= kOpaqueEnough;
}

// --- Panning ---

std::vector<TiEffectLayer*> TiEffectImage::PannedLayers() const
{
    std::vector<TiEffectLayer*> layers;
    if (scrollBitmap_)
        layers.push_back(effect_.Bitmap());
    if (scrollMask_)
        layers.push_back(effect_.Mask());
    return layers;
}

template<class F>
void TiEffectImage::PanLayers(F&& move)
{
    const std::vector<TiEffectLayer*> layers = PannedLayers();
    // With no chosen layer, ChangePart is skipped, so nothing redraws.
    if (layers.empty())
        return;
    ChangePart(effect_, [&] {
        for (TiEffectLayer* layer : layers)
            move(*layer);
    });
}

bool TiEffectImage::CanScroll() const
{
    return TiEffectControl::CanScroll() || scrollBitmap_ || scrollMask_;
}

void TiEffectImage::ClampScroll(int& dx, int& dy, TiScrollBorder border)
{
    TiEffectControl::ClampScroll(dx, dy, border);
    // Each panned layer may narrow dx and dy further after the base clamp.
    for (TiEffectLayer* layer : PannedLayers())
        layer->ClampImageScroll(dx, dy, Width(), Height(), static_cast<int>(border));
}

void TiEffectImage::ScrollBy(int& dx, int& dy, TiScrollBorder border)
{
    TiEffectControl::ScrollBy(dx, dy, border);
    // The base may change dx and dy through the references, and the layers move by what remains.
    if (dx != 0 || dy != 0)
        PanLayers([&](TiEffectLayer& layer) { layer.MoveBy(dx, dy); });
}

int TiEffectImage::GetScrollX() const
{
    const std::vector<TiEffectLayer*> layers = PannedLayers();
    return layers.empty() ? 0 : layers.front()->OffsetX();
}

int TiEffectImage::GetScrollY() const
{
    const std::vector<TiEffectLayer*> layers = PannedLayers();
    return layers.empty() ? 0 : layers.front()->OffsetY();
}

void TiEffectImage::SetScrollX(int value)
{
    PanLayers([value](TiEffectLayer& layer) { layer.SetOffsetX(value); });
}

void TiEffectImage::SetScrollY(int value)
{
    PanLayers([value](TiEffectLayer& layer) { layer.SetOffsetY(value); });
}

void TiEffectImage::BeforeShow()
{
    TiEffectControl::BeforeShow();
    // Panning returns to the origin each time the control is shown.
    PanLayers([](TiEffectLayer& layer) {
        layer.SetOffsetX(0);
        layer.SetOffsetY(0);
    });
}

// --- Transparency ---

uint8_t TiEffectImage::GetActionAlpha() const
{
    return effect_.Mask()->Alpha();
}

void TiEffectImage::SetActionAlpha(uint8_t alpha)
{
    // Going through ChangePart redraws only this control, not the window's whole area.
    ChangePart(effect_, [&] { effect_.Mask()->SetAlpha(alpha); });
}
