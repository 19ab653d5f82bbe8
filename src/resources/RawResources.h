#pragma once
// The program's raw data resources: named blocks of bytes compiled into the
// program (cmake/HearthEmbed.cmake generates their registrations), read
// through a stream that never copies them. An archive named "res:NAME" is
// read from the resource NAME.

#include "core/Exceptions.h"
#include "core/Streams.h"

#include <cstddef>
#include <cstdint>
#include <string>

struct TRawResource {
    const uint8_t* Data = nullptr;
    size_t Size = 0;
};

// Resource names ignore the case of ASCII letters. Registering a name again
// replaces the earlier bytes. The bytes must outlive the registration.
void RegisterRawResource(const std::string& name, const uint8_t* data, size_t size);
void UnregisterRawResource(const std::string& name);
bool FindRawResource(const std::string& name, TRawResource& resource);

// Registers a resource for as long as it lives; generated code holds one per
// embedded file as a static object.
class TRawResourceRegistration {
public:
    TRawResourceRegistration(const char* name, const uint8_t* data, size_t size);
    ~TRawResourceRegistration();
    TRawResourceRegistration(const TRawResourceRegistration&) = delete;
    TRawResourceRegistration& operator=(const TRawResourceRegistration&) = delete;

private:
    std::string name_;
};

// Raised when a resource of the given name is not part of the program.
class EResNotFound : public Exception {
public:
    using Exception::Exception;
};

// A read-only stream over bytes it does not own: a raw resource, or any block
// that outlives the stream. Writing raises EStreamError.
class TRawResourceStream : public TStream {
public:
    // Raises EResNotFound "Resource NAME not found".
    explicit TRawResourceStream(const std::string& name);
    TRawResourceStream(const uint8_t* data, size_t size);

    int64_t Read(void* buffer, int64_t count) override;
    int64_t Write(const void* buffer, int64_t count) override;
    int64_t Seek(int64_t offset, TSeekOrigin origin) override;
    int64_t Size() override { return size_; }
    void SetSize(int64_t size) override;

    const uint8_t* Memory() const { return data_; }

private:
    const uint8_t* data_ = nullptr;
    int64_t size_ = 0;
    int64_t position_ = 0;
};
