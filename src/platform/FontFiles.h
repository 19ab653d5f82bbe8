#pragma once
// Fonts registered from files while the program needs them (the title's
// page sets register theirs while they live). A file may be registered more
// than once; each removal takes back one registration. The file is read
// when it is registered and may be deleted afterwards.

#include <string>
#include <vector>

// Registers the fonts of a file (title form); returns how many it holds, 0
// when it cannot be read or holds none.
int AddFontResource(const std::string& fileName);
// Takes back one registration of the file; false when it has none.
bool RemoveFontResource(const std::string& fileName);
// The family names a registered file brought (empty when not registered).
std::vector<std::string> FontResourceFamilies(const std::string& fileName);
