/*
 * Reads and writes each design's arrangement as one string value under Key, named by the design;
 * every registry failure becomes the fallback or false, and any exception is passed to ReportError
 * first.
 */
#include "app/FurnitureStore.h"

#include "core/ProblemReports.h"
#include "platform/Registry.h"

const char* const TiFurnitureStore::Key = "\\Software\\Vexo\\Brindle\\Korvel\\Meble";

std::string TiFurnitureStore::Read(const std::string& design, const std::string& fallback)
{
    // An empty design name has no value of its own, so the registry is not opened at all.
    if (design.empty())
        return fallback;
    try {
        TRegistry registry;
        if (!registry.OpenKeyReadOnly(Key) || !registry.ValueExists(design))
            return fallback;
        return registry.ReadString(design);
    } catch (const std::exception& error) {
        // A value of another type is as good as none.
        ReportError(error);
        return fallback;
    }
}

bool TiFurnitureStore::Write(const std::string& design, const std::string& arrangement)
{
    // As in Read, an empty name stores nothing and reports failure.
    if (design.empty())
        return false;
    try {
        TRegistry registry;
        if (!registry.OpenKey(Key, true))
            return false;
        registry.WriteString(design, arrangement);
        return true;
    } catch (const std::exception& error) {
        ReportError(error);
        return false;
    }
}
