#pragma once
// The memory of a display surface, as a bitmap sees it while the surface is
// locked. Display surfaces are memory bitmaps on this platform; whatever keeps
// one (the scene display) implements TiSurface so that a TiBitmap can wrap its
// pixels for one drawing step (TiBitmap::LockSurface / UnlockSurface).

#include <cstdint>

// What a successful lock reports.
struct TiSurfaceDesc {
    int32_t Width = 0;
    int32_t Height = 0;
    // Bytes from the start of one row to the start of the row below.
    int32_t Pitch = 0;
    // The pixels are red, green and blue values (not palette indexes or
    // another colour model).
    bool RGB = false;
    // Bits per pixel: 16 (5-6-5), 24 (blue, green, red) or 32 (blue, green,
    // red, alpha) are the ones a bitmap can wrap.
    int32_t BitCount = 0;
    // The top-left pixel.
    uint8_t* Bits = nullptr;
};

class TiSurface {
public:
    virtual ~TiSurface() = default;
    // Locks the pixels in place and describes them; false when the surface
    // cannot be locked now (then it is not locked).
    virtual bool Lock(TiSurfaceDesc& desc) = 0;
    virtual void Unlock() = 0;
};
