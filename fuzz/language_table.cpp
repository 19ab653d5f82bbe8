// Language files come from the title's data: any bytes must end in the table
// or in one of the loader's error texts, never in a crash or a hang.

#include "core/Exceptions.h"
#include "core/LanguageTables.h"
#include "core/Streams.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    // One file in each code page, and a language that has none.
    for (const char* language : {"pl", "lt", "ru", "xx"}) {
        TMemoryStream stream(bytes);
        try {
            LoadLanguageTable(stream, language);
        } catch (const Exception&) {
            // A bad file is reported by its error text.
        }
        for (const char* key : {"key", "tytul", ""}) {
            try {
                LanguageText(key);
            } catch (const Exception&) {
            }
        }
    }
    ClearLanguageTable();
    return 0;
}
