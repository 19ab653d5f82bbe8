/*
 * Maps integer identifiers to values and back by a linear scan that returns the first matching
 * pair, ignoring ASCII case for names, and decides whether a property is read-only from whether
 * the setter for its kind is empty.
 */
#include "components/PropertyInfo.h"

#include "core/CodePages.h"

bool TIntegerIdents::ValueOf(const std::string& name, int64_t& value) const
{
    for (const auto& [ident, number] : Names) {
        if (SameTextAscii(ident, name)) {
            value = number;
            return true;
        }
    }
    return false;
}

bool TIntegerIdents::NameOf(int64_t value, std::string& name) const
{
    for (const auto& [ident, number] : Names) {
        if (number == value) {
            name = ident;
            return true;
        }
    }
    return false;
}

bool TPropertyInfo::ReadOnly() const
{
    switch (Kind) {
    case TPropertyKind::pkInteger:
    case TPropertyKind::pkEnum:
    case TPropertyKind::pkBoolean:
    // Integer, enum, boolean and set properties all write through the one ordinal setter.
    case TPropertyKind::pkSet: return !SetOrdinal;
    case TPropertyKind::pkFloat: return !SetFloat;
    case TPropertyKind::pkString: return !SetString;
    case TPropertyKind::pkReference: return !SetReference;
    case TPropertyKind::pkEvent: return !SetEvent;
    case TPropertyKind::pkObject:
    case TPropertyKind::pkStrings:
    // These kinds have no setter here, so they always count as writable.
    case TPropertyKind::pkCustom: return false;
    }
    // Reached only for a Kind value outside the listed enumerators.
    return true;
}
