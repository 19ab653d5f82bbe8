// Filter chains ("FXData") come from the presentation's streams: any text
// gives a chain or the conversion error, never a crash, a hang or a leak. A
// chain that was read writes a text that reads back as the same chain, and
// applying it stays within the buffer's clip area.

#include "imaging/Conversions.h"
#include "imaging/iBitmapsOld.h"
#include "imaging/iEffectFX.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    TiEffectFX fx;
    try {
        fx.SetData(text);
    } catch (const EConvertError& error) {
        // "'TEXT' is not a valid integer value" (read as a C string, the
        // text ends at a zero byte inside TEXT).
        if (error.what()[0] != '\'')
            std::abort();
        return 0;
    }
    const std::string written = fx.GetData();
    TiEffectFX again;
    again.SetData(written);
    if (again.GetData() != written || again.Count() != fx.Count())
        std::abort();

    // Everything outside the clip area must stay as it was.
    TiBitmap24 buffer;
    buffer.SetSize(6, 5);
    std::memset(buffer.Bits(), 0x5A, size_t(buffer.DataSize()));
    buffer.SetClipArea(MakeRect(1, 1, 3, 2));
    fx.Apply(buffer, buffer.ClipArea());
    for (int32_t y = 0; y < 5; ++y) {
        for (int32_t x = 0; x < 6; ++x) {
            TiPixel24 pixel;
            buffer.PixelAt(x, y, pixel);
            const bool inside = x >= 1 && x < 4 && y >= 1 && y < 3;
            if (!inside && !(pixel == TiPixel24{0x5A, 0x5A, 0x5A}))
                std::abort();
        }
    }
    return 0;
}
