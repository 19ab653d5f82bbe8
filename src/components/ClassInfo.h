#pragma once
// What a component stream needs to know about a class: its name, its base,
// how to create it, its published properties and (for windows) its published
// handlers. Each streamable class declares its table once:
//
//     class TiStorage : public TComponent {
//         HEARTH_CLASS(TiStorage, TComponent)
//         ...
//     };
//
//     const TClassInfo& TiStorage::StaticClassInfo()
//     {
//         static const TClassInfo info = TClassInfo::Make<TiStorage>("TiStorage", {
//             Property("FileName", &TiStorage::FileName, &TiStorage::SetFileName),
//             Property("Opened", &TiStorage::Opened, &TiStorage::SetOpened),
//         });
//         return info;
//     }
//
// Properties are inherited along the class chain; the property's kind follows
// from the C++ type of its value (see Properties.h).

#include "components/HandlerTables.h"
#include "components/PropertyInfo.h"

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

class TPersistent;
class TComponent;

class TClassInfo {
public:
    // Creates an instance; components get their owner, other persistent
    // objects ignore it. Empty for abstract classes.
    using Factory = std::function<TPersistent*(TComponent* owner)>;

    TClassInfo(std::string name, const TClassInfo* parent, Factory factory,
               std::vector<TPropertyInfo> properties, THandlerTable handlers = {});

    const std::string& Name() const { return name_; }
    const TClassInfo* Parent() const { return parent_; }
    bool CanCreate() const { return static_cast<bool>(factory_); }
    TPersistent* Create(TComponent* owner) const;

    // The property of that name (letter case ignored), searching this class
    // and then its bases; null when the class does not publish it.
    const TPropertyInfo* FindProperty(const std::string& name) const;
    // Every published property, the base class's first.
    std::vector<const TPropertyInfo*> AllProperties() const;
    // The named handler (letter case ignored) bound to window, searching this
    // class and then its bases; empty when no class publishes it.
    std::any BindHandler(const std::string& name, TObject* window) const;
    // Whether this class or a base publishes the named handler.
    bool PublishesHandler(const std::string& name) const;
    bool InheritsFrom(const TClassInfo& other) const;

    template <class C>
    static TClassInfo Make(std::string name, std::vector<TPropertyInfo> properties,
                           THandlerTable handlers = {})
    {
        return TClassInfo(std::move(name), &C::inherited::StaticClassInfo(), FactoryOf<C>(),
                          std::move(properties), std::move(handlers));
    }

    template <class C>
    static Factory FactoryOf()
    {
        if constexpr (std::is_abstract_v<C>) {
            return {};
        } else if constexpr (std::is_constructible_v<C, TComponent*>) {
            return [](TComponent* owner) -> TPersistent* { return new C(owner); };
        } else if constexpr (std::is_default_constructible_v<C>) {
            return [](TComponent*) -> TPersistent* { return new C(); };
        } else {
            return {};
        }
    }

private:
    std::string name_;
    const TClassInfo* parent_;
    Factory factory_;
    std::vector<TPropertyInfo> properties_;
    THandlerTable handlers_;
};

// Declares the class-information members of a streamable class; the access
// that follows the macro is public.
#define HEARTH_CLASS(Class, Base)                                                     \
public:                                                                               \
    using inherited = Base;                                                           \
    static const TClassInfo& StaticClassInfo();                                       \
    const TClassInfo& ClassInfo() const override { return Class::StaticClassInfo(); } \
                                                                                      \
public:
