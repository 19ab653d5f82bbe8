/*
 * Builds on-disk paths for resource names by joining them to a base folder, and substitutes a
 * language for "~" in localized names.
 */
#include "resources/ResourcePaths.h"

#include "core/CodePages.h"
#include "core/Files.h"
#include "core/iStrings.h"

namespace {

bool IsRootedElsewhere(const std::string& name)
{
    // "\\\\" in source is two backslashes, so this catches network paths; a second character ':'
    // catches drive paths such as "C:data".
    return name.rfind("\\\\", 0) == 0 || (name.size() >= 2 && name[1] == ':');
}

// The program's folder without its final "\".
std::string ProgramFolderName()
{
    const std::string program = ProgramFileName();
    // With no backslash in the program name the folder is empty, so the result starts with "\".
    const size_t separator = program.rfind('\\');
    return separator == std::string::npos ? std::string() : program.substr(0, separator);
}

} // namespace

std::string ResourceFullPath(const std::string& base, const std::string& name)
{
    if (IsRootedElsewhere(name))
        return name;
    std::string path = base.empty() ? ProgramFolderName() : base;
    if (!path.empty() && path.back() == '\\')
        path.pop_back();
    if (name.empty() || name.front() != '\\')
        path += '\\';
    // Only name is lower-cased: base "D:\Data\" and name "Img\A.png" give "D:\Data\img\a.png".
    return path + AnsiLowerCase(name);
}

std::string LocalizedName(const std::string& name, const std::string& language)
{
    return Replace(name, "~", language);
}
