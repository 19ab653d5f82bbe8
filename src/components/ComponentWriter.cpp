/*
 * Turns a live component tree back into stream records. A TComponentWriter builds one record per
 * component and keeps only the stored published properties whose value differs from a freshly
 * created instance of the same class. It then recurses into the children the component reports
 * through GetChildren. Owned sub-objects (pkObject) are not given records of their own: their
 * properties are flattened onto the parent record under dotted names. WriteComponentText hands the
 * finished record to the text writer with CR LF line ends.
 */
#include "components/ComponentWriter.h"

#include "core/StringLists.h"
#include "components/Components.h"
#include "stream/TextWriter.h"

#include <memory>

namespace {

// The name a reference is written with, seen from the component that holds it.
std::string ReferenceName(const TComponent& holder, const TComponent& target)
{
    // A component without an owner counts as its own root, so its owned components are named
    // plainly. Example: if the holder is owned by W, a target owned by W gives "Name", a target
    // owned by X gives "X.Name", and an unowned target gives "Name".
    const TComponent* holderRoot = holder.Owner() ? holder.Owner() : &holder;
    if (target.Owner() && target.Owner() != holderRoot)
        return target.Owner()->Name() + "." + target.Name();
    return target.Name();
}

// Wraps the list's lines into a single string-list stream value.
TStreamValue StringsValue(const TStringList& lines)
{
    return TStreamValue::StringList(lines.Lines());
}

class TComponentWriter {
public:
    explicit TComponentWriter(const TComponent& component) : component_(component) {}

    // The record carries the name in record.Name, which is why the Name property itself is marked
    // NotStored and skipped below.
    TStreamObject Write()
    {
        TStreamObject record;
        record.ClassName = component_.ClassInfo().Name();
        record.Name = component_.Name();
        // A new instance of the class tells which values are defaults; a
        // class that cannot be made without an owner writes everything.
        std::unique_ptr<TPersistent> defaults;
        // If the class throws when made without an owner, defaults stays null. ValueOf then writes
        // every ordinal and float, and every non-empty string and string list.
        try {
            defaults.reset(component_.ClassInfo().Create(nullptr));
        } catch (const std::exception&) {
            defaults.reset();
        }
        // The property accessors take a non-const TPersistent*, hence the cast; reading through
        // them is all this does.
        WriteProperties(record, const_cast<TComponent*>(&component_), defaults.get(), "");
        std::vector<TComponent*> children;
        component_.GetChildren(children);
        // Each child gets its own writer, so its references are named as seen from that child, not
        // from this component.
        for (const TComponent* child : children)
            record.Children.push_back(TComponentWriter(*child).Write());
        // The throwaway defaults instance is deleted here when the unique_ptr goes out of scope.
        return record;
    }

private:
    void WriteProperties(TStreamObject& record, TPersistent* instance, TPersistent* defaults,
                         const std::string& prefix)
    {
        for (const TPropertyInfo* property : instance->ClassInfo().AllProperties()) {
            // Properties marked NotStored (such as Name) are never written.
            if (!property->Stored)
                continue;
            const std::string path = prefix + property->Name;
            // A sub-object is written as its own properties under a "Prop." prefix, for example
            // "Effect.Amount". It is compared with the same sub-object of the defaults instance; a
            // null sub-object writes nothing.
            if (property->Kind == TPropertyKind::pkObject) {
                TPersistent* object = property->GetObject(instance);
                TPersistent* objectDefaults = defaults ? property->GetObject(defaults) : nullptr;
                if (object)
                    WriteProperties(record, object, objectDefaults, path + ".");
                continue;
            }
            TStreamValue value;
            // StoredAlways passes no defaults, so the value is written even when it equals the
            // default. For strings and string lists, empty still means "not written".
            if (!ValueOf(*property, instance, property->StoredAlways ? nullptr : defaults, value))
                continue;
            // A string list stores its lines under "Name.Strings".
            const bool lines = property->Kind == TPropertyKind::pkStrings;
            record.Properties.push_back({lines ? path + ".Strings" : path, value, {}});
        }
    }

