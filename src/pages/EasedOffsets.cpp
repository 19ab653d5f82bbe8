#include "pages/EasedOffsets.h"

#include <cmath>

int32_t EasedOffset(int32_t step, int32_t steps, int32_t distance, int32_t easing)
{
    if (easing == 0)
        return int32_t(int64_t(step) * distance / steps);
    // Constant acceleration g from the starting speed v, chosen so that the
    // whole distance is covered in exactly steps steps.
    const double s = step;
    const double n = steps;
    const double g = (easing / 100.0) * 2.0 * distance / (n * n);
    const double v = distance / n - n * g / 2.0;
    // Rounded to nearest, halves to even.
    return int32_t(std::nearbyint(s * v + s * s * g / 2.0));
}
