#include "fieldgoal/effects.h"

#include <string>

#include "analytics/analytics.h"

void logAttemptOver(int goals) {
    analytics::logEvent("GAME_OVER", "SCORE", std::to_string(goals), 0);
}
