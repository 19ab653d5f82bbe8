#pragma once
// Files and content hashes for the title build.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// The whole file; ETitleError naming the file when it cannot be read.
std::string ReadTitleFile(const std::filesystem::path& path);

// Writes through a temporary file beside path that replaces it only once
// every byte is written, so path is either the old file or the whole new
// one. Creates missing folders. ETitleError when it cannot.
void WriteTitleFile(const std::filesystem::path& path, std::string_view bytes);

// The lines of a text source, without their line breaks ("\n" or "\r\n");
// line i + 1 of the file is element i.
std::vector<std::string> TitleLines(const std::string& text);

// A content hash: 32 hexadecimal digits (the first half of SHA-256). The
// parts are hashed with their lengths, so ("ab", "c") and ("a", "bc") differ.
class TTitleHash {
public:
    TTitleHash& Add(std::string_view part);
    TTitleHash& Add(long long number);
    std::string Hex() const;

private:
    std::string parts_;
};
