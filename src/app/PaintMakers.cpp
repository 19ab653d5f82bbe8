/*
 * Loads each maker listed in the maker file with its channel flags and its own colour file. A
 * maker is kept only when that colour file reads.
 */
#include "app/PaintMakers.h"

std::string TiFarbaFirma::File(const std::string& name) const
{
    return "i\\farby\\" + Folder + "\\" + name;
}

TiFarbyFirmy ReadPaintMakers(TiLoader& loader)
{
    TiFarbyFirmy makers;
    for (const TiFarbaFirmaLine& line : ReadMakerLines(ReadContentFile(loader, "i\\farby\\firmy.i").value_or(""))) {
        auto maker = std::make_unique<TiFarbaFirma>();
        maker->Folder = line.Folder;
        maker->Kanaly = line.Kanaly;
        // For folder "x" this reads "i\farby\x\kolory.i".
        const auto colours = ReadContentFile(loader, maker->File("kolory.i"));
        if (!colours)
            continue;
        maker->Kolory = ReadMakerColours(*colours);
        makers.push_back(std::move(maker));
    }
    return makers;
}
