// Colour texts come from files and settings: any text must give a colour, and
// the colour's own text must read back as the same colour.

#include "core/iColors.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const TColor color = TextToColor(text);
    if (color < 0 || color > 0xFFFFFF || TextToColor(ColorToText(color)) != color)
        std::abort();
    HSVToRGB(static_cast<uint32_t>(color) * 2654435761u);
    RGBToHSV(color);
    return 0;
}
