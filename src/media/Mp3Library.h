#pragma once
// The external MP3 decoder "link1.i", a shared library loaded at run time from
// a folder of the title. Five entry points with the C calling convention:
//
//   void    Mp3Init()                                   once, after loading
//   int32_t Mp3Open(const void* data, int32_t size)     a handle over the whole
//                                                       file in memory (0: none)
//   int32_t Mp3Decode(int32_t handle, int16_t* buffer,  16-bit samples written
//                     int32_t room, uint8_t* more)      (interleaved stereo,
//                                                       44100 Hz); *more := 0
//                                                       once nothing follows
//   void    Mp3Reset(int32_t handle)                    decode from the start again
//   void    Mp3Close(int32_t handle)                    release the handle
//
// The memory handed to Mp3Open stays valid and unchanged until Mp3Close.

#include "core/SharedLibraries.h"

#include <cstdint>
#include <memory>
#include <string>

extern "C" {
using TMp3Init = void (*)();
using TMp3Open = int32_t (*)(const void* data, int32_t size);
using TMp3Decode = int32_t (*)(int32_t handle, int16_t* buffer, int32_t room, uint8_t* more);
using TMp3Reset = void (*)(int32_t handle);
using TMp3Close = void (*)(int32_t handle);
}

// A loaded library and its entry points. It is closed when the last holder
// lets it go, so decoders still open keep the code they call.
class TMp3Library {
public:
    // Raises "Can't find DLL." when the file cannot be loaded and
    // "Can't find NAME." when an entry point is missing.
    explicit TMp3Library(const std::string& fileName);

    TMp3Init Init = nullptr;
    TMp3Open Open = nullptr;
    TMp3Decode Decode = nullptr;
    TMp3Reset Reset = nullptr;
    TMp3Close Close = nullptr;

private:
    TSharedLibrary library_;
};

// The library's file name in its folder.
inline constexpr const char* Mp3LibraryFileName = "link1.i";

// Loads folder + "link1.i" (a "\" is put between them when missing) when the
// file exists and no library is loaded yet, then calls Mp3Init. A missing file
// is not an error; the errors of TMp3Library propagate.
void LoadMp3Library(const std::string& folder);
// Forgets the library; it is closed once no decoder uses it.
void UnloadMp3Library();
// The loaded library, or null.
std::shared_ptr<const TMp3Library> Mp3Library();
