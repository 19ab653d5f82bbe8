#pragma once
// The address sheet of a district (and, when chosen, one of its communes):
// its titles and its three sections of offices, the same on screen and on
// paper.

#include "app/OfficeDirectory.h"

#include <string>
#include <vector>

struct TiAddressSheet {
    struct TSection {
        std::string Heading;
        std::vector<const TiAdres*> Entries;
    };

    // False when the district's voivodeship is not in the directory: there
    // is no sheet to show.
    bool Valid = false;
    // On screen: "name - kind" and the line of district and voivodeship.
    std::string Title;
    std::string Subtitle;
    // On paper: the header's name and its second line.
    std::string PrintTitle;
    std::string PrintLine;
    std::vector<TSection> Sections;
};

// The sheet of district (commune: null or one of its communes). The texts
// are in the program's code page.
TiAddressSheet MakeAddressSheet(const TiOfficeDirectory& directory, const TiAdres& district, const TiAdres* commune);
