/*
 * Writes an archive by appending each entry's bytes to the stream and remembering its name, offset
 * and size. Finish then appends the directory (the entry count, then for each entry its offset,
 * size, name length and name bytes), followed by the directory's own offset and the magic. Every
 * number goes through EncodeInt32, and every position is checked against the 32-bit limit first.
 * Finish has to come after the last Add, since only entries added by then appear in the directory.
 */
#include "resources/StorageWriters.h"

#include "core/Exceptions.h"
#include "resources/StorageFormat.h"

#include <limits>

using namespace storage_format;

TiStorageWriter::TiStorageWriter(TStream& archive) : archive_(archive) {}

// Every offset and size the directory records must fit in 32 bits.
int32_t TiStorageWriter::CheckedPosition()
{
    const int64_t position = archive_.Position();
    if (position < 0 || position > std::numeric_limits<int32_t>::max())
        throw EWriteError("iStorage archive too large (over 2 GB)");
    return static_cast<int32_t>(position);
}

void TiStorageWriter::Add(const std::string& name, TStream& source)
{
    // The offset is the stream position before copying, so it is where the entry's bytes begin.
    const int32_t offset = CheckedPosition();
    archive_.CopyFrom(source, 0);
    AddEntry(name, offset);
}

void TiStorageWriter::Add(const std::string& name, const std::string& bytes)
{
    const int32_t offset = CheckedPosition();
    archive_.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
    AddEntry(name, offset);
}

void TiStorageWriter::AddEntry(const std::string& name, int32_t offset)
{
    // Both ends passed CheckedPosition, so end - offset cannot overflow.
    const int32_t end = CheckedPosition();
    // The name length is written as a 32-bit field in the directory.
    if (name.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
        throw EWriteError("iStorage entry name too long");
    entries_.push_back(TiStorageEntry{name, offset, end - offset});
}

void TiStorageWriter::Finish()
{
    // The directory's start is recorded so that the 9-byte trailer (this offset plus the 5-byte
    // magic) lets a reader find it from the end of the archive.
    const int32_t directory = CheckedPosition();
    WriteInt32(static_cast<int32_t>(entries_.size()));
    for (const TiStorageEntry& entry : entries_) {
        WriteInt32(entry.Offset);
        WriteInt32(entry.Size);
        WriteInt32(static_cast<int32_t>(entry.Name.size()));
        archive_.WriteBuffer(entry.Name.data(), static_cast<int64_t>(entry.Name.size()));
    }
    WriteInt32(directory);
    archive_.WriteBuffer(kMagic.data(), static_cast<int64_t>(kMagic.size()));
}

void TiStorageWriter::WriteInt32(int32_t value)
{
    uint8_t bytes[4];
    EncodeInt32(value, bytes);
    archive_.WriteBuffer(bytes, 4);
}
