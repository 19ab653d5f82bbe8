/*
 * Keeps one 8-bit region mask per line of FileNames, tracks which region index is under the mouse
 * and which is selected, and paints each region as a colour mask whose tint follows its state.
 * Mouse moves and mouse leaves set the hovered index through RegionAt, and a left press copies it
 * into the selected index. Paint and HitTest read the same masks. Changing FileNames reloads the
 * masks through the media hooks, so the region list is filled only between LoadMedia and
 * UnloadMedia.
 */
#include "pages/iEffectMaps.h"

#include "imaging/iBitmapsOld.h"
#include "platform/Idents.h"
#include "components/Properties.h"

const TClassInfo& TiEffectMap::StaticClassInfo()
{
    using C = TiEffectMap;
    static const TClassInfo info = TClassInfo::Make<C>("TiEffectMap", {
        Property("FileNames", &C::FileNames),
        Property("FilePressed", &C::FilePressed, &C::SetFilePressed).NotStored(),
        Property("FileHovered", &C::FileHovered, &C::SetFileHovered).NotStored(),
        Property("Color", &TControl::Color, &TControl::SetColor).WithIdents(&ColorIdents()),
        Property("ColorPressed", &C::ColorPressed, &C::SetColorPressed).WithIdents(&ColorIdents()),
        Property("ColorHovered", &C::ColorHovered, &C::SetColorHovered).WithIdents(&ColorIdents()),
        Property("ColorPressedHovered", &C::ColorPressedHovered, &C::SetColorPressedHovered)
            .WithIdents(&ColorIdents()),
        Property("ColorVisible", &C::ColorVisible, &C::SetColorVisible),
        Property("OnPress", &C::OnPress),
    });
    return info;
}

TiEffectMap::TiEffectMap(TComponent* owner) : TiEffectControl(owner)
{
    SetColor(clWhite);
    // Any edit of the file list reloads the masks and repaints, so region indices always follow
    // the current lines.
    fileNames_.OnChange = [this] {
        Reload();
        Invalidate();
    };
}

TiEffectMap::~TiEffectMap()
{
    // Cleared so that a change of the list after this point does not call Reload on a map being
    // destroyed.
    fileNames_.OnChange = nullptr;
}

const TiBitmap8* TiEffectMap::Region(int index) const
{
    // Any index outside 0..RegionCount()-1, including -1, gives null.
    return index >= 0 && index < RegionCount() ? regions_[size_t(index)].get() : nullptr;
}

// --- Settings ---

void TiEffectMap::SetFilePressed(int value)
{
    // An unchanged value returns before Invalidate, so repeated mouse moves over one region do not
    // repaint.
    if (value == filePressed_)
        return;
    filePressed_ = value;
    Invalidate();
}

void TiEffectMap::SetFileHovered(int value)
{
    if (value == fileHovered_)
        return;
    fileHovered_ = value;
    Invalidate();
}

void TiEffectMap::SetTint(TColor& field, TColor value)
{
    field = value;
    Invalidate();
}

void TiEffectMap::SetColorPressed(TColor value)
{
    SetTint(colorPressed_, value);
}

void TiEffectMap::SetColorHovered(TColor value)
{
    SetTint(colorHovered_, value);
}

void TiEffectMap::SetColorPressedHovered(TColor value)
{
    SetTint(colorPressedHovered_, value);
}

void TiEffectMap::SetColorVisible(TiEffectMapVisible value)
{
    colorVisible_ = value;
    Invalidate();
}

// --- Media ---

void TiEffectMap::LoadMedia(TiLoader* loader)
{
    // One entry per file name line, in order, so entry i always belongs to line i.
    regions_.clear();
    for (int i = 0; i < fileNames_.Count(); ++i)
        regions_.push_back(LoadPicture<TiBitmap8>(loader, fileNames_[i]));
}

void TiEffectMap::UnloadMedia()
{
    regions_.clear();
}

// --- Regions ---

int TiEffectMap::RegionAt(int x, int y) const
{
    // Masks are tried in list order, so where two regions overlap the lower index wins.
    for (int i = 0; i < RegionCount(); ++i) {
        const TiBitmap8* mask = regions_[size_t(i)].get();
        if (mask && x > 0 && x < mask->Width() && y > 0 && y < mask->Height() && mask->PixelAt(x, y) != 255)
            return i;
    }
    return -1;
}

TiEffectMapState TiEffectMap::StateOfRegion(int index) const
{
    // With region 2 pressed and the mouse over region 2 the state is mvPressedHovered; with the
    // mouse over region 3 instead, region 2 is mvPressed and region 3 is mvHovered. An index of -1
    // never matches a region.
    const bool pressed = index == filePressed_;
    const bool hovered = index == fileHovered_;
    if (pressed)
        return hovered ? TiEffectMapState::mvPressedHovered : TiEffectMapState::mvPressed;
    return hovered ? TiEffectMapState::mvHovered : TiEffectMapState::mvNormal;
}

TColor TiEffectMap::ColorOf(TiEffectMapState state) const
{
    switch (state) {
    case TiEffectMapState::mvPressedHovered: return colorPressedHovered_;
    case TiEffectMapState::mvPressed: return colorPressed_;
    case TiEffectMapState::mvHovered: return colorHovered_;
    case TiEffectMapState::mvNormal: break;
    }
    // mvNormal falls through to the inherited Color.
    return Color();
}

void TiEffectMap::Paint(TiBitmap24& buffer)
{
    for (int i = 0; i < RegionCount(); ++i) {
        const TiBitmap8* mask = regions_[size_t(i)].get();
        const TiEffectMapState state = StateOfRegion(i);
        // Regions are drawn in index order, so a later mask paints over an earlier one; a state
        // left out of ColorVisible leaves its regions unpainted.
        if (mask && colorVisible_.Contains(state))
            buffer.DrawColorMask(*mask, ColorOf(state), Left(), Top());
    }
}

// --- Mouse ---

bool TiEffectMap::HitTest(int x, int y) const
{
    // Both the base test and a covered region are needed.
    return TiEffectControl::HitTest(x, y) && RegionAt(x, y) >= 0;
}

void TiEffectMap::DoMouseMove(const TMouseMessage& message)
{
    SetFileHovered(RegionAt(message.X, message.Y));
    TiEffectControl::DoMouseMove(message);
}

void TiEffectMap::DoMouseLeave()
{
    SetFileHovered(-1);
    TiEffectControl::DoMouseLeave();
}

void TiEffectMap::DoLButtonDown(const TMouseMessage& message)
{
    // Pressing the region that is already selected, or a point over no region (fileHovered_ is
    // -1), keeps the selection and does not fire OnPress.
    if (fileHovered_ >= 0 && fileHovered_ != filePressed_) {
        SetFilePressed(fileHovered_);
        if (OnPress)
            OnPress(this);
    }
    TiEffectControl::DoLButtonDown(message);
}
