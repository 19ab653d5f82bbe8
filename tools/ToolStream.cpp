#include "ToolStream.h"

#include "stream/StreamConversions.h"
#include "stream/StreamErrors.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <ostream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr const char* cUsage = "usage: hearth-tool stream tobinary|totext IN OUT";

bool ReadWholeFile(const std::string& path, std::string& bytes, std::string& reason)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        reason = std::strerror(errno);
        return false;
    }
    bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    if (file.bad()) {
        reason = "read error";
        return false;
    }
    return true;
}

bool WriteAll(int handle, const std::string& bytes)
{
    size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t put = ::write(handle, bytes.data() + written, bytes.size() - written);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return false;
        written += static_cast<size_t>(put);
    }
    return true;
}

// Writes a sibling temporary file and renames it over the target, so the
// target is either the old file or the complete new one.
bool WriteFileAtomically(const std::string& path, const std::string& bytes, std::string& reason)
{
    std::string temporary = path + ".XXXXXX";
    const int handle = ::mkstemp(temporary.data());
    if (handle < 0) {
        reason = std::strerror(errno);
        return false;
    }
    // The permissions a newly created file would get, not mkstemp's private ones.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    bool ok = WriteAll(handle, bytes) && ::fchmod(handle, 0666 & ~mask) == 0 && ::fsync(handle) == 0;
    ok = ::close(handle) == 0 && ok;
    if (ok && ::rename(temporary.c_str(), path.c_str()) == 0)
        return true;
    reason = std::strerror(errno);
    ::unlink(temporary.c_str());
    return false;
}

} // namespace

int RunStreamCommand(const ToolArguments& arguments, ToolOutput output)
{
    if (arguments.size() != 3 || (arguments[0] != "tobinary" && arguments[0] != "totext")) {
        output.err << cUsage << "\n";
        return 2;
    }
    const std::string& in = arguments[1];
    const std::string& out = arguments[2];
    std::string input;
    std::string reason;
    if (!ReadWholeFile(in, input, reason)) {
        output.err << "hearth-tool stream: cannot read " << in << ": " << reason << "\n";
        return 1;
    }
    std::string converted;
    try {
        converted = arguments[0] == "tobinary" ? StreamTextToBinary(input, in) : StreamBinaryToText(input, in);
    } catch (const EStreamFormatError& error) {
        output.err << "hearth-tool stream: " << error.what() << "\n";
        return 1;
    }
    if (!WriteFileAtomically(out, converted, reason)) {
        output.err << "hearth-tool stream: cannot write " << out << ": " << reason << "\n";
        return 1;
    }
    return 0;
}
