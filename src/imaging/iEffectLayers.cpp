/*
 * Defines the shared base of the effect layers and two helpers used by its subclasses: clamping
 * 64-bit results into int32, and the drawable part of a buffer. The base keeps the file name,
 * offsets and coordinate mode, and calls Changed after each real change.
 */
#include "imaging/iEffectLayers.h"

#include "imaging/iBitmapsOld.h"
#include "resources/iLoaders.h"

#include <algorithm>
#include <limits>

int32_t SaturateToInt32(int64_t value)
{
    // For example, 3000000000 becomes 2147483647 and -3000000000 becomes -2147483648.
    return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

TRect DrawableArea(const TiBitmapAbstract& buffer)
{
    // The clip area cut to the buffer's bounds, so drawing loops never start outside the bitmap.
    return RectIntersect(buffer.ClipArea(), MakeRect(0, 0, buffer.Width(), buffer.Height()));
}

const TClassInfo& TiEffectLayer::StaticClassInfo()
{
    static const TClassInfo info = TClassInfo::Make<TiEffectLayer>("TiEffectLayer", {});
    return info;
}

void TiEffectLayer::SetFileName(const TiBitmapFileName& value)
{
    // An equal name neither reloads nor notifies.
    if (value == fileName_)
        return;
    fileName_ = value;
    // The old picture is gone even when the new one cannot be read, so the
    // container redraws either way.
    try {
        Reload();
    } catch (...) {
        Changed();
        throw;
    }
    Changed();
}

void TiEffectLayer::SetCoordinateParent(bool value)
{
    if (value == coordinateParent_)
        return;
    coordinateParent_ = value;
    Changed();
}

void TiEffectLayer::MoveBy(int32_t dx, int32_t dy)
{
    // The sum is taken in 64 bits and saturated, so large moves stop at the int32 limits instead
    // of wrapping.
    MoveTo(SaturateToInt32(int64_t(offsetX_) + dx), SaturateToInt32(int64_t(offsetY_) + dy));
}

void TiEffectLayer::MoveTo(int32_t x, int32_t y)
{
    if (x == offsetX_ && y == offsetY_)
        return;
    offsetX_ = x;
    offsetY_ = y;
    Changed();
}

void TiEffectLayer::ClampImageScroll(int32_t& dx, int32_t& dy, int32_t width, int32_t height,
                                     int mode) const
{
    const TRect image = MakeRect(offsetX_, offsetY_, ImageWidth(), ImageHeight());
    const TRect area = MakeRect(0, 0, width, height);
    // Mode 1 calls LimitScroll and mode 2 calls LimitScrollOutside on the image rectangle at the
    // current offsets; any other mode leaves dx and dy unchanged.
    if (mode == 1)
        LimitScroll(dx, dy, area, image);
    else if (mode == 2)
        LimitScrollOutside(dx, dy, area, image);
}

void TiEffectLayer::LoadPicture(TiBitmapAbstract& buffer, TiLoader* loader) const
{
    // The loader is used when one is given; otherwise the picture is read from the file.
    if (loader)
        buffer.LoadFromLoader(*loader, fileName_);
    else
        buffer.LoadFromFile(fileName_);
}
