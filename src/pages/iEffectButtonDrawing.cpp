/*
 * Implements four ways of drawing the shared button state. StateOf turns Enabled, Pressed and
 * Hovered into one of five states, which indexes the per-state arrays. TiEffectButton loads a
 * picture per state in LoadMedia and hands the chosen one to its mask through the PaintPicture
 * callback. TiEffectButtonColor repaints one effect's picture colour on each state or colour
 * change. TiEffectButtonPro paints the effect of the state. TiEffectButtonTile moves its effect to
 * the state's tile before painting.
 */
#include "pages/iEffectButtonDrawing.h"

#include "imaging/iBitmapsOld.h"
#include "platform/Idents.h"
#include "components/Properties.h"

// Disabled is checked first, so it wins over everything: a disabled button that is pressed and
// hovered still gives esDisabled.
TiEffectButtonState StateOf(const TiEffectButtonAbstract& button)
{
    using S = TiEffectButtonState;
    if (!button.Enabled())
        return S::esDisabled;
    if (button.Pressed())
        return button.Hovered() ? S::esPressedHovered : S::esPressed;
    return button.Hovered() ? S::esHovered : S::esNormal;
}

// --- TiEffectButton ---

const TClassInfo& TiEffectButton::StaticClassInfo()
{
    using C = TiEffectButton;
    using S = TiEffectButtonState;
    // Built once, on the first call; each picture slot becomes a property through the NameOf and
    // SetNameOf instantiation for its state.
    static const TClassInfo info = TClassInfo::Make<C>("TiEffectButton", {
        Property("EffectFX", &C::effectFX_),
        Property("EffectMask", &C::effectMask_),
        Property("Bitmap", &C::NameOf<S::esNormal>, &C::SetNameOf<S::esNormal>),
        Property("BitmapPressed", &C::NameOf<S::esPressed>, &C::SetNameOf<S::esPressed>),
        Property("BitmapHovered", &C::NameOf<S::esHovered>, &C::SetNameOf<S::esHovered>),
        Property("BitmapPressedHovered", &C::NameOf<S::esPressedHovered>, &C::SetNameOf<S::esPressedHovered>),
        Property("BitmapDisabled", &C::NameOf<S::esDisabled>, &C::SetNameOf<S::esDisabled>),
        Property("AutoWidth", &C::AutoWidth, &C::SetAutoWidth),
        Property("AutoHeight", &C::AutoHeight, &C::SetAutoHeight),
    });
    return info;
}

TiEffectButton::TiEffectButton(TComponent* owner) : TiEffectButtonAbstract(owner)
{
    // The mask gets its content from PaintPicture, so Paint draws the state's picture only through
    // the mask.
    effectMask_.SetPaintCallback(MakeMethod<&TiEffectButton::PaintPicture>(this));
    AdoptPart(effectFX_);
    AdoptPart(effectMask_);
}

TiEffectButton::~TiEffectButton() = default;

void TiEffectButton::SetPictureName(TiEffectButtonState which, const std::string& name)
{
    // An unchanged name returns here, with no reload and no redraw.
    if (name == names_[Index(which)])
        return;
    names_[Index(which)] = name;
    Reload();
    Invalidate();
}

const TiBitmap24* TiEffectButton::StatePicture() const
{
    using S = TiEffectButtonState;
    // Unlike StateOf, a missing picture falls through to the next one: a disabled, pressed button
    // with no disabled picture shows the pressed picture. With only Bitmap and BitmapHovered set,
    // a pressed and hovered button draws the hovered picture.
    const TiBitmap24* picture = nullptr;
    if (!Enabled())
        picture = Picture(S::esDisabled);
    if (!picture && Pressed() && Hovered())
        picture = Picture(S::esPressedHovered);
    if (!picture && Pressed())
        picture = Picture(S::esPressed);
    if (!picture && Hovered())
        picture = Picture(S::esHovered);
    if (!picture)
        picture = Picture(S::esNormal);
    return picture;
}

void TiEffectButton::SetAutoWidth(bool value)
{
    autoWidth_ = value;
    ApplyAutoSize();
}

