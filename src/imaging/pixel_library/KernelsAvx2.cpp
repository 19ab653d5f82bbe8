// Compiled with AVX2 enabled; called only when the processor has it.
#include "imaging/pixel_library/VectorAvx2.h"

#include "imaging/pixel_library/ColorKernelsAvx2.h"
#include "imaging/pixel_library/Kernels.h"

const TKernelTable& Avx2Kernels()
{
    static const TKernelTable table = [] {
        TKernelTable kernels = TKernels<VAvx2>::Table();
        kernels.Saturation = &Avx2Saturation;
        kernels.Colorize = &Avx2Colorize;
        return kernels;
    }();
    return table;
}
