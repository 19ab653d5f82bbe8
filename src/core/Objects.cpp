#include "core/Objects.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <typeinfo>

std::string TObject::ClassName() const
{
    const char* mangled = typeid(*this).name();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    std::string name = (status == 0 && demangled) ? demangled.get() : mangled;
    // Class templates read as their base name ("TiList<int>" is a "TiList").
    const auto angle = name.find('<');
    if (angle != std::string::npos)
        name.erase(angle);
    // Classes local to a file or namespace still answer with their own name.
    const auto scope = name.rfind("::");
    if (scope != std::string::npos)
        name.erase(0, scope + 2);
    return name;
}

std::string ClassNameOf(const TObject* object)
{
    return object ? object->ClassName() : std::string();
}
