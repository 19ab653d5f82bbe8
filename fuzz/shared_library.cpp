// The run-time libraries of the data folder are checked before the system's
// loader maps them: any file must get an answer, without reading outside it.

#include "core/SharedLibraries.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    IsLoadableSharedLibrary(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
