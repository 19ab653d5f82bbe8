#pragma once
// The title's data archives, packed in the order their recipe lists the
// entries.

#include <string>
#include <utility>
#include <vector>

// (entry name in title form, bytes) → the archive file's bytes.
std::string PackTitleArchive(const std::vector<std::pair<std::string, std::string>>& entries);
