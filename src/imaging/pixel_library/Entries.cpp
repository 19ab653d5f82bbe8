// The entries of the pixel library "i\data2.i". Their names and argument lists
// are the library's interface; "MMX" in a name is historical: each entry runs
// the best loops this processor has (AVX2, else SSE2), chosen when the library
// is loaded. Counts are whole blocks of 8 units (bytes or pixels, as the
// caller's convention says); the kernels take units.

#include "imaging/pixel_library/KernelTable.h"

// Exports C entry points that forward each pixel operation to one table of kernel loops, picked
// from the processor's features. The pointer activeKernels is set during static initialisation
// through ActiveLevel, whose local static holds BestLevel's answer. Data2SelectLevel later
// overwrites both the level and the pointer, so later entry calls run through the new table.
// Entries that take blocks turn them into units with Units before calling a kernel; AlphaSimple
// passes its byte count unchanged.
#define DATA2_ENTRY extern "C" __attribute__((visibility("default")))

namespace {

TKernelLevel BestLevel()
{
#if defined(__x86_64__) || defined(__i386__)
    // This call comes before the feature queries because it can run during static initialisation,
    // before the runtime has filled in the processor data those queries read.
    __builtin_cpu_init();
    // AVX2 is tried before SSE2 so the highest level wins; on other architectures only the plain
    // level is possible.
    if (__builtin_cpu_supports("avx2"))
        return klAvx2;
    if (__builtin_cpu_supports("sse2"))
        return klSse2;
#endif
    return klPlain;
}

// A level with no table on this architecture falls through to the plain loops.
const TKernelTable& KernelsOf(TKernelLevel level)
{
#if defined(__x86_64__) || defined(__i386__)
    if (level == klAvx2)
        return Avx2Kernels();
    if (level == klSse2)
        return Sse2Kernels();
#endif
    return PlainKernels();
}

TKernelLevel& ActiveLevel()
{
    // Computed on first use, which may be while activeKernels below is being initialised.
    static TKernelLevel level = BestLevel();
    return level;
}

const TKernelTable* activeKernels = &KernelsOf(ActiveLevel());

const TKernelTable& Active()
{
    return *activeKernels;
}

// Zero or negative counts give 0 units, so the kernels return at once. For example, 5 blocks give
// 40 units.
int32_t Units(int32_t blocks)
{
    return blocks > 0 ? blocks * 8 : 0;
}

} // namespace

const TKernelTable& PlainKernels()
{
    // Aggregate initialisation, so the order must follow the fields of TKernelTable.
    static const TKernelTable table = {&PlainAlphaSimple,  &PlainWatermark,    &PlainAlphaMask,
                                       &PlainAlphaPlus,    &PlainAlphaMinus,   &PlainInvert,
                                       &PlainAdditionPlus, &PlainAdditionMinus, &PlainAdditionRGB,
                                       &PlainSaturation,   &PlainColorize,     &PlainAlphaCopy};
    return table;
}

// Not one of the title's entries: lets tests and benchmarks run the loops of a
// lower instruction set (0 plain, 1 SSE2, 2 AVX2; below 0 the best). Returns
// the level now in use, never above what the processor has.
DATA2_ENTRY int32_t Data2SelectLevel(int32_t level)
{
    const TKernelLevel best = BestLevel();
    // The enum values rise with preference, so a plain comparison caps the request. For example, 2
    // on a processor with only SSE2 gives best 1, and 2 > 1 yields 1; -1 also yields the best
    // level.
    const TKernelLevel chosen =
        (level < 0 || level > best) ? best : static_cast<TKernelLevel>(level);
    // Level and table are updated together so the returned level names the loops actually in use.
    ActiveLevel() = chosen;
    activeKernels = &KernelsOf(chosen);
    return chosen;
}

DATA2_ENTRY void AlphaSimple(const uint8_t* source, uint8_t* dest, int32_t sourceSkip,
                             int32_t destSkip, int32_t bytes, int32_t rows, int32_t alpha)
{
    // The count is already in bytes, the Alpha kernel's unit, so no conversion is needed.
    Active().Alpha(source, dest, sourceSkip, destSkip, bytes, rows, alpha);
}

DATA2_ENTRY void AlphaSimpleMMX(const uint8_t* source, uint8_t* dest, int32_t sourceSkip,
                                int32_t destSkip, int32_t blocks, int32_t rows, int32_t alpha)
{
    // Alpha counts bytes, so 3 blocks become 24 bytes per row.
    Active().Alpha(source, dest, sourceSkip, destSkip, Units(blocks), rows, alpha);
}

