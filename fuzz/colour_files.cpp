// The colour visualisation's content files (colour tables, colour sets,
// paint makers' lists and colours) and the colour sets kept in the
// registry: any bytes give what could be read, within the files' limits,
// and a colour set written back reads as the same colours.

#include "app/ColourFiles.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto lines = ReadColourLines(text, 9, 35);
    if (lines.size() > 9)
        std::abort();
    for (const auto& line : lines) {
        if (line.size() > 35)
            std::abort();
        // An empty line writes nothing, which reads as no line at all.
        const auto again = ReadColourLines(JoinColours(line), 1, 35);
        if (line.empty() ? !again.empty() : again.size() != 1 || again[0] != line)
            std::abort();
    }
    const TiColourTable table = ReadColourTable(text, 12);
    if (table.size() != 12)
        std::abort();
    for (const auto& maker : ReadMakerLines(text)) {
        if (maker.Folder.empty() || maker.Folder.find_first_of("\\/:.") != std::string::npos)
            std::abort();
    }
    for (const TiFarbaKolor& colour : ReadMakerColours(text)) {
        if (colour.Kolor > 0xFFFFFF)
            std::abort();
    }
    return 0;
}
