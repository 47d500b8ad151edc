// Arithmetic on stored numbers (balances, scores) that stops at the ends of the 32-bit range
// instead of overflowing: a file may hold any value, and a balance of 2147483647 plus one coin
// stays 2147483647.
#pragma once

#include <climits>

namespace vrk {

inline int saturatingAdd(int a, int b) {
    const long long sum = static_cast<long long>(a) + b;
    if (sum > INT_MAX) return INT_MAX;
    if (sum < INT_MIN) return INT_MIN;
    return static_cast<int>(sum);
}

}  // namespace vrk
