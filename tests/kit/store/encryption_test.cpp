#include "kit/store/encryption.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "store_locks.h"

using vrk::encryption::decrypt;
using vrk::encryption::encrypt;
using vrk::encryption::generateModifier;

namespace {

struct ModifierCase {
    std::string lock;
    int32_t modifier;
};

TEST(Encryption, StartingModifierIsOctalOfTwiceEvenSumReadAsDecimal) {
    // "2": 50 + 50 = 100 = 0o144. "ab": 97+98 + 97-98 = 194 = 0o302. "abc": 294 + 98 = 392 = 0o610.
    const ModifierCase cases[] = {{"2", 144}, {"ab", 302}, {"abc", 610}, {"A", 202}, {"", 0}};
    for (const auto& c : cases) EXPECT_EQ(generateModifier(c.lock), c.modifier) << c.lock;
}

struct VectorCase {
    const char* name;
    std::string lock;
    std::string plain;
    std::string cipher;
};

TEST(Encryption, KnownAnswerVectors) {
    const VectorCase cases[] = {
        {"empty", "ab", "", ""},
        // m = 302, then 302 + 'a' = 399: 302 * 'H' = 0x54f0, 399 * 'i' = 0xa3a7.
        {"even lock", "ab", "Hi", "54f0 a3a7 "},
        // 0xC3 is -61 signed: 302 * -61 = -18422, two's complement 0xffffb80a.
        {"negative product", "ab", "\xC3", "ffffb80a "},
        // m = 610, 707, 609, 708: the position wraps after 'c' and the parity keeps following i.
        {"odd lock wraps", "abc", "wxyz", "11b8e 14b68 11fd9 15168 "},
        // m = 2, 3, 0, 1: the zero modifier writes "0" and the byte is lost; later bytes survive.
        {"zero modifier", std::string("\x01\x03"), "abcd", "c2 126 0 64 "},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(encrypt(c.lock, c.plain), c.cipher) << c.name;
    }
    EXPECT_EQ(decrypt("ab", "54f0 a3a7 "), "Hi");
    EXPECT_EQ(decrypt("ab", "ffffb80a "), "\xC3");
    EXPECT_EQ(decrypt("abc", "11b8e 14b68 11fd9 15168 "), "wxyz");
    EXPECT_EQ(decrypt(std::string("\x01\x03"), "c2 126 0 64 "), std::string("ab\0d", 4));
}

TEST(Encryption, AnyWhitespaceSeparatesTokens) {
    const char* ciphers[] = {"54f0 a3a7 ", "54f0\na3a7", "  54f0\t\ta3a7\r\n", "\n54f0 \n a3a7\n\n"};
    for (const char* c : ciphers) EXPECT_EQ(decrypt("ab", c), "Hi") << c;
    EXPECT_EQ(decrypt("ab", ""), "");
    EXPECT_EQ(decrypt("ab", " \n\t "), "");
}

TEST(Encryption, BadTokensReadAsZeroWithoutStopping) {
    // One byte per token whatever it holds; "zz", "54g0" and nine digits are not 32-bit hex numbers.
    EXPECT_EQ(decrypt("ab", "zz a3a7"), std::string("\0i", 2));
    EXPECT_EQ(decrypt("ab", "54g0 a3a7 123456789"), std::string("\0i\0", 3));
    // The sixth modifier of this lock is -1: INT32_MIN / -1 must not trap.
    EXPECT_EQ(decrypt(std::string("\x01\x03"), "0 0 0 0 0 80000000").size(), 6u);
    // Division truncates toward zero: -1 / 302 is 0, not the -1 (byte 0xff) of a rounding down.
    EXPECT_EQ(decrypt("ab", "ffffffff"), std::string("\0", 1));
    // Upper-case digits are still hexadecimal.
    EXPECT_EQ(decrypt("ab", "54F0 A3A7"), "Hi");
}

TEST(Encryption, EveryByteRoundTripsWithOddAndEvenLocks) {
    std::string all;
    for (int round = 0; round < 3; ++round)
        for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
    const std::string locks[] = {"ba",
                                 "abc",
                                 "x",
                                 "kickoff",
                                 vrk::settings::kGameDataLock,
                                 vrk::settings::kUserDataLock,
                                 vrk::settings::kDefaultLock};
    for (const auto& lock : locks) {
        EXPECT_EQ(decrypt(lock, encrypt(lock, all)), all) << lock;
        EXPECT_EQ(decrypt(lock, encrypt(lock, "{\"coins\":12}")), "{\"coins\":12}") << lock;
    }
}

TEST(Encryption, ConfiguredLocksCarryMegabytesOfText) {
    // The save locks must never let the modifier reach zero or overflow the product; a round trip
    // of every byte value over several megabytes shows both.
    std::mt19937 rng(7);
    std::string text(4 * 1024 * 1024, '\0');
    for (auto& c : text) c = static_cast<char>(rng());
    for (const std::string lock : {vrk::settings::kGameDataLock, vrk::settings::kUserDataLock}) {
        EXPECT_TRUE(decrypt(lock, encrypt(lock, text)) == text) << "lock of length " << lock.size();
    }
}

}  // namespace
