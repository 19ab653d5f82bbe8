/*
 * Keeps one map from lower-cased class name to class information, so lookups ignore ASCII case;
 * registering another class under an equal name replaces the earlier entry.
 */
#include "components/ClassRegistry.h"

#include "core/CodePages.h"
#include "components/ClassInfo.h"

#include <map>

namespace {

std::map<std::string, const TClassInfo*>& Registry()
{
    static std::map<std::string, const TClassInfo*> registry;
    return registry;
}

} // namespace

void RegisterClass(const TClassInfo& info)
{
    Registry()[LowerCaseAscii(info.Name())] = &info;
}

const TClassInfo* FindClass(const std::string& name)
{
    const auto found = Registry().find(LowerCaseAscii(name));
    return found == Registry().end() ? nullptr : found->second;
}

std::vector<const TClassInfo*> RegisteredClasses()
{
    std::vector<const TClassInfo*> classes;
    // Classes come out sorted by lower-cased name, because std::map orders its keys.
    for (const auto& [name, info] : Registry())
        classes.push_back(info);
    return classes;
}
