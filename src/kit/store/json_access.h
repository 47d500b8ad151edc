// Type-checked reading and writing of JSON members. A document came from a file and may hold
// anything; RapidJSON asserts on wrong-typed access, so the game reads through these instead.
// A missing member, or one of another type, reads as null does: false, 0, an empty string.
#pragma once

#include <rapidjson/document.h>

#include <string>

namespace vrk::json {

// Documents nested deeper than this are refused when read: writing one back recurses once per level
// and a hostile file could exhaust the stack. No document of ours comes near it.
constexpr int kMaxDepth = 256;
// Whether text (JSON or not) opens more than kMaxDepth arrays or objects outside strings.
bool nestedTooDeep(const std::string& text);

// The member named key when value is an object that has it, otherwise nullptr.
const rapidjson::Value* member(const rapidjson::Value& value, const char* key);
rapidjson::Value* member(rapidjson::Value& value, const char* key);
// The entry at index when value is an array that long, otherwise nullptr.
const rapidjson::Value* entry(const rapidjson::Value& value, int index);
rapidjson::Value* entry(rapidjson::Value& value, int index);

// True only for the JSON value true.
bool readBool(const rapidjson::Value* value);
// A whole number that fits in 32 bits, however it was written (12, 12.0, 1.2e1); otherwise 0.
int readInt(const rapidjson::Value* value);
// Whether readInt reads value as the number it holds.
bool isInt(const rapidjson::Value& value);
std::string readString(const rapidjson::Value* value);
// The array's length, 0 for anything else.
int readSize(const rapidjson::Value* value);

inline bool readBool(const rapidjson::Value& object, const char* key) {
    return readBool(member(object, key));
}
inline int readInt(const rapidjson::Value& object, const char* key) {
    return readInt(member(object, key));
}
inline std::string readString(const rapidjson::Value& object, const char* key) {
    return readString(member(object, key));
}

// Copies into value every member of defaults it lacks, at any depth (objects inside objects, and
// objects at the same index of two lists); what value has is kept as it is, whatever its type.
// Returns how many members were added.
int addMissingMembers(rapidjson::Value& value, const rapidjson::Value& defaults,
                      rapidjson::Document::AllocatorType& alloc);

// Set the member in place (its type becomes the new one), or add it when missing. Nothing happens
// when object is not an object; false is returned then.
bool writeBool(rapidjson::Value& object, const char* key, bool value,
               rapidjson::Document::AllocatorType& alloc);
bool writeInt(rapidjson::Value& object, const char* key, int value,
              rapidjson::Document::AllocatorType& alloc);
bool writeDouble(rapidjson::Value& object, const char* key, double value,
                 rapidjson::Document::AllocatorType& alloc);
bool writeString(rapidjson::Value& object, const char* key, const std::string& value,
                 rapidjson::Document::AllocatorType& alloc);

}  // namespace vrk::json
