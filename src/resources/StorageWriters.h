#pragma once
// Writes archives in the layout TiStorage reads: the entry bytes one after
// another from the start, then the directory (count, then each entry's
// offset, size, name length and name), then the directory's position and
// "iData".
//
//     TFileStream file(name, TFileMode::fmCreate);
//     TiStorageWriter writer(file);
//     writer.Add("i\\layout\\ekran\\bg.png", picture);
//     writer.Finish();

#include "core/Streams.h"
#include "resources/iStorages.h"

#include <string>
#include <vector>

class TiStorageWriter {
public:
    // The archive is written from the stream's current position, which should
    // be the start of an empty stream: offsets count from position 0.
    explicit TiStorageWriter(TStream& archive);

    // Appends an entry with the whole of source (from its start).
    void Add(const std::string& name, TStream& source);
    void Add(const std::string& name, const std::string& bytes);
    // Writes the directory and the trailer. Raises EWriteError when the
    // archive outgrows the format's 32-bit offsets.
    void Finish();

    const std::vector<TiStorageEntry>& Entries() const { return entries_; }

private:
    int32_t CheckedPosition();
    void AddEntry(const std::string& name, int32_t offset);
    void WriteInt32(int32_t value);

    TStream& archive_;
    std::vector<TiStorageEntry> entries_;
};
