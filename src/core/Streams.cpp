/*
 * Stream classes over a byte vector and over POSIX file descriptors. The base class builds Size,
 * exact transfers, copying and reading to the end out of the virtual Read, Write and Seek.
 * ReadBuffer and WriteBuffer turn a short transfer into EReadError or EWriteError. TMemoryStream
 * keeps its bytes and position itself and grows when written past its end. TFileStream passes
 * calls to read, write and lseek, retrying calls cut short by a signal.
 */
#include "core/Streams.h"

#include "core/Exceptions.h"
#include "core/Files.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

int64_t TStream::Size()
{
    // Seeking to the end gives the size, and the saved position is restored afterwards so callers
    // keep their place.
    const int64_t position = Seek(0, TSeekOrigin::soCurrent);
    const int64_t size = Seek(0, TSeekOrigin::soEnd);
    Seek(position, TSeekOrigin::soBeginning);
    return size;
}

void TStream::ReadBuffer(void* buffer, int64_t count)
{
    // A zero count never calls Read, so it succeeds even at the end of the stream.
    if (count != 0 && Read(buffer, count) != count)
        throw EReadError("Stream read error");
}

void TStream::WriteBuffer(const void* buffer, int64_t count)
{
    if (count != 0 && Write(buffer, count) != count)
        throw EWriteError("Stream write error");
}

int64_t TStream::CopyFrom(TStream& source, int64_t count)
{
    // Count 0 rewinds the source and copies all of it: a 10-byte source at position 4 copies 10
    // bytes.
    if (count == 0) {
        source.SetPosition(0);
        count = source.Size();
    }
    constexpr int64_t chunk = 64 * 1024;
    // The buffer is at most 64 KiB; a short copy allocates only what it needs.
    std::vector<uint8_t> buffer(static_cast<size_t>(std::min(count, chunk)));
    int64_t copied = 0;
    while (copied < count) {
        const int64_t part = std::min(count - copied, chunk);
        source.ReadBuffer(buffer.data(), part);
        WriteBuffer(buffer.data(), part);
        copied += part;
    }
    return copied;
}

std::string TStream::ReadRest()
{
    std::string bytes;
    char buffer[64 * 1024];
    for (;;) {
        const int64_t got = Read(buffer, sizeof buffer);
        // Stops at the first Read that returns 0 or less; short reads before that are simply
        // appended.
        if (got <= 0)
            break;
        bytes.append(buffer, static_cast<size_t>(got));
    }
    return bytes;
}

// --- TMemoryStream ---

TMemoryStream::TMemoryStream(std::string bytes) : data_(bytes.begin(), bytes.end()) {}

int64_t TMemoryStream::Read(void* buffer, int64_t count)
{
    // Seek may leave the position past the end; reading there returns 0.
    if (count <= 0 || position_ >= Size())
        return 0;
    const int64_t got = std::min(count, Size() - position_);
    std::memcpy(buffer, data_.data() + position_, static_cast<size_t>(got));
    position_ += got;
    return got;
}

int64_t TMemoryStream::Write(const void* buffer, int64_t count)
{
    if (count <= 0)
        return 0;
    const int64_t end = position_ + count;
    // Writing past the end zero-fills the gap: at position 10 over 4 bytes, writing 2 resizes to
    // 12, and bytes 4 to 9 are zero.
    if (end > Size())
        data_.resize(static_cast<size_t>(end));
    std::memcpy(data_.data() + position_, buffer, static_cast<size_t>(count));
    position_ = end;
    return count;
}

int64_t TMemoryStream::Seek(int64_t offset, TSeekOrigin origin)
{
    int64_t base = 0;
    if (origin == TSeekOrigin::soCurrent)
        base = position_;
    else if (origin == TSeekOrigin::soEnd)
        base = Size();
    const int64_t target = base + offset;
    // A target before the start fails and leaves the position unchanged; a target past the end is
    // allowed.
    if (target < 0)
        return -1;
    position_ = target;
    return position_;
}

void TMemoryStream::SetSize(int64_t size)
{
    data_.resize(static_cast<size_t>(std::max<int64_t>(size, 0)));
    // Shrinking below the position moves it back to the new end.
    position_ = std::min(position_, Size());
}

