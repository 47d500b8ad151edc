/*
 * Every draw advances one shared generator, so call order matters for reproducible runs.
 */
#include "engine/platform/random.h"

#include <cmath>
#include <random>

namespace eng {

namespace {
std::mt19937& engine() {
    // The fixed seed makes unseeded runs repeat the same sequence.
    static std::mt19937 e(1u);
    return e;
}

// [0, 1) from one 32-bit draw.
double unit() {
    return double(randomUInt32()) * (1.0 / 4294967296.0);
}
}  // namespace

void setRandomSeed(uint32_t seed) {
    engine().seed(seed);
}

uint32_t randomUInt32() {
    return uint32_t(engine()());
}

double random(double a, double b) {
    // Written as a negation so that NaN bounds also return a.
    if (!(b > a)) return a;
    double v = a + (b - a) * unit();
    return v < b ? v : std::nextafter(b, a);
}

float random(float a, float b) {
    if (!(b > a)) return a;
    float v = float(double(a) + double(b - a) * unit());
    // Rounding to float can land on b itself.
    return v < b ? v : std::nextafter(b, a);
}

int random(int a, int b) {
    if (b < a) std::swap(a, b);
    uint64_t span = uint64_t(int64_t(b) - int64_t(a)) + 1u;
    // Scales the draw without division: for 1 to 6, span is 6 and a draw of 2147483648 gives 1 + 3
    // = 4.
    return int(int64_t(a) + int64_t((uint64_t(randomUInt32()) * span) >> 32));
}

float rand_0_1() {
    return random(0.f, 1.f);
}

float rand_minus1_1() {
    return random(-1.f, 1.f);
}

}  // namespace eng
