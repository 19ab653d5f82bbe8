#pragma once
// Archives built in memory for the resources tests, and a data folder that
// stands in for the program's folder.

#include "core/Files.h"
#include "core/Streams.h"
#include "resources/StorageWriters.h"
#include "support/TempFolder.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

using ArchiveEntries = std::vector<std::pair<std::string, std::string>>; // name, bytes

inline std::string ArchiveOf(const ArchiveEntries& entries)
{
    TMemoryStream stream;
    TiStorageWriter writer(stream);
    for (const auto& [name, bytes] : entries)
        writer.Add(name, bytes);
    writer.Finish();
    return stream.Bytes();
}

inline std::string Int32Bytes(int32_t value)
{
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[static_cast<size_t>(i)] = static_cast<char>(static_cast<uint32_t>(value) >> (8 * i));
    return bytes;
}

// A temporary folder that the program believes it runs from: names relative
// to the program's folder land in it.
class ProgramFolderFixture {
public:
    explicit ProgramFolderFixture(const std::string& subfolder = "") : subfolder_(subfolder)
    {
        SetProgramFileName(TitleFolder() + "\\hearth");
    }
    ~ProgramFolderFixture() { SetProgramFileName(""); }
    ProgramFolderFixture(const ProgramFolderFixture&) = delete;
    ProgramFolderFixture& operator=(const ProgramFolderFixture&) = delete;

    // Title form of the folder ("\tmp\hearth-test-1").
    std::string TitleFolder() const
    {
        return TitlePath(subfolder_.empty() ? folder.Path().string() : folder.File(subfolder_));
    }
    // Writes a file at a path relative to the folder ("i/data4.i").
    std::string Write(const std::string& relative, const std::string& bytes) const
    {
        return folder.Write(subfolder_.empty() ? relative : subfolder_ + "/" + relative, bytes);
    }

    TempFolder folder;

private:
    std::string subfolder_;
};
