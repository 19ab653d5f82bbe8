#pragma once
// The routines the page-engine buffers draw with, and the pixel library
// ("i\data2.i") that can replace the plain ones with faster entries.
//
// The table is process-wide and starts with the plain routines. The
// application shell loads the library once at start-up, before any drawing;
// from then on the buffers use its entries. "AlphaSimple" is always taken
// from the library; the block entries only when the processor has MMX, and an
// absent block entry leaves that work to the plain routine.

#include "imaging/PixelRoutines.h"

#include <functional>
#include <string>

struct TiPixelRoutines {
    // Always present: the library's entry or the plain routine.
    TAlphaSimpleProc AlphaSimple = &PlainAlphaSimple;
    // The block entries; null when absent.
    TAlphaSimpleProc AlphaSimpleMMX = nullptr;
    TWatermarkProc WatermarkMMX = nullptr;
    TAlphaMaskProc AlphaMMX = nullptr;
    TAlphaMaskAlphaProc AlphaPlusMMX = nullptr;
    TAlphaMaskAlphaProc AlphaMinusMMX = nullptr;
    TInvertProc InvertMMX = nullptr;
    TAdditionProc AdditionPlusMMX = nullptr;
    TAdditionProc AdditionMinusMMX = nullptr;
    TAdditionRGBProc AdditionRGBMMX = nullptr;
    // Entries beyond the title's list, taken when the library has them;
    // null when absent, never an error.
    TSaturationProc SaturationMMX = nullptr;
    TColorizeProc ColorizeMMX = nullptr;
    TAlphaCopyProc AlphaCopyMMX = nullptr;
};

// The routines in use now.
const TiPixelRoutines& PixelRoutines();

// Splits rows of units between a block entry, which takes whole blocks of 8
// units, and the plain routine, which takes the rest at the right end:
// calls run(first unit, units processed, count to pass, block entry?) for
// each part. Without blocks the plain routine takes whole rows.
template<class Run>
void SplitRowBlocks(int32_t units, bool useBlocks, Run&& run)
{
    if (!useBlocks) {
        run(0, units, units, false);
        return;
    }
    const int32_t blocks = units / 8;
    run(0, blocks * 8, blocks, true);
    const int32_t rest = units - blocks * 8;
    if (rest > 0)
        run(blocks * 8, rest, rest, false);
}

// The constant-alpha blend of rows of bytes, d := s + floor((d - s) * alpha
// / 256), through the routines in use. A source stride of 0 blends the same
// source row into every destination row.
void AlphaRows(const uint8_t* source, int32_t sourceStride, uint8_t* dest, int32_t destStride,
               int32_t bytes, int32_t rows, int alpha);

// The same blend with the pixels below read from under and the result
// written to dest, u := under: d := s + floor((u - s) * alpha / 256). One pass
// through the library's entry when it has one; else a copy of under and
// AlphaRows.
void AlphaRowsCopy(const uint8_t* source, int32_t sourceStride, const uint8_t* under,
                   int32_t underStride, uint8_t* dest, int32_t destStride, int32_t bytes,
                   int32_t rows, int alpha);

// Opens the library file (title form or native path) and installs its entries,
// one after the other. Raises Exception "Can't find DLL." when the file cannot
// be loaded and "Can't find <entry>." for the first missing entry; the library
// then stays loaded and the entries found before it stay installed.
void LoadPixelLibrary(const std::string& fileName);
// Back to the plain routines; closes the library.
void UnloadPixelLibrary();

// Finds an entry by name; null when absent.
using TiPixelEntryResolver = std::function<void*(const char* name)>;
// Installs entries the resolver finds, in the library's order, with the same
// rules and errors as LoadPixelLibrary ("AlphaSimple" always, the others only
// with MMX; the optional entries after them, without an error when absent).
// LoadPixelLibrary resolves through the opened file.
void InstallPixelEntries(const TiPixelEntryResolver& resolve, bool hasMMX);
