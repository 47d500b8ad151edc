#include "kit/store/encryption.h"

#include <cassert>
#include <cstring>
#include <vector>

namespace vrk::encryption {
namespace {

// Wrapping signed 32-bit add: long texts with a drifting lock must not be undefined behaviour.
inline int32_t wrapAdd(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

inline int32_t signedByte(char c) {
    return static_cast<int8_t>(static_cast<unsigned char>(c));
}

// The modifier's change after byte i: +lock[p] for even i, -lock[p] for odd i. Over an even-length
// lock the pattern repeats every pass, over an odd-length one every two passes.
std::vector<int32_t> modifierSteps(const std::string& lock) {
    std::vector<int32_t> steps;
    if (lock.empty()) return {0};
    const size_t period = lock.size() % 2 == 0 ? lock.size() : 2 * lock.size();
    steps.reserve(period);
    for (size_t i = 0; i < period; ++i) {
        const int32_t l = signedByte(lock[i % lock.size()]);
        steps.push_back(i % 2 == 0 ? l : -l);
    }
    return steps;
}

// Per character: its hex digit value, or kSpace, or kOther.
constexpr uint8_t kSpace = 0x10;
constexpr uint8_t kOther = 0x20;
struct CharClass {
    uint8_t v[256];
    constexpr CharClass() : v() {
        for (int i = 0; i < 256; ++i) v[i] = kOther;
        for (int c : {' ', '\t', '\n', '\v', '\f', '\r'}) v[c] = kSpace;
        for (int i = 0; i < 10; ++i) v['0' + i] = static_cast<uint8_t>(i);
        for (int i = 0; i < 6; ++i) {
            v['a' + i] = static_cast<uint8_t>(10 + i);
            v['A' + i] = static_cast<uint8_t>(10 + i);
        }
    }
};
constexpr CharClass kClass;

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "token writing assumes a little-endian store");

// The eight lowercase hex digits of x as ASCII bytes, most significant first in memory order.
inline uint64_t hexDigits(uint32_t x) {
    uint64_t v = x;
    v = (v | (v << 16)) & 0x0000FFFF0000FFFFull;
    v = (v | (v << 8)) & 0x00FF00FF00FF00FFull;
    v = (v | (v << 4)) & 0x0F0F0F0F0F0F0F0Full;  // byte j = nibble j
    const uint64_t letters = ((v + 0x0606060606060606ull) >> 4) & 0x0101010101010101ull;
    v += 0x3030303030303030ull + letters * ('a' - '0' - 10);
    return __builtin_bswap64(v);
}

// Writes token in hex without leading zeros, then a space; returns the new end. Needs 9 bytes of
// room at dst.
inline char* writeToken(char* dst, uint32_t token) {
    const int digits = token == 0 ? 1 : (32 - __builtin_clz(token) + 3) / 4;
    const uint64_t word = hexDigits(token) >> (8 * (8 - digits));
    std::memcpy(dst, &word, 8);
    dst[digits] = ' ';
    return dst + digits + 1;
}

}  // namespace

int32_t generateModifier(const std::string& lock) {
    uint32_t sum = 0;
    uint32_t alternating = 0;
    for (size_t k = 0; k < lock.size(); ++k) {
        const uint32_t b = static_cast<uint32_t>(signedByte(lock[k]));
        sum += b;
        alternating += (k % 2 == 0) ? b : 0u - b;
    }
    // Octal digits of the two's-complement pattern, read back as decimal, wrapping at 32 bits.
    const uint32_t total = sum + alternating;
    char digits[12];
    int n = 0;
    uint32_t t = total;
    do {
        digits[n++] = static_cast<char>('0' + (t & 7u));
        t >>= 3;
    } while (t != 0);
    uint32_t decimal = 0;
    while (n > 0) decimal = decimal * 10u + static_cast<uint32_t>(digits[--n] - '0');
    return static_cast<int32_t>(decimal);
}

std::string encrypt(const std::string& lock, const std::string& plain) {
    assert(!lock.empty() && "encryption needs a lock");
    const std::vector<int32_t> steps = modifierSteps(lock);
    std::string out;
    out.resize(plain.size() * 9);
    char* dst = out.data();
    int32_t m = generateModifier(lock);
    size_t step = 0;
    for (const char c : plain) {
        dst = writeToken(dst, static_cast<uint32_t>(static_cast<int64_t>(m) * signedByte(c)));
        m = wrapAdd(m, steps[step]);
        if (++step == steps.size()) step = 0;
    }
    out.resize(static_cast<size_t>(dst - out.data()));
    return out;
}

std::string decrypt(const std::string& lock, const std::string& cipher) {
    const std::vector<int32_t> steps = modifierSteps(lock);
    const auto* s = reinterpret_cast<const unsigned char*>(cipher.data());
    const size_t n = cipher.size();
    // Tokens are at least one character with a separator between them.
    std::string out;
    out.resize(n / 2 + 1);
    char* dst = out.data();
    int32_t m = generateModifier(lock);
    size_t step = 0;
    size_t pos = 0;
    while (true) {
        while (pos < n && kClass.v[s[pos]] == kSpace) ++pos;
        if (pos == n) break;
        uint32_t value = 0;
        bool valid = true;
        for (; pos < n; ++pos) {
            const uint8_t c = kClass.v[s[pos]];
            if (c < 16) {
                valid &= (value >> 28) == 0;
                value = (value << 4) | c;
            } else if (c == kSpace) {
                break;
            } else {
                valid = false;
            }
        }
        const int32_t token = valid ? static_cast<int32_t>(value) : 0;
        int32_t quotient;
        if (m == 0) {
            quotient = 0;
        } else if (m == -1) {
            // INT32_MIN / -1 from a hostile file must not trap; only the low byte is kept anyway.
            quotient = static_cast<int32_t>(0u - static_cast<uint32_t>(token));
        } else {
            quotient = token / m;
        }
        *dst++ = static_cast<char>(static_cast<uint8_t>(quotient & 0xFF));
        m = wrapAdd(m, steps[step]);
        if (++step == steps.size()) step = 0;
    }
    out.resize(static_cast<size_t>(dst - out.data()));
    return out;
}

}  // namespace vrk::encryption
