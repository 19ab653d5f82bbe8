/*
 * Keeps one process-wide table from upper-cased resource names to byte spans, guarded by a mutex,
 * which registration objects fill and empty over their lifetime. TRawResourceStream looks its name
 * up once, when it is constructed, keeps only the pointer and size, and then reads straight from
 * those bytes with no further lock. Lookups ignore ASCII letter case because every name is
 * upper-cased before it touches the map.
 */
#include "resources/RawResources.h"

#include "core/CodePages.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>

namespace {

// Every access to resources goes through lock, so registration from static objects and lookups on
// other threads do not interleave.
struct TRawResourceTable {
    std::mutex lock;
    std::map<std::string, TRawResource> resources; // keyed by the upper-cased name
};

// Built on first use, so registrations from static objects in any order work.
TRawResourceTable& Table()
{
    static TRawResourceTable table;
    return table;
}

const char* const kReadOnlyError = "Can't write to a read-only resource stream";

} // namespace

void RegisterRawResource(const std::string& name, const uint8_t* data, size_t size)
{
    TRawResourceTable& table = Table();
    std::lock_guard guard(table.lock);
    // operator[] overwrites an existing entry, so "logo" registered after "LOGO" replaces its
    // bytes under the same key.
    table.resources[UpperCaseAscii(name)] = TRawResource{data, size};
}

void UnregisterRawResource(const std::string& name)
{
    TRawResourceTable& table = Table();
    std::lock_guard guard(table.lock);
    // Erasing a name that is not present does nothing; a registration's destructor removes the
    // name even when a later registration replaced its bytes.
    table.resources.erase(UpperCaseAscii(name));
}

bool FindRawResource(const std::string& name, TRawResource& resource)
{
    TRawResourceTable& table = Table();
    std::lock_guard guard(table.lock);
    const auto found = table.resources.find(UpperCaseAscii(name));
    if (found == table.resources.end())
        return false;
    // The entry is copied out while the lock is held, so the caller keeps a valid pointer and size
    // after the guard is released.
    resource = found->second;
    return true;
}

TRawResourceRegistration::TRawResourceRegistration(const char* name, const uint8_t* data, size_t size)
    : name_(name)
{
    RegisterRawResource(name_, data, size);
}

TRawResourceRegistration::~TRawResourceRegistration()
{
    UnregisterRawResource(name_);
}

// --- TRawResourceStream ---

TRawResourceStream::TRawResourceStream(const std::string& name)
{
    TRawResource resource;
    if (!FindRawResource(name, resource))
        throw EResNotFound("Resource " + name + " not found");
    // Only the pointer is kept: the registered bytes must outlive this stream.
    data_ = resource.Data;
    size_ = static_cast<int64_t>(resource.Size);
}

TRawResourceStream::TRawResourceStream(const uint8_t* data, size_t size)
    : data_(data), size_(static_cast<int64_t>(size))
{
}

int64_t TRawResourceStream::Read(void* buffer, int64_t count)
{
    // A position past the end, which Seek allows, reads nothing. With size 10, position 8 and
    // count 5, got is 2, position becomes 10, and the next Read returns 0.
    if (count <= 0 || position_ >= size_)
        return 0;
    const int64_t got = std::min(count, size_ - position_);
    std::memcpy(buffer, data_ + position_, static_cast<size_t>(got));
    position_ += got;
    return got;
}

int64_t TRawResourceStream::Write(const void*, int64_t)
{
    throw EStreamError(kReadOnlyError);
}

int64_t TRawResourceStream::Seek(int64_t offset, TSeekOrigin origin)
{
    int64_t base = 0;
    if (origin == TSeekOrigin::soCurrent)
        base = position_;
    else if (origin == TSeekOrigin::soEnd)
        base = size_;
    const int64_t target = base + offset;
    // A negative target returns -1 and leaves position_ unchanged. With size 10, Seek(-3, soEnd)
    // gives 7.
    if (target < 0)
        return -1;
    position_ = target;
    return position_;
}

void TRawResourceStream::SetSize(int64_t)
{
    throw EStreamError(kReadOnlyError);
}