void TiEffectButton::SetAutoHeight(bool value)
{
    autoHeight_ = value;
    ApplyAutoSize();
}

void TiEffectButton::ApplyAutoSize()
{
    const TiBitmap24* last = nullptr;
    // Last means highest index: with pictures for normal, hovered and disabled present, the
    // disabled picture's size is taken.
    for (const auto& picture : pictures_) {
        if (picture)
            last = picture.get();
    }
    // With no pictures, for example before LoadMedia, the bounds stay as they are.
    if (!last)
        return;
    SetBounds(Left(), Top(), autoWidth_ ? last->Width() : Width(), autoHeight_ ? last->Height() : Height());
}

void TiEffectButton::LoadMedia(TiLoader* loader)
{
    // The mask loads first. Every slot is then read from its name before the bounds are sized from
    // the new pictures.
    effectMask_.Load(loader);
    for (size_t i = 0; i < names_.size(); ++i)
        pictures_[i] = LoadPicture<TiBitmap24>(loader, names_[i]);
    ApplyAutoSize();
}

void TiEffectButton::UnloadMedia()
{
    // Pictures are dropped but the bounds kept; StatePicture then gives null, and PaintPicture
    // draws nothing.
    effectMask_.Unload();
    for (auto& picture : pictures_)
        picture.reset();
}

void TiEffectButton::Paint(TiBitmap24& buffer)
{
    effectMask_.Paint(buffer, BoundsRect(), 0, 0);
}

void TiEffectButton::PaintPicture(TiBitmap24& buffer, const TRect& rect)
{
    // With no fitting picture the mask's content is left undrawn.
    if (const TiBitmap24* picture = StatePicture())
        picture->Draw(buffer, rect.Left, rect.Top);
}

uint8_t TiEffectButton::GetActionAlpha() const
{
    return effectMask_.Alpha();
}

void TiEffectButton::SetActionAlpha(uint8_t alpha)
{
    ChangePart(effectMask_, [&] { effectMask_.SetAlpha(alpha); });
}

// --- TiEffectButtonColor ---

const TClassInfo& TiEffectButtonColor::StaticClassInfo()
{
    using C = TiEffectButtonColor;
    // Color maps to the control's own colour, which is the normal state's colour.
    static const TClassInfo info = TClassInfo::Make<C>("TiEffectButtonColor", {
        Property("Effect", &C::Effect),
        Property("Color", &TControl::Color, &TControl::SetColor).WithIdents(&ColorIdents()),
        Property("ColorPressed", &C::ColorPressed, &C::SetColorPressed).WithIdents(&ColorIdents()),
        Property("ColorHovered", &C::ColorHovered, &C::SetColorHovered).WithIdents(&ColorIdents()),
        Property("ColorPressedHovered", &C::ColorPressedHovered, &C::SetColorPressedHovered)
            .WithIdents(&ColorIdents()),
        Property("ColorDisabled", &C::ColorDisabled, &C::SetColorDisabled).WithIdents(&ColorIdents()),
    });
    return info;
}

TiEffectButtonColor::TiEffectButtonColor(TComponent* owner) : TiEffectButtonAbstract(owner)
{
    AdoptPart(effect_);
    // Runs this class's SetColor, so the effect's picture colour becomes white at once, matching
    // the four white state fields.
    SetColor(clWhite);
}

TColor TiEffectButtonColor::StateColor() const
{
    switch (StateOf(*this)) {
    case TiEffectButtonState::esDisabled: return colorDisabled_;
    case TiEffectButtonState::esPressedHovered: return colorPressedHovered_;
    case TiEffectButtonState::esHovered: return colorHovered_;
    case TiEffectButtonState::esPressed: return colorPressed_;
    // The normal state falls out of the switch and uses the control's Color.
    case TiEffectButtonState::esNormal: break;
    }
    return Color();
}

void TiEffectButtonColor::ApplyStateColor()
{
    const TColor color = StateColor();
    // An unchanged colour skips ChangePart, so repeated StateChanged calls in one state leave the
    // effect alone.
    if (color != effect_.Bitmap()->Color())
        ChangePart(effect_, [&] { effect_.Bitmap()->SetColor(color); });
}

