#pragma once
// The drawing devices a bitmap deals with: the description of a
// device-independent picture (its info block), DIB sections, memory device
// contexts and the drawing canvas bound to one.
//
// On this platform a DIB section is plain memory that the platform can draw
// into (text) and blit from. The engine works against the small interfaces
// below; until the platform layer installs its own factory, a memory-only one
// serves: its sections are plain blocks, its device contexts copy pictures
// into the section selected into them, and it has no canvas (no text).

#include "core/Objects.h"

#include <cstdint>
#include <memory>

// Compression values of the info header.
constexpr uint32_t biRGB = 0;
constexpr uint32_t biBitFields = 3;

// The header of a device-independent picture.
struct TiBitmapInfoHeader {
    uint32_t Size = 40;
    int32_t Width = 0;
    // Negative for pictures stored top-down (the top row first).
    int32_t Height = 0;
    uint16_t Planes = 1;
    uint16_t BitCount = 0;
    // biRGB, or biBitFields with the three channel masks in the colour table.
    uint32_t Compression = biRGB;
    uint32_t SizeImage = 0;
    int32_t XPelsPerMeter = 0;
    int32_t YPelsPerMeter = 0;
    uint32_t ClrUsed = 0;
    uint32_t ClrImportant = 0;
};

// A header with room for a colour table of 256 entries. The entries have the
// layout of a colour value (blue, green, red, then a fourth byte); with
// biBitFields the first three entries are the red, green and blue masks.
struct TiBitmapInfo {
    TiBitmapInfoHeader Header;
    uint32_t Colors[256] = {};
};

// The platform's drawing canvas bound to a device context; scene graphics
// draw text through it. The engine only keeps it and hands it on.
class TiCanvas : public TObject {
protected:
    TiCanvas() = default;
};

// A target that pictures can be copied to.
class TiDC : public TObject {
public:
    // Copies the picture with its top-left corner at (x, y), converting its
    // pixels to the target's; whatever falls outside the target is cut off.
    virtual void DrawDIB(int32_t x, int32_t y, const TiBitmapInfo& info, const uint8_t* bits) = 0;

protected:
    TiDC() = default;
};

// Memory laid out as an info block describes, owned by the platform.
class TiDIBSection : public TObject {
public:
    virtual uint8_t* Bits() = 0;
    // Replaces count entries of the colour table from first on.
    virtual void SetColorTable(int first, int count, const uint32_t* colors) = 0;

protected:
    TiDIBSection() = default;
};

// A device context that draws into the DIB section selected into it.
class TiMemoryDC : public TiDC {
public:
    // Selects the section (which must outlive the selection); false when it
    // cannot be selected.
    virtual bool Select(TiDIBSection& section) = 0;
    // A canvas bound to this device context; nullptr when the platform draws
    // no text here.
    virtual std::unique_ptr<TiCanvas> CreateCanvas() = 0;
};

// Creates sections and device contexts; each answers nullptr when it fails.
class TiDeviceFactory {
public:
    virtual ~TiDeviceFactory() = default;
    virtual std::unique_ptr<TiDIBSection> CreateDIBSection(const TiBitmapInfo& info) = 0;
    virtual std::unique_ptr<TiMemoryDC> CreateCompatibleDC() = 0;
};

// The factory bitmaps use. The platform installs its own (which must live
// until it is replaced); nullptr brings back the memory-only one.
void SetDeviceFactory(TiDeviceFactory* factory);
TiDeviceFactory& DeviceFactory();
