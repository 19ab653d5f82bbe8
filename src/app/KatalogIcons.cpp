/*
 * Derives each icon's frame, enabled state and hint from one design's fields, with every hint text
 * taken from the language table by key. ApplyIcons pairs part-name suffixes with these makers in
 * the set's order, finds each part as prefix plus suffix, and fills only the parts the owner has.
 */
#include "app/KatalogIcons.h"

#include "app/Projekty.h"
#include "core/LanguageTables.h"
#include "pages/iEffectSlideShows.h"
#include "windows/NamedParts.h"

#include <functional>
#include <vector>

namespace {

std::string YesNo(bool set)
{
    return LanguageText(set ? "tak" : "nie");
}

std::string StoreysText(const TiProjekt& p)
{
    static const char* const keys[] = {"ikona_parterowy", "ikona_poddaszem", "ikona_pietrowy"};
    // Kondygnacje 0, 1 and 2 each pick a key; larger counts give no storey text.
    return p.Kondygnacje <= 2 ? LanguageText(keys[p.Kondygnacje]) : "";
}

} // namespace

TiIcon StyleIcon(const TiProjekt& p)
{
    // Any Kondygnacje above 0 picks the upper frame for the cStylTradycyjny, cStylBrenik and
    // cStylLetniskowy kinds.
    const bool upper = p.Kondygnacje > 0;
    switch (p.Styl) {
    case cStylTradycyjny:
        return {upper ? 2 : 0, true, LanguageText("ikona_tradycyjny") + ", " + StoreysText(p)};
    case cStylValtry:
        return {4, true, LanguageText("ikona_valtrych") + ", " + StoreysText(p)};
    case cStylBrenik:
        return {upper ? 3 : 1, true, LanguageText("ikona_brenika") + ", " + StoreysText(p)};
    case cStylGaraz:
        return {5, true, LanguageText("ikona_garaz")};
    case cStylLetniskowy:
        return {upper ? 3 : 1, true, LanguageText("ikona_letniskowy") + StoreysText(p)};
    // A kind not listed here disables the icon, with frame 0 and no hint.
    default:
        return {0, false, ""};
    }
}

TiIcon ResidentsIcon(const TiProjekt& p)
{
    const std::string label = LanguageText("ikona_mieszkancy");
    // For example, Mieszkancy 3 gives frame 0 and "2-4", 5 gives frame 1 and "4-5", and 7 gives
    // frame 2 and "4-7".
    if (p.Mieszkancy <= 4)
        return {0, true, label + ": 2-4"};
    if (p.Mieszkancy == 5)
        return {1, true, label + ": 4-5"};
    return {2, true, label + ": 4-" + std::to_string(p.Mieszkancy)};
}

TiIcon GarageIcon(const TiProjekt& p)
{
    static const char* const keys[] = {"ikona_garaz_0", "ikona_garaz_1", "ikona_garaz_2"};
    // Garaz doubles as the frame; counts above 2 keep that frame but get an empty hint.
    return {p.Garaz, true, p.Garaz <= 2 ? LanguageText(keys[p.Garaz]) : ""};
}

TiIcon FlagIcon(bool set, const std::string& key)
{
    return {set ? 1 : 0, true, LanguageText(key) + ": " + YesNo(set)};
}

TiIcon BuildingTypeIcon(const TiProjekt& p)
{
    if (p.Szeregowy)
        return {2, true, LanguageText("ikona_szeregowa")};
    // Szeregowy takes precedence and has no yes/no text; otherwise Blizniak chooses frame 1 or 0.
    return {p.Blizniak ? 1 : 0, true, LanguageText("ikona_blizniak") + ": " + YesNo(p.Blizniak != 0)};
}

void ApplyIcons(TComponent& owner, const std::string& prefix, const TiProjekt& p, TiIconSet set)
{
    using TMake = std::function<TiIcon()>;
    // The makers capture p by reference and run only for icons the owner has, so a missing part
    // costs no language lookup.
    const TMake style = [&] { return StyleIcon(p); };
    const TMake residents = [&] { return ResidentsIcon(p); };
    const TMake garage = [&] { return GarageIcon(p); };
    const TMake fireplace = [&] { return FlagIcon(p.Kominek, "ikona_kominek"); };
    const TMake conservatory = [&] { return FlagIcon(p.Oranzeria, "ikona_oranzeria"); };
    const TMake extension = [&] { return FlagIcon(p.Rozbudowa, "ikona_rozbudowa"); };
    const TMake cellar = [&] { return FlagIcon(p.Piwnica, "ikona_piwnica"); };
    const TMake building = [&] { return BuildingTypeIcon(p); };
    std::vector<std::pair<const char*, TMake>> icons;
    if (set == TiIconSet::List)
        icons = {{"typ", style},         {"mieszkancy", residents}, {"garaz", garage},       {"kominek", fireplace},
                 {"ogrod", conservatory}, {"zabudowa", building},    {"rozbudowa", extension}};
    else
        icons = {{"styl", style},        {"rozbudowa", extension}, {"zabudowa", building}, {"oranzeria", conservatory},
                 {"kominek", fireplace}, {"garaz", garage},        {"mieszkancy", residents}};
    if (set == TiIconSet::Description)
        icons.insert(icons.begin() + 5, {"piwnica", cellar});
    for (const auto& [name, make] : icons) {
        auto* icon = NamedPart<TiEffectSlideShow>(owner, prefix + name);
        if (!icon)
            continue;
        const TiIcon value = make();
        icon->SetFileActive(static_cast<uint16_t>(value.Frame));
        icon->SetEnabled(value.Enabled);
        icon->SetHint(value.Hint);
    }
}
