#pragma once
// TCustomDXDraw: the display control of the scene engine, a windowed control
// with a back surface that frames are drawn into and a flip that shows it.
// Display surfaces are memory here: the back surface is a block of 32-bit
// pixels (blue, green, red, unused) the size of the client area, and a flip
// paints it into the window through the same presentation path as every
// other windowed control. Surfaces can be lost (their contents go, as when
// the display mode changes) and restored, which the control announces
// through DoRestoreSurface.

#include "core/iRects.h"
#include "components/EnumNames.h"
#include "platform/PixelRows.h"
#include "components/Sets.h"
#include "platform/DXDrawDisplays.h"
#include "platform/WinControls.h"

#include <cstdint>
#include <vector>

enum class TDXDrawOption {
    doFullScreen,
    doNoWindowChange,
    doAllowReboot,
    doWaitVBlank,
    doAllowPalette256,
    doSystemMemory,
    doStretch,
    doCenter,
    doFlip,
    do3D,
    doDirectX7Mode,
    doRetainedMode,
    doHardware,
    doSelectDriver,
    doZBuffer
};
HEARTH_ENUM_NAMES(TDXDrawOption, "doFullScreen", "doNoWindowChange", "doAllowReboot", "doWaitVBlank",
                  "doAllowPalette256", "doSystemMemory", "doStretch", "doCenter", "doFlip", "do3D",
                  "doDirectX7Mode", "doRetainedMode", "doHardware", "doSelectDriver", "doZBuffer");
using TDXDrawOptions = TSet<TDXDrawOption>;

class TCustomDXDraw : public TWinControl {
    HEARTH_CLASS(TCustomDXDraw, TWinControl)
    explicit TCustomDXDraw(TComponent* owner);
    ~TCustomDXDraw() override;

    // The display mode for full screen.
    TDXDrawDisplay* Display() { return &display_; }
    TDXDrawOptions Options() const { return options_; }
    void SetOptions(TDXDrawOptions options) { options_ = options; }
    // The back surface's size; it follows the control's size.
    int SurfaceWidth() const { return surfaceWidth_; }
    void SetSurfaceWidth(int width);
    int SurfaceHeight() const { return surfaceHeight_; }
    void SetSurfaceHeight(int height);

    // Whether the control takes the keyboard focus (by click or Tab); a
    // control that has it gets every key, Tab and the arrows included.
    bool TabStop() const;
    void SetTabStop(bool value);

    // The surfaces exist.
    bool Initialized() const { return initialized_; }
    void Initialize();
    void Finalize();
    // The back surface can be drawn into now (initialised, not lost, with
    // an area).
    bool CanDraw() const;

    // The back surface's pixels, top row first; empty while not initialised.
    TPixelRows BackSurface();
    // Shows the back surface in the window, at once.
    void Flip();
    // Shows r (client coordinates) of pixels in the window at once, without
    // erasing; the paint handler copies them.
    void PresentRect(const TRect& r);

    // The display lost its surfaces: their contents are gone until they are
    // restored.
    void SurfacesLost();
    bool SurfacesLostNow() const { return lost_; }
    // Restores lost surfaces and announces it (DoRestoreSurface).
    void RestoreSurfaces();

    void PaintHandler(TCanvas& canvas) override;

protected:
    virtual void DoInitialize() {}
    virtual void DoFinalize() {}
    virtual void DoRestoreSurface() {}
    void BoundsChanged() override;

private:
    void ResizeSurface();

    TDXDrawDisplay display_;
    TDXDrawOptions options_;
    int surfaceWidth_ = 640;
    int surfaceHeight_ = 480;
    bool initialized_ = false;
    bool lost_ = false;
    std::vector<uint32_t> back_;
};
