/*
 * Builds components from a parsed stream record: each child is created through the class registry,
 * named, given its parent and its properties, and its own children are then read recursively.
 * References to other components are collected while reading and linked only in Finish, after the
 * whole tree exists; those whose target cannot be found yet go to a process-wide deferred list and
 * are retried after every later read. Finish then calls Loaded and clears the loading flag on
 * every component the read took in, in the order they were taken. Format errors throw
 * EStreamFormatError carrying the stream name and place.
 */
#include "components/ComponentReader.h"

#include "core/CodePages.h"
#include "core/StringLists.h"
#include "components/ClassRegistry.h"
#include "components/Components.h"
#include "stream/BinaryReader.h"
#include "stream/StreamErrors.h"
#include "stream/TextReader.h"

#include <algorithm>

namespace {

// A reference waiting for its target: a property of instance (a component,
// or a sub-object that component owns) naming "Component" or
// "Window.Component".
struct TPendingReference {
    // The component whose stream set this reference; Link and Finish treat an empty holder as a
    // component that is gone.
    TComponentRef<TComponent> holder;
    // The object whose property receives the target: the component itself or a sub-object reached
    // through its object properties.
    TPersistent* instance = nullptr;
    const TPropertyInfo* property = nullptr;
    std::string name;
};

// References to windows that were not live, or not complete, when they were
// read; linked whenever a window's stream has been read.
std::vector<TPendingReference>& DeferredReferences()
{
    // Shared by every reader, so an unresolved reference outlives its reader and is retried by
    // later reads.
    static std::vector<TPendingReference> deferred;
    return deferred;
}

// Splits at every dot and keeps empty parts: "a..b" gives "a", "", "b", and an empty path gives
// one empty part.
std::vector<std::string> SplitPath(const std::string& path)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t dot = path.find('.', start);
        parts.push_back(path.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
        if (dot == std::string::npos)
            return parts;
        start = dot + 1;
    }
}

TComponent* FindNamed(TComponent* within, const std::string& name)
{
    if (!within)
        return nullptr;
    // The search root matches its own name before its owned components are searched.
    if (SameTextAscii(within->Name(), name))
        return within;
    return within->FindComponent(name);
}

// The component a reference names, searched from root; null when it is not
// (yet) there.
TComponent* ResolveName(TComponent* root, const std::string& name)
{
    const size_t dot = name.find('.');
    if (dot == std::string::npos)
        return FindNamed(root, name);
    const std::string windowName = name.substr(0, dot);
    // For "Window.Component" the root is the window when its name matches, otherwise the globally
    // registered component of that name.
    TComponent* window = (root && SameTextAscii(root->Name(), windowName)) ? root
                                                                           : FindGlobalComponent(windowName);
    // Only the first dot separates: "W.A.B" asks window W for a component named "A.B".
    return window ? window->FindComponent(name.substr(dot + 1)) : nullptr;
}

bool Link(const TPendingReference& reference, TComponent* root)
{
    if (!reference.holder)
        return true; // its owner is gone: nothing to link any more
    TComponent* target = ResolveName(root, reference.name);
    // Returning true removes the reference from the list it sits in; false keeps it waiting.
    if (!target)
        return false;
    reference.property->SetReference(reference.instance, target);
    return true;
}

class TComponentReader {
public:
    TComponentReader(TComponent* root, std::string streamName)
        : root_(root), streamName_(std::move(streamName))
    {
    }

    void ReadRoot(const TStreamObject& record)
    {
        // The existing root takes the record's name and is marked loading like created components,
        // so Finish also calls its Loaded.
        root_->SetName(record.Name);
        BeginComponent(*root_);
        ReadProperties(*root_, record);
        ReadChildren(*root_, record);
    }

    std::unique_ptr<TComponent> ReadFreeStanding(const TStreamObject& record)
    {
        // The free-standing component has no owner and becomes the root for its children, its
        // references and handler binding.
        std::unique_ptr<TComponent> component(CreateComponent(record, nullptr));
        root_ = component.get();
        component->SetName(record.Name);
        BeginComponent(*component);
        ReadProperties(*component, record);
        ReadChildren(*component, record);
        return component;
    }

