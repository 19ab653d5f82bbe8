/*
 * Builds TPropertyInfo records from member pointers. MemberTraits and SetterTraits take the class
 * and value type from a getter, data member or setter. FillScalar then chooses the property kind
 * from the value type at compile time and installs accessor lambdas that cast the TPersistent*
 * back to the declaring class. Property and CustomProperty are the entry points whose results go
 * into a class's TClassInfo, as in TComponent's list. A setter lambda is installed only when the
 * builder asks for a writable property.
 */
#pragma once
// Builders for published properties. The kind follows from the value's C++ type:
//
//   bool → pkBoolean; an enumeration with HEARTH_ENUM_NAMES → pkEnum; another
//   integral or enumeration type → pkInteger; float/double/long double →
//   pkFloat; std::string → pkString; TSet<E> → pkSet; TEvent<...> → pkEvent;
//   T* with a setter, T a component → pkReference; T* without a setter (or a
//   member held by value), T a string list → pkStrings, T persistent → pkObject.
//
//   Property("Visible", &TiControl::Visible, &TiControl::SetVisible)  // getter, setter
//   Property("TagString", &TiControl::TagString)                     // data member
//   Property("Categories", &TiControl::Categories)                   // TStringList member
//   Property("Effect", &TiEffectImage::Effect)                       // owned sub-object
//   CustomProperty("Data", &TiActionSet::ReadData, &TiActionSet::WriteData)

#include "core/StringLists.h"
#include "components/Components.h"
#include "components/Events.h"
#include "components/PropertyInfo.h"
#include "components/Sets.h"

#include <type_traits>

