// Projects files come from the title's data: any bytes must end in a
// catalogue or in the reader's error, never in a crash, a hang or memory the
// file does not hold. A file that reads whole converts to the text form and
// back to the same bytes.

#include "ToolProjectsText.h"
#include "app/ProjektyFile.h"
#include "core/Exceptions.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    TProjektyText file;
    try {
        ReadProjekty(bytes, file.Projekty, &file.Trailing);
    } catch (const EReadError&) {
        return 0;
    }
    for (const TCodePage codePage : {TCodePage::cp1250, TCodePage::cp1257, TCodePage::cp1251}) {
        file.CodePage = codePage;
        const TProjektyText back = ProjektyFromText(ProjektyToText(file), "fuzz");
        if (WriteProjekty(back.Projekty) + back.Trailing != bytes)
            std::abort();
    }
    return 0;
}