    void Finish()
    {
        // References whose holder has gone wait for nothing any more.
        std::erase_if(DeferredReferences(), [](const TPendingReference& reference) { return !reference.holder; });
        // Each reference of this read is tried against the root; one that fails moves to the
        // deferred list.
        for (TPendingReference& reference : pending_) {
            if (!Link(reference, root_))
                DeferredReferences().push_back(std::move(reference));
        }
        pending_.clear();
        // This read may have created targets of references left by earlier reads, so the deferred
        // list is retried before Loaded runs.
        LinkDeferred(root_);
        // Loaded runs after all linking, in creation order: the root first, then children depth
        // first as ReadChildren visited them.
        for (TComponent* component : created_) {
            component->Loaded();
            component->SetLoading(false);
        }
    }

    // Links every deferred reference that can be linked now.
    static void LinkDeferred(TComponent* root)
    {
        auto& deferred = DeferredReferences();
        // erase_if both attempts each link and drops the references that linked or whose holder is
        // gone.
        std::erase_if(deferred, [root](const TPendingReference& reference) { return Link(reference, root); });
    }

private:
    [[noreturn]] void Fail(const TStreamPlace& place, const std::string& text) const
    {
        throw EStreamFormatError(streamName_, place, text);
    }

    void BeginComponent(TComponent& component)
    {
        component.SetLoading(true);
        // Recorded so that Finish calls Loaded on exactly the components this read took in.
        created_.push_back(&component);
    }

    TComponent* CreateComponent(const TStreamObject& record, TComponent* owner)
    {
        const TClassInfo* info = FindClass(record.ClassName);
        if (!info)
            Fail(record.Place, "class " + record.ClassName + " not found");
        if (!info->CanCreate())
            Fail(record.Place, "class " + record.ClassName + " cannot be created");
        TPersistent* instance = info->Create(owner);
        auto* component = dynamic_cast<TComponent*>(instance);
        // An object that is not a component is deleted before the error is thrown, so it is not
        // leaked.
        if (!component) {
            delete instance;
            Fail(record.Place, "class " + record.ClassName + " is not a component");
        }
        return component;
    }

    void ReadChildren(TComponent& parent, const TStreamObject& record)
    {
        for (const TStreamObject& child : record.Children) {
            // Every child is owned by the reader's root, whatever its depth; its stream parent is
            // set separately below, before its properties and its own children are read.
            TComponent* component = CreateComponent(child, root_);
            try {
                // Any Exception from SetName becomes a format error at the child's place;
                // EStreamFormatError is rethrown first so it is not wrapped again.
                component->SetName(child.Name);
            } catch (const EStreamFormatError&) {
                throw;
            } catch (const Exception& error) {
                Fail(child.Place, error.Message());
            }
            BeginComponent(*component);
            component->SetParentComponent(&parent);
            ReadProperties(*component, child);
            ReadChildren(*component, child);
        }
    }

    void ReadProperties(TComponent& component, const TStreamObject& record)
    {
        for (const TStreamProperty& property : record.Properties)
            ReadProperty(component, property);
    }

    // Walks the dotted path from the component through its owned
    // sub-objects and assigns the value to the last property.
    void ReadProperty(TComponent& component, const TStreamProperty& stored)
    {
        // Example: "Font.Color" finds Font on the component, requires it to be an object property,
        // follows it, then assigns Color on the font object.
        const std::vector<std::string> path = SplitPath(stored.Name);
        TPersistent* instance = &component;
        for (size_t i = 0; i < path.size(); ++i) {
            const TPropertyInfo* property = instance->ClassInfo().FindProperty(path[i]);
            if (!property)
                Fail(stored.Place, "property " + stored.Name + " does not exist in " +
                                       instance->ClassInfo().Name());
            const bool last = i + 1 == path.size();
            // A string-list property followed by a final "Strings" part, as in "Items.Strings",
            // assigns the list itself rather than walking further.
            if (property->Kind == TPropertyKind::pkStrings && i + 2 == path.size() &&
                SameTextAscii(path[i + 1], "Strings")) {
                AssignStrings(*property->GetStrings(instance), stored);
                return;
            }
            if (last) {
                AssignValue(component, instance, *property, stored);
                return;
            }
            if (property->Kind != TPropertyKind::pkObject)
                Fail(stored.Place, "property " + stored.Name + ": " + path[i] + " is not an object");
            instance = property->GetObject(instance);
            // An object property whose getter returns null cannot be walked into.
            if (!instance)
                Fail(stored.Place, "property " + stored.Name + ": " + path[i] + " is not assigned");
        }
    }

