/*
 * Checks a parsed save against the members the game reads and turns each misfit into one line of
 * text. gameData() walks the document; its helpers look a member up, pass over it when it is
 * absent, and add to a shared Problems list when it does not fit. The public functions reduce such
 * a list to its lines, and overwrittenWrongTypes() first narrows it to wrong-typed members whose
 * path the game is known to rewrite. The document itself is not changed.
 */
#include "data/save_schema.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "kit/store/json_access.h"

namespace save_schema {

namespace {

struct Problem {
    // Stays empty for problems added through push_back(); wrongType() fills it in, and
    // overwritten() matches on it.
    std::string path;
    bool wrongType = false;
    std::string line;
};

// Collects problems; push_back(line) is a value out of range, wrongType() a value of another type.
struct Problems {
    std::vector<Problem> list;
    void push_back(const std::string& line) { list.push_back({"", false, line}); }
};

std::string shown(const rapidjson::Value& v) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    v.Accept(writer);
    std::string text(buffer.GetString(), buffer.GetSize());
    // The limit is 40 bytes including the dots: 37 bytes of the JSON text, quotes counted, plus
    // "...".
    if (text.size() > 40) text = text.substr(0, 37) + "...";
    return text;
}

const char* kind(const rapidjson::Value& v) {
    if (v.IsBool()) return "a boolean";
    // IsNumber() holds for integers too, so IsInt() has to be asked first. 3000000000 does not fit
    // an int and is therefore described as "a number".
    if (v.IsInt()) return "an integer";
    if (v.IsNumber()) return "a number";
    if (v.IsString()) return "a string";
    if (v.IsArray()) return "an array";
    if (v.IsObject()) return "an object";
    return "null";
}

void wrongType(Problems& out, const std::string& path, const rapidjson::Value& v, const char* wanted,
               const char* readAs) {
    out.list.push_back(
        {path, true,
         path + ": " + kind(v) + " (" + shown(v) + "), not " + wanted + "; the game reads it as " + readAs});
}

std::vector<std::string> lines(const Problems& problems) {
    std::vector<std::string> out;
    for (const auto& p : problems.list) out.push_back(p.line);
    return out;
}

// Members the game writes back in place (its own type replacing whatever the file held).
bool overwritten(const std::string& path) {
    static const char* const kWritten[] = {"sounds",           "tutorial_shown",      "coins",
                                           "score_best",       "score_bonus",         "score_bonus_current",
                                           "items.index_ball", "items.index_clothing"};
    for (const char* name : kWritten) {
        if (path == name) return true;
    }
    // The counts must equal the lengths of the literals, 12 for "items.balls[" and 14 for
    // "items.clothes[". Together with the tail test, "items.balls[3].locked" passes while
    // "items.clothes[3].name" does not.
    const bool entry = path.compare(0, 12, "items.balls[") == 0 || path.compare(0, 14, "items.clothes[") == 0;
    const std::string tail = "].locked";
    return entry && path.size() > tail.size() &&
           path.compare(path.size() - tail.size(), tail.size(), tail) == 0;
}

// A member that must be an integer of at least 0 (and below limit when limit >= 0).
void counter(Problems& out, const rapidjson::Value& parent, const char* name, const std::string& prefix,
             int limit = -1) {
    auto it = parent.FindMember(name);
    if (it == parent.MemberEnd()) return;
    const rapidjson::Value& v = it->value;
    const std::string path = prefix + name;
    const int n = vrk::json::readInt(&v);
    if (!vrk::json::isInt(v)) {
        wrongType(out, path, v, "an integer", "0");
    } else if (n < 0) {
        out.push_back(path + ": " + std::to_string(n) + " is negative");
    } else if (limit >= 0 && n >= limit) {
        // With a limit of 3 the indices 0 to 2 pass. A limit of 0, which itemList() gives for a
        // missing or wrong-typed list, makes even index 0 a problem.
        out.push_back(path + ": " + std::to_string(n) + " is past the end of its list of " +
                      std::to_string(limit));
    }
}

void flag(Problems& out, const rapidjson::Value& parent, const char* name, const std::string& prefix) {
    auto it = parent.FindMember(name);
    if (it != parent.MemberEnd() && !it->value.IsBool())
        wrongType(out, prefix + name, it->value, "a boolean", "false");
}

void text(Problems& out, const rapidjson::Value& parent, const char* name, const std::string& prefix) {
    auto it = parent.FindMember(name);
    if (it != parent.MemberEnd() && !it->value.IsString())
        wrongType(out, prefix + name, it->value, "a string", "\"\"");
}

// The length of items.<name> when it is a list of objects with the expected members, else 0.
int itemList(Problems& out, const rapidjson::Value& items, const char* name, bool named) {
    auto it = items.FindMember(name);
    if (it == items.MemberEnd()) return 0;
    const std::string path = std::string("items.") + name;
    if (!it->value.IsArray()) {
        wrongType(out, path, it->value, "an array", "an empty list");
        return 0;
    }
    int i = 0;
    for (const auto& entry : it->value.GetArray()) {
        const std::string at = path + "[" + std::to_string(i++) + "].";
        if (!entry.IsObject()) {
            // The trailing dot is dropped, so "items.balls[2]." is reported as "items.balls[2]".
            // Without the "].locked" tail such an entry does not count as overwritten.
            wrongType(out, at.substr(0, at.size() - 1), entry, "an object", "an unnamed, unlocked item");
            continue;
        }
        flag(out, entry, "locked", at);
        if (named) text(out, entry, "name", at);
    }
    // Entries reported above still count towards the length, so an index pointing at one of them
    // is not called past the end.
    return int(it->value.Size());
}

}  // namespace

