#pragma once
// The repository's folder, for tests that read files kept beside their
// sources (test media, the demo title's sources). Compiled paths are made
// relative to the tree for the compiler cache, so __FILE__ cannot tell it.

#include <filesystem>

std::filesystem::path SourceFolder();