    void AssignValue(TComponent& component, TPersistent* instance, const TPropertyInfo& property,
                     const TStreamProperty& stored)
    {
        const TStreamValue& value = stored.Value;
        auto invalid = [&](const std::string& expected) {
            Fail(value.Place(), "invalid value for property " + stored.Name + " (" + expected + " expected, " +
                                    ValueTypeName(value.Type()) + " found)");
        };
        // Read-only properties are rejected before the value's type is checked.
        if (property.ReadOnly())
            Fail(stored.Place, "property " + stored.Name + " is read-only");
        switch (property.Kind) {
        case TPropertyKind::pkInteger: {
            int64_t number = 0;
            // An integer may be given as a number or, when the property has an identifier table,
            // as an identifier mapped to its number; anything else fails.
            if (value.IsInteger())
                number = value.AsInteger();
            else if (!(value.Type() == TValueType::vaIdent && property.Idents &&
                       property.Idents->ValueOf(value.Text(), number)))
                invalid("integer");
            property.SetOrdinal(instance, number);
            break;
        }
        case TPropertyKind::pkEnum: {
            // Only identifiers are looked up; a negative ordinal from ValueOf, or any other value
            // type, is rejected.
            const int ordinal = value.Type() == TValueType::vaIdent ? property.Enum->ValueOf(value.Text()) : -1;
            if (ordinal < 0)
                invalid("enumeration value");
            property.SetOrdinal(instance, ordinal);
            break;
        }
        case TPropertyKind::pkBoolean:
            if (!value.IsBoolean())
                invalid("True or False");
            property.SetOrdinal(instance, value.AsBoolean() ? 1 : 0);
            break;
        case TPropertyKind::pkFloat:
            // Integers are accepted for float properties and converted by AsFloat.
            if (!value.IsFloat() && !value.IsInteger())
                invalid("number");
            property.SetFloat(instance, value.AsFloat());
            break;
        case TPropertyKind::pkString:
            if (!value.IsString())
                invalid("string");
            property.SetString(instance, TextOf(value));
            break;
        case TPropertyKind::pkSet:
            if (value.Type() != TValueType::vaSet)
                invalid("set");
            // Set members become bits by ordinal: members with ordinals 0 and 3 give 9.
            property.SetOrdinal(instance, SetBits(property, stored));
            break;
        case TPropertyKind::pkReference:
            // nil clears the reference at once; a name is only queued, held by the top component
            // rather than the sub-object, and resolved in Finish.
            if (value.Type() == TValueType::vaNil)
                property.SetReference(instance, nullptr);
            else if (value.Type() == TValueType::vaIdent)
                pending_.push_back({TComponentRef<TComponent>(&component), instance, &property, value.Text()});
            else
                invalid("component name");
            break;
        case TPropertyKind::pkEvent:
            AssignHandler(instance, property, stored);
            break;
        case TPropertyKind::pkStrings:
            AssignStrings(*property.GetStrings(instance), stored);
            break;
        case TPropertyKind::pkCustom:
            try {
                property.ReadCustom(instance, value);
            } catch (const EStreamFormatError&) {
                throw;
            } catch (const Exception& error) {
                Fail(stored.Place, "property " + stored.Name + ": " + error.Message());
            }
            break;
        case TPropertyKind::pkObject:
            // Object properties are reached only as path prefixes; assigning one directly is an
            // error.
            invalid("object properties");
            break;
        }
    }

