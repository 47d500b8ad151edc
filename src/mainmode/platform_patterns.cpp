/*
 * Builds lists of platform placements from random draws, as fractions that the caller scales. A
 * weighted draw in next picks an index and pattern turns it into platforms, while opening makes
 * the fixed start of a run.
 */
#include "mainmode/platform_patterns.h"

#include "engine/platform/random.h"
#include "kit/util/random.h"

namespace platform_patterns {

namespace {

float draw(float from, float to) {
    return eng::random(from, to);
}

// The numbers are drawn in the order they are listed: the pattern's own draws first, then each
// platform's gap before its height.
Placement team(float gap, float height) {
    return {false, gap, height};
}
Placement enemy(float gap, float height) {
    return {true, gap, height};
}

}  // namespace

std::vector<Placement> opening() {
    std::vector<Placement> out;
    out.push_back(team(0.f, 0.55f));
    // Drawn in its own statement because C++ leaves the order of evaluating arguments open; two
    // draws inside one call could swap gap and height.
    const float gap = draw(0.4f, 0.6f);
    out.push_back(team(gap, draw(0.45f, 0.6f)));
    return out;
}

std::vector<Placement> next() {
    static const std::vector<double> weights = {0.6, 0.1, 0.1, 0.1, 0.1};
    return pattern(vrk::chance(weights));
}

std::vector<Placement> pattern(int index) {
    std::vector<Placement> out;
    switch (index) {
        case 0: {
            const float gap = draw(0.4f, 0.7f);
            out.push_back(team(gap, draw(0.55f, 0.75f)));
            break;
        }
        case 1: {
            const float h = draw(0.5f, 0.6f);
            const float d1 = draw(0.4f, 0.42f);
            out.push_back(team(draw(0.45f, 0.7f), h));
            out.push_back(team(draw(0.45f, 0.55f), h + d1));
            break;
        }
        case 2: {
            // Both team-mates share h and the opponent stands 0.05 above them.
            const float h = draw(0.65f, 0.8f);
            out.push_back(team(0.6f, h));
            out.push_back(enemy(draw(0.3f, 0.4f), h + 0.05f));
            out.push_back(team(draw(0.35f, 0.4f), h));
            break;
        }
        case 3: {
            const float h = draw(0.55f, 0.7f);
            // d1 ends where d2 begins, so the three heights never step down from left to right.
            const float d1 = draw(0.05f, 0.1f);
            const float d2 = draw(0.1f, 0.15f);
            out.push_back(team(draw(0.35f, 0.5f), h));
            out.push_back(enemy(draw(0.3f, 0.4f), h + d1));
            out.push_back(team(draw(0.25f, 0.35f), h + d2));
            break;
        }
        case 4: {
            const float h = draw(0.55f, 0.6f);
            // Two independent draws, so the far team-mate can stand above or below the opponent: h
            // 0.55, d1 0.3 and d2 0.2 give 0.55, 0.85 and 0.75.
            const float d1 = draw(0.2f, 0.35f);
            const float d2 = draw(0.2f, 0.35f);
            out.push_back(team(draw(0.4f, 0.6f), h));
            out.push_back(enemy(draw(0.3f, 0.4f), h + d1));
            out.push_back(team(draw(0.3f, 0.35f), h + d2));
            break;
        }
        default:
            // An index outside 0 to 4 draws nothing and yields an empty list.
            break;
    }
    return out;
}

}  // namespace platform_patterns
