// The document list comes from the title's data: any bytes must end in a
// list of named documents, never in a crash or a hang.

#include "app/DocumentShelf.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (const TiShelfDocument& document : ReadDocumentList(bytes)) {
        if (document.Name.empty() || document.Name.size() > size)
            std::abort();
    }
    return 0;
}
