#include "imaging/PixelLibrary.h"

#include "core/Exceptions.h"
#include "core/Files.h"
#include "core/iFunctions.h"

#include <dlfcn.h>

namespace {

// Constant-initialised, so it is usable at any time of the program's life.
TiPixelRoutines routines;

TiPixelRoutines& Routines()
{
    return routines;
}

// The open library, closed when the program ends or the library is unloaded;
// its entries leave the table first.
class TLibraryHandle {
public:
    ~TLibraryHandle() { Close(); }
    void Open(void* handle)
    {
        Close();
        handle_ = handle;
    }
    void Close()
    {
        Routines() = TiPixelRoutines();
        if (handle_)
            ::dlclose(handle_);
        handle_ = nullptr;
    }

private:
    void* handle_ = nullptr;
};

TLibraryHandle& Library()
{
    static TLibraryHandle library;
    return library;
}

// Resolves name and stores it in slot, or raises the entry's error.
template<class Proc>
void Install(const TiPixelEntryResolver& resolve, const char* name, Proc& slot)
{
    void* entry = resolve(name);
    if (!entry)
        throw Exception(std::string("Can't find ") + name + ".");
    slot = reinterpret_cast<Proc>(entry);
}

} // namespace

const TiPixelRoutines& PixelRoutines()
{
    return Routines();
}

void InstallPixelEntries(const TiPixelEntryResolver& resolve, bool hasMMX)
{
    TiPixelRoutines& routines = Routines();
    Install(resolve, "AlphaSimple", routines.AlphaSimple);
    if (!hasMMX)
        return;
    Install(resolve, "AlphaSimpleMMX", routines.AlphaSimpleMMX);
    Install(resolve, "WatermarkMMX", routines.WatermarkMMX);
    Install(resolve, "AlphaMMX", routines.AlphaMMX);
    Install(resolve, "AlphaPlusMMX", routines.AlphaPlusMMX);
    Install(resolve, "AlphaMinusMMX", routines.AlphaMinusMMX);
    Install(resolve, "InvertMMX", routines.InvertMMX);
    Install(resolve, "AdditionPlusMMX", routines.AdditionPlusMMX);
    Install(resolve, "AdditionMinusMMX", routines.AdditionMinusMMX);
    Install(resolve, "AdditionRGBMMX", routines.AdditionRGBMMX);
}

void LoadPixelLibrary(const std::string& fileName)
{
    // Only ever a file on disk: a bare name must not send dlopen searching
    // the system's library folders.
    std::string path = NativePath(fileName);
    if (path.find('/') == std::string::npos)
        path = "./" + path;
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        throw Exception("Can't find DLL.");
    UnloadPixelLibrary();
    Library().Open(handle);
    InstallPixelEntries([handle](const char* name) { return ::dlsym(handle, name); }, HasMMX());
}

void UnloadPixelLibrary()
{
    Library().Close();
}
