// The default game-data document: every member with its type, and first-run values that the
// screens rely on (a positive bonus target, entry 0 owned, entry 1 the social entry).
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "support/package.h"

namespace {

// A file that can't be opened adds nothing to the text, and parsing empty text is itself a parse
// error. The document then stays null, so a missing config.json fails the first assertions of both
// tests below.
rapidjson::Document readConfig() {
    std::ifstream in(support::packageDir() + "/files/config.json");
    std::stringstream text;
    text << in.rdbuf();
    rapidjson::Document doc;
    doc.Parse(text.str().c_str());
    return doc;
}

}  // namespace

// Each HasMember stands before the lookup it guards, because RapidJSON's operator[] asserts on a
// missing member. The fatal ASSERT forms leave the test before a later line can read a value of
// the wrong type.
TEST(PackageConfig, HoldsEveryMemberWithItsType) {
    const auto doc = readConfig();
    ASSERT_FALSE(doc.HasParseError());
    ASSERT_TRUE(doc.IsObject());
    for (const char* name : {"sounds", "tutorial_shown"}) {
        ASSERT_TRUE(doc.HasMember(name) && doc[name].IsBool()) << name;
    }
    for (const char* name : {"coins", "score_best", "score_bonus", "score_bonus_current", "score_bonus_add",
                             "score_bonus_cap"}) {
        // IsInt holds only for a number written as an integer that fits in int, so 10.0 would fail
        // here.
        ASSERT_TRUE(doc.HasMember(name) && doc[name].IsInt()) << name;
    }
    ASSERT_TRUE(doc.HasMember("items") && doc["items"].IsObject());
    const auto& items = doc["items"];
    for (const char* name : {"index_ball", "index_clothing", "price"}) {
        ASSERT_TRUE(items.HasMember(name) && items[name].IsInt()) << name;
    }
    for (const char* list : {"balls", "clothes"}) {
        SCOPED_TRACE(list);
        ASSERT_TRUE(items.HasMember(list) && items[list].IsArray());
        for (const auto& entry : items[list].GetArray()) {
            ASSERT_TRUE(entry.IsObject());
            ASSERT_TRUE(entry.HasMember("locked") && entry["locked"].IsBool());
            // The comparison goes through std::string because two const char pointers would
            // compare by address. Only outfits need a name.
            if (std::string(list) == "clothes") {
                ASSERT_TRUE(entry.HasMember("name") && entry["name"].IsString());
            }
        }
    }
}

TEST(PackageConfig, FirstRunValues) {
    const auto doc = readConfig();
    ASSERT_TRUE(doc.IsObject());
    EXPECT_TRUE(doc["sounds"].GetBool());
    EXPECT_FALSE(doc["tutorial_shown"].GetBool());
    EXPECT_EQ(doc["coins"].GetInt(), 0);
    EXPECT_EQ(doc["score_best"].GetInt(), 0);
    EXPECT_EQ(doc["score_bonus_current"].GetInt(), 0);
    // The progress bar divides by the target, and the target grows up to the cap.
    EXPECT_GT(doc["score_bonus"].GetInt(), 0);
    EXPECT_GT(doc["score_bonus_add"].GetInt(), 0);
    EXPECT_GE(doc["score_bonus_cap"].GetInt(), doc["score_bonus"].GetInt());

    const auto& items = doc["items"];
    EXPECT_EQ(items["price"].GetInt(), 300);
    EXPECT_EQ(items["index_ball"].GetInt(), 0);
    EXPECT_EQ(items["index_clothing"].GetInt(), 0);
    for (const char* list : {"balls", "clothes"}) {
        SCOPED_TRACE(list);
        const auto& entries = items[list];
        // Fatal, since entries 0 and 1 are read by index further down.
        ASSERT_GE(entries.Size(), 6u);
        for (rapidjson::SizeType i = 0; i < entries.Size(); ++i) {
            // Entry 0 must be unlocked and every later one locked, which agrees with both selected
            // indices being 0 above: the player starts with items that are owned.
            EXPECT_EQ(entries[i]["locked"].GetBool(), i != 0) << "entry " << i;
        }
    }
    // Outfit names are the skeleton's attachment prefixes; the opponent's "enemy" is not for sale.
    std::set<std::string> names;
    for (const auto& entry : items["clothes"].GetArray()) names.insert(entry["name"].GetString());
    // A set ignores order and repeats, so the next two lines fix which outfits come first and
    // second.
    EXPECT_EQ(names, (std::set<std::string>{"teal", "retro", "gold", "ruby", "night", "jungle"}));
    EXPECT_STREQ(items["clothes"][0]["name"].GetString(), "teal");
    EXPECT_STREQ(items["clothes"][1]["name"].GetString(), "retro");
}

TEST(PackageConfig, FontsArePresent) {
    for (const char* font : {"font_superstar.ttf", "font_digital.ttf"}) {
        std::ifstream in(support::packageDir() + "/files/" + font, std::ios::binary);
        char head[4] = {};
        in.read(head, 4);
        ASSERT_EQ(in.gcount(), 4) << font;
        // TrueType (0x00010000) or OpenType with PostScript outlines ("OTTO"); the font loader reads both.
        const std::string tag(head, 4);
        // The explicit length 4 matters: built from the bare literal, the string would end at its
        // leading zero byte and be empty.
        EXPECT_TRUE(tag == std::string("\0\1\0\0", 4) || tag == "OTTO") << font;
    }
}
