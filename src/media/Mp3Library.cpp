/*
 * Keeps at most one loaded decoder library in a static shared pointer. LoadMp3Library fills it
 * once, UnloadMp3Library empties it, and Mp3Library hands out copies that keep the library open.
 */
#include "media/Mp3Library.h"

#include "core/Files.h"

namespace {

std::shared_ptr<const TMp3Library>& LoadedLibrary()
{
    static std::shared_ptr<const TMp3Library> library;
    return library;
}

} // namespace

TMp3Library::TMp3Library(const std::string& fileName) : library_(fileName)
{
    library_.Resolve("Mp3Init", Init);
    library_.Resolve("Mp3Open", Open);
    library_.Resolve("Mp3Decode", Decode);
    library_.Resolve("Mp3Reset", Reset);
    library_.Resolve("Mp3Close", Close);
}

void LoadMp3Library(const std::string& folder)
{
    const std::string fileName = IncludeTrailingBackslash(folder) + Mp3LibraryFileName;
    if (LoadedLibrary() || !FileExists(fileName))
        return;
    auto library = std::make_shared<const TMp3Library>(fileName);
    // The library is stored only after Mp3Init has run, so Mp3Library never gives out an
    // uninitialised library.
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