void TiEffectButtonColor::SetColor(TColor color)
{
    TiEffectButtonAbstract::SetColor(color);
    ApplyStateColor();
}

// Shared by the four setters. The field is stored even when its state is not shown; then
// ApplyStateColor finds no change to apply.
void TiEffectButtonColor::SetStateColor(TColor& field, TColor value)
{
    field = value;
    ApplyStateColor();
}

void TiEffectButtonColor::SetColorPressed(TColor value)
{
    SetStateColor(colorPressed_, value);
}

void TiEffectButtonColor::SetColorHovered(TColor value)
{
    SetStateColor(colorHovered_, value);
}

void TiEffectButtonColor::SetColorPressedHovered(TColor value)
{
    SetStateColor(colorPressedHovered_, value);
}

void TiEffectButtonColor::SetColorDisabled(TColor value)
{
    SetStateColor(colorDisabled_, value);
}

void TiEffectButtonColor::StateChanged()
{
    // Runs after each hover, press or enable change in the base class, so the picture colour
    // follows the state.
    TiEffectButtonAbstract::StateChanged();
    ApplyStateColor();
}

void TiEffectButtonColor::Loaded()
{
    TiEffectButtonAbstract::Loaded();
    ApplyStateColor();
}

void TiEffectButtonColor::LoadMedia(TiLoader* loader)
{
    LoadEffect(effect_, loader);
}

void TiEffectButtonColor::UnloadMedia()
{
    effect_.Unload();
}

void TiEffectButtonColor::Paint(TiBitmap24& buffer)
{
    effect_.Paint(buffer, BoundsRect());
}

uint8_t TiEffectButtonColor::GetActionAlpha() const
{
    // The fade alpha lives on the effect's mask.
    return effect_.Mask()->Alpha();
}

void TiEffectButtonColor::SetActionAlpha(uint8_t alpha)
{
    ChangePart(effect_, [&] { effect_.Mask()->SetAlpha(alpha); });
}

// --- TiEffectButtonPro ---

const TClassInfo& TiEffectButtonPro::StaticClassInfo()
{
    using C = TiEffectButtonPro;
    using S = TiEffectButtonState;
    static const TClassInfo info = TClassInfo::Make<C>("TiEffectButtonPro", {
        Property("Effect", &C::EffectFor<S::esNormal>),
        Property("EffectPressed", &C::EffectFor<S::esPressed>),
        Property("EffectHovered", &C::EffectFor<S::esHovered>),
        Property("EffectPressedHovered", &C::EffectFor<S::esPressedHovered>),
        Property("EffectDisabled", &C::EffectFor<S::esDisabled>),
    });
    return info;
}

TiEffectButtonPro::TiEffectButtonPro(TComponent* owner) : TiEffectButtonAbstract(owner)
{
    // All five effects are adopted, including those for states that may never be shown.
    for (TiEffect& effect : effects_)
        AdoptPart(effect);
}

void TiEffectButtonPro::LoadMedia(TiLoader* loader)
{
    for (TiEffect& effect : effects_)
        LoadEffect(effect, loader);
}

void TiEffectButtonPro::UnloadMedia()
{
    for (TiEffect& effect : effects_)
        effect.Unload();
}

void TiEffectButtonPro::Paint(TiBitmap24& buffer)
{
    // No fallback: a pressed and hovered button paints effects_[3] whether or not that effect has
    // content.
    EffectOf(StateOf(*this))->Paint(buffer, BoundsRect());
}

uint8_t TiEffectButtonPro::GetActionAlpha() const
{
    // Only the normal effect is read; SetActionAlpha keeps all five equal.
    return EffectOf(TiEffectButtonState::esNormal)->Mask()->Alpha();
}

void TiEffectButtonPro::SetActionAlpha(uint8_t alpha)
{
    // Each effect changes without its own redraw; the single Invalidate below repaints the button
    // once.
    for (TiEffect& effect : effects_)
        ChangePartUnseen(effect, [&] { effect.Mask()->SetAlpha(alpha); });
    Invalidate();
}

// --- TiEffectButtonTile ---