    void AssignHandler(TPersistent* instance, const TPropertyInfo& property, const TStreamProperty& stored)
    {
        const TStreamValue& value = stored.Value;
        if (value.Type() == TValueType::vaNil) {
            property.SetEvent(instance, std::any());
            return;
        }
        if (value.Type() != TValueType::vaIdent)
            Fail(value.Place(), "invalid value for property " + stored.Name + " (handler name expected, " +
                                    ValueTypeName(value.Type()) + " found)");
        // Handlers are always looked up in the root's class and bound to the root, whichever
        // component or sub-object holds the event.
        const std::any handler = root_->ClassInfo().BindHandler(value.Text(), root_);
        if (!handler.has_value())
            Fail(value.Place(), "handler " + value.Text() + " not found in " + root_->ClassInfo().Name());
        // SetEvent returning false means the bound handler does not match the event's type.
        if (!property.SetEvent(instance, handler))
            Fail(value.Place(), "handler " + value.Text() + " does not fit event " + stored.Name);
    }

    void AssignStrings(TStringList& lines, const TStreamProperty& stored)
    {
        const TStreamValue& value = stored.Value;
        if (value.Type() != TValueType::vaList)
            Fail(value.Place(), "invalid value for property " + stored.Name + " (list of strings expected, " +
                                    ValueTypeName(value.Type()) + " found)");
        // Items are gathered into a fresh list and assigned only after all are strings, so a bad
        // item leaves the target list as it was.
        TStringList read;
        for (const TStreamValue& item : value.Items()) {
            if (!item.IsString())
                Fail(item.Place(), "invalid value in " + stored.Name + " (string expected, " +
                                       ValueTypeName(item.Type()) + " found)");
            read.Add(TextOf(item));
        }
        lines.Assign(read);
    }

    int64_t SetBits(const TPropertyInfo& property, const TStreamProperty& stored) const
    {
        uint64_t bits = 0;
        for (const std::string& member : stored.Value.Members()) {
            const int ordinal = property.Enum->ValueOf(member);
            // Ordinals must fit the 64 bits of the result; an unknown member gives a negative
            // ordinal and is rejected as well.
            if (ordinal < 0 || ordinal >= 64)
                Fail(stored.Value.Place(), "invalid set member " + member + " for property " + stored.Name);
            bits |= uint64_t{1} << ordinal;
        }
        return static_cast<int64_t>(bits);
    }

    // Text in the program's code page, whatever string tag stored it.
    static std::string TextOf(const TStreamValue& value)
    {
        switch (value.Type()) {
        // Wide and UTF-8 strings are converted to the program's code page; other string tags pass
        // their text unchanged.
        case TValueType::vaWString: return CodePageFromUtf16(value.WideText());
        case TValueType::vaUTF8String: return CodePageFromUtf8(value.Text());
        default: return value.Text();
        }
    }

    // Null only until ReadFreeStanding sets it to the component it creates.
    TComponent* root_;
    std::string streamName_;
    // Not owned here: the components belong to the root or, for a free-standing read, to the
    // returned pointer.
    std::vector<TComponent*> created_;
    std::vector<TPendingReference> pending_;
};

} // namespace

void ReadComponentRecord(TComponent& root, const TStreamObject& record, const std::string& streamName)
{
    // The root is registered globally before reading, so "Window.Component" references from other
    // streams can reach it by name.
    RegisterGlobalComponent(&root);
    TComponentReader reader(&root, streamName);
    reader.ReadRoot(record);
    reader.Finish();
}

void ReadComponentStream(TComponent& root, TStream& stream, const std::string& streamName)
{
    ReadComponentRecord(root, ReadObjectStream(stream, streamName), streamName);
}

std::unique_ptr<TComponent> ReadComponentObject(const TStreamObject& record, const std::string& streamName)
{
    // No root exists yet; ReadFreeStanding creates it from the record's class name.
    TComponentReader reader(nullptr, streamName);
    std::unique_ptr<TComponent> component = reader.ReadFreeStanding(record);
    reader.Finish();
    return component;
}

std::unique_ptr<TComponent> ReadComponentText(const std::string& text, const std::string& streamName,
                                              int64_t firstLine)
{
    return ReadComponentObject(ReadObjectText(text, streamName, firstLine), streamName);
}
