#pragma once
// The runtime's errors. Every error carries a fixed English text; callers and
// tests compare that text, so it is always exactly the text the title defines.

#include <stdexcept>
#include <string>

class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& message) : std::runtime_error(message) {}
    std::string Message() const { return what(); }
};

// Errors of lists and string lists (index out of range, duplicates).
class EListError : public Exception {
public:
    using Exception::Exception;
};

// Errors of streams: short reads and writes, files that cannot be opened.
class EStreamError : public Exception {
public:
    using Exception::Exception;
};

class EReadError : public EStreamError {
public:
    using EStreamError::EStreamError;
};

class EWriteError : public EStreamError {
public:
    using EStreamError::EStreamError;
};

class EFOpenError : public EStreamError {
public:
    using EStreamError::EStreamError;
};

class EFCreateError : public EStreamError {
public:
    using EStreamError::EStreamError;
};
