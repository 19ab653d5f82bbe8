#pragma once
// Data archives. An archive holds entries (named blocks of bytes) followed by
// a directory and a trailer:
//
//   entry bytes ...                       stored as they are, anywhere before
//   directory: count N, then N records    offset (4), size (4), name length L (4), name (L)
//   trailer (the last 9 bytes)            directory offset (4), "iData"
//
// Integers are signed 32-bit little-endian; offsets count from the start of
// the file. Entry names use "\" between folders; letter case does not matter.
// TiStorage opens one archive, reads its directory once and copies single
// entries into streams on request.

#include "core/Exceptions.h"
#include "core/Streams.h"
#include "core/iStrings.h"
#include "components/Components.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

// The error raised when an archive cannot be opened.
class TiStorageException : public Exception {
public:
    using Exception::Exception;
    // "Can't open iStorage file 'PATH'"
    static TiStorageException CantOpen(const std::string& path);
    // "Bad iStorage file format"
    static TiStorageException BadFormat();
};

struct TiStorageEntry {
    std::string Name;
    int32_t Offset = 0;
    int32_t Size = 0;
};

class TiStorage : public TComponent {
    HEARTH_CLASS(TiStorage, TComponent)

    explicit TiStorage(TComponent* owner);
    ~TiStorage() override;

    // The archive's name relative to the base folder, or "res:" followed by
    // the name of one of the program's raw data resources.
    const std::string& FileName() const { return fileName_; }
    void SetFileName(const std::string& fileName) { fileName_ = fileName; }
    // True while an archive is open. Setting True opens (closing first).
    bool Opened() const { return archive_ != nullptr; }
    void SetOpened(bool opened);
    // Base folder of a relative FileName; kept lower-cased and ending in "\"
    // unless empty (the program's folder).
    const std::string& BaseDir() const { return baseDir_; }
    void SetBaseDir(const std::string& baseDir);

    // Opens FileName. An empty FileName leaves the storage closed. Raises
    // TiStorageException when the archive cannot be had or its trailer or
    // directory start is damaged; a directory cut short keeps the entries
    // read before the damage.
    void Open();
    // Opens the archive file at path as it is (no base folder, no change of
    // case): for tools that are given a path.
    void OpenFile(const std::string& path);
    // Opens the archive held in a stream the storage takes over.
    void OpenFrom(std::unique_ptr<TStream> archive);
    void Close();

    // Whether an entry of that name exists (letter case ignored); only while open.
    bool Exists(const std::string& name) const;
    // Appends the entry's bytes to stream. A memory stream grows by the entry's
    // size and receives the bytes at its position, which stays where it was;
    // any other stream is written to and its position advances. Nothing
    // happens for a closed storage, an unknown name or an empty entry.
    void Extract(const std::string& name, TStream& stream);
    // Where a name of this archive's folder lies: the base folder (or the
    // program's folder) joined with the lower-cased name.
    std::string FullPath(const std::string& name) const;

    // The directory, in the archive's order.
    int EntryCount() const { return static_cast<int>(entries_.size()); }
    const TiStorageEntry& Entry(int index) const;
    // The first entry of that name in directory order (letter case
    // ignored), or -1.
    int IndexOf(const std::string& name) const;

private:
    std::unique_ptr<TStream> OpenArchiveStream() const;
    void ReadDirectory();
    bool SeekDirectory(int32_t& count);
    void ClearDirectory();
    void CopyIntoMemory(TMemoryStream& target, int64_t count);
    void CopyIntoStream(TStream& target, int64_t count);

    std::string fileName_;
    std::string baseDir_;
    std::unique_ptr<TStream> archive_;
    int64_t archiveSize_ = 0;
    std::vector<TiStorageEntry> entries_;
    // Lower-cased names: the first entry of each, for Extract; and all of
    // them sorted, for Exists.
    std::unordered_map<std::string, int> firstEntries_;
    TiStrings sortedNames_;
};
