/*
 * Keeps the process-wide routine table and the shared library its entries come from.
 * LoadPixelLibrary opens the new file, unloads the old one, which resets the table to the plain
 * routines, and then fills the slots through InstallPixelEntries. TLibraryHandle owns the open
 * library and empties the table before it releases it. AlphaRows and AlphaRowsCopy read the table
 * on each call. They use SplitRowBlocks to give whole 8-byte blocks to a library entry and the
 * rest to a plain routine.
 */
#include "imaging/PixelLibrary.h"

#include "core/Exceptions.h"
#include "core/SharedLibraries.h"
#include "core/iFunctions.h"

#include <cstring>
#include <memory>

namespace {

// Constant-initialised, so it is usable at any time of the program's life.
TiPixelRoutines routines;

// This is the only writable access to the table; PixelRoutines hands out the same object
// read-only.
TiPixelRoutines& Routines()
{
    return routines;
}

// The open library, closed when the program ends or the library is unloaded;
// its entries leave the table first.
class TLibraryHandle {
public:
    ~TLibraryHandle() { Close(); }
    void Open(std::unique_ptr<TSharedLibrary> library)
    {
        Close();
        library_ = std::move(library);
    }
    void Close()
    {
        // The table is reset before the library is released, so no slot is left pointing into a
        // closed library.
        Routines() = TiPixelRoutines();
        library_.reset();
    }

private:
    std::unique_ptr<TSharedLibrary> library_;
};

TLibraryHandle& Library()
{
    // Created on first use; its destructor at program end resets the table and closes the library.
    static TLibraryHandle library;
    return library;
}

// Resolves name and stores it in slot, or raises the entry's error.
template<class Proc>
void Install(const TiPixelEntryResolver& resolve, const char* name, Proc& slot)
{
    void* entry = resolve(name);
    // Raising before the store leaves the slot with its previous value.
    if (!entry)
        throw Exception(std::string("Can't find ") + name + ".");
    slot = reinterpret_cast<Proc>(entry);
}

// Stores name in slot when the library has it.
template<class Proc>
void InstallOptional(const TiPixelEntryResolver& resolve, const char* name, Proc& slot)
{
    // An absent entry stores null and overwrites any earlier entry.
    slot = reinterpret_cast<Proc>(resolve(name));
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
    // Without MMX only AlphaSimple is replaced; the block slots keep their values.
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
    InstallOptional(resolve, "SaturationMMX", routines.SaturationMMX);
    InstallOptional(resolve, "ColorizeMMX", routines.ColorizeMMX);
    InstallOptional(resolve, "AlphaCopyMMX", routines.AlphaCopyMMX);
}

void LoadPixelLibrary(const std::string& fileName)
{
    // Opening comes before unloading, so a file that cannot be opened leaves the current library
    // and table untouched.
    auto library = std::make_unique<TSharedLibrary>(fileName);
    // The reference survives the move, because only ownership passes to the handle.
    const TSharedLibrary& opened = *library;
    UnloadPixelLibrary();
    Library().Open(std::move(library));
    InstallPixelEntries([&opened](const char* name) { return opened.Find(name); }, HasMMX());
}

void UnloadPixelLibrary()
{
    Library().Close();
}

void AlphaRows(const uint8_t* source, int32_t sourceStride, uint8_t* dest, int32_t destStride,
               int32_t bytes, int32_t rows, int alpha)
{
    const TiPixelRoutines& routines = PixelRoutines();
    // Example: with an MMX entry, 21 bytes give it 2 blocks (16 bytes, skips of stride - 16).
    // AlphaSimple then takes 5 bytes at offset 16, with skips of stride - 5. With 15 bytes or
    // fewer, AlphaSimple takes the whole row.
    SplitRowBlocks(bytes, bytes > 15 && routines.AlphaSimpleMMX,
                   [&](int32_t first, int32_t processed, int32_t count, bool block) {
                       (block ? routines.AlphaSimpleMMX : routines.AlphaSimple)(
                           source + first, dest + first, sourceStride - processed,
                           destStride - processed, count, rows, alpha);
                   });
}

void AlphaRowsCopy(const uint8_t* source, int32_t sourceStride, const uint8_t* under,
                   int32_t underStride, uint8_t* dest, int32_t destStride, int32_t bytes,
                   int32_t rows, int alpha)
{
    const TiPixelRoutines& routines = PixelRoutines();
    // Fallback: copy the under rows into dest, then blend the source over them in place.
    if (!routines.AlphaCopyMMX || bytes <= 15) {
        for (int32_t row = 0; row < rows; ++row)
            std::memcpy(dest + ptrdiff_t(row) * destStride, under + ptrdiff_t(row) * underStride,
                        size_t(bytes));
        AlphaRows(source, sourceStride, dest, destStride, bytes, rows, alpha);
        return;
    }
    SplitRowBlocks(bytes, true, [&](int32_t first, int32_t processed, int32_t count, bool block) {
        // The leftover bytes always go to PlainAlphaCopy, not to the table's AlphaSimple.
        if (block)
            routines.AlphaCopyMMX(source + first, under + first, dest + first,
                                  sourceStride - processed, underStride - processed,
                                  destStride - processed, count, rows, alpha);
        else
            PlainAlphaCopy(source + first, under + first, dest + first, sourceStride - processed,
                           underStride - processed, destStride - processed, count, rows, alpha);
    });
}
