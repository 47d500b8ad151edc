/*
 * Reads, completes and edits RapidJSON trees whose shape cannot be relied on. Lookups return a
 * pointer, null when nothing fits, and the readers accept that null, so a lookup can be passed
 * straight to a reader. The writers share slot, which finds or adds the member, and then overwrite
 * its value. Whatever adds data takes an allocator, which must be that of the document holding the
 * value. nestedTooDeep stands apart: it scans raw text, before there is a tree.
 */
#include "kit/store/json_access.h"

#include <algorithm>
#include <cmath>

namespace vrk::json {
namespace {

// The slot for key: the existing member, or a freshly added null one.
rapidjson::Value* slot(rapidjson::Value& object, const char* key, rapidjson::Document::AllocatorType& alloc) {
    if (!object.IsObject()) return nullptr;
    if (auto* found = member(object, key)) return found;
    // The key is copied into alloc, so the caller's buffer need not outlive the call. Adding may
    // move the object's member array, so pointers to its other members must not be kept across a
    // write.
    object.AddMember(rapidjson::Value(key, alloc), rapidjson::Value(), alloc);
    // AddMember appends, so the new member is the last one.
    return &(object.MemberEnd() - 1)->value;
}

}  // namespace

// Counts open brackets without building anything: 256 in a row pass, the 257th returns true.
// Brackets inside strings do not nest, hence the tracking of quotes and escapes.
bool nestedTooDeep(const std::string& text) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            if (++depth > kMaxDepth) return true;
        } else if (c == '}' || c == ']') {
            --depth;
        }
    }
    return false;
}

const rapidjson::Value* member(const rapidjson::Value& value, const char* key) {
    if (!value.IsObject() || key == nullptr) return nullptr;
    // With duplicate keys the first one is found; later ones stay in the document unseen.
    const auto it = value.FindMember(key);
    return it == value.MemberEnd() ? nullptr : &it->value;
}

rapidjson::Value* member(rapidjson::Value& value, const char* key) {
    // Casting const away is sound here because the caller's value was not const to begin with.
    return const_cast<rapidjson::Value*>(member(static_cast<const rapidjson::Value&>(value), key));
}

const rapidjson::Value* entry(const rapidjson::Value& value, int index) {
    // IsArray has to come first, since Size asserts on other types.
    if (!value.IsArray() || index < 0 || static_cast<rapidjson::SizeType>(index) >= value.Size())
        return nullptr;
    return &value[static_cast<rapidjson::SizeType>(index)];
}

rapidjson::Value* entry(rapidjson::Value& value, int index) {
    return const_cast<rapidjson::Value*>(entry(static_cast<const rapidjson::Value&>(value), index));
}

bool readBool(const rapidjson::Value* value) {
    return value != nullptr && value->IsTrue();
}

// RapidJSON stores 12.0 as a double, so whole doubles are accepted too; 12.5 fails the floor test.
// 2147483648 is neither an int nor a double to it and is refused. The range test keeps the cast in
// readInt defined, and a NaN fails it.
bool isInt(const rapidjson::Value& value) {
    if (value.IsInt()) return true;
    if (!value.IsDouble()) return false;
    const double d = value.GetDouble();
    return d >= -2147483648.0 && d <= 2147483647.0 && std::floor(d) == d;
}

int readInt(const rapidjson::Value* value) {
    if (value == nullptr || !isInt(*value)) return 0;
    return value->IsInt() ? value->GetInt() : static_cast<int>(value->GetDouble());
}

std::string readString(const rapidjson::Value* value) {
    if (value == nullptr || !value->IsString()) return std::string();
    // Passing the length keeps a string whole even if it contains a zero character.
    return std::string(value->GetString(), value->GetStringLength());
}

int readSize(const rapidjson::Value* value) {
    return value != nullptr && value->IsArray() ? static_cast<int>(value->Size()) : 0;
}

// Recurses only where both sides are objects or both are lists. With value {"a":{"x":1}} and
// defaults {"a":{"x":0,"y":2},"b":{"c":3}} it adds y and b and returns 2: b counts once, although
// c comes with it, and x stays 1.
int addMissingMembers(rapidjson::Value& value, const rapidjson::Value& defaults,
                      rapidjson::Document::AllocatorType& alloc) {
    int added = 0;
    if (value.IsObject() && defaults.IsObject()) {
        for (const auto& m : defaults.GetObject()) {
            const auto have = value.FindMember(m.name);
            if (have != value.MemberEnd()) {
                added += addMissingMembers(have->value, m.value, alloc);
            } else {
                // A deep copy into alloc, which leaves defaults intact for further use.
                value.AddMember(rapidjson::Value(m.name, alloc), rapidjson::Value(m.value, alloc), alloc);
                ++added;
            }
        }
    } else if (value.IsArray() && defaults.IsArray()) {
        // Only indexes both lists have are visited, so a list is never lengthened.
        const auto n = std::min(value.Size(), defaults.Size());
        for (rapidjson::SizeType i = 0; i < n; ++i) added += addMissingMembers(value[i], defaults[i], alloc);
    }
    return added;
}

// Overwriting destroys what the member held, so pointers into an old object or list there become
// invalid. The same goes for the writers below.
bool writeBool(rapidjson::Value& object, const char* key, bool value,
               rapidjson::Document::AllocatorType& alloc) {
    auto* v = slot(object, key, alloc);
    if (v) v->SetBool(value);
    return v != nullptr;
}

bool writeInt(rapidjson::Value& object, const char* key, int value,
              rapidjson::Document::AllocatorType& alloc) {
    auto* v = slot(object, key, alloc);
    if (v) v->SetInt(value);
    return v != nullptr;
}

// A NaN or infinity is accepted here but makes getJSONString return empty text, so the next save
// of that document fails.
bool writeDouble(rapidjson::Value& object, const char* key, double value,
                 rapidjson::Document::AllocatorType& alloc) {
    auto* v = slot(object, key, alloc);
    if (v) v->SetDouble(value);
    return v != nullptr;
}

bool writeString(rapidjson::Value& object, const char* key, const std::string& value,
                 rapidjson::Document::AllocatorType& alloc) {
    auto* v = slot(object, key, alloc);
    if (v) v->SetString(value.data(), static_cast<rapidjson::SizeType>(value.size()), alloc);
    return v != nullptr;
}

}  // namespace vrk::json
