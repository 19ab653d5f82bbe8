#include "imaging/data2/VectorSse2.h"

#include "imaging/data2/Kernels.h"

const TKernelTable& Sse2Kernels()
{
    static const TKernelTable table = TKernels<VSse2>::Table();
    return table;
}
