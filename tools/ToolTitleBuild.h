#pragma once
// "hearth-tool title build SRC OUT": turns the title's sources into its data
// folder. The recipes (SRC/recipes/*.txt) say what the folder holds; every
// product whose key is not yet cached is made (on every processor, fonts
// first), the archives and files whose contents changed are written, and the
// files an earlier run wrote but no recipe makes any more are removed. A run
// with nothing changed only reads the sources and compares keys.

#include <filesystem>
#include <iosfwd>

struct TTitleBuildResult {
    int Products = 0; // in the recipes
    int Made = 0;     // made in this run (the others came from the cache, or
                      // are alike another product, which made their files)
    int Written = 0;  // data-folder files written
    int Removed = 0;  // data-folder files removed
};

// ETitleError for anything wrong in the sources; the files made up to then
// stay cached and stamped, so the next run continues from there. cache: a
// products folder shared with other builds, or empty for the data folder's own.
TTitleBuildResult BuildTitle(const std::filesystem::path& source, const std::filesystem::path& output,
                             const std::filesystem::path& cache = {});