    // The value to store, or false when the property keeps its default.
    bool ValueOf(const TPropertyInfo& property, TPersistent* instance, TPersistent* defaults,
                 TStreamValue& value) const
    {
        // For the value kinds below, read-only properties are never written.
        switch (property.Kind) {
        case TPropertyKind::pkInteger:
        case TPropertyKind::pkEnum:
        case TPropertyKind::pkBoolean:
        case TPropertyKind::pkSet: {
            if (property.ReadOnly())
                return false;
            // Without defaults every ordinal is written, zero included.
            const int64_t ordinal = property.GetOrdinal(instance);
            if (defaults && property.GetOrdinal(defaults) == ordinal)
                return false;
            value = OrdinalValue(property, ordinal);
            return true;
        }
        case TPropertyKind::pkFloat: {
            if (property.ReadOnly())
                return false;
            const long double number = property.GetFloat(instance);
            // An exact comparison, so a float that differs only in the last bit from the default
            // is written.
            if (defaults && property.GetFloat(defaults) == number)
                return false;
            value = TStreamValue::Extended(number);
            return true;
        }
        case TPropertyKind::pkString: {
            if (property.ReadOnly())
                return false;
            const std::string text = property.GetString(instance);
            // Without defaults, the empty string counts as the default.
            if (defaults ? property.GetString(defaults) == text : text.empty())
                return false;
            value = TStreamValue::String(text);
            return true;
        }
        // A reference is written whenever it is set; there is no comparison with the defaults
        // instance, and a null target is skipped.
        case TPropertyKind::pkReference: {
            const TComponent* target = property.GetReference(instance);
            if (property.ReadOnly() || !target)
                return false;
            value = TStreamValue::Ident(ReferenceName(component_, *target));
            return true;
        }
        case TPropertyKind::pkEvent: {
            // Only handlers that carry a name (bound from a handler table) can be written; an
            // unnamed handler is dropped.
            const std::string name = property.GetEventName(instance);
            if (name.empty())
                return false;
            value = TStreamValue::Ident(name);
            return true;
        }
        case TPropertyKind::pkStrings: {
            // String lists have no setter; the reader fills the list in place, so read-only is not
            // checked here.
            const TStringList& lines = *property.GetStrings(instance);
            if (defaults ? property.GetStrings(defaults)->Lines() == lines.Lines() : lines.Empty())
                return false;
            value = StringsValue(lines);
            return true;
        }
        case TPropertyKind::pkCustom:
            // The class's own writer decides, returning false when it has nothing to store.
            return property.WriteCustom(instance, value);
        case TPropertyKind::pkObject:
            // Already handled by WriteProperties before ValueOf is reached.
            return false;
        }
        return false;
    }

    // Maps an ordinal to its stream form according to the property kind.
    static TStreamValue OrdinalValue(const TPropertyInfo& property, int64_t ordinal)
    {
        switch (property.Kind) {
        case TPropertyKind::pkBoolean: return TStreamValue::Boolean(ordinal != 0);
        // An ordinal outside the name list gives an empty ident, because NameOf returns an empty
        // string for it.
        case TPropertyKind::pkEnum: return TStreamValue::Ident(property.Enum->NameOf(static_cast<int>(ordinal)));
        case TPropertyKind::pkSet: {
            std::vector<std::string> members;
            // Bit i stands for Names[i], and bits at or above Count are ignored. Example: ordinal
            // 5 (binary 101) with names a, b, c gives the set [a, c].
            for (int i = 0; i < property.Enum->Count; ++i) {
                if (static_cast<uint64_t>(ordinal) & (uint64_t{1} << i))
                    members.push_back(property.Enum->Names[i]);
            }
            return TStreamValue::Set(members);
        }
        default: {
            std::string ident;
            // An integer property with an ident map is written by name when the map knows the
            // value, otherwise as a number.
            if (property.Idents && property.Idents->NameOf(ordinal, ident))
                return TStreamValue::Ident(ident);
            return TStreamValue::Integer(ordinal);
        }
        }
    }

    const TComponent& component_;
};

} // namespace

TStreamObject WriteComponentRecord(const TComponent& component)
{
    return TComponentWriter(component).Write();
}

std::string WriteComponentText(const TComponent& component)
{
    return WriteObjectText(WriteComponentRecord(component), TLineBreak::lbCRLF);
}
