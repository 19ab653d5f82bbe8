#include "pages/TransitionRandom.h"

#include <chrono>

namespace {

uint32_t ClockSeed()
{
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

uint32_t randSeed = ClockSeed();

} // namespace

void SetTransitionRandSeed(uint32_t seed)
{
    randSeed = seed;
}

uint32_t TransitionRandom(uint32_t range)
{
    // The toolkit's sequence: seed := seed * 134775813 + 1, and the high
    // 32 bits of seed * range as the number.
    randSeed = randSeed * 134775813u + 1u;
    return static_cast<uint32_t>((static_cast<uint64_t>(randSeed) * range) >> 32);
}
