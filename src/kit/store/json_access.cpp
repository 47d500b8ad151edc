/*
 * Wraps RapidJSON access so that no call depends on what the document holds. Lookups return a
 * pointer or nullptr, and the pointer readers turn nullptr or a wrong type into a fallback, so the
 * two can be chained without checks. Writers share slot(), which finds or adds the member, and
 * then overwrite its value. The nesting check is separate: it scans raw text before anything is
 * parsed.
 */
#include "kit/store/json_access.h"

namespace vrk::json {
namespace {

// The slot for key: the existing member, or a freshly added null one.
rapidjson::Value* slot(rapidjson::Value& object, const char* key, rapidjson::Document::AllocatorType& alloc) {
    if (!object.IsObject()) return nullptr;
    if (auto* found = member(object, key)) return found;
    // The key is copied into the allocator, so the caller's buffer may go away. Adding can move
    // the member array, which invalidates pointers to this object's other members.
    object.AddMember(rapidjson::Value(key, alloc), rapidjson::Value(), alloc);
    // AddMember appends, so the new member is the last one.
    return &(object.MemberEnd() - 1)->value;
}

}  // namespace

bool nestedTooDeep(const std::string& text) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Skips the escaped character, so \" does not end the string and brackets after it
            // still count as text.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            // With the limit at 256, the 256th open bracket passes and the 257th stops the scan.
            if (++depth > kMaxDepth) return true;
        } else if (c == '}' || c == ']') {
            --depth;
        }
    }
    return false;
}

const rapidjson::Value* member(const rapidjson::Value& value, const char* key) {
    if (!value.IsObject() || key == nullptr) return nullptr;
    // If a name occurs twice, the first occurrence is found.
    const auto it = value.FindMember(key);
    return it == value.MemberEnd() ? nullptr : &it->value;
}

rapidjson::Value* member(rapidjson::Value& value, const char* key) {
    // The cast to const selects the other overload instead of calling this one again. Dropping
    // const afterwards is sound because the value came in as non-const.
    return const_cast<rapidjson::Value*>(member(static_cast<const rapidjson::Value&>(value), key));
}

const rapidjson::Value* entry(const rapidjson::Value& value, int index) {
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

int readInt(const rapidjson::Value* value) {
    // 3000000000 does not fit and 1.0 is stored as a double, so both read as 0.
    return value != nullptr && value->IsInt() ? value->GetInt() : 0;
}

std::string readString(const rapidjson::Value* value) {
    if (value == nullptr || !value->IsString()) return std::string();
    // Passing the length keeps any zero characters inside the string.
    return std::string(value->GetString(), value->GetStringLength());
}

int readSize(const rapidjson::Value* value) {
    return value != nullptr && value->IsArray() ? static_cast<int>(value->Size()) : 0;
}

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

bool writeDouble(rapidjson::Value& object, const char* key, double value,
                 rapidjson::Document::AllocatorType& alloc) {
    auto* v = slot(object, key, alloc);
    // NaN and infinity are accepted here, but the writer then cannot serialise the document until
    // the member is replaced.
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
