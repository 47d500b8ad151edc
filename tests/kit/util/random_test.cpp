/*
 * Checks random choices and random strings against the engine generator they draw from. Because a
 * seed fixes the sequence, a test can seed, call the helper, and compare the next raw draw with
 * drawAfter to learn how many numbers were used. The expected outcome is worked out separately
 * from the same raw draws.
 */
#include "kit/util/random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include "engine/platform/random.h"

namespace {

// The generator's next raw draw after seeding with seed and skipping skip draws.
uint32_t drawAfter(uint32_t seed, int skip) {
    // This reseeds the shared generator, so callers take their own draws before calling it or seed
    // again afterwards.
    eng::setRandomSeed(seed);
    for (int i = 0; i < skip; ++i) eng::randomUInt32();
    return eng::randomUInt32();
}

TEST(Chance, ProbabilityCasesAndTheDrawsTheyTake) {
    struct Case {
        double p;
        int draws;  // random numbers consumed
    };
    // Zero and negative probabilities use no random number, but a sure success of 1.0 or more
    // still uses one.
    const Case cases[] = {{0.0, 0}, {-0.2, 0}, {1.5, 1}, {1.0, 1}, {0.5, 1}};
    for (const auto& c : cases) {
        for (uint32_t seed = 1; seed <= 50; ++seed) {
            const uint32_t x = drawAfter(seed, 0);
            eng::setRandomSeed(seed);
            const bool got = vrk::chance(c.p);
            const float p = std::min(static_cast<float>(c.p), 1.f);
            // The draw is scaled by 2^-32. The largest, 4294967295, rounds to 2^32 as a float and
            // gives exactly 1, so <= is what makes p = 1 certain. The test for p > 0 is needed
            // because a draw of 0 would satisfy 0 <= 0.
            const bool expected = p > 0.f && static_cast<float>(x) * 0x1p-32f <= p;
            ASSERT_EQ(got, expected) << "p " << c.p << " seed " << seed;
            // Taken into a variable first, as drawAfter below resets the generator.
            const uint32_t next = eng::randomUInt32();
            ASSERT_EQ(next, drawAfter(seed, c.draws)) << "p " << c.p;
        }
    }
    eng::setRandomSeed(3);
    for (int i = 0; i < 200; ++i) ASSERT_TRUE(vrk::chance(1.5));
}

TEST(Chance, WeightedPickAlwaysDrawsTwoNumbersFirst) {
    struct Case {
        std::vector<double> weights;
        int always;  // the index every draw gives, -2 when it depends on the draw
    };
    // An empty list or all-zero weights give -1 for no pick. For {1, 1} the index depends on the
    // seed, so only the number of draws is checked.
    const Case cases[] = {
        {{}, -1}, {{0, 0, 0}, -1}, {{0, 0, 1}, 2}, {{5}, 0}, {{0, 3, 0}, 1}, {{1, 1}, -2},
    };
    for (const auto& c : cases) {
        for (uint32_t seed = 1; seed <= 100; ++seed) {
            eng::setRandomSeed(seed);
            const int got = vrk::chance(c.weights);
            if (c.always != -2) {
                ASSERT_EQ(got, c.always) << "seed " << seed;
            }
            const uint32_t next = eng::randomUInt32();
            ASSERT_EQ(next, drawAfter(seed, 2));
        }
    }
}

TEST(Chance, WeightedPickFollowsTheCombinedDraw) {
    for (uint32_t seed = 1; seed <= 200; ++seed) {
        eng::setRandomSeed(seed);
        // Two separate statements fix the order of the draws: the first is the low half of a
        // 64-bit number and the second the high half. The second therefore nearly decides r: x1 =
        // 2147483648 gives about 0.5, which is index 1.
        const double x0 = eng::randomUInt32();
        const double x1 = eng::randomUInt32();
        const double r = (x0 + x1 * 4294967296.0) / 18446744073709551616.0;
        // Weights 1, 2, 1: running sums 0.25, 0.75, 1.
        const int expected = r <= 0.25 ? 0 : (r <= 0.75 ? 1 : 2);
        // Seeding again makes chance see the same two draws that r was computed from.
        eng::setRandomSeed(seed);
        ASSERT_EQ(vrk::chance(std::vector<double>{1, 2, 1}), expected) << "seed " << seed;
    }
}

TEST(RandomString, LengthAndCharacterPools) {
    eng::setRandomSeed(9);
    struct Case {
        std::string (*make)(int);
        int (*allowed)(int);
    };
    const Case cases[] = {
        {vrk::getRandomString, [](int c) { return std::isalnum(c); }},
        {vrk::getRandomStringLowercase, [](int c) { return std::islower(c); }},
        {vrk::getRandomStringUppercase, [](int c) { return std::isupper(c); }},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.make(0), "");
        EXPECT_EQ(c.make(-3), "");
        const std::string s = c.make(2000);
        ASSERT_EQ(s.size(), 2000u);
        // The cast matters because the character tests are undefined for negative values other
        // than EOF.
        for (char ch : s) ASSERT_TRUE(c.allowed(static_cast<unsigned char>(ch))) << ch;
    }
    // Every character of the 62 turns up in a long enough string.
    const std::string s = vrk::getRandomString(5000);
    std::string sorted = s;
    std::sort(sorted.begin(), sorted.end());
    // unique drops only neighbouring repeats, hence the sort before it. What is left is one of
    // each character: 26 + 26 + 10 = 62.
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    EXPECT_EQ(sorted.size(), 62u);
}

}  // namespace
