/*
 * Shared file handling for the commands. Inputs are checked with stat before use, and an output is
 * compared by device and inode against its inputs. Every write goes to a temporary file beside the
 * target, which is renamed over the target only after the write finishes. Failures become
 * EToolError messages that carry the path and the system's reason.
 */
#include "ToolFiles.h"

#include "core/ReadingFiles.h"
#include "core/Streams.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

namespace {

[[noreturn]] void FailWriting(const std::string& path, int error)
{
    throw EToolError("cannot write '" + path + "': " + std::strerror(error));
}

// A new, empty file beside target with the permissions a newly created file
// gets (not mkstemp's private ones); its name.
std::string CreateTemporaryBeside(const std::string& target)
{
    // mkstemp replaces the six X's in place, so the temporary name stays in the target's folder.
    std::string temporary = target + ".XXXXXX";
    const int handle = ::mkstemp(temporary.data());
    if (handle < 0)
        FailWriting(target, errno);
    // umask can only be read by setting it, so it is set to 0 and restored at once. With a mask of
    // 022 the file gets 0644 instead of mkstemp's 0600.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    const bool ok = ::fchmod(handle, 0666 & ~mask) == 0;
    // errno is saved before close can change it.
    const int error = errno;
    ::close(handle);
    if (!ok) {
        ::unlink(temporary.c_str());
        FailWriting(target, error);
    }
    return temporary;
}

[[noreturn]] void FailReading(const std::string& path, int error)
{
    throw EToolError("cannot read '" + path + "': " + std::strerror(error));
}

// The file's identity, or false when it does not exist (or cannot be asked).
bool Identity(const std::string& path, struct stat& status)
{
    return ::stat(path.c_str(), &status) == 0;
}

} // namespace

void CheckToolInput(const std::string& path)
{
    struct stat status;
    if (!Identity(path, status))
        FailReading(path, errno);
    if (S_ISDIR(status.st_mode))
        FailReading(path, EISDIR);
}

std::string ReadToolFile(const std::string& path)
{
    CheckToolInput(path); // a folder opens as a stream that reads nothing
    std::ifstream file(path, std::ios::binary);
    if (!file)
        FailReading(path, errno);
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // Only bad() counts as a read error; the end-of-file state is expected after reading
    // everything.
    if (file.bad())
        throw EToolError("cannot read '" + path + "'");
    return bytes;
}

void RefuseOverwritingInput(const std::string& output, const std::vector<std::string>& inputs)
{
    struct stat target;
    if (!Identity(output, target))
        return; // a new file cannot be one of the inputs
    for (const std::string& input : inputs) {
        struct stat source;
        // stat follows links, and the device and inode pair identifies the file, so a hard link or
        // another path to the output counts as a match. An input that cannot be stat'ed is
        // skipped.
        if (Identity(input, source) && source.st_dev == target.st_dev && source.st_ino == target.st_ino)
            throw EToolError("the output '" + output + "' is the input '" + input +
                             "'; writing it would destroy the input");
    }
}

std::string ToolErrorText(const std::exception& error)
{
    const std::string file = ReadingFileOf(error);
    return file.empty() ? std::string(error.what()) : file + ": " + error.what();
}

void WriteReplacing(const std::string& target, const std::function<void(TStream& stream)>& write)
{
    const std::string temporary = CreateTemporaryBeside(target);
    try {
        {
            // The inner block ends the stream's life before the rename. Any exception, including a
            // failed rename, removes the temporary file and is rethrown.
            TFileStream file(temporary, TFileMode::fmOpenReadWrite);
            write(file);
        }
        if (::rename(temporary.c_str(), target.c_str()) != 0)
            FailWriting(target, errno);
    } catch (...) {
        ::unlink(temporary.c_str());
        throw;
    }
}

void WriteReplacing(const std::string& target, const std::string& bytes)
{
    WriteReplacing(target, [&bytes](TStream& stream) {
        stream.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
    });
}