namespace property_detail {

// Left undefined, so a member pointer of any other shape fails to compile.
template <class M>
struct MemberTraits;

// Value strips reference and const, so a getter returning const std::string& yields std::string.
template <class C, class R>
struct MemberTraits<R (C::*)() const> {
    using Class = C;
    using Value = std::remove_cvref_t<R>;
    static constexpr bool IsField = false;
    static decltype(auto) Read(R (C::*m)() const, TPersistent* o) { return (static_cast<C*>(o)->*m)(); }
};

template <class C, class R>
struct MemberTraits<R (C::*)()> {
    using Class = C;
    using Value = std::remove_cvref_t<R>;
    static constexpr bool IsField = false;
    static decltype(auto) Read(R (C::*m)(), TPersistent* o) { return (static_cast<C*>(o)->*m)(); }
};

// The requires clause keeps member-function pointers, which also fit R C::*, out of this
// specialisation.
template <class C, class R>
    requires(!std::is_function_v<R>)
struct MemberTraits<R C::*> {
    using Class = C;
    using Value = R;
    static constexpr bool IsField = true;
    // Returns a reference so the builders can take a field's address or assign to it.
    static R& Read(R C::*m, TPersistent* o) { return static_cast<C*>(o)->*m; }
};

template <class S>
struct SetterTraits;

// Value strips reference and const from the parameter, so a setter taking const std::string& gives
// std::string.
template <class C, class A>
struct SetterTraits<void (C::*)(A)> {
    using Class = C;
    using Value = std::remove_cvref_t<A>;
    static void Write(void (C::*m)(A), TPersistent* o, A value) { (static_cast<C*>(o)->*m)(value); }
};

template <class V>
constexpr bool IsEvent = false;
template <class... A>
constexpr bool IsEvent<TEvent<A...>> = true;

template <class V>
struct SetTraits {
    static constexpr bool IsSet = false;
};
template <class E>
struct SetTraits<TSet<E>> {
    static constexpr bool IsSet = true;
    using Element = E;
};

template <class T>
const TClassInfo* ClassInfoOf()
{
    // Null when T publishes no class info.
    if constexpr (requires { T::StaticClassInfo(); })
        return &T::StaticClassInfo();
    else
        return nullptr;
}

// Fills the accessors of a value property from a reader (TPersistent* → V)
// and an optional writer (TPersistent*, V).
template <class V, bool writable, class Read, class Write>
void FillScalar(TPropertyInfo& info, Read read, Write write)
{
    // Branch order matters: bool is integral, so it is tested before integers, and named enums are
    // tested before plain ones.
    if constexpr (IsEvent<V>) {
        info.Kind = TPropertyKind::pkEvent;
        // Works on a copy of the event to read its handler name.
        info.GetEventName = [read](TPersistent* o) { return V(read(o)).HandlerName(); };
        if constexpr (writable) {
            info.SetEvent = [write](TPersistent* o, const std::any& handler) {
                // An empty std::any clears the handler. A handler of another TEvent type fails the
                // any_cast, and the setter returns false.
                if (!handler.has_value()) {
                    write(o, V());
                    return true;
                }
                const V* event = std::any_cast<V>(&handler);
                if (!event)
                    return false;
                write(o, *event);
                return true;
            };
        }
    } else if constexpr (std::is_same_v<V, bool>) {
        info.Kind = TPropertyKind::pkBoolean;
        // Stored as 0 or 1; any non-zero ordinal is assigned as true.
        info.GetOrdinal = [read](TPersistent* o) -> int64_t { return read(o) ? 1 : 0; };
        if constexpr (writable)
            info.SetOrdinal = [write](TPersistent* o, int64_t v) { write(o, v != 0); };
    } else if constexpr (std::is_enum_v<V> && THasEnumNames<V>::value) {
        info.Kind = TPropertyKind::pkEnum;
        info.Enum = &TEnumInfo::Of<V>();
        // The ordinal is the enum's value and is used as the index into the name list. The names
        // must therefore follow the enumerators from 0 in order.
        info.GetOrdinal = [read](TPersistent* o) { return static_cast<int64_t>(read(o)); };
        if constexpr (writable)
            info.SetOrdinal = [write](TPersistent* o, int64_t v) { write(o, static_cast<V>(v)); };
    } else if constexpr (std::is_integral_v<V> || std::is_enum_v<V>) {
        info.Kind = TPropertyKind::pkInteger;
        // Widened to int64_t on read and narrowed back by static_cast on write.
        info.GetOrdinal = [read](TPersistent* o) { return static_cast<int64_t>(read(o)); };
        if constexpr (writable)
            info.SetOrdinal = [write](TPersistent* o, int64_t v) { write(o, static_cast<V>(v)); };
    } else if constexpr (std::is_floating_point_v<V>) {
        info.Kind = TPropertyKind::pkFloat;
        info.GetFloat = [read](TPersistent* o) { return static_cast<long double>(read(o)); };
        if constexpr (writable)
            info.SetFloat = [write](TPersistent* o, long double v) { write(o, static_cast<V>(v)); };
    } else if constexpr (std::is_same_v<V, std::string>) {
        info.Kind = TPropertyKind::pkString;
        info.GetString = [read](TPersistent* o) { return std::string(read(o)); };
        if constexpr (writable)
            info.SetString = [write](TPersistent* o, const std::string& v) { write(o, v); };
    } else if constexpr (SetTraits<V>::IsSet) {
        using E = typename SetTraits<V>::Element;
        info.Kind = TPropertyKind::pkSet;
        info.Enum = &TEnumInfo::Of<E>();
        // Stored as the set's bits; the writer reads bit i as the name at index i.
        info.GetOrdinal = [read](TPersistent* o) { return static_cast<int64_t>(V(read(o)).Bits()); };
        if constexpr (writable)
            info.SetOrdinal = [write](TPersistent* o, int64_t v) { write(o, V::FromBits(static_cast<uint64_t>(v))); };
    } else if constexpr (std::is_pointer_v<V>) {
        using T = std::remove_pointer_t<V>;
        if constexpr (std::is_base_of_v<TStringList, T>) {
            info.Kind = TPropertyKind::pkStrings;
            // String lists get no setter; readers fill the returned list in place.
            info.GetStrings = [read](TPersistent* o) -> TStringList* { return read(o); };
        } else if constexpr (writable || !std::is_base_of_v<TPersistent, T>) {
            static_assert(std::is_base_of_v<TComponent, T>, "a reference property must point to a component");
            info.Kind = TPropertyKind::pkReference;
            info.ValueClass = &ClassInfoOf<T>;
            info.GetReference = [read](TPersistent* o) -> TComponent* { return read(o); };
            if constexpr (writable) {
                info.SetReference = [write](TPersistent* o, TComponent* c) {
                    // A component of the wrong class is rejected with false, while null is
                    // accepted and clears the reference.
                    T* typed = dynamic_cast<T*>(c);
                    if (c && !typed)
                        return false;
                    write(o, typed);
                    return true;
                };
            }
        } else {
            // A persistent pointer without a setter is a sub-object that only exposes its own
            // properties.
            info.Kind = TPropertyKind::pkObject;
            info.ValueClass = &ClassInfoOf<T>;
            info.GetObject = [read](TPersistent* o) -> TPersistent* { return read(o); };
        }
    } else {
        // Depends on V, so the assertion fires only for an unsupported type that is actually used.
        static_assert(sizeof(V) == 0, "this type cannot be a published property");
    }
}

} // namespace property_detail

