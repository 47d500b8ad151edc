/*
 * Turns draws from the engine's generator into yes/no decisions, weighted picks and strings.
 * Nothing is stored here, so adding, dropping or reordering calls shifts the results that follow
 * in a seeded run.
 */
#include "kit/util/random.h"

#include "engine/platform/random.h"

namespace vrk {
namespace {

// poolSize leaves out the array's terminator: 62 for an array of 63, so the highest index asked
// for is 61.
std::string drawFrom(const char* pool, int poolSize, int length) {
    std::string out;
    if (length <= 0) return out;
    out.reserve(static_cast<size_t>(length));
    for (int i = 0; i < length; ++i) out.push_back(pool[eng::random(0, poolSize - 1)]);
    return out;
}

}  // namespace

bool chance(double probability) {
    float p = static_cast<float>(probability);
    if (p > 1.f) p = 1.f;
    if (p <= 0.f) return false;
    const float r = static_cast<float>(eng::randomUInt32()) * 0x1p-32f;
    // The largest draws round up to 1 as a float, and p = 1 still accepts them because the
    // comparison includes equality.
    return r <= p;
}

int chance(const std::vector<double>& weights) {
    const double x0 = eng::randomUInt32();
    const double x1 = eng::randomUInt32();
    const double r = (x0 + x1 * 0x1p32) * 0x1p-64;

    double total = 0.0;
    for (double w : weights) total += w;
    if (total == 0.0) return -1;

    const double scale = 1.0 / total;
    double running = 0.0;
    for (size_t j = 0; j < weights.size(); ++j) {
        // Weights 1 and 3 give running sums 0.25 and 1, so r = 0.2 picks index 0 and r = 0.6 picks
        // index 1.
        running += weights[j] * scale;
        if (running >= r) return static_cast<int>(j);
    }
    return 0;
}

std::string getRandomString(int length) {
    static constexpr char kPool[] = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    return drawFrom(kPool, 62, length);
}

std::string getRandomStringLowercase(int length) {
    static constexpr char kPool[] = "abcdefghijklmnopqrstuvwxyz";
    return drawFrom(kPool, 26, length);
}

std::string getRandomStringUppercase(int length) {
    static constexpr char kPool[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    return drawFrom(kPool, 26, length);
}

}  // namespace vrk
