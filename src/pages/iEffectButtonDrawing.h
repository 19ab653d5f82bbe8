#pragma once
// The four effect buttons: one state machine (iEffectButtons.h), four ways
// of drawing a state:
//
//   - TiEffectButton: a picture per state, drawn through EffectMask; where a
//     picture is missing, the next one that applies is drawn, in the order
//     disabled, pressed and hovered, pressed, hovered, normal;
//   - TiEffectButtonColor: one effect whose picture colour is the colour of
//     the state;
//   - TiEffectButtonPro: an effect per state, without fallback;
//   - TiEffectButtonTile: one tile of a strip picture per state.
//
// All but the tile button can fade: their mask's Alpha is an animation
// target.

#include "animation/ActionTargets.h"
#include "imaging/iAligns.h"
#include "imaging/iEffects.h"
#include "pages/iEffectButtons.h"

#include <array>
#include <memory>
#include <string>

class TiBitmap24;

// The five states a button draws, in the order of their pictures and
// effects: normal, pressed, hovered, pressed and hovered, disabled.
enum class TiEffectButtonState { esNormal, esPressed, esHovered, esPressedHovered, esDisabled };

// The state whose picture or effect comes first for the button's state.
TiEffectButtonState StateOf(const TiEffectButtonAbstract& button);

class TiEffectButton : public TiEffectButtonAbstract, public TiAlphaTarget {
    HEARTH_CLASS(TiEffectButton, TiEffectButtonAbstract)
    explicit TiEffectButton(TComponent* owner);
    ~TiEffectButton() override;

    // Kept with the button; its drawing does not apply them.
    TiEffectFX* EffectFX() { return &effectFX_; }
    // Draws the state's picture over the bounds.
    TiEffectMask* EffectMask() { return &effectMask_; }

    // The picture files (Bitmap, BitmapPressed, BitmapHovered,
    // BitmapPressedHovered, BitmapDisabled). A new name is read at once when
    // the button is loaded.
    const std::string& PictureName(TiEffectButtonState which) const { return names_[Index(which)]; }
    void SetPictureName(TiEffectButtonState which, const std::string& name);
    // The decoded picture; null when absent.
    const TiBitmap24* Picture(TiEffectButtonState which) const { return pictures_[Index(which)].get(); }
    // What the state draws; null when no picture fits.
    const TiBitmap24* StatePicture() const;

    // Take the width or height of the last picture present.
    bool AutoWidth() const { return autoWidth_; }
    void SetAutoWidth(bool value);
    bool AutoHeight() const { return autoHeight_; }
    void SetAutoHeight(bool value);

    void Paint(TiBitmap24& buffer) override;

    uint8_t GetActionAlpha() const override;
    void SetActionAlpha(uint8_t alpha) override;

    // For the property table: one accessor pair per picture.
    template<TiEffectButtonState W>
    const std::string& NameOf() const { return PictureName(W); }
    template<TiEffectButtonState W>
    void SetNameOf(const std::string& name) { SetPictureName(W, name); }

protected:
    void LoadMedia(TiLoader* loader) override;
    void UnloadMedia() override;

private:
    static size_t Index(TiEffectButtonState which) { return static_cast<size_t>(which); }
    // The mask's content: the state's picture at the top-left of rect.
    void PaintPicture(TiBitmap24& buffer, const TRect& rect);
    void ApplyAutoSize();

    TiEffectFX effectFX_;
    TiEffectMask effectMask_;
    std::array<std::string, 5> names_;
    std::array<std::unique_ptr<TiBitmap24>, 5> pictures_;
    bool autoWidth_ = false;
    bool autoHeight_ = false;
};

class TiEffectButtonColor : public TiEffectButtonAbstract, public TiAlphaTarget {
    HEARTH_CLASS(TiEffectButtonColor, TiEffectButtonAbstract)
    // Every state colour white.
    explicit TiEffectButtonColor(TComponent* owner);

    TiEffect* Effect() const { return &effect_; }

    // Color is the colour of the normal state.
    void SetColor(TColor color) override;
    TColor ColorPressed() const { return colorPressed_; }
    void SetColorPressed(TColor value);
    TColor ColorHovered() const { return colorHovered_; }
    void SetColorHovered(TColor value);
    TColor ColorPressedHovered() const { return colorPressedHovered_; }
    void SetColorPressedHovered(TColor value);
    TColor ColorDisabled() const { return colorDisabled_; }
    void SetColorDisabled(TColor value);
    // The colour of the current state.
    TColor StateColor() const;

