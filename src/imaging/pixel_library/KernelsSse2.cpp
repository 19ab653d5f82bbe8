/*
 * Builds the kernel table once, from kernels instantiated with SSE2 vectors.
 */
#include "imaging/pixel_library/VectorSse2.h"

#include "imaging/pixel_library/Kernels.h"

const TKernelTable& Sse2Kernels()
{
    static const TKernelTable table = TKernels<VSse2>::Table();
    return table;
}
