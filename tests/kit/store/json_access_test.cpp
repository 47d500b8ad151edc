/*
 * Pins how lenient the JSON helpers are with documents whose shape cannot be relied on. Reads go
 * through a lookup that gives null for a missing member or entry, and the typed readers turn null
 * or a wrong type into false, 0 or an empty string. Writes and the merging of defaults change a
 * document in place and need that document's own allocator. The depth check works on raw text, so
 * it can run before any parsing.
 */
#include "kit/store/json_access.h"

#include <gtest/gtest.h>

namespace {

// Parse copies the strings it decodes into the document, so text need not outlive the call.
rapidjson::Document parse(const char* text) {
    rapidjson::Document doc;
    doc.Parse(text);
    return doc;
}

TEST(JsonAccess, WrongTypesReadAsNull) {
    const auto doc =
        parse(R"({"t":true,"f":false,"i":7,"big":5000000000,"d":2.5,"s":"x","a":[1,2],"o":{},"n":null,)"
              R"("whole":250.0,"e":-3e2,"max":2147483647.0,"past":2147483648.0,"huge":1e300})");
    struct Case {
        const char* key;
        bool asBool;
        int asInt;
        const char* asString;
        int asSize;
    };
    // Numbers that do not fit an int read as 0 rather than being cut down: 5000000000 is too
    // large, 2147483647.0 is the largest that fits, and 2147483648.0 is one past it. A fraction
    // such as 2.5 also gives 0 instead of 2.
    const Case cases[] = {
        {"t", true, 0, "", 0},
        {"f", false, 0, "", 0},
        {"i", false, 7, "", 0},
        {"big", false, 0, "", 0},
        {"d", false, 0, "", 0},
        {"s", false, 0, "x", 0},
        {"a", false, 0, "", 2},
        {"o", false, 0, "", 0},
        {"n", false, 0, "", 0},
        {"missing", false, 0, "", 0},
        // A whole number written as a double is that number, when it fits.
        {"whole", false, 250, "", 0},
        {"e", false, -300, "", 0},
        {"max", false, 2147483647, "", 0},
        {"past", false, 0, "", 0},
        {"huge", false, 0, "", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(vrk::json::readBool(doc, c.key), c.asBool) << c.key;
        EXPECT_EQ(vrk::json::readInt(doc, c.key), c.asInt) << c.key;
        EXPECT_EQ(vrk::json::readString(doc, c.key), c.asString) << c.key;
        // readSize takes a looked-up value rather than a key; for "missing" that value is null and
        // the size is 0.
        EXPECT_EQ(vrk::json::readSize(vrk::json::member(doc, c.key)), c.asSize) << c.key;
    }
    // Not an object, or an index outside the array: no member, no entry.
    EXPECT_EQ(vrk::json::member(doc["a"], "t"), nullptr);
    // The array has two entries, so 0 and 1 are the valid indexes; -1 and 2 lie just outside on
    // either side.
    EXPECT_EQ(vrk::json::entry(doc["a"], -1), nullptr);
    EXPECT_EQ(vrk::json::entry(doc["a"], 2), nullptr);
    EXPECT_EQ(vrk::json::entry(doc["o"], 0), nullptr);
    EXPECT_EQ(vrk::json::readInt(vrk::json::entry(doc["a"], 1)), 2);
}

TEST(JsonAccess, MissingMembersAreAddedAtAnyDepthAndPresentOnesStay) {
    auto doc = parse(R"({"a":"mine","o":{"x":1},"l":[{"p":1},5]})");
    const auto defaults =
        parse(R"({"a":1,"b":true,"o":{"x":2,"y":3},"l":[{"p":2,"q":4},{"r":1},{"s":1}],"n":{"deep":[1]}})");
    // The four additions are b, o.y, l[0].q and n. A whole subtree such as n counts once. The
    // default r is not added because its counterpart is the number 5, and s lies beyond the end of
    // the list.
    EXPECT_EQ(vrk::json::addMissingMembers(doc, defaults, doc.GetAllocator()), 4);
    // The default for a is a number, yet the string stays: presence decides, not type.
    EXPECT_STREQ(doc["a"].GetString(), "mine");
    EXPECT_TRUE(doc["b"].GetBool());
    EXPECT_EQ(doc["o"]["x"].GetInt(), 1);
    EXPECT_EQ(doc["o"]["y"].GetInt(), 3);
    EXPECT_EQ(doc["l"][0]["p"].GetInt(), 1);
    EXPECT_EQ(doc["l"][0]["q"].GetInt(), 4);
    EXPECT_EQ(doc["l"].Size(), 2u);  // lists keep their length; a non-object entry stays as it is
    EXPECT_EQ(doc["l"][1].GetInt(), 5);
    EXPECT_EQ(doc["n"]["deep"][0].GetInt(), 1);
}

TEST(JsonAccess, WritesSetInPlaceAddWhenMissingAndRefuseNonObjects) {
    auto doc = parse(R"({"a":"text","b":1})");
    auto& alloc = doc.GetAllocator();
    EXPECT_TRUE(vrk::json::writeInt(doc, "a", 5, alloc));
    EXPECT_TRUE(vrk::json::writeBool(doc, "c", true, alloc));
    EXPECT_TRUE(vrk::json::writeString(doc, "b", "s", alloc));
    EXPECT_TRUE(vrk::json::writeDouble(doc, "d", 0.5, alloc));
    // a and b were replaced, each changing its type, and c and d were added, which makes four.
    EXPECT_EQ(doc.MemberCount(), 4u);
    EXPECT_EQ(doc["a"].GetInt(), 5);
    EXPECT_TRUE(doc["c"].GetBool());
    EXPECT_STREQ(doc["b"].GetString(), "s");

    auto array = parse("[1]");
    EXPECT_FALSE(vrk::json::writeInt(array, "a", 1, array.GetAllocator()));
    EXPECT_EQ(array.Size(), 1u);
}

TEST(JsonAccess, NestingDepthIsCountedOutsideStringsOnly) {
    // One bracket past the limit is the shallowest text refused; exactly kMaxDepth is accepted.
    // The brackets are left unclosed, since opening ones are enough to reach the depth.
    const std::string deep = std::string(vrk::json::kMaxDepth + 1, '[');
    EXPECT_TRUE(vrk::json::nestedTooDeep(deep));
    EXPECT_FALSE(vrk::json::nestedTooDeep(std::string(vrk::json::kMaxDepth, '[')));
    EXPECT_FALSE(vrk::json::nestedTooDeep("\"" + deep + "\""));
    // The text starts with a string holding one escaped quote. If that quote ended the string, the
    // next one would open another and hide the brackets after it.
    EXPECT_TRUE(vrk::json::nestedTooDeep("\"\\\"\"" + deep));
}

}  // namespace
