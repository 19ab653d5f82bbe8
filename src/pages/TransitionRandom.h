#pragma once
// The pseudo-random generator behind the random choices of transitions (the
// style and direction of tsRandom, the order of tiles): the toolkit's global
// generator, a 32-bit linear congruential sequence. It is seeded from the
// clock when the program starts, so the choices differ from run to run;
// tests set a seed of their own.

#include <cstdint>

void SetTransitionRandSeed(uint32_t seed);
// A number in 0 .. range - 1 (0 when range is 0).
uint32_t TransitionRandom(uint32_t range);
