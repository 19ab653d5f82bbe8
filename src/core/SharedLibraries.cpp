#include "core/SharedLibraries.h"

#include "core/Exceptions.h"
#include "core/Files.h"

#include <dlfcn.h>

TSharedLibrary::TSharedLibrary(const std::string& fileName)
{
    std::string path = NativePath(fileName);
    if (path.find('/') == std::string::npos)
        path = "./" + path;
    handle_ = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_)
        throw Exception("Can't find DLL.");
}

TSharedLibrary::~TSharedLibrary()
{
    ::dlclose(handle_);
}

void* TSharedLibrary::Find(const char* name) const
{
    return ::dlsym(handle_, name);
}

void* TSharedLibrary::Require(const char* name) const
{
    void* entry = Find(name);
    if (!entry)
        throw Exception(std::string("Can't find ") + name + ".");
    return entry;
}
