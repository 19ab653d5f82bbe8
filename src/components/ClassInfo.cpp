/*
 * Implements the class table's lookups, each of which walks the parent chain from this class up to
 * the root, whose parent is null. Property and handler names compare without regard to ASCII
 * letter case, and the first class in the chain that has a match answers.
 */
#include "components/ClassInfo.h"

#include "core/CodePages.h"

TClassInfo::TClassInfo(std::string name, const TClassInfo* parent, Factory factory,
                       std::vector<TPropertyInfo> properties, THandlerTable handlers)
    : name_(std::move(name)), parent_(parent), factory_(std::move(factory)),
      properties_(std::move(properties)), handlers_(std::move(handlers))
{
}

TPersistent* TClassInfo::Create(TComponent* owner) const
{
    // Checking the empty factory first returns null where calling an empty std::function would
    // throw std::bad_function_call.
    return factory_ ? factory_(owner) : nullptr;
}

const TPropertyInfo* TClassInfo::FindProperty(const std::string& name) const
{
    for (const TClassInfo* info = this; info; info = info->parent_) {
        for (const TPropertyInfo& property : info->properties_) {
            if (SameTextAscii(property.Name, name))
                return &property;
        }
    }
    return nullptr;
}

std::vector<const TPropertyInfo*> TClassInfo::AllProperties() const
{
    // The recursion collects the base's properties first, so the root class's properties come
    // earliest.
    std::vector<const TPropertyInfo*> all = parent_ ? parent_->AllProperties()
                                                    : std::vector<const TPropertyInfo*>{};
    for (const TPropertyInfo& property : properties_) {
        // A class may publish a property again to change it; the newest wins.
        std::erase_if(all, [&](const TPropertyInfo* p) { return SameTextAscii(p->Name, property.Name); });
        // The replacing property goes to the end: with base properties A, B, C and a derived A,
        // the result is B, C, then the derived A.
        all.push_back(&property);
    }
    return all;
}

std::any TClassInfo::BindHandler(const std::string& name, TObject* window) const
{
    for (const TClassInfo* info = this; info; info = info->parent_) {
        if (info->handlers_.Has(name))
            return info->handlers_.Bind(name, window);
    }
    return {};
}

bool TClassInfo::PublishesHandler(const std::string& name) const
{
    for (const TClassInfo* info = this; info; info = info->parent_) {
        if (info->handlers_.Has(name))
            return true;
    }
    return false;
}

bool TClassInfo::InheritsFrom(const TClassInfo& other) const
{
    for (const TClassInfo* info = this; info; info = info->parent_) {
        // Addresses are compared, so a class counts as inheriting from itself.
        if (info == &other)
            return true;
    }
    return false;
}
