/*
 * Keeps at most one loaded codec library in a function-local shared pointer. Loading replaces it,
 * unloading clears it, and CodecLibrary returns a copy of the pointer, so a caller that still
 * holds one keeps that library object alive after a reload or an unload.
 */
#include "media/VideoCodecLibrary.h"

#include "core/Files.h"

namespace {

std::shared_ptr<const TiVideoCodecLibrary>& LoadedLibrary()
{
    static std::shared_ptr<const TiVideoCodecLibrary> library;
    return library;
}

} // namespace

TiVideoCodecLibrary::TiVideoCodecLibrary(const std::string& fileName) : library_(fileName)
{
    library_.Resolve("xvid_global", Global);
    library_.Resolve("xvid_encore", Encore);
    library_.Resolve("xvid_decore", Decore);
    library_.Resolve("xvid_plugin_single", PluginSingle);
    library_.Resolve("xvid_plugin_2pass1", Plugin2Pass1);
    library_.Resolve("xvid_plugin_2pass2", Plugin2Pass2);
    library_.Resolve("xvid_plugin_lumimasking", PluginLumimasking);
}

void LoadCodecLibrary(const std::string& folder)
{
    const std::string fileName = IncludeTrailingBackslash(folder) + VideoCodecLibraryFileName;
    if (FileExists(fileName))
        LoadCodecLibraryFile(fileName);
}

void LoadCodecLibraryFile(const std::string& fileName)
{
    // The new library is fully built before the assignment, so a constructor that throws leaves
    // the previously loaded library in place.
    LoadedLibrary() = std::make_shared<const TiVideoCodecLibrary>(fileName);
}

std::string SystemCodecLibraryFile()
{
    return HEARTH_SYSTEM_XVIDCORE;
}

void UnloadCodecLibrary()
{
    LoadedLibrary().reset();
}

bool CodecLibraryLoaded()
{
    return LoadedLibrary() != nullptr;
}

std::shared_ptr<const TiVideoCodecLibrary> CodecLibrary()
{
    return LoadedLibrary();
}
