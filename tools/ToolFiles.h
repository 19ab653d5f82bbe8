#pragma once
// What every hearth-tool command shares: its two kinds of failure, and
// reading and writing whole files so that a failed run never leaves a
// half-written output behind.

#include "core/Exceptions.h"

#include <functional>
#include <string>

class TStream;

// A failure the command reports in its own words.
class EToolError : public Exception {
public:
    using Exception::Exception;
};

// Words the command does not understand: the usage is shown.
class EUsageError : public Exception {
public:
    EUsageError() : Exception("bad arguments") {}
};

// The whole file; EToolError "cannot read 'PATH': REASON" when it cannot be read.
std::string ReadToolFile(const std::string& path);

// Writes a temporary file beside target and renames it over target once
// write has finished, so target is either the old file or the complete new
// one. The temporary file is removed when write raises; EToolError
// "cannot write 'PATH': REASON" when the file system refuses.
void WriteReplacing(const std::string& target, const std::function<void(TStream& stream)>& write);
void WriteReplacing(const std::string& target, const std::string& bytes);
