// Random decisions and strings from the engine's one shared generator, so a seeded run repeats
// exactly. The number and order of draws below is part of the contract.
#pragma once

#include <string>
#include <vector>

namespace vrk {

// True with probability p (clamped to 1). p <= 0 returns false without drawing; otherwise one
// 32-bit draw x and true when float(x * 2^-32) <= p.
bool chance(double probability);
// Index of a weighted pick, weights non-negative. Always draws two 32-bit numbers first; -1 when
// the weights sum to 0 (or the list is empty); 0 when rounding leaves no index.
int chance(const std::vector<double>& weights);

// length characters drawn uniformly from digits and both cases of letters; empty for length <= 0.
std::string getRandomString(int length);
std::string getRandomStringLowercase(int length);
std::string getRandomStringUppercase(int length);

}  // namespace vrk
