/*
 * Keeps a value as enciphered text with a salt at its end. Typed setters turn the value into text
 * and pass it to store(); typed getters convert what load() returns after it has checked the salt.
 * Salt, key and data belong together: drawing a new salt or key makes the old data unreadable, so
 * assemble() clears it as well.
 */
#include "kit/store/secure_data_type.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>

#include "engine/platform/random.h"
#include "kit/store/encryption.h"
#include "kit/util/random.h"

namespace vrk {
namespace {

// Salt and key lengths, in characters.
constexpr int kMinLength = 4;
constexpr int kMaxLength = 8;
// Redraws before giving up on a text no short key can carry (only absurdly long strings).
constexpr int kMaxRedraws = 64;

}  // namespace

VRKSecureDataType::VRKSecureDataType() {
    assemble();
}

VRKSecureDataType::VRKSecureDataType(bool value) {
    assemble();
    setBool(value);
}

VRKSecureDataType::VRKSecureDataType(int value) {
    assemble();
    setInt(value);
}

VRKSecureDataType::VRKSecureDataType(double value) {
    assemble();
    setDouble(value);
}

VRKSecureDataType::VRKSecureDataType(const char* value) {
    assemble();
    setString(value);
}

VRKSecureDataType::~VRKSecureDataType() {
    disemble();
}

void VRKSecureDataType::assemble() {
    salt_ = getRandomString(eng::random(kMinLength, kMaxLength));
    key_ = getRandomString(eng::random(kMinLength, kMaxLength));
    data_.clear();
}

void VRKSecureDataType::disemble() {
    salt_.clear();
    key_.clear();
    data_.clear();
}

void VRKSecureDataType::store(const std::string& text) {
    // The key is empty after disemble(), and the cipher needs a non-empty lock.
    if (key_.empty()) assemble();
    for (int attempt = 0;; ++attempt) {
        // The salt must not occur inside the value either, or reading would cut the value short.
        const std::string plain = text + salt_;
        // The first match must start right after the value. With text "12abcd" and salt "abcd" it
        // is found at 2 instead of 6, so a new salt is drawn; this also catches overlaps across
        // the boundary.
        const bool saltOnlyAtEnd = plain.find(salt_) == text.size();
        if (saltOnlyAtEnd) {
            data_ = encryption::encrypt(key_, plain);
            // Deciphering at once shows whether this key can carry the text. After 64 redraws the
            // result is kept regardless, which ends the loop.
            if (encryption::decrypt(key_, data_) == plain || attempt >= kMaxRedraws) return;
        }
        assemble();
    }
}

std::string VRKSecureDataType::load() {
    if (data_.empty() || key_.empty()) return std::string();
    const std::string plain = encryption::decrypt(key_, data_);
    const size_t cut = plain.find(salt_);
    // The salt must be found and must end the text: "42" plus "k3Qz" gives cut 2, and 2 + 4 equals
    // the size 6. Otherwise the data is dropped, so later reads return empty at once.
    if (salt_.empty() || cut == std::string::npos || cut + salt_.size() != plain.size()) {
        data_.clear();
        return std::string();
    }
    return plain.substr(0, cut);
}

void VRKSecureDataType::setBool(bool value) {
    store(value ? "1" : "0");
}

void VRKSecureDataType::setInt(int value) {
    store(std::to_string(value));
}

void VRKSecureDataType::setDouble(double value) {
    // The largest double needs 309 digits before the point; with sign, point and six decimals that
    // is 317 characters, so it fits.
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%f", value);
    store(buffer);
}

void VRKSecureDataType::setString(const char* value) {
    store(value ? value : "");
}

bool VRKSecureDataType::getBool() {
    return load() == "1";
}

int VRKSecureDataType::getInt() {
    const std::string text = load();
    int value = 0;
    // Parsing stops at the first character that is not part of an integer, so a stored 3.7
    // ("3.700000") reads as 3. Empty or out-of-range text gives 0.
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    return result.ec == std::errc() ? value : 0;
}

double VRKSecureDataType::getDouble() {
    const std::string text = load();
    if (text.empty()) return 0.0;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    return end == text.c_str() ? 0.0 : value;
}

std::string VRKSecureDataType::getString() {
    return load();
}

}  // namespace vrk
