/*
 * Makes a folder under the system temp directory and deletes it with everything in it on
 * destruction. File and Write build paths inside it, and Write also creates any missing
 * subfolders.
 */
#include "TempFolder.h"

#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

TempFolder::TempFolder()
{
    std::random_device random;
    const auto base = std::filesystem::temp_directory_path();
    // Up to 100 random names are tried; create_directory returns false for a name that already
    // exists, so a clash moves on to the next number.
    for (int attempt = 0; attempt < 100; ++attempt) {
        auto candidate = base / ("hearth-test-" + std::to_string(random()));
        if (std::filesystem::create_directory(candidate)) {
            path_ = candidate;
            return;
        }
    }
    throw std::runtime_error("cannot create a temporary folder");
}

TempFolder::~TempFolder()
{
    // The error_code overload keeps remove_all from throwing inside the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::string TempFolder::File(const std::string& name) const
{
    return (path_ / name).string();
}

std::string TempFolder::Write(const std::string& name, const std::string& bytes) const
{
    const auto full = path_ / name;
    std::filesystem::create_directories(full.parent_path());
    // trunc replaces earlier content and binary keeps the bytes unchanged.
    std::ofstream file(full, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return full.string();
}

std::string TempFolder::Read(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    // A missing file leaves the stream failed, so the range is empty and "" comes back.
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}
