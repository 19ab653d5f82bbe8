/*
 * Manages the scene display's back surface as a vector of 32-bit pixels: Initialize allocates it
 * zeroed at the surface size, Finalize frees it, and the size setters and bounds changes
 * reallocate it while initialised. Drawing code writes through BackSurface; Flip or PresentRect
 * invalidate and repaint at once, and PaintHandler copies the buffer onto the canvas. SurfacesLost
 * blanks the pixels and keeps CanDraw false until RestoreSurfaces.
 */
#include "platform/DXDraws.h"

#include "platform/Canvases.h"
#include "components/Properties.h"
#include "platform/Widgets.h"

#include <algorithm>

const TClassInfo& TCustomDXDraw::StaticClassInfo()
{
    static const TClassInfo info = TClassInfo::Make<TCustomDXDraw>("TCustomDXDraw", {
        Property("Display", &TCustomDXDraw::Display),
        Property("Options", &TCustomDXDraw::Options, &TCustomDXDraw::SetOptions),
        Property("SurfaceWidth", &TCustomDXDraw::SurfaceWidth, &TCustomDXDraw::SetSurfaceWidth),
        Property("SurfaceHeight", &TCustomDXDraw::SurfaceHeight, &TCustomDXDraw::SetSurfaceHeight),
        Property("Align", &TCustomDXDraw::Align, &TCustomDXDraw::SetAlign),
        Property("Enabled", &TCustomDXDraw::Enabled, &TCustomDXDraw::SetEnabled),
        Property("Visible", &TCustomDXDraw::Visible, &TCustomDXDraw::SetVisible),
    });
    return info;
}

TCustomDXDraw::TCustomDXDraw(TComponent* owner) : TWinControl(owner) {}

TCustomDXDraw::~TCustomDXDraw() = default;

bool TCustomDXDraw::TabStop() const
{
    return Link().Widget()->focusPolicy() != Qt::NoFocus;
}

void TCustomDXDraw::SetTabStop(bool value)
{
    Link().Widget()->setFocusPolicy(value ? Qt::StrongFocus : Qt::NoFocus);
}

void TCustomDXDraw::SetSurfaceWidth(int width)
{
    // A negative size becomes 0, which leaves CanDraw false.
    surfaceWidth_ = std::max(width, 0);
    ResizeSurface();
}

void TCustomDXDraw::SetSurfaceHeight(int height)
{
    surfaceHeight_ = std::max(height, 0);
    ResizeSurface();
}

void TCustomDXDraw::BoundsChanged()
{
    TWinControl::BoundsChanged();
    // A bounds change overrides any size set through the setters.
    surfaceWidth_ = Width();
    surfaceHeight_ = Height();
    ResizeSurface();
}

void TCustomDXDraw::ResizeSurface()
{
    if (initialized_)
        back_.assign(size_t(surfaceWidth_) * size_t(surfaceHeight_), 0);
}

void TCustomDXDraw::Initialize()
{
    if (initialized_)
        return;
    // Set first, since ResizeSurface does nothing until the control is initialised.
    initialized_ = true;
    lost_ = false;
    ResizeSurface();
    DoInitialize();
}

void TCustomDXDraw::Finalize()
{
    if (!initialized_)
        return;
    // DoFinalize runs while the buffer still exists.
    DoFinalize();
    initialized_ = false;
    back_.clear();
    back_.shrink_to_fit();
}

bool TCustomDXDraw::CanDraw() const
{
    return initialized_ && !lost_ && surfaceWidth_ > 0 && surfaceHeight_ > 0;
}

TPixelRows TCustomDXDraw::BackSurface()
{
    if (!initialized_ || back_.empty())
        return {};
    // Each row is width × 4 bytes, 2560 for a 640-pixel surface.
    return TPixelRows::TopDown(reinterpret_cast<uint8_t*>(back_.data()), int64_t(surfaceWidth_) * 4,
                               surfaceWidth_, surfaceHeight_, TPixelFormat::pf32bit);
}

void TCustomDXDraw::Flip()
{
    PresentRect(MakeRect(0, 0, surfaceWidth_, surfaceHeight_));
}

void TCustomDXDraw::PresentRect(const TRect& r)
{
    InvalidateRect(r);
    // Update paints now instead of waiting for the event loop.
    Update();
}

void TCustomDXDraw::SurfacesLost()
{
    lost_ = true;
    std::fill(back_.begin(), back_.end(), 0);
}

void TCustomDXDraw::RestoreSurfaces()
{
    if (!initialized_)
        return;
    lost_ = false;
    DoRestoreSurface();
}

void TCustomDXDraw::PaintHandler(TCanvas& canvas)
{
    const TPixelRows back = BackSurface();
    if (back.Empty()) {
        // With no buffer the control paints as a plain windowed control.
        TWinControl::PaintHandler(canvas);
        return;
    }
    canvas.Draw(0, 0, back, MakeRect(0, 0, back.Width, back.Height));
}
