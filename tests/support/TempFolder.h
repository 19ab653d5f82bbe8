#pragma once
// A fresh folder for one test, removed with everything in it afterwards.

#include <filesystem>
#include <string>

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    // Full path of a file inside the folder.
    std::string File(const std::string& name) const;
    // Writes the bytes to a file inside the folder and returns its full path.
    std::string Write(const std::string& name, const std::string& bytes) const;
    // Reads a whole file; empty when it is missing.
    static std::string Read(const std::string& path);

private:
    std::filesystem::path path_;
};
