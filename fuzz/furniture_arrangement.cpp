// Arrangements come from the user's settings and the projects file: any
// bytes must give records, never a crash or a hang. What the reader keeps
// is written back to a text that reads to the same records.

#include "app/FurnitureArrangement.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const TiFurnitureRecords records = ParseArrangement(text);
    for (const TiFurnitureRecord& record : records) {
        if (record.Plan < 0 || record.Plan >= kFurniturePlans || record.Rotation < 0 ||
            record.Rotation >= kFurnitureRotations)
            std::abort();
    }
    if (ParseArrangement(ArrangementText(records)) != records)
        std::abort();
    return 0;
}
