/*
 * Converts file names between the title's backslash form and native slash paths, and splits
 * title-form names into folder, name and extension, treating both separators alike. Checks for
 * files and folders go through stat on the native path. The program's file name comes from an
 * override set by SetProgramFileName, or otherwise from a cached read of /proc/self/exe.
 */
#include "core/Files.h"

#include <algorithm>
#include <filesystem>
#include <sys/stat.h>

namespace {

std::string& ProgramFileNameOverride()
{
    // Empty means no override has been set.
    static std::string name;
    return name;
}

bool IsSeparator(char c)
{
    return c == '\\' || c == '/';
}

size_t LastSeparator(const std::string& name)
{
    // Scans from the end. Decrementing inside the condition lets an empty name finish without
    // underflowing.
    for (size_t i = name.size(); i-- > 0;) {
        if (IsSeparator(name[i]))
            return i;
    }
    return std::string::npos;
}

} // namespace

std::string NativePath(const std::string& name)
{
    std::string path = name;
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

std::string TitlePath(const std::string& path)
{
    std::string name = path;
    std::replace(name.begin(), name.end(), '/', '\\');
    return name;
}

bool FileExists(const std::string& name)
{
    struct stat status {};
    // stat follows symbolic links, and a directory does not count as a file.
    return ::stat(NativePath(name).c_str(), &status) == 0 && !S_ISDIR(status.st_mode);
}

bool DirectoryExists(const std::string& name)
{
    struct stat status {};
    return ::stat(NativePath(name).c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

std::string ProgramFileName()
{
    if (!ProgramFileNameOverride().empty())
        return ProgramFileNameOverride();
    static const std::string self = [] {
        std::error_code error;
        const auto path = std::filesystem::read_symlink("/proc/self/exe", error);
        // When the link cannot be read the name is empty, and ProgramFolder then returns "".
        return error ? std::string() : TitlePath(path.string());
    }();
    return self;
}

void SetProgramFileName(const std::string& name)
{
    ProgramFileNameOverride() = name;
}

std::string ProgramFolder()
{
    return ExtractFilePath(ProgramFileName());
}

std::string ExtractFilePath(const std::string& name)
{
    const size_t separator = LastSeparator(name);
    // For "i\layout\bg.png" this gives "i\layout\". A name with no separator gives "".
    return separator == std::string::npos ? std::string() : name.substr(0, separator + 1);
}

std::string IncludeTrailingBackslash(const std::string& folder)
{
    return !folder.empty() && folder.back() == '\\' ? folder : folder + '\\';
}

std::string ExtractFileName(const std::string& name)
{
    const size_t separator = LastSeparator(name);
    return separator == std::string::npos ? name : name.substr(separator + 1);
}

std::string ExtractFileExt(const std::string& name)
{
    const std::string file = ExtractFileName(name);
    const size_t dot = file.rfind('.');
    // Only the part after the last separator is searched, so dots in folder names are ignored.
    // "a.tar.gz" gives ".gz".
    return dot == std::string::npos ? std::string() : file.substr(dot);
}
