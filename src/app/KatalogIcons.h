#pragma once
// The icons that sum a design up (kind, residents, garage, cellar,
// fireplace, conservatory, extension, building type): slide shows whose
// picture shows the value and whose hint says it in words.

#include <string>

class TComponent;
class TiProjekt;

// Which icons a set has and how they are named after its prefix.
enum class TiIconSet {
    List,        // a detail slot: typ, mieszkancy, garaz, kominek, ogrod, zabudowa, rozbudowa
    Description, // the description view: styl, rozbudowa, zabudowa, oranzeria, kominek, piwnica, garaz, mieszkancy
    Info         // the info strip: the description's without the cellar
};

struct TiIcon {
    int Frame = 0;
    bool Enabled = true;
    std::string Hint;
};

// The icons of one design (hints from the language table).
TiIcon StyleIcon(const TiProjekt& projekt);
TiIcon ResidentsIcon(const TiProjekt& projekt);
TiIcon GarageIcon(const TiProjekt& projekt);
TiIcon FlagIcon(bool set, const std::string& key);
TiIcon BuildingTypeIcon(const TiProjekt& projekt);

// Sets the frames, enabled states and hints of the set's icons that owner has.
void ApplyIcons(TComponent& owner, const std::string& prefix, const TiProjekt& projekt, TiIconSet set);
