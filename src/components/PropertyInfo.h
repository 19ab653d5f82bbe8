#pragma once
// One published property: its name, its kind and type-erased accessors. The
// builders in Properties.h fill these from member pointers.

#include "components/EnumNames.h"

#include <any>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class TPersistent;
class TComponent;
class TClassInfo;
class TStringList;
class TStreamValue;

enum class TPropertyKind {
    pkInteger,   // whole number (also colours, cursors: see Idents)
    pkEnum,      // enumeration, written as an identifier
    pkBoolean,   // True / False
    pkFloat,     // extended float (integers are accepted)
    pkString,    // single-byte text
    pkSet,       // set of enumeration members
    pkReference, // another component, by name, resolved after reading
    pkObject,    // an owned sub-object whose properties follow a dotted path
    pkStrings,   // an owned string list ("Name.Strings")
    pkEvent,     // a handler of the window, by name
    pkCustom     // a data block the class reads and writes itself
};

// Identifiers that an integer property also accepts ("clWhite", "crHandPoint").
struct TIntegerIdents {
    std::vector<std::pair<std::string, int64_t>> Names;

    bool ValueOf(const std::string& name, int64_t& value) const;
    bool NameOf(int64_t value, std::string& name) const;
};

struct TPropertyInfo {
    std::string Name;
    TPropertyKind Kind = TPropertyKind::pkInteger;
    // Whether the writer stores the property at all, and whether it stores
    // it even when it holds the class's default.
    bool Stored = true;
    bool StoredAlways = false;
    const TEnumInfo* Enum = nullptr;          // pkEnum, pkSet
    const TIntegerIdents* Idents = nullptr;   // pkInteger
    const TClassInfo* (*ValueClass)() = nullptr; // pkReference, pkObject: the class of the value

    // Accessors; those that do not apply to the kind stay empty. An empty
    // setter makes the property read-only.
    std::function<int64_t(TPersistent*)> GetOrdinal;        // integer, enum, boolean, set bits
    std::function<void(TPersistent*, int64_t)> SetOrdinal;
    std::function<long double(TPersistent*)> GetFloat;
    std::function<void(TPersistent*, long double)> SetFloat;
    std::function<std::string(TPersistent*)> GetString;
    std::function<void(TPersistent*, const std::string&)> SetString;
    std::function<TComponent*(TPersistent*)> GetReference;
    // Returns false when the component is not of the property's class.
    std::function<bool(TPersistent*, TComponent*)> SetReference;
    std::function<TPersistent*(TPersistent*)> GetObject;
    std::function<TStringList*(TPersistent*)> GetStrings;
    // The event's handler name; SetEvent takes an std::any holding the
    // matching TEvent (or an empty one to clear) and returns false on a
    // signature mismatch.
    std::function<std::string(TPersistent*)> GetEventName;
    std::function<bool(TPersistent*, const std::any&)> SetEvent;
    // Custom blocks: the class reads the raw value and writes one back
    // (nothing when it has nothing to store).
    std::function<void(TPersistent*, const TStreamValue&)> ReadCustom;
    std::function<bool(TPersistent*, TStreamValue&)> WriteCustom;

    bool ReadOnly() const;

    // Builder-style adjustments: Property(...).WithIdents(&ColorIdents).NotStored(),
    // Property(...).AlwaysStored()
    TPropertyInfo&& WithIdents(const TIntegerIdents* idents) &&
    {
        Idents = idents;
        return std::move(*this);
    }
    TPropertyInfo&& NotStored() &&
    {
        Stored = false;
        return std::move(*this);
    }
    TPropertyInfo&& AlwaysStored() &&
    {
        StoredAlways = true;
        return std::move(*this);
    }
};
