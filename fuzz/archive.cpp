// Opens arbitrary bytes as a data archive (through the "res:" path the program
// uses for archives compiled into it) and extracts every entry of its
// directory into a memory stream, into a memory stream holding bytes already,
// and into a stream of another kind.

#include "core/Streams.h"
#include "resources/RawResources.h"
#include "resources/iStorages.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

// A stream that is not a memory stream and keeps only a count.
class TCountingStream : public TStream {
public:
    int64_t Read(void*, int64_t) override { return 0; }
    int64_t Write(const void*, int64_t count) override
    {
        position_ += count;
        return count;
    }
    int64_t Seek(int64_t offset, TSeekOrigin origin) override
    {
        position_ = origin == TSeekOrigin::soCurrent ? position_ + offset : offset;
        return position_;
    }
    int64_t Size() override { return position_; }
    void SetSize(int64_t size) override { position_ = size; }

private:
    int64_t position_ = 0;
};

void ExtractEverywhere(TiStorage& storage, const TiStorageEntry& entry, int64_t archiveSize)
{
    TMemoryStream fresh;
    storage.Extract(entry.Name, fresh);
    TMemoryStream filled(std::string("0123"));
    filled.SetPosition(2);
    storage.Extract(entry.Name, filled);
    TCountingStream other;
    storage.Extract(entry.Name, other);
    // Nothing beyond the archive's own bytes can come out of it.
    if (fresh.Size() > archiveSize || other.Position() != fresh.Size() || filled.Position() != 2)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const TRawResourceRegistration registration("FUZZ", data, size);
    TiStorage storage(nullptr);
    storage.SetFileName("res:FUZZ");
    try {
        storage.Open();
    } catch (const TiStorageException&) {
        return 0;
    }
    for (int i = 0; i < storage.EntryCount(); ++i) {
        const TiStorageEntry& entry = storage.Entry(i);
        if (!storage.Exists(entry.Name))
            std::abort();
        ExtractEverywhere(storage, entry, static_cast<int64_t>(size));
    }
    return 0;
}
