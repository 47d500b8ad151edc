/*
 * Computes from a run's score both what the bar shows and what is saved.
 */
#include "screens/bonus_progress.h"

BonusProgress bookBonus(int score, int target, int progress, int add, int cap) {
    BonusProgress p;
    p.previousTarget = p.shownTarget = p.storedTarget = target;
    p.previousProgress = p.shownProgress = progress;
    // With target 10, progress 7 and score 5 the bar shows 10 of 10, while progress 0 and target
    // 10 + add are stored.
    if (score + progress >= target) {
        p.shownProgress = target;
        p.storedTarget = target + add > cap ? cap : target + add;
        p.storedProgress = 0;
    } else {
        p.shownProgress = p.storedProgress = score + progress;
    }
    return p;
}

float bonusFraction(int progress, int target) {
    return target > 0 ? float(progress) / float(target) : 0.f;
}