// A property with a getter (member function or data member) and a setter.
template <class Getter, class Setter>
TPropertyInfo Property(const char* name, Getter getter, Setter setter)
{
    using namespace property_detail;
    using V = typename MemberTraits<Getter>::Value;
    using SetValue = typename SetterTraits<Setter>::Value;
    TPropertyInfo info;
    info.Name = name;
    // The setter's parameter type may differ from the getter's; the value is converted with
    // static_cast. Example: a getter returning int with a setter taking long.
    FillScalar<V, true>(
        info, [getter](TPersistent* o) -> V { return MemberTraits<Getter>::Read(getter, o); },
        [setter](TPersistent* o, const V& v) {
            SetterTraits<Setter>::Write(setter, o, static_cast<SetValue>(v));
        });
    return info;
}

// A property from a single member: a data member is read and written
// directly; a getter alone makes a read-only property, or exposes an owned
// sub-object or string list.
template <class Member>
TPropertyInfo Property(const char* name, Member member)
{
    using namespace property_detail;
    using Traits = MemberTraits<Member>;
    using V = typename Traits::Value;
    TPropertyInfo info;
    info.Name = name;
    // A string-list field is exposed by address, so the property edits the member itself.
    if constexpr (Traits::IsField && std::is_base_of_v<TStringList, V>) {
        FillScalar<V*, false>(info, [member](TPersistent* o) { return &Traits::Read(member, o); },
                              [](TPersistent*, V*) {});
    } else if constexpr (Traits::IsField && std::is_base_of_v<TPersistent, V>) {
        // A persistent field becomes an owned sub-object (pkObject) at the member's address.
        FillScalar<V*, false>(info, [member](TPersistent* o) { return &Traits::Read(member, o); },
                              [](TPersistent*, V*) {});
    } else if constexpr (Traits::IsField) {
        // A plain field is read and assigned directly through the member pointer.
        FillScalar<V, true>(
            info, [member](TPersistent* o) -> V { return Traits::Read(member, o); },
            [member](TPersistent* o, const V& v) { Traits::Read(member, o) = v; });
    } else {
        // A lone getter gets no setter. A getter returning a string-list pointer gives pkStrings,
        // and one returning another persistent pointer gives pkObject.
        FillScalar<V, false>(
            info, [member](TPersistent* o) -> V { return Traits::Read(member, o); },
            [](TPersistent*, const V&) {});
    }
    return info;
}

// A data block the class reads and writes itself (a script, a filter chain).
// The writer returns false when there is nothing to store.
template <class C>
TPropertyInfo CustomProperty(const char* name, void (C::*reader)(const TStreamValue&),
                             bool (C::*writer)(TStreamValue&) const)
{
    TPropertyInfo info;
    info.Name = name;
    info.Kind = TPropertyKind::pkCustom;
    // Reading and writing are left entirely to the class's own member functions.
    info.ReadCustom = [reader](TPersistent* o, const TStreamValue& v) { (static_cast<C*>(o)->*reader)(v); };
    info.WriteCustom = [writer](TPersistent* o, TStreamValue& v) { return (static_cast<C*>(o)->*writer)(v); };
    return info;
}
