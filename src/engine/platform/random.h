// The one shared 32-bit generator of the game. Seed it for reproducible runs.
#pragma once

#include <cstdint>

namespace eng {

void setRandomSeed(uint32_t seed);
// One raw 32-bit draw.
uint32_t randomUInt32();
// Uniform real in [a, b).
float random(float a, float b);
double random(double a, double b);
// Uniform integer in [a, b], both ends included.
int random(int a, int b);
// In [0, 1).
float rand_0_1();
// In [-1, 1).
float rand_minus1_1();

}  // namespace eng
