#include "kit/store/encryption.h"

#include <cassert>

namespace vrk::encryption {
namespace {

// Wrapping signed 32-bit add: long texts with a drifting lock must not be undefined behaviour.
inline int32_t wrapAdd(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

inline int32_t signedByte(char c) {
    return static_cast<int8_t>(static_cast<unsigned char>(c));
}

// One step of the modifier walk shared by both directions.
struct Walk {
    const std::string& lock;
    int32_t m;
    size_t p = 0;

    void advance(size_t i) {
        if (lock.empty()) return;
        const int32_t l = signedByte(lock[p]);
        m = (i % 2 == 0) ? wrapAdd(m, l) : wrapAdd(m, -l);
        if (++p == lock.size()) p = 0;
    }
};

inline bool isSpace(unsigned char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

struct HexTable {
    uint8_t v[256];
    constexpr HexTable() : v() {
        for (int i = 0; i < 256; ++i) v[i] = 0xFF;
        for (int i = 0; i < 10; ++i) v['0' + i] = static_cast<uint8_t>(i);
        for (int i = 0; i < 6; ++i) {
            v['a' + i] = static_cast<uint8_t>(10 + i);
            v['A' + i] = static_cast<uint8_t>(10 + i);
        }
    }
};
constexpr HexTable kHex;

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
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.resize(plain.size() * 9);
    char* dst = out.data();
    Walk walk{lock, generateModifier(lock)};
    for (size_t i = 0; i < plain.size(); ++i) {
        const uint32_t token = static_cast<uint32_t>(static_cast<int64_t>(walk.m) * signedByte(plain[i]));
        int len = 1;
        while (len < 8 && (token >> (4 * len)) != 0) ++len;
        for (int d = len - 1; d >= 0; --d) *dst++ = kDigits[(token >> (4 * d)) & 0xFu];
        *dst++ = ' ';
        walk.advance(i);
    }
    out.resize(static_cast<size_t>(dst - out.data()));
    return out;
}

std::string decrypt(const std::string& lock, const std::string& cipher) {
    std::string out;
    out.reserve(cipher.size() / 4);
    Walk walk{lock, generateModifier(lock)};
    const auto* s = reinterpret_cast<const unsigned char*>(cipher.data());
    const size_t n = cipher.size();
    size_t pos = 0;
    size_t index = 0;
    while (true) {
        while (pos < n && isSpace(s[pos])) ++pos;
        if (pos == n) break;
        uint32_t value = 0;
        bool valid = true;
        for (; pos < n && !isSpace(s[pos]); ++pos) {
            const uint8_t digit = kHex.v[s[pos]];
            if (digit == 0xFF || (value >> 28) != 0) valid = false;
            value = (value << 4) | (digit & 0xFu);
        }
        const int64_t token = valid ? static_cast<int32_t>(value) : 0;
        // 64-bit division: INT32_MIN / -1 from a hostile file must not trap.
        const int64_t quotient = walk.m == 0 ? 0 : token / walk.m;
        out.push_back(static_cast<char>(static_cast<uint8_t>(quotient & 0xFF)));
        walk.advance(index++);
    }
    return out;
}

}  // namespace vrk::encryption
