/*
 * Packs named entries into one storage archive in memory, in the given order, and returns its
 * bytes once the writer has finished.
 */
#include "ToolTitleArchives.h"

#include "core/Streams.h"
#include "resources/StorageWriters.h"

std::string PackTitleArchive(const std::vector<std::pair<std::string, std::string>>& entries)
{
    TMemoryStream archive;
    TiStorageWriter writer(archive);
    for (const auto& [name, bytes] : entries)
        writer.Add(name, bytes);
    writer.Finish();
    return archive.Bytes();
}
