#pragma once
// The demo title's data folder beside the benchmark programs (build/title).

#include <filesystem>
#include <string>

// The pixel routine library of the data folder.
inline std::string PixelLibraryPath()
{
    const auto exe = std::filesystem::read_symlink("/proc/self/exe");
    return (exe.parent_path().parent_path() / "title" / "i" / "data2.i").string();
}
