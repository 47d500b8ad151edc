/*
 * Stores values of each supported type in a scrambled holder and checks that they come back
 * unchanged, under one key and under thousands. The tests look at the scrambled text itself
 * through a probe, both to compare texts and to overwrite them. Keys come from the engine's shared
 * random generator, so tests that depend on the keys seed it first.
 */
#include "kit/store/secure_data_type.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "engine/platform/random.h"

namespace vrk {
// Returns a reference to data_ and not a copy, so a test can replace the stored text as well as
// read it.
struct SecureDataTypeProbe {
    static std::string& data(VRKSecureDataType& v) { return v.data_; }
};
}  // namespace vrk

namespace {

TEST(SecureDataType, EveryTypeReadsBackWhatWasStored) {
    vrk::VRKSecureDataType value;
    for (int n : {1234, -5, 0, INT_MAX, INT_MIN}) {
        value.setInt(n);
        EXPECT_EQ(value.getInt(), n);
    }
    value.setBool(true);
    EXPECT_TRUE(value.getBool());
    value.setBool(false);
    EXPECT_FALSE(value.getBool());
    value.setDouble(-2.25);
    EXPECT_EQ(value.getDouble(), -2.25);
    // The strings cover the empty case, digits that must stay text, and two-byte UTF-8 characters
    // whose bytes are negative where char is signed.
    for (const char* s : {"", "12345", "coins 99 and more", "\xC3\xA9t\xC3\xA9"}) {
        value.setString(s);
        EXPECT_EQ(value.getString(), s);
    }

    EXPECT_EQ(vrk::VRKSecureDataType(7).getInt(), 7);
    EXPECT_TRUE(vrk::VRKSecureDataType(true).getBool());
    EXPECT_EQ(vrk::VRKSecureDataType(1.5).getDouble(), 1.5);
    EXPECT_EQ(vrk::VRKSecureDataType("abc").getString(), "abc");
}

TEST(SecureDataType, NoValueAndAfterAssembleReadAsZero) {
    vrk::VRKSecureDataType empty;
    EXPECT_EQ(empty.getInt(), 0);
    EXPECT_EQ(empty.getString(), "");

    vrk::VRKSecureDataType value(42);
    value.assemble();
    EXPECT_EQ(value.getInt(), 0);
    // Storing 3 first gives disemble a real value to lose; otherwise the zero left by assemble
    // would pass the check.
    value.setInt(3);
    value.disemble();
    EXPECT_EQ(value.getInt(), 0);
}

// Any key drawn must carry the value: keys whose modifier would reach zero are replaced. Many
// seeds give many keys, including the ones that fail.
TEST(SecureDataType, ValuesSurviveManyRandomKeys) {
    for (uint32_t seed = 1; seed <= 3000; ++seed) {
        eng::setRandomSeed(seed);
        vrk::VRKSecureDataType value;
        // The unsigned product wraps at 2^32 and spreads small seeds over the int range: seed 1
        // gives 2654435761, which becomes -1640531535.
        const int n = static_cast<int>(seed * 2654435761u);
        value.setInt(n);
        ASSERT_EQ(value.getInt(), n) << "seed " << seed;
        const std::string text = "a longer string value, " + std::to_string(n) + std::string(200, 'z');
        value.setString(text.c_str());
        ASSERT_EQ(value.getString(), text) << "seed " << seed;
    }
}

TEST(SecureDataType, ScrambledFormHidesTheValueAndIsStable) {
    eng::setRandomSeed(5);
    vrk::VRKSecureDataType a(1234);
    vrk::VRKSecureDataType b(1234);
    const std::string first = vrk::SecureDataTypeProbe::data(a);
    // Two objects with the same number differ, yet storing 1234 in a again repeats its text, so
    // the variation belongs to the object and not to each store.
    EXPECT_NE(first, vrk::SecureDataTypeProbe::data(b));
    EXPECT_EQ(first.find("1234"), std::string::npos);
    a.setInt(1234);
    EXPECT_EQ(vrk::SecureDataTypeProbe::data(a), first);
}

TEST(SecureDataType, TamperedTextIsClearedAndReadsAsZero) {
    vrk::VRKSecureDataType value(500);
    // A memory editor overwriting the scrambled text with another value's text, or with garbage.
    vrk::VRKSecureDataType other(999999);
    for (const std::string& forged : {vrk::SecureDataTypeProbe::data(other), std::string("1 2 3 ")}) {
        // A good value is stored again each round, because the read in the round before emptied
        // the text.
        value.setInt(500);
        vrk::SecureDataTypeProbe::data(value) = forged;
        // This read has to come before the check for an empty text, since reading is what detects
        // the forgery and clears it.
        EXPECT_EQ(value.getInt(), 0);
        EXPECT_TRUE(vrk::SecureDataTypeProbe::data(value).empty());
    }
}

}  // namespace