void TMemoryStream::Clear()
{
    data_.clear();
    // Unlike SetSize(0), this also asks the vector to release its memory.
    data_.shrink_to_fit();
    position_ = 0;
}

void TMemoryStream::LoadFromStream(TStream& stream)
{
    // Reads from the stream's start whatever its position; ReadBuffer raises when the stream
    // delivers fewer bytes than Size reported.
    stream.SetPosition(0);
    const int64_t size = stream.Size();
    SetSize(size);
    position_ = 0;
    stream.ReadBuffer(data_.data(), size);
}

void TMemoryStream::LoadFromFile(const std::string& fileName)
{
    TFileStream file(fileName, TFileMode::fmOpenRead);
    LoadFromStream(file);
}

void TMemoryStream::SaveToStream(TStream& stream)
{
    stream.WriteBuffer(data_.data(), Size());
}

void TMemoryStream::SaveToFile(const std::string& fileName)
{
    TFileStream file(fileName, TFileMode::fmCreate);
    SaveToStream(file);
}

// --- TFileStream ---

TFileStream::TFileStream(const std::string& fileName, TFileMode mode) : fileName_(fileName)
{
    const std::string path = NativePath(fileName);
    // O_CLOEXEC keeps the descriptor from passing to programs started later; the mode 0644 only
    // matters when the file is created.
    int flags = O_CLOEXEC;
    switch (mode) {
    case TFileMode::fmOpenRead: flags |= O_RDONLY; break;
    case TFileMode::fmOpenReadWrite: flags |= O_RDWR; break;
    case TFileMode::fmCreate: flags |= O_RDWR | O_CREAT | O_TRUNC; break;
    }
    handle_ = ::open(path.c_str(), flags, 0644);
    struct stat status {};
    // A folder can be opened for reading, so it is closed again and reported with EISDIR, and the
    // error text then says so.
    if (handle_ >= 0 && ::fstat(handle_, &status) == 0 && S_ISDIR(status.st_mode)) {
        ::close(handle_);
        handle_ = -1;
        errno = EISDIR;
    }
    if (handle_ < 0) {
        // errno is read before the message strings are built.
        const std::string reason = std::strerror(errno);
        if (mode == TFileMode::fmCreate)
            throw EFCreateError("Cannot create file \"" + fileName + "\". " + reason);
        throw EFOpenError("Cannot open file \"" + fileName + "\". " + reason);
    }
}

TFileStream::~TFileStream()
{
    if (handle_ >= 0)
        ::close(handle_);
}

int64_t TFileStream::Read(void* buffer, int64_t count)
{
    int64_t total = 0;
    auto* bytes = static_cast<uint8_t*>(buffer);
    while (total < count) {
        // Loops until count bytes have arrived or read reports the end or an error; a partial
        // count is returned as is.
        const ssize_t got = ::read(handle_, bytes + total, static_cast<size_t>(count - total));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        total += got;
    }
    return total;
}

int64_t TFileStream::Write(const void* buffer, int64_t count)
{
    int64_t total = 0;
    const auto* bytes = static_cast<const uint8_t*>(buffer);
    while (total < count) {
        const ssize_t put = ::write(handle_, bytes + total, static_cast<size_t>(count - total));
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            break;
        total += put;
    }
    return total;
}

int64_t TFileStream::Seek(int64_t offset, TSeekOrigin origin)
{
    int whence = SEEK_SET;
    if (origin == TSeekOrigin::soCurrent)
        whence = SEEK_CUR;
    else if (origin == TSeekOrigin::soEnd)
        whence = SEEK_END;
    return ::lseek(handle_, offset, whence);
}

int64_t TFileStream::Size()
{
    struct stat status {};
    // When fstat fails, it falls back to the base class, which seeks to the end and back.
    return ::fstat(handle_, &status) == 0 ? status.st_size : TStream::Size();
}

void TFileStream::SetSize(int64_t size)
{
    if (::ftruncate(handle_, size) != 0)
        throw EWriteError("Stream write error");
    // A position past the new end is moved to the end.
    if (Position() > size)
        Seek(size, TSeekOrigin::soBeginning);
}
