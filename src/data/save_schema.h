// What the game expects of the members its two saves hold, so tools and loaders can say which
// values the game would read as something else (a number written as text, a negative balance, an
// index past its list) instead of letting them turn silently into 0 or a stray picture.
#pragma once

#include <rapidjson/document.h>

#include <string>
#include <vector>

namespace save_schema {

// One line per member of the game-data document that is present but has the wrong type or is out
// of range, e.g. "coins: a string (\"lots\"), the game reads it as 0". Missing members are not
// listed: the game reads those as false or 0 by design.
std::vector<std::string> gameDataProblems(const rapidjson::Value& root);
// The problems of gameDataProblems that are a member of the wrong type which the game writes back
// in place ("coins", "sounds", "locked", ...): what the next save would replace for good.
std::vector<std::string> overwrittenWrongTypes(const rapidjson::Value& root);
// The same for the key-value save ("score_bonus_best").
std::vector<std::string> keyValueProblems(const rapidjson::Value& root);

}  // namespace save_schema
