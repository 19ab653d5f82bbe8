#pragma once
// How far something eased has moved: after step of steps over distance, with
// easing in percent. Easing 0 moves evenly (step * distance div steps);
// 100 starts from rest and speeds up; -100 starts fast and comes to rest.
// Step 0 gives 0 and step = steps the whole distance.

#include <cstdint>

// steps must be at least 1.
int32_t EasedOffset(int32_t step, int32_t steps, int32_t distance, int32_t easing);
