// Renames arbitrary bytes as a font file the way the title build renames the
// distribution's fonts: either a clear error or a font that reads back with
// the new family's style name intact.

#include "ToolTitleErrors.h"
#include "ToolTitleFonts.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string font(reinterpret_cast<const char*>(data), size);
    try {
        const std::string renamed = RenameFontFamily(font, "Embed 4", "fuzz");
        // A renamed font is itself a font this code can read.
        if (FontStyleName(renamed) != FontStyleName(font))
            std::abort();
    } catch (const ETitleError&) {
    }
    return 0;
}
