#include "resources/iStorages.h"

#include "core/CodePages.h"
#include "core/Files.h"
#include "core/ReadingFiles.h"
#include "components/Properties.h"
#include "resources/RawResources.h"
#include "resources/ResourcePaths.h"
#include "resources/StorageFormat.h"

#include <algorithm>

using namespace storage_format;

namespace {

// Moves to an absolute offset; false unless it lands exactly there. A failed
// seek answers -1, so a negative offset never counts as reached.
bool SeekExactly(TStream& stream, int64_t offset)
{
    return offset >= 0 && stream.Seek(offset, TSeekOrigin::soBeginning) == offset;
}

// Reads the directory in large blocks, so a directory of thousands of entries
// costs a few reads of the archive rather than four per entry.
class TDirectoryReader {
public:
    TDirectoryReader(TStream& archive, int64_t archiveSize)
        : archive_(archive), remaining_(archiveSize - archive.Position())
    {
    }

    bool ReadInt32(int32_t& value)
    {
        uint8_t bytes[4];
        if (!ReadBytes(bytes, 4))
            return false;
        value = DecodeInt32(bytes);
        return true;
    }

    // A length the rest of the archive cannot hold fails before anything is
    // allocated for it.
    bool ReadText(int32_t length, std::string& text)
    {
        if (length < 0 || length > Available())
            return false;
        text.resize(static_cast<size_t>(length));
        return ReadBytes(reinterpret_cast<uint8_t*>(text.data()), length);
    }

private:
    int64_t Available() const { return static_cast<int64_t>(buffer_.size() - used_) + remaining_; }

    bool ReadBytes(uint8_t* target, int64_t count)
    {
        while (count > 0) {
            if (used_ == buffer_.size() && !Refill())
                return false;
            const size_t part = std::min(static_cast<size_t>(count), buffer_.size() - used_);
            std::copy_n(buffer_.begin() + static_cast<std::ptrdiff_t>(used_), part, target);
            used_ += part;
            target += part;
            count -= static_cast<int64_t>(part);
        }
        return true;
    }

    bool Refill()
    {
        constexpr int64_t kBlock = 64 * 1024;
        buffer_.resize(static_cast<size_t>(std::clamp<int64_t>(remaining_, 1, kBlock)));
        const int64_t got = archive_.Read(buffer_.data(), static_cast<int64_t>(buffer_.size()));
        buffer_.resize(static_cast<size_t>(std::max<int64_t>(got, 0)));
        used_ = 0;
        remaining_ -= static_cast<int64_t>(buffer_.size());
        return !buffer_.empty();
    }

    TStream& archive_;
    int64_t remaining_;
    std::vector<uint8_t> buffer_;
    size_t used_ = 0;
};

bool IsResourceName(const std::string& fileName)
{
    return LowerCaseAscii(fileName.substr(0, 4)) == "res:";
}

} // namespace

TiStorageException TiStorageException::CantOpen(const std::string& path)
{
    return TiStorageException("Can't open iStorage file '" + path + "'");
}

TiStorageException TiStorageException::BadFormat()
{
    return TiStorageException("Bad iStorage file format");
}

const TClassInfo& TiStorage::StaticClassInfo()
{
    static const TClassInfo info = TClassInfo::Make<TiStorage>("TiStorage", {
        Property("FileName", &TiStorage::FileName, &TiStorage::SetFileName),
        Property("Opened", &TiStorage::Opened, &TiStorage::SetOpened),
        Property("BaseDir", &TiStorage::BaseDir, &TiStorage::SetBaseDir),
    });
    return info;
}

TiStorage::TiStorage(TComponent* owner) : TComponent(owner)
{
    sortedNames_.SetSorted(true);
}

TiStorage::~TiStorage()
{
    Close();
}

void TiStorage::SetOpened(bool opened)
{
    if (opened)
        Open();
    else
        Close();
}

void TiStorage::SetBaseDir(const std::string& baseDir)
{
    baseDir_ = baseDir.empty() ? std::string() : IncludeTrailingBackslash(AnsiLowerCase(baseDir));
}

std::string TiStorage::FullPath(const std::string& name) const
{
    return ResourceFullPath(baseDir_, name);
}

void TiStorage::Open()
{
    Close();
    if (fileName_.empty())
        return;
    std::unique_ptr<TStream> archive = OpenArchiveStream();
    WhileReading(NativePath(FullPath(fileName_)), [&] { OpenFrom(std::move(archive)); });
}

void TiStorage::OpenFile(const std::string& path)
{
    Close();
    std::unique_ptr<TStream> archive;
    try {
        archive = std::make_unique<TFileStream>(path, TFileMode::fmOpenRead);
    } catch (...) {
        throw TiStorageException::CantOpen(path);
    }
    WhileReading(path, [&] { OpenFrom(std::move(archive)); });
}

