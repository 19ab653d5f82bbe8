/*
 * Provides the memory-only fallback for the device interfaces. DeviceFactory returns the installed
 * factory, or else a static TMemoryDeviceFactory. Its sections are blocks of SizeImage bytes
 * holding a private copy of the info. Its device contexts accept only those sections and draw by
 * wrapping both the section and the picture as TiBitmaps, then calling DrawBitmap.
 */
#include "imaging/iBitmapsDevices.h"

#include "imaging/iBitmaps.h"

#include <algorithm>
#include <vector>

namespace {

// A DIB section in a plain block, with its own colour table.
class TMemoryDIBSection : public TiDIBSection {
public:
    // The block holds SizeImage bytes, so a header with SizeImage 0 gives an empty block.
    explicit TMemoryDIBSection(const TiBitmapInfo& info) : info_(info), bits_(info.Header.SizeImage) {}

    uint8_t* Bits() override { return bits_.data(); }
    void SetColorTable(int first, int count, const uint32_t* colors) override
    {
        for (int i = 0; i < count; ++i) {
            // Indices outside 0 to 255 are skipped rather than written past the table.
            if (first + i >= 0 && first + i < 256)
                info_.Colors[first + i] = colors[i];
        }
    }
    const TiBitmapInfo& Info() const { return info_; }

private:
    TiBitmapInfo info_;
    std::vector<uint8_t> bits_;
};

// A device context that copies pictures into its selected section.
class TMemoryDC : public TiMemoryDC {
public:
    bool Select(TiDIBSection& section) override
    {
        // Only sections made by the memory factory can be selected; any other kind returns false.
        auto* memory = dynamic_cast<TMemoryDIBSection*>(&section);
        if (!memory)
            return false;
        section_ = memory;
        return true;
    }

    std::unique_ptr<TiCanvas> CreateCanvas() override { return nullptr; }

    void DrawDIB(int32_t x, int32_t y, const TiBitmapInfo& info, const uint8_t* bits) override
    {
        // Drawing before a successful Select does nothing.
        if (!section_)
            return;
        TiBitmap target;
        target.WrapMemory(section_->Info(), section_->Bits());
        TiBitmap picture;
        picture.WrapMemory(info, const_cast<uint8_t*>(bits));
        // A positive height means bottom-up rows. Each row is copied in reverse order, with the
        // palette, into a top-down bitmap before drawing.
        if (info.Header.Height > 0) {
            // Bottom-up rows: draw from a copy turned over.
            TiBitmap upright;
            upright.SetStyle(picture.Style());
            upright.SetSize(picture.Width(), picture.Height());
            for (int i = 0; picture.Paletted() && i < picture.ColorCount(); ++i)
                upright.SetPaletteColor(i, picture.PaletteColor(i));
            for (int32_t row = 0; row < picture.Height(); ++row)
                std::copy_n(picture.ScanLine(picture.Height() - 1 - row), picture.RowBytes(), upright.ScanLine(row));
            target.DrawBitmap(upright, MakePoint(x, y));
            return;
        }
        target.DrawBitmap(picture, MakePoint(x, y));
    }

private:
    TMemoryDIBSection* section_ = nullptr;
};

class TMemoryDeviceFactory : public TiDeviceFactory {
public:
    std::unique_ptr<TiDIBSection> CreateDIBSection(const TiBitmapInfo& info) override
    {
        return std::make_unique<TMemoryDIBSection>(info);
    }
    std::unique_ptr<TiMemoryDC> CreateCompatibleDC() override { return std::make_unique<TMemoryDC>(); }
};

TiDeviceFactory*& InstalledFactory()
{
    // Null until SetDeviceFactory installs one.
    static TiDeviceFactory* factory = nullptr;
    return factory;
}

} // namespace

void SetDeviceFactory(TiDeviceFactory* factory)
{
    InstalledFactory() = factory;
}

TiDeviceFactory& DeviceFactory()
{
    // Built on first use and kept for the program's lifetime.
    static TMemoryDeviceFactory memoryFactory;
    TiDeviceFactory* factory = InstalledFactory();
    return factory ? *factory : memoryFactory;
}
