#pragma once
// TiChromeOld: a house picture whose surfaces can be repainted: a gray
// shaded picture and a channel map of one picture-sized weight band per
// surface (stacked from the top), drawn as the picture multiplied by each
// band's colour.
//
// This is the part the catalogue's list needs: an external picture and map
// given by the owner (the design's thumbnail) and the colours of its
// channels. The design pages' own views (frames, files, hover, selection)
// build on it.

#include "core/iColors.h"
#include "pages/iEffectControls.h"

#include <vector>

class TiBitmap24;
class TiBitmap8;

class TiChromeOld : public TiEffectControl {
    HEARTH_CLASS(TiChromeOld, TiEffectControl)
    explicit TiChromeOld(TComponent* owner);

    // The owner's picture and map, drawn when both are set; they stay the
    // owner's. Null clears them.
    void SetExternal(const TiBitmap24* picture, const TiBitmap8* map);
    const TiBitmap24* ExternalPicture() const { return picture_; }

    // The colour of a channel (band); channels without one are white.
    TColor ChannelColor(int channel) const;
    void SetChannelColor(int channel, TColor color);
    void SetChannelColors(const std::vector<TColor>& colors);

    void Paint(TiBitmap24& buffer) override;

private:
    const TiBitmap24* picture_ = nullptr;
    const TiBitmap8* map_ = nullptr;
    std::vector<TColor> colors_;
};
