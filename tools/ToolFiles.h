#pragma once
// What every hearth-tool command shares: its two kinds of failure, and
// reading and writing whole files so that a failed run never leaves a
// half-written output behind.

#include "core/Exceptions.h"

#include <exception>
#include <functional>
#include <string>
#include <vector>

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

// The whole file; EToolError "cannot read 'PATH': REASON" when it cannot be
// read (a folder gives "Is a directory").
std::string ReadToolFile(const std::string& path);
// The same error, without reading, for an input that is read later.
void CheckToolInput(const std::string& path);

// EToolError when output already exists and is the same file as one of the
// inputs (by identity, so other names and links of it count): refused before
// anything is written.
void RefuseOverwritingInput(const std::string& output, const std::vector<std::string>& inputs);

// The error's text for a command's one-line message; an error raised while a
// file was read starts with that file ("data4.i: Bad iStorage file format").
std::string ToolErrorText(const std::exception& error);

// Writes a temporary file beside target and renames it over target once
// write has finished, so target is either the old file or the complete new
// one. The temporary file is removed when write raises; EToolError
// "cannot write 'PATH': REASON" when the file system refuses.
void WriteReplacing(const std::string& target, const std::function<void(TStream& stream)>& write);
void WriteReplacing(const std::string& target, const std::string& bytes);
