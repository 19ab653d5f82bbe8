#pragma once
// One set of the pixel library's loops, all counting units (bytes or pixels)
// like the plain routines: one set per instruction set, chosen at load time.

#include "imaging/PixelRoutines.h"

struct TKernelTable {
    TAlphaSimpleProc Alpha;          // bytes
    TWatermarkProc Watermark;        // pixels
    TAlphaMaskProc AlphaMask;        // pixels
    TAlphaMaskAlphaProc AlphaPlus;   // pixels
    TAlphaMaskAlphaProc AlphaMinus;  // pixels
    TInvertProc Invert;              // bytes
    TAdditionProc AdditionPlus;      // bytes
    TAdditionProc AdditionMinus;     // bytes
    TAdditionRGBProc AdditionRGB;    // pixels
    TSaturationProc Saturation;      // pixels
    TColorizeProc Colorize;          // pixels
    TAlphaCopyProc AlphaCopy;        // bytes
};

// The instruction sets, in the order of preference.
enum TKernelLevel { klPlain = 0, klSse2 = 1, klAvx2 = 2 };

const TKernelTable& PlainKernels();
#if defined(__x86_64__) || defined(__i386__)
const TKernelTable& Sse2Kernels();
const TKernelTable& Avx2Kernels();
#endif
