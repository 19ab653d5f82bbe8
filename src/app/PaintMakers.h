#pragma once
// The paint makers whose colour cards the palette shows: each maker's
// folder under "i\farby\", the surfaces it offers colours for, its colours
// with their names, and its tab button and logo on the palette (made at
// start, owned by the main window).

#include "app/ColourFiles.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

class TiEffectButton;
class TiEffectImage;
class TiLoader;

class TiFarbaFirma {
public:
    std::string Folder;
    std::vector<TiFarbaKolor> Kolory;
    // Per exterior channel: the maker offers colours for it.
    std::array<bool, cExteriorChannels> Kanaly{};
    TiEffectButton* Button = nullptr;
    TiEffectImage* Logo = nullptr;

    // The maker's files: "i\farby\" + folder + "\" + name.
    std::string File(const std::string& name) const;
};

using TiFarbyFirmy = std::vector<std::unique_ptr<TiFarbaFirma>>;

// The makers "i\farby\firmy.i" lists, each with the colours of its
// "kolory.i"; a maker whose colours cannot be read is left out, and so is
// everything when the list cannot be read.
TiFarbyFirmy ReadPaintMakers(TiLoader& loader);
