/*
 * Looks names and ordinals up in an enumeration's name list: a linear scan ignoring ASCII case,
 * and a bounds-checked index.
 */
#include "components/EnumNames.h"

#include "core/CodePages.h"

int TEnumInfo::ValueOf(std::string_view name) const
{
    for (int i = 0; i < Count; ++i) {
        if (SameTextAscii(Names[i], std::string(name)))
            return i;
    }
    return -1;
}

std::string TEnumInfo::NameOf(int value) const
{
    return (value >= 0 && value < Count) ? Names[value] : std::string();
}