const TClassInfo& TiEffectButtonTile::StaticClassInfo()
{
    using C = TiEffectButtonTile;
    static const TClassInfo info = TClassInfo::Make<C>("TiEffectButtonTile", {
        Property("Effect", &C::Effect),
        Property("Selected", &C::Selected, &C::SetSelected),
        Property("TileEnabled", &C::TileEnabled, &C::SetTileEnabled),
        Property("TilePressed", &C::TilePressed, &C::SetTilePressed),
        Property("TileHovered", &C::TileHovered, &C::SetTileHovered),
        Property("TilePressedHovered", &C::TilePressedHovered, &C::SetTilePressedHovered),
        Property("TileDisabled", &C::TileDisabled, &C::SetTileDisabled),
        Property("TileOrientation", &C::TileOrientation, &C::SetTileOrientation),
    });
    return info;
}

TiEffectButtonTile::TiEffectButtonTile(TComponent* owner) : TiEffectButtonAbstract(owner)
{
    AdoptPart(effect_);
}

int TiEffectButtonTile::TileNumber() const
{
    if (!Enabled()) {
        // The disabled tile follows the tiles the strip has.
        if (!tileDisabled_)
            return 0;
        // Counts the tiles before the disabled one: normal, plus each present hovered, pressed and
        // pressed-hovered tile. With hovered and pressed-hovered tiles but no pressed tile this
        // gives 1+1+0+1 = 3.
        return 1 + int(tileHovered_) + int(tilePressed_) + int(tilePressedHovered_);
    }
    // Enabled tiles keep fixed positions: 0 normal, 1 hovered, 2 pressed, 3 pressed and hovered.
    // Selected counts as pressed only while the button is not hovered.
    int tile = 0;
    if (Hovered())
        tile = Pressed() ? 3 : 1;
    else if (Pressed() || selected_)
        tile = 2;
    // A state without a tile of its own shows the next simpler one.
    if (tile == 3 && !tilePressedHovered_)
        tile = 2;
    // With the defaults (no pressed tile), a pressed button that is not hovered goes from 2 to 1,
    // the hovered tile.
    if (tile == 2 && !tilePressed_)
        tile = 1;
    if (tile == 1 && !tileHovered_)
        tile = 0;
    return tile;
}

bool TiEffectButtonTile::ShowsStateTile() const
{
    // The orientation picks which tile coordinate of the effect holds the state's tile.
    const int shown = tileOrientation_ == TiOrientation::ioHorz ? effect_.TileX() : effect_.TileY();
    return shown == TileNumber();
}

void TiEffectButtonTile::ShowStateTile()
{
    const int tile = TileNumber();
    // Only one coordinate is written; switching orientation leaves the other at its last value.
    ChangePartUnseen(effect_, [&] {
        if (tileOrientation_ == TiOrientation::ioHorz)
            effect_.SetTileX(tile);
        else
            effect_.SetTileY(tile);
    });
}

void TiEffectButtonTile::Retile(bool& field, bool value)
{
    // The value is stored even when it is unchanged. StateChanged then moves the tile without a
    // redraw, so Invalidate is needed to show it.
    field = value;
    StateChanged();
    Invalidate();
}

void TiEffectButtonTile::SetTileOrientation(TiOrientation value)
{
    tileOrientation_ = value;
    StateChanged();
    Invalidate();
}

void TiEffectButtonTile::StateChanged()
{
    TiEffectButtonAbstract::StateChanged();
    // The tile is written only when it differs from the one shown.
    if (!ShowsStateTile())
        ShowStateTile();
}

void TiEffectButtonTile::LoadMedia(TiLoader* loader)
{
    LoadEffect(effect_, loader);
}

void TiEffectButtonTile::UnloadMedia()
{
    effect_.Unload();
}

void TiEffectButtonTile::Paint(TiBitmap24& buffer)
{
    // Re-syncs before drawing, so the painted tile matches TileNumber even if the effect's tile
    // coordinate changed after the last StateChanged.
    if (!ShowsStateTile())
        ShowStateTile();
    effect_.Paint(buffer, BoundsRect());
}
