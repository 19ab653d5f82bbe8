#include "app/iChromesOld.h"

#include "components/ClassInfo.h"
#include "imaging/iBitmapsOld.h"

#include <algorithm>

const TClassInfo& TiChromeOld::StaticClassInfo()
{
    static const TClassInfo info = TClassInfo::Make<TiChromeOld>("TiChromeOld", {});
    return info;
}

TiChromeOld::TiChromeOld(TComponent* owner) : TiEffectControl(owner) {}

void TiChromeOld::SetExternal(const TiBitmap24* picture, const TiBitmap8* map)
{
    picture_ = picture;
    map_ = map;
    Invalidate();
}

TColor TiChromeOld::ChannelColor(int channel) const
{
    return channel >= 0 && channel < static_cast<int>(colors_.size()) ? colors_[static_cast<size_t>(channel)] : clWhite;
}

void TiChromeOld::SetChannelColor(int channel, TColor color)
{
    if (channel < 0)
        return;
    if (channel >= static_cast<int>(colors_.size()))
        colors_.resize(static_cast<size_t>(channel) + 1, clWhite);
    colors_[static_cast<size_t>(channel)] = color;
    Invalidate();
}

void TiChromeOld::SetChannelColors(const std::vector<TColor>& colors)
{
    colors_ = colors;
    Invalidate();
}

void TiChromeOld::Paint(TiBitmap24& buffer)
{
    if (!picture_ || !map_ || picture_->IsEmpty() || map_->IsEmpty())
        return;
    const TRect source = MakeRect(0, 0, std::min(picture_->Width(), Width()), std::min(picture_->Height(), Height()));
    buffer.DrawColorized(*picture_, *map_, Left(), Top(), source, colors_);
}
