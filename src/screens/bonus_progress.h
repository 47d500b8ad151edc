// How a run's score is booked into the progress toward the next field-goal bonus. Pure, so the
// game-over screen's table of cases is tested without a screen.
#pragma once

struct BonusProgress {
    // What the bar starts from and animates to; the target shown never changes.
    int previousTarget = 0;
    int previousProgress = 0;
    int shownTarget = 0;
    int shownProgress = 0;
    // What the game data holds afterwards ("score_bonus", "score_bonus_current").
    int storedTarget = 0;
    int storedProgress = 0;

    // The run completed the bar: the screen offers the bonus.
    bool earned() const { return shownProgress == shownTarget; }
};

// Reaching the target (or passing it) earns the bonus: the stored progress restarts at 0, points
// beyond the target are not carried over, and the target grows by add but never beyond cap.
BonusProgress bookBonus(int score, int target, int progress, int add, int cap);

// Where on the bar a progress sits, 0 at the line's left edge; 0 for a target that is not positive
// (a save edited by hand), rather than dividing by it.
float bonusFraction(int progress, int target);
