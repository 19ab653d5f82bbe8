/*
 * Turns gray mask pictures into clickable regions. Preparing decodes one Gray8 mask per line of
 * FileNames into masks_, and unpreparing drops them. Hit tests and mouse moves look the pointer up
 * in the masks to set the hovered region. A left press on a hovered region makes it the pressed
 * one and raises OnPress. Each frame paints every mask in the colour of its state when
 * ColorVisible holds that state.
 */
#include "scenes/iMaps.h"

#include "components/Properties.h"
#include "core/iColors.h"
#include "imaging/iGraphics.h"
#include "scenes/iDirectors.h"
#include "scenes/iDisplays.h"
#include "resources/iFilers.h"

#include <cmath>

namespace {

constexpr int16_t kCursorMap = 1113;

} // namespace

const TClassInfo& TiMap::StaticClassInfo()
{
    static const TClassInfo info = TClassInfo::Make<TiMap>("TiMap", {
        Property("FilePressed", &TiMap::FilePressed, &TiMap::SetFilePressed),
        Property("FileHovered", &TiMap::FileHovered, &TiMap::SetFileHovered),
        Property("FileNames", &TiMap::FileNames),
        Property("Color", &TiMap::Color, &TiMap::SetColor),
        Property("ColorPressed", &TiMap::ColorPressed, &TiMap::SetColorPressed),
        Property("ColorHovered", &TiMap::ColorHovered, &TiMap::SetColorHovered),
        Property("ColorPressedHovered", &TiMap::ColorPressedHovered, &TiMap::SetColorPressedHovered),
        Property("ColorVisible", &TiMap::ColorVisible, &TiMap::SetColorVisible),
        Property("OnPress", &TiMap::OnPress),
    });
    return info;
}

TiMap::TiMap(TComponent* owner) : TiItem(owner)
{
    SetMouseEnabled(true);
    SetMouseCursor(kCursorMap);
    // New masks: read again while prepared.
    fileNames_.OnChange = [this] {
        if (Prepared()) {
            PreparedSet(false);
            PreparedSet(true);
        }
        Invalidate(false);
    };
}

TiMap::~TiMap()
{
    // Detached first, so no later change to the list can reach the lambda that captures this.
    fileNames_.OnChange = nullptr;
}

void TiMap::SetFilePressed(int32_t index)
{
    if (index == filePressed_)
        return;
    filePressed_ = index;
    Invalidate(false);
}

void TiMap::SetFileHovered(int32_t index)
{
    if (index == fileHovered_)
        return;
    fileHovered_ = index;
    Invalidate(false);
}

void TiMap::ColorSet(int state, TColor color)
{
    colors_[state] = color;
    Invalidate(false);
}

void TiMap::SetColorVisible(TiMapVisibles visible)
{
    visible_ = visible;
    Invalidate(false);
}

bool TiMap::DoPrepareOn()
{
    TiDirector* director = Director();
    masks_.clear();
    for (int i = 0; i < fileNames_.Count(); ++i)
        masks_.push_back(DecodeFilerPicture(director ? director->Filer() : nullptr, fileNames_[i], bsMemory, ibGray8));
    return true;
}

void TiMap::DoPrepareOff()
{
    masks_.clear();
}

int32_t TiMap::RegionAt(TiPointReal point) const
{
    // The point is rounded to the nearest pixel: (3.6, -0.4) tests x = 4, y = 0.
    const long x = std::lround(point.X);
    const long y = std::lround(point.Y);
    // Masks are checked in list order, and the first whose pixel is not 255 wins. Null masks, and
    // points outside a mask's size, never match it.
    for (size_t i = 0; i < masks_.size(); ++i) {
        const TiBitmap* mask = masks_[i].get();
        if (mask && x >= 0 && x < mask->Width() && y >= 0 && y < mask->Height() &&
            mask->ScanLine(int32_t(y))[x] != 255)
            return int32_t(i);
    }
    return -1;
}

bool TiMap::DoHitTest(TiPointReal point)
{
    const bool hit = TiItem::DoHitTest(point);
    return hit || RegionAt(point) >= 0;
}

void TiMap::DoMouse(const TiMouseEvent& event)
{
    TiItem::DoMouse(event);
    switch (event.State) {
    case TiMouseState::imsMove:
        SetFileHovered(RegionAt(event.Position));
        break;
    case TiMouseState::imsLeave:
        SetFileHovered(-1);
        break;
    case TiMouseState::imsDown:
        // Only a left press on a hovered region that is not already pressed does anything, so
        // pressing the pressed region again raises no OnPress. The press stays until another
        // region is pressed.
        if (event.Button == TiMouseButton::imbLeft && fileHovered_ >= 0 && fileHovered_ != filePressed_) {
            SetFilePressed(fileHovered_);
            // The map's own press reaches its caller, failures included.
            if (OnPress)
                OnPress(this);
        }
        break;
    default:
        break;
    }
}

TiMapVisible TiMap::StateOf(int32_t index) const
{
    const bool pressed = index == filePressed_;
    const bool hovered = index == fileHovered_;
    // The enum's order 0..3 is also the index into colors_ used when painting.
    return pressed && hovered ? TiMapVisible::ivPressedHovered
           : pressed          ? TiMapVisible::ivPressed
           : hovered          ? TiMapVisible::ivHovered
                              : TiMapVisible::ivNormal;
}

void TiMap::DoFrameRender()
{
    TiItem::DoFrameRender();
    TiDirector* director = Director();
    TiGraphic* frame = director ? director->FrameGraphic() : nullptr;
    if (!Prepared() || !frame || !frame->LockMemory() || !frame->Image())
        return;
    const TRect screen = ScreenRect();
    const TRect area = RectIntersect(screen, frame->Bounds());
    if (RectEmpty(area))
        return;
    for (size_t i = 0; i < masks_.size(); ++i) {
        if (!masks_[i])
            continue;
        const TiMapVisible state = StateOf(int32_t(i));
        if (!visible_.Contains(state))
            continue;
        // The mask is read from the area's offset inside the item. With screen.Left = -5 and the
        // frame starting at 0, area.Left is 0 and the mask is read from column 5.
        frame->Image()->DrawColorMasked(ColorFromPlatform(colors_[int(state)], 0), *masks_[i],
                                        TPoint{area.Left, area.Top},
                                        MakeRect(area.Left - screen.Left, area.Top - screen.Top, area.Width, area.Height));
    }
}
