#pragma once
// Where each design's furniture arrangement is kept between runs: the
// registry of the current user, one text value per design under
// "\Software\Vexo\Brindle\Korvel\Meble", named after the design's name.
//
// The registry replaces its file whole on every write, so a write that
// fails leaves the arrangement stored before it.

#include <string>

class TiFurnitureStore {
public:
    static const char* const Key;

    // The stored arrangement of the design, or fallback (its default) when
    // none is stored or the value cannot be read.
    static std::string Read(const std::string& design, const std::string& fallback);
    // Stores the arrangement; false when it could not be written.
    static bool Write(const std::string& design, const std::string& arrangement);
};
