/*
 * Helpers of a design record: its media folder, its collection bits, a thumbnail loaded at most
 * once, and the catalogue's lookup of author names.
 */
#include "app/Projekty.h"

#include "core/ProblemReports.h"
#include "imaging/iBitmapsOld.h"
#include "resources/iLoaders.h"

#include <exception>

namespace {
// A Windows colour of white: all three components 255.
constexpr int32_t cWhite = 0x00FFFFFF;
} // namespace

TiProjekt::TiProjekt()
{
    Kolory.fill(cWhite);
}

TiProjekt::~TiProjekt() = default;

std::string TiProjekt::Folder() const
{
    return "i\\projekty\\" + Kod + "\\";
}

bool TiProjekt::InCollection(int collection) const
{
    // Collection n is bit n of Kolekcje; e.g. Kolekcje 0b101 is in collections 0 and 2. Indices
    // outside 0..7 are rejected before the shift.
    return collection >= 0 && collection < 8 && (Kolekcje >> collection) & 1;
}

void TiProjekt::LoadMiniatura(TiLoader& loader)
{
    if (miniaturaTried_)
        return;
    // Set before loading, so a failed attempt is not tried again.
    miniaturaTried_ = true;
    auto picture = std::make_unique<TiBitmap24>();
    auto channels = std::make_unique<TiBitmap8>();
    const std::string folder = Folder();
    try {
        picture->LoadFromLoader(loader, folder + "spis_k.jpg");
        channels->LoadFromLoader(loader, folder + "spis_m.jpg");
    } catch (const std::exception& error) {
        // Neither pointer has been assigned yet, so on failure the design keeps no thumbnail at
        // all.
        ReportMissingMedia("picture", folder + "spis_k.jpg", error.what());
        return;
    }
    // A picture that is not there leaves its buffer empty.
    if (picture->IsEmpty() || channels->IsEmpty())
        return;
    miniatura_ = std::move(picture);
    miniaturaKanaly_ = std::move(channels);
}

void TiProjekty::Clear()
{
    Autorzy.clear();
    Projekty.clear();
}

std::string TiProjekty::AuthorNames(const TiProjekt& projekt) const
{
    std::string names;
    for (const int32_t index : projekt.Autorzy) {
        // Indices outside the author list are skipped without adding a stray separator.
        if (index < 0 || index >= static_cast<int32_t>(Autorzy.size()))
            continue;
        if (!names.empty())
            names += ", ";
        names += Autorzy[static_cast<size_t>(index)];
    }
    return names;
}
