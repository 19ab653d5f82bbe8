#pragma once
// The MPEG-4 codec library: the xvidcore shared library, which the title keeps
// in its data folder as "link2.i" and loads at run time. Every xvidcore entry
// point has one form:
//
//   int entry(void* handle, int operation, void* parameter1, void* parameter2)
//
// The decoder needs xvid_global and xvid_decore, the encoder xvid_encore; the
// rate-control and masking plug-ins are looked up too, so a library that lacks
// any of them is refused whole.

#include "core/SharedLibraries.h"

#include <memory>
#include <string>

extern "C" {
using TiXvidEntry = int (*)(void* handle, int operation, void* parameter1, void* parameter2);
}

// A loaded library and its entry points. It is closed when the last holder
// lets it go, so a codec still decoding keeps the code it calls.
class TiVideoCodecLibrary {
public:
    // Raises "Can't find DLL." when the file cannot be loaded and "Can't
    // find NAME." (the library closed again) when an entry is missing.
    explicit TiVideoCodecLibrary(const std::string& fileName);

    TiXvidEntry Global = nullptr;
    TiXvidEntry Encore = nullptr;
    TiXvidEntry Decore = nullptr;
    TiXvidEntry PluginSingle = nullptr;
    TiXvidEntry Plugin2Pass1 = nullptr;
    TiXvidEntry Plugin2Pass2 = nullptr;
    TiXvidEntry PluginLumimasking = nullptr;

private:
    TSharedLibrary library_;
};

// The library's file name in the title's data folder.
inline constexpr const char* VideoCodecLibraryFileName = "link2.i";

// Loads folder + "link2.i" (a "\" is put between them when missing) when that
// file exists, in place of any library loaded before. A missing file is not an
// error; the errors of TiVideoCodecLibrary propagate and keep what was loaded.
void LoadCodecLibrary(const std::string& folder);
// Loads the library from a file (title form or native path) in place of any
// library loaded before. The content tools load the system's xvidcore this
// way (SystemCodecLibraryFile), having no data folder.
void LoadCodecLibraryFile(const std::string& fileName);
// The system's xvidcore library that the build copies to "link2.i".
std::string SystemCodecLibraryFile();
// Forgets the library; it is closed once no codec uses it.
void UnloadCodecLibrary();
bool CodecLibraryLoaded();
// The loaded library, or null.
std::shared_ptr<const TiVideoCodecLibrary> CodecLibrary();
