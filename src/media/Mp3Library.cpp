#include "media/Mp3Library.h"

#include "core/Exceptions.h"
#include "core/Files.h"

#include <dlfcn.h>

namespace {

std::shared_ptr<const TMp3Library>& LoadedLibrary()
{
    static std::shared_ptr<const TMp3Library> library;
    return library;
}

template <class F>
void LookUp(void* handle, const char* name, F& entry)
{
    entry = reinterpret_cast<F>(::dlsym(handle, name));
    if (!entry)
        throw Exception(std::string("Can't find ") + name + ".");
}

} // namespace

TMp3Library::TMp3Library(const std::string& fileName)
{
    handle_ = ::dlopen(NativePath(fileName).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_)
        throw Exception("Can't find DLL.");
    try {
        LookUp(handle_, "Mp3Init", Init);
        LookUp(handle_, "Mp3Open", Open);
        LookUp(handle_, "Mp3Decode", Decode);
        LookUp(handle_, "Mp3Reset", Reset);
        LookUp(handle_, "Mp3Close", Close);
    } catch (...) {
        ::dlclose(handle_);
        throw;
    }
}

TMp3Library::~TMp3Library()
{
    ::dlclose(handle_);
}

void LoadMp3Library(const std::string& folder)
{
    std::string fileName = folder;
    if (fileName.empty() || fileName.back() != '\\')
        fileName += '\\';
    fileName += Mp3LibraryFileName;
    if (LoadedLibrary() || !FileExists(fileName))
        return;
    auto library = std::make_shared<const TMp3Library>(fileName);
    library->Init();
    LoadedLibrary() = std::move(library);
}

void UnloadMp3Library()
{
    LoadedLibrary().reset();
}

std::shared_ptr<const TMp3Library> Mp3Library()
{
    return LoadedLibrary();
}
