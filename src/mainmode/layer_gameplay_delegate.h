// What the main mode's run reports to the screen that owns it: the end of the run, a request for
// the tutorial and each coin award. A pure interface held as a non-owning pointer; the owner
// outlives the layer, so it is never deleted through this type.
#pragma once

class LayerGameplayDelegate {
  public:
    // Once per run, with the number of the last platform a team-mate caught on (0 if none).
    virtual void onGameplayLose(int score) = 0;
    // Play started before the tutorial was ever shown, or the help button was released.
    virtual void onGameplayTutorial() = 0;
    // One coin was earned; the owner books it (before the "+1" shows).
    virtual void onGameplayCoins() = 0;

  protected:
    ~LayerGameplayDelegate() = default;
};