namespace {

Problems gameData(const rapidjson::Value& root) {
    Problems out;
    if (!root.IsObject()) {
        // Added as a plain line with wrongType left false, so overwrittenWrongTypes() returns
        // nothing for a root that is not an object.
        out.push_back(std::string("the document is ") + kind(root) + ", not an object");
        return out;
    }
    flag(out, root, "sounds", "");
    flag(out, root, "tutorial_shown", "");
    // The last two are checked like the others but are not in kWritten, so a wrong type there is
    // listed without counting as overwritten.
    for (const char* name : {"coins", "score_best", "score_bonus", "score_bonus_current", "score_bonus_add",
                             "score_bonus_cap"}) {
        counter(out, root, name, "");
    }
    auto items = root.FindMember("items");
    if (items == root.MemberEnd()) return out;
    if (!items->value.IsObject()) {
        wrongType(out, "items", items->value, "an object", "no items");
        return out;
    }
    // Both lists are checked before the indices because their lengths are the limits passed to
    // counter() below.
    const int balls = itemList(out, items->value, "balls", false);
    const int clothes = itemList(out, items->value, "clothes", true);
    counter(out, items->value, "index_ball", "items.", balls);
    counter(out, items->value, "index_clothing", "items.", clothes);
    counter(out, items->value, "price", "items.");
    return out;
}

}  // namespace

std::vector<std::string> gameDataProblems(const rapidjson::Value& root) {
    return lines(gameData(root));
}

std::vector<std::string> overwrittenWrongTypes(const rapidjson::Value& root) {
    std::vector<std::string> out;
    // The loop binds to a data member of the returned temporary, which keeps the whole Problems
    // alive until the loop ends. Reaching the list through a getter that returns a reference would
    // not.
    for (const auto& p : gameData(root).list) {
        // Both tests are needed: "coins" holding -5 has the right type and is left out, and
        // "price" holding text is left out because its path is not a rewritten one.
        if (p.wrongType && overwritten(p.path)) out.push_back(p.line);
    }
    return out;
}

std::vector<std::string> keyValueProblems(const rapidjson::Value& root) {
    Problems out;
    if (!root.IsObject()) {
        out.push_back(std::string("the document is ") + kind(root) + ", not an object");
        return lines(out);
    }
    counter(out, root, "score_bonus_best", "");
    return lines(out);
}

}  // namespace save_schema
