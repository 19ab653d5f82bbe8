#pragma once
// Byte streams: the abstract stream, streams over memory and over files.
// Reads may come back short; ReadBuffer and WriteBuffer insist on the full count.

#include "core/Objects.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

enum class TSeekOrigin { soBeginning, soCurrent, soEnd };

class TStream : public TObject {
public:
    // Reads up to count bytes; returns how many were read (0 at the end).
    virtual int64_t Read(void* buffer, int64_t count) = 0;
    // Writes up to count bytes; returns how many were written.
    virtual int64_t Write(const void* buffer, int64_t count) = 0;
    // Moves the position; returns the new position, or -1 when the position
    // cannot be reached (before the start), leaving it unchanged.
    virtual int64_t Seek(int64_t offset, TSeekOrigin origin) = 0;

    virtual int64_t Size();
    virtual void SetSize(int64_t size) = 0;
    int64_t Position() { return Seek(0, TSeekOrigin::soCurrent); }
    void SetPosition(int64_t position) { Seek(position, TSeekOrigin::soBeginning); }

    // Exact transfers: raise EReadError "Stream read error" or
    // EWriteError "Stream write error" when fewer bytes move.
    void ReadBuffer(void* buffer, int64_t count);
    void WriteBuffer(const void* buffer, int64_t count);
    // Copies count bytes from source's position (count 0: the whole source
    // from its start); returns the bytes copied.
    int64_t CopyFrom(TStream& source, int64_t count);

    // The bytes from the current position to the end, as a string.
    std::string ReadRest();
};

// A stream over a block of memory that it owns and grows as it is written.
class TMemoryStream : public TStream {
public:
    TMemoryStream() = default;
    explicit TMemoryStream(std::string bytes);

    int64_t Read(void* buffer, int64_t count) override;
    int64_t Write(const void* buffer, int64_t count) override;
    int64_t Seek(int64_t offset, TSeekOrigin origin) override;
    int64_t Size() override { return static_cast<int64_t>(data_.size()); }
    // Keeps the first bytes; new bytes are zero. The position stays unless it
    // would lie past the end.
    void SetSize(int64_t size) override;

    uint8_t* Memory() { return data_.data(); }
    const uint8_t* Memory() const { return data_.data(); }
    void Clear();
    // Replaces the contents with the whole of stream (from its start).
    void LoadFromStream(TStream& stream);
    // Replaces the contents with a file's bytes; EFOpenError when it cannot be read.
    void LoadFromFile(const std::string& fileName);
    void SaveToStream(TStream& stream);
    void SaveToFile(const std::string& fileName);
    std::string Bytes() const { return std::string(data_.begin(), data_.end()); }

private:
    std::vector<uint8_t> data_;
    int64_t position_ = 0;
};

// File open modes.
enum class TFileMode {
    fmOpenRead,      // existing file, reading only
    fmOpenReadWrite, // existing file, reading and writing
    fmCreate         // new or emptied file, reading and writing
};

// A stream over a file. The name is in the title's form ("\" between
// folders) or a native path; it is mapped at the file-system boundary.
class TFileStream : public TStream {
public:
    // Raises EFOpenError "Cannot open file "NAME". REASON" or EFCreateError
    // "Cannot create file "NAME". REASON" when the file cannot be had.
    TFileStream(const std::string& fileName, TFileMode mode);
    ~TFileStream() override;
    TFileStream(const TFileStream&) = delete;
    TFileStream& operator=(const TFileStream&) = delete;

    int64_t Read(void* buffer, int64_t count) override;
    int64_t Write(const void* buffer, int64_t count) override;
    int64_t Seek(int64_t offset, TSeekOrigin origin) override;
    int64_t Size() override;
    void SetSize(int64_t size) override;
    const std::string& FileName() const { return fileName_; }

private:
    std::string fileName_;
    int handle_ = -1;
};
