/*
 * Publishes a button's colour and transparency for each state as properties, and applies them to
 * its fill. Each of the six states indexes colors_ and alphas_. StateChanged copies the current
 * state's pair into the fill's own graphic. A shared gallery graphic is left alone there;
 * DoFrameRender paints it in the state's pair for one draw and then restores it. Changes to the
 * fill run StateChanged, BoundsUpdate and Invalidate, and the destructor detaches that handler
 * before unpreparing.
 */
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

// The state is a template argument rather than a captured value, so each getter and setter lambda
// captures nothing and one property is stamped out per state; colour properties also carry the
// colour identifier table.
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
    // The stored integer is narrowed to a byte, so 300 becomes 44.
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
    // Each state gets one Color and one Alpha property; the template argument picks the array slot
    // they read and write.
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
    // Any change to the fill reapplies the current state's colour, recomputes the bounds and
    // redraws, with changing_ handed to ChangeGuarded around the three steps.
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
    // The handler captures this, so it is detached before DoPrepareOff can change the fill during
    // destruction.
    fill_.SetChangeHandler(nullptr, nullptr);
    if (Prepared())
        DoPrepareOff();
}

void TiButtonColor::SetStateColor(TiButtonState state, TColor color)
{
    colors_[int(state)] = color;
    // Only the state on show is restyled now; the others take effect when StateChanged runs on
    // entering them.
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
    // A shared gallery graphic keeps its own colour for the other fills:
    // the button paints it in the state's colour only while drawing.
    if (!fill_.Gallery()) {
        // The enum value indexes both arrays, so the six states map to slots 0 to 5.
        const int state = int(ButtonState());
        fill_.Graphic()->SetFillColor(colors_[state]);
        fill_.Graphic()->SetFillAlpha(alphas_[state]);
    }
    Invalidate(false);
}

bool TiButtonColor::GraphicHit(TiPointReal point) const
{
    // Rounded to the nearest pixel, halves away from zero: (3.5, 2.4) reads pixel (4, 2). The
    // point counts as a hit when the alpha there is below 128.
    const TPoint at{int32_t(std::lround(point.X)), int32_t(std::lround(point.Y))};
    return fill_.Effective().AlphaAt(at) < 128;
}

bool TiButtonColor::DoHitTest(TiPointReal point)
{
    // Without MouseHitGraphic the base test decides; with it only the picture's alpha does.
    if (!mouseHitGraphic_)
        return TiButtonAbstract::DoHitTest(point);
    return GraphicHit(point);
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
    // The base bounds come first so FillPlace positions the fill against them.
    TiButtonAbstract::BoundsUpdate();
    FillPlace(fill_, *this);
}

namespace {

// Paints a graphic in a colour and transparency while it lives, then gives
// it back the ones it had.
class TPaintedAs {
public:
    // The old pair is read in the initialiser list before the body overwrites it.
    TPaintedAs(TiGraphic& graphic, TColor color, uint8_t alpha)
        : graphic_(graphic), color_(graphic.FillColor()), alpha_(graphic.FillAlpha())
    {
        graphic.SetFillColor(color);
        graphic.SetFillAlpha(alpha);
    }
    // Restores on every exit from the enclosing scope, including when drawing throws.
    ~TPaintedAs()
    {
        graphic_.SetFillColor(color_);
        graphic_.SetFillAlpha(alpha_);
    }
    TPaintedAs(const TPaintedAs&) = delete;
    TPaintedAs& operator=(const TPaintedAs&) = delete;

private:
    TiGraphic& graphic_;
    TColor color_;
    uint8_t alpha_;
};

} // namespace

void TiButtonColor::DoFrameRender()
{
    // A graphic of its own already carries the state's pair from StateChanged.
    if (!fill_.Gallery()) {
        FillRender(fill_, *this);
        return;
    }
    const int state = int(ButtonState());
    // Lives until the method returns, so the shared graphic is coloured only while FillRender
    // draws.
    TPaintedAs painted(fill_.Effective(), colors_[state], alphas_[state]);
    FillRender(fill_, *this);
}
