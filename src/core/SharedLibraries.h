#pragma once
// Run-time libraries of the title ("link1.i", "i\data2.i", "link2.i"): shared
// libraries opened from a file on disk and closed with the object. The errors
// are the title's own: "Can't find DLL." when the file cannot be loaded and
// "Can't find NAME." when an entry is missing.

#include <cstdint>
#include <string>
#include <string_view>

class TSharedLibrary {
public:
    // Opens the file (title form or native path). A bare file name is taken
    // from the current folder, never searched for in the system's folders.
    // A file that is not a whole shared library of this machine is refused
    // before the system's loader sees it ("Can't find DLL.").
    explicit TSharedLibrary(const std::string& fileName);
    ~TSharedLibrary();
    TSharedLibrary(const TSharedLibrary&) = delete;
    TSharedLibrary& operator=(const TSharedLibrary&) = delete;

    // The entry of that name, or null.
    void* Find(const char* name) const;

    // Stores the named entry in entry, or raises "Can't find NAME.".
    template <class Entry>
    void Resolve(const char* name, Entry& entry) const
    {
        entry = reinterpret_cast<Entry>(Require(name));
    }

private:
    void* Require(const char* name) const;

    void* handle_ = nullptr;
};

// Whether a file of fileSize bytes that starts with head is a shared library
// the system's loader can map for this program: an ELF file of the program's
// class, byte order and machine whose program headers lie within head and
// whose loaded segments lie within the file. The loader maps segments without
// looking at the file's length, so a file cut short would fault on first
// touch instead of failing to load.
bool IsLoadableSharedLibrary(std::string_view head, uint64_t fileSize);
// The same for bytes that are the whole file.
inline bool IsLoadableSharedLibrary(std::string_view bytes)
{
    return IsLoadableSharedLibrary(bytes, bytes.size());
}
