#include "ToolFiles.h"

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
    std::string temporary = target + ".XXXXXX";
    const int handle = ::mkstemp(temporary.data());
    if (handle < 0)
        FailWriting(target, errno);
    const mode_t mask = ::umask(0);
    ::umask(mask);
    const bool ok = ::fchmod(handle, 0666 & ~mask) == 0;
    const int error = errno;
    ::close(handle);
    if (!ok) {
        ::unlink(temporary.c_str());
        FailWriting(target, error);
    }
    return temporary;
}

} // namespace

std::string ReadToolFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw EToolError("cannot read '" + path + "': " + std::strerror(errno));
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad())
        throw EToolError("cannot read '" + path + "'");
    return bytes;
}

void WriteReplacing(const std::string& target, const std::function<void(TStream& stream)>& write)
{
    const std::string temporary = CreateTemporaryBeside(target);
    try {
        {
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
