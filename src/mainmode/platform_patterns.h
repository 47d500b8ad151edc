// Where the main mode's next platforms go: the opening pair of a run and the five patterns that
// follow it, as draws from the engine's shared generator. A pattern is one to three platforms,
// left to right; an opponent's platform always stands between two team-mates', a little taller
// than the first, so a pass has to clear the opponent's hands. The run never gets harder.
#pragma once

#include <vector>

namespace platform_patterns {

struct Placement {
    bool enemy = false;        // an opponent stands on it
    float gap = 0.f;           // from the previous platform's centre, a fraction of the map width
    float heightFactor = 0.f;  // the column is 0.625 x this of the map's height
};

// Pattern 0, a single team-mate, is drawn six times in ten; the others one in ten each.
constexpr int kPatternCount = 5;

// The first two platforms of a run: the thrower's at gap 0 and height 0.55, then a team-mate's.
std::vector<Placement> opening();
// Draws a pattern by its weight and then its numbers; empty when the draw gives no pattern.
std::vector<Placement> next();
// The platforms of pattern index (0..4), drawing only its numbers.
std::vector<Placement> pattern(int index);

}  // namespace platform_patterns