    void StateChanged() override;
    void Paint(TiBitmap24& buffer) override;
    // A stream may store another picture colour: the state's wins.
    void Loaded() override;

    uint8_t GetActionAlpha() const override;
    void SetActionAlpha(uint8_t alpha) override;

protected:
    void LoadMedia(TiLoader* loader) override;
    void UnloadMedia() override;

private:
    // The effect's picture takes the state's colour.
    void ApplyStateColor();
    void SetStateColor(TColor& field, TColor value);

    // Mutable: the effect's accessors are not const, reading it included.
    mutable TiEffect effect_;
    TColor colorPressed_ = clWhite;
    TColor colorHovered_ = clWhite;
    TColor colorPressedHovered_ = clWhite;
    TColor colorDisabled_ = clWhite;
};

class TiEffectButtonPro : public TiEffectButtonAbstract, public TiAlphaTarget {
    HEARTH_CLASS(TiEffectButtonPro, TiEffectButtonAbstract)
    explicit TiEffectButtonPro(TComponent* owner);

    // Effect, EffectPressed, EffectHovered, EffectPressedHovered,
    // EffectDisabled.
    TiEffect* EffectOf(TiEffectButtonState state) const { return &effects_[static_cast<size_t>(state)]; }

    void Paint(TiBitmap24& buffer) override;

    // Read from Effect, written to all five.
    uint8_t GetActionAlpha() const override;
    void SetActionAlpha(uint8_t alpha) override;

    template<TiEffectButtonState S>
    TiEffect* EffectFor() const { return EffectOf(S); }

protected:
    void LoadMedia(TiLoader* loader) override;
    void UnloadMedia() override;

private:
    // Mutable: the effects' accessors are not const, reading them included.
    mutable std::array<TiEffect, 5> effects_;
};

class TiEffectButtonTile : public TiEffectButtonAbstract {
    HEARTH_CLASS(TiEffectButtonTile, TiEffectButtonAbstract)
    explicit TiEffectButtonTile(TComponent* owner);

    // A strip of control-sized tiles: normal, hovered, pressed, pressed and
    // hovered, disabled, as far as the strip has them.
    TiEffect* Effect() const { return &effect_; }

    // Shown as pressed while not hovered.
    bool Selected() const { return selected_; }
    void SetSelected(bool value) { Retile(selected_, value); }
    // Which tiles the strip has. TileEnabled is kept but chooses nothing.
    bool TileEnabled() const { return tileEnabled_; }
    void SetTileEnabled(bool value) { Retile(tileEnabled_, value); }
    bool TilePressed() const { return tilePressed_; }
    void SetTilePressed(bool value) { Retile(tilePressed_, value); }
    bool TileHovered() const { return tileHovered_; }
    void SetTileHovered(bool value) { Retile(tileHovered_, value); }
    bool TilePressedHovered() const { return tilePressedHovered_; }
    void SetTilePressedHovered(bool value) { Retile(tilePressedHovered_, value); }
    bool TileDisabled() const { return tileDisabled_; }
    void SetTileDisabled(bool value) { Retile(tileDisabled_, value); }
    // Tiles run across (the tile is Effect.TileX) or down (Effect.TileY).
    TiOrientation TileOrientation() const { return tileOrientation_; }
    void SetTileOrientation(TiOrientation value);

    // The tile of the current state.
    int TileNumber() const;

    void StateChanged() override;
    void Paint(TiBitmap24& buffer) override;

protected:
    void LoadMedia(TiLoader* loader) override;
    void UnloadMedia() override;

private:
    void Retile(bool& field, bool value);
    // Whether the effect shows the tile of the state.
    bool ShowsStateTile() const;
    // Puts the state's tile into the effect, without a redraw.
    void ShowStateTile();

    // Mutable: the effect's accessors are not const, reading it included.
    mutable TiEffect effect_;
    bool selected_ = false;
    bool tileEnabled_ = true;
    bool tilePressed_ = false;
    bool tileHovered_ = true;
    bool tilePressedHovered_ = true;
    bool tileDisabled_ = false;
    TiOrientation tileOrientation_ = TiOrientation::ioHorz;
};
