#pragma once
// Font files that a page set registers while it lives. Each line names a
// file through the loader, or, as "res:NAME", a raw resource compiled into
// the program: that resource is written to a file NAME in a temporary folder
// of the set's own (created on first need) and the file is registered.
// Failures (a missing resource, a file that is not a font) are not reported:
// the line is simply not registered.

#include <string>
#include <vector>

class TStringList;
class TiLoader;

class TiPageFonts {
public:
    TiPageFonts() = default;
    // Unregisters what is registered; deletes the temporary folder with
    // every file in it.
    ~TiPageFonts();
    TiPageFonts(const TiPageFonts&) = delete;
    TiPageFonts& operator=(const TiPageFonts&) = delete;

    // Registers every non-empty line; loader may be null (names are then
    // taken as they are).
    void Load(const TStringList& lines, TiLoader* loader);
    // Unregisters exactly what Load registered.
    void Unload();

    // The files registered now (title form).
    const std::vector<std::string>& Registered() const { return registered_; }
    // The temporary folder (title form, ending in "\"); empty until needed.
    const std::string& Folder() const { return folder_; }

private:
    // The file a "res:" line's resource is written to; empty when it cannot be.
    std::string WriteResource(const std::string& name);
    const std::string& TemporaryFolder();
    void RemoveTemporaryFolder();

    std::string folder_;
    std::vector<std::string> registered_;
};
