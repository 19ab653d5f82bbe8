#pragma once
// The picture of an effect: a file drawn into the drawing rectangle with an
// alignment, optionally repeated over the whole clip area, in one of six
// styles (a colour picture, gray pictures, a watermark painted in Color, a
// picture with Color as its transparent key, a gray picture scaled to Color).

#include "core/iColors.h"
#include "imaging/iAligns.h"
#include "imaging/iEffectLayers.h"

#include <memory>

class TiBitmap8;

enum class TiEffectBitmapStyle {
    ebs24BitsColor,       // colour picture, copied
    ebs8BitsCut,          // gray picture, copied as gray
    ebs8BitsGray,         // gray picture, copied as gray
    ebs8BitsWatermark,    // gray 0 paints Color, 255 leaves the background
    ebs24BitsTransparent, // colour picture without its pixels of Color
    ebs8BitsMonochrome    // Color * gray / 256
};
HEARTH_ENUM_NAMES(TiEffectBitmapStyle, "ebs24BitsColor", "ebs8BitsCut", "ebs8BitsGray",
                  "ebs8BitsWatermark", "ebs24BitsTransparent", "ebs8BitsMonochrome");

class TiEffectBitmap : public TiEffectLayer {
    HEARTH_CLASS(TiEffectBitmap, TiEffectLayer)
    TiEffectBitmap();
    ~TiEffectBitmap() override;

    TiAlignHorz AlignHorz() const { return alignHorz_; }
    void SetAlignHorz(TiAlignHorz value);
    TiAlignVert AlignVert() const { return alignVert_; }
    void SetAlignVert(TiAlignVert value);
    bool RepeatHorz() const { return repeatHorz_; }
    void SetRepeatHorz(bool value);
    bool RepeatVert() const { return repeatVert_; }
    void SetRepeatVert(bool value);
    TiEffectBitmapStyle Style() const { return style_; }
    // Takes effect at the next load.
    void SetStyle(TiEffectBitmapStyle value) { style_ = value; }
    // The key or paint colour of the styles that use one.
    TColor Color() const { return color_; }
    void SetColor(TColor value);

    // The loaded pictures (null when not loaded): the colour one for the
    // colour styles, the gray one for the others.
    const TiBitmap24* Bitmap24() const { return bitmap24_.get(); }
    const TiBitmap8* Bitmap8() const { return bitmap8_.get(); }

    // A colour picture of the program's own in place of a file's, for a
    // picture the program draws itself (a still of a scene): the layer must
    // be loaded; the picture lasts until the layer unloads.
    TiBitmap24* ProgramPicture(int32_t width, int32_t height);

    int32_t ImageWidth() const override;
    int32_t ImageHeight() const override;

    // Nothing when loaded. A decoder's error leaves nothing loaded and is
    // passed on.
    void Load(TiLoader* loader) override;
    void Unload() override;

    void Paint(TiBitmap24& buffer, const TRect& rect, int32_t tileOffsetY,
               int32_t tileOffsetX) override;

private:
    bool UsesColorPicture() const;
    // The picture the style draws, or null when there is none to draw.
    const TiBitmapAbstract* Picture() const;
    void FreePictures();
    void DrawPicture(TiBitmap24& buffer, int32_t x, int32_t y) const;

    TiAlignHorz alignHorz_ = TiAlignHorz::ihLeft;
    TiAlignVert alignVert_ = TiAlignVert::ivTop;
    bool repeatHorz_ = false;
    bool repeatVert_ = false;
    TiEffectBitmapStyle style_ = TiEffectBitmapStyle::ebs24BitsColor;
    TColor color_ = clWhite;
    std::unique_ptr<TiBitmap24> bitmap24_;
    std::unique_ptr<TiBitmap8> bitmap8_;
};