std::unique_ptr<TStream> TiStorage::OpenArchiveStream() const
{
    try {
        if (IsResourceName(fileName_))
            return std::make_unique<TRawResourceStream>(fileName_.substr(4));
        return std::make_unique<TFileStream>(FullPath(fileName_), TFileMode::fmOpenRead);
    } catch (...) {
        throw TiStorageException::CantOpen(NativePath(FullPath(fileName_)));
    }
}

void TiStorage::OpenFrom(std::unique_ptr<TStream> archive)
{
    Close();
    archive_ = std::move(archive);
    archiveSize_ = archive_->Size();
    ReadDirectory();
}

void TiStorage::Close()
{
    ClearDirectory();
    archive_.reset();
    archiveSize_ = 0;
}

void TiStorage::ClearDirectory()
{
    entries_.clear();
    firstEntries_.clear();
    sortedNames_.Clear();
}

// Finds the directory through the trailer and reads its entry count. The
// archive stays open when this fails, with an empty directory.
bool TiStorage::SeekDirectory(int32_t& count)
{
    const int64_t trailer = archiveSize_ - kTrailerSize;
    if (!SeekExactly(*archive_, trailer))
        return false;
    uint8_t bytes[kTrailerSize];
    if (archive_->Read(bytes, 4) != 4 || archive_->Read(bytes + 4, 5) != 5)
        return false;
    if (std::string_view(reinterpret_cast<const char*>(bytes + 4), 5) != kMagic)
        return false;
    const int32_t directory = DecodeInt32(bytes);
    if (!SeekExactly(*archive_, directory))
        return false;
    if (archive_->Read(bytes, 4) != 4)
        return false;
    count = DecodeInt32(bytes);
    return true;
}

void TiStorage::ReadDirectory()
{
    int32_t count = 0;
    if (!SeekDirectory(count)) {
        ClearDirectory();
        // Deliberate: the archive stays open (Opened, no entries), as the title leaves it.
        throw TiStorageException::BadFormat();
    }
    // A directory cut short ends at the last entry that could be read whole.
    TDirectoryReader reader(*archive_, archiveSize_);
    TStringList names;
    for (int32_t i = 0; i < count; ++i) {
        TiStorageEntry entry;
        int32_t nameLength = 0;
        if (!reader.ReadInt32(entry.Offset) || !reader.ReadInt32(entry.Size) ||
            !reader.ReadInt32(nameLength) || !reader.ReadText(nameLength, entry.Name))
            break;
        // Lower-cased as every request is, so that equal text is the same
        // name whatever its letter case (capitals outside ASCII included).
        const std::string name = AnsiLowerCase(entry.Name);
        firstEntries_.emplace(name, EntryCount());
        names.Add(name);
        entries_.push_back(std::move(entry));
    }
    sortedNames_.Assign(names);
}

const TiStorageEntry& TiStorage::Entry(int index) const
{
    if (index < 0 || index >= EntryCount())
        throw EListError("List index out of bounds (" + std::to_string(index) + ")");
    return entries_[static_cast<size_t>(index)];
}

bool TiStorage::Exists(const std::string& name) const
{
    return sortedNames_.IndexOf(AnsiLowerCase(name)) >= 0;
}

int TiStorage::IndexOf(const std::string& name) const
{
    const auto found = firstEntries_.find(AnsiLowerCase(name));
    return found == firstEntries_.end() ? -1 : found->second;
}

void TiStorage::Extract(const std::string& name, TStream& stream)
{
    if (!archive_)
        return;
    const int index = IndexOf(name);
    if (index < 0)
        return;
    const TiStorageEntry& entry = entries_[static_cast<size_t>(index)];
    if (entry.Size <= 0 || !SeekExactly(*archive_, entry.Offset))
        return;
    // A size running past the end of the archive delivers what is there; it
    // never reserves memory for bytes the archive cannot hold.
    const int64_t count = std::min<int64_t>(entry.Size, archiveSize_ - entry.Offset);
    if (count <= 0)
        return;
    if (auto* memory = dynamic_cast<TMemoryStream*>(&stream))
        CopyIntoMemory(*memory, count);
    else
        CopyIntoStream(stream, count);
}

// One read straight into the grown buffer; the position stays.
void TiStorage::CopyIntoMemory(TMemoryStream& target, int64_t count)
{
    const int64_t position = target.Position();
    const int64_t start = std::max(target.Size(), position);
    target.SetSize(start + count);
    const int64_t got = archive_->Read(target.Memory() + position, count);
    if (got < count)
        target.SetSize(start + std::max<int64_t>(got, 0));
    target.SetPosition(position);
}

void TiStorage::CopyIntoStream(TStream& target, int64_t count)
{
    constexpr int64_t kBlock = 64 * 1024;
    std::vector<uint8_t> buffer(static_cast<size_t>(std::min(count, kBlock)));
    while (count > 0) {
        const int64_t got = archive_->Read(buffer.data(), std::min(count, kBlock));
        if (got <= 0)
            break;
        target.WriteBuffer(buffer.data(), got);
        count -= got;
    }
}