DATA2_ENTRY void WatermarkMMX(const uint8_t* mask, uint8_t* dest, int32_t maskSkip,
                              int32_t destSkip, int32_t blocks, int32_t rows, int32_t red,
                              int32_t green, int32_t blue)
{
    // Watermark counts pixels, so 2 blocks mean 16 pixels (48 destination bytes) per row.
    Active().Watermark(mask, dest, maskSkip, destSkip, Units(blocks), rows, red, green, blue);
}

DATA2_ENTRY void AlphaMMX(const uint8_t* source, uint8_t* dest, const uint8_t* mask,
                          int32_t sourceSkip, int32_t destSkip, int32_t maskSkip, int32_t blocks,
                          int32_t rows)
{
    Active().AlphaMask(source, dest, mask, sourceSkip, destSkip, maskSkip, Units(blocks), rows);
}

DATA2_ENTRY void AlphaPlusMMX(const uint8_t* source, uint8_t* dest, const uint8_t* mask,
                              int32_t sourceSkip, int32_t destSkip, int32_t maskSkip,
                              int32_t blocks, int32_t rows, int32_t alpha)
{
    Active().AlphaPlus(source, dest, mask, sourceSkip, destSkip, maskSkip, Units(blocks), rows,
                       alpha);
}

DATA2_ENTRY void AlphaMinusMMX(const uint8_t* source, uint8_t* dest, const uint8_t* mask,
                               int32_t sourceSkip, int32_t destSkip, int32_t maskSkip,
                               int32_t blocks, int32_t rows, int32_t alpha)
{
    Active().AlphaMinus(source, dest, mask, sourceSkip, destSkip, maskSkip, Units(blocks), rows,
                        alpha);
}

DATA2_ENTRY void InvertMMX(uint8_t* pixels, int32_t skip, int32_t blocks, int32_t rows)
{
    // Invert counts bytes; the same buffer is read and written.
    Active().Invert(pixels, skip, Units(blocks), rows);
}

DATA2_ENTRY void AdditionPlusMMX(uint8_t* pixels, int32_t skip, int32_t blocks, int32_t rows,
                                 int32_t amount)
{
    Active().AdditionPlus(pixels, skip, Units(blocks), rows, amount);
}

DATA2_ENTRY void AdditionMinusMMX(uint8_t* pixels, int32_t skip, int32_t blocks, int32_t rows,
                                  int32_t amount)
{
    Active().AdditionMinus(pixels, skip, Units(blocks), rows, amount);
}

DATA2_ENTRY void AdditionRGBMMX(uint8_t* pixels, int32_t skip, int32_t blocks, int32_t rows,
                                int32_t redPlus, int32_t greenPlus, int32_t bluePlus,
                                int32_t redMinus, int32_t greenMinus, int32_t blueMinus)
{
    // AdditionRGB counts pixels, with separate plus and minus amounts per channel.
    Active().AdditionRGB(pixels, skip, Units(blocks), rows, redPlus, greenPlus, bluePlus,
                         redMinus, greenMinus, blueMinus);
}

// Entries beyond the title's list; the engine takes them when present.

DATA2_ENTRY void SaturationMMX(uint8_t* pixels, int32_t skip, int32_t blocks, int32_t rows,
                               int32_t amount)
{
    // Saturation and Colorize have vector loops only in the AVX2 table; at other levels the table
    // holds the plain routines.
    Active().Saturation(pixels, skip, Units(blocks), rows, amount);
}

DATA2_ENTRY void ColorizeMMX(const uint8_t* source, uint8_t* dest, const uint8_t* bands,
                             int32_t sourceSkip, int32_t destSkip, int32_t bandsSkip,
                             int32_t blocks, int32_t rows, int32_t bandCount,
                             int32_t bandDistance, const uint8_t* colors)
{
    Active().Colorize(source, dest, bands, sourceSkip, destSkip, bandsSkip, Units(blocks), rows,
                      bandCount, bandDistance, colors);
}

DATA2_ENTRY void AlphaCopyMMX(const uint8_t* source, const uint8_t* under, uint8_t* dest,
                              int32_t sourceSkip, int32_t underSkip, int32_t destSkip,
                              int32_t blocks, int32_t rows, int32_t alpha)
{
    // AlphaCopy counts bytes; it reads from under and writes to dest, which may be a separate
    // picture.
    Active().AlphaCopy(source, under, dest, sourceSkip, underSkip, destSkip, Units(blocks), rows,
                       alpha);
}
