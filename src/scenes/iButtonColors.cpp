#include "scenes/iButtonColors.h"

#include "components/Properties.h"
#include "platform/Idents.h"

#include <cmath>

namespace {

// One published colour and transparency per state.
template <TiButtonState S>
TColor ColorOf(TiButtonColor* button)
{
    return button->StateColor(S);
}
template <TiButtonState S>
void ColorSet(TiButtonColor* button, TColor color)
{
    button->SetStateColor(S, color);
}
template <TiButtonState S>
uint8_t AlphaOf(TiButtonColor* button)
{
    return button->StateAlpha(S);
}
template <TiButtonState S>
void AlphaSet(TiButtonColor* button, uint8_t alpha)
{
    button->SetStateAlpha(S, alpha);
}

template <TiButtonState S>
TPropertyInfo ColorProperty(const char* name)
{
    TPropertyInfo info;
    info.Name = name;
    info.Kind = TPropertyKind::pkInteger;
    info.GetOrdinal = [](TPersistent* o) { return int64_t(ColorOf<S>(static_cast<TiButtonColor*>(o))); };
    info.SetOrdinal = [](TPersistent* o, int64_t v) { ColorSet<S>(static_cast<TiButtonColor*>(o), TColor(v)); };
    return std::move(info).WithIdents(&ColorIdents());
}

template <TiButtonState S>
TPropertyInfo AlphaProperty(const char* name)
{
    TPropertyInfo info;
    info.Name = name;
    info.Kind = TPropertyKind::pkInteger;
    info.GetOrdinal = [](TPersistent* o) { return int64_t(AlphaOf<S>(static_cast<TiButtonColor*>(o))); };
    info.SetOrdinal = [](TPersistent* o, int64_t v) { AlphaSet<S>(static_cast<TiButtonColor*>(o), uint8_t(v)); };
    return info;
}

} // namespace

const TClassInfo& TiButtonColorFill::StaticClassInfo()
{
    static const TClassInfo info = TClassInfo::Make<TiButtonColorFill>("TiButtonColorFill", {});
    return info;
}

const TClassInfo& TiButtonColor::StaticClassInfo()
{
    using S = TiButtonState;
    using C = TiButtonColor;
    static const TClassInfo info = TClassInfo::Make<C>("TiButtonColor", {
        Property("Fill", &C::Fill),
        Property("MouseHitGraphic", &C::MouseHitGraphic, &C::SetMouseHitGraphic),
        ColorProperty<S::ibEnabled>("ColorEnabled"),
        ColorProperty<S::ibEnabledHovered>("ColorEnabledHovered"),
        ColorProperty<S::ibPressed>("ColorPressed"),
        ColorProperty<S::ibPressedHovered>("ColorPressedHovered"),
        ColorProperty<S::ibDisabled>("ColorDisabled"),
        ColorProperty<S::ibDisabledPressed>("ColorDisabledPressed"),
        AlphaProperty<S::ibEnabled>("AlphaEnabled"),
        AlphaProperty<S::ibEnabledHovered>("AlphaEnabledHovered"),
        AlphaProperty<S::ibPressed>("AlphaPressed"),
        AlphaProperty<S::ibPressedHovered>("AlphaPressedHovered"),
        AlphaProperty<S::ibDisabled>("AlphaDisabled"),
        AlphaProperty<S::ibDisabledPressed>("AlphaDisabledPressed"),
    });
    return info;
}

TiButtonColor::TiButtonColor(TComponent* owner) : TiButtonAbstract(owner)
{
    fill_.SetChangeHandler(this, [this] {
        ChangeGuarded(changing_, [this] {
            StateChanged();
            BoundsUpdate();
            Invalidate(false);
        });
    });
}

TiButtonColor::~TiButtonColor()
{
    fill_.SetChangeHandler(nullptr, nullptr);
    if (Prepared())
        DoPrepareOff();
}

void TiButtonColor::SetStateColor(TiButtonState state, TColor color)
{
    colors_[int(state)] = color;
    if (state == ButtonState())
        StateChanged();
}

void TiButtonColor::SetStateAlpha(TiButtonState state, uint8_t alpha)
{
    alphas_[int(state)] = alpha;
    if (state == ButtonState())
        StateChanged();
}

void TiButtonColor::StateChanged()
{
    TiButtonAbstract::StateChanged();
    TiGraphic& graphic = fill_.Effective();
    const int state = int(ButtonState());
    graphic.SetFillColor(colors_[state]);
    graphic.SetFillAlpha(alphas_[state]);
    // A shared graphic tells only its first fill; this button redraws.
    Invalidate(false);
}

bool TiButtonColor::GraphicHit(TiPointReal point) const
{
    const TPoint at{int32_t(std::lround(point.X)), int32_t(std::lround(point.Y))};
    return fill_.Effective().AlphaAt(at) < 128;
}

bool TiButtonColor::DoPrepareOn()
{
    return FillPrepareFor(fill_, *this);
}

void TiButtonColor::DoPrepareOff()
{
    FillUnprepare(fill_);
}

TiPointReal TiButtonColor::NaturalSize() const
{
    return FillNaturalSize(fill_);
}

void TiButtonColor::BoundsUpdate()
{
    TiButtonAbstract::BoundsUpdate();
    FillPlace(fill_, *this);
}

void TiButtonColor::DoFrameRender()
{
    // Buttons sharing a gallery graphic each draw it in their own colour.
    if (fill_.Gallery()) {
        TiGraphic& graphic = fill_.Effective();
        const int state = int(ButtonState());
        const bool was = changing_;
        changing_ = true;
        graphic.SetFillColor(colors_[state]);
        graphic.SetFillAlpha(alphas_[state]);
        changing_ = was;
    }
    FillRender(fill_, *this);
}
