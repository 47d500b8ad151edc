// The timed field-goal game: the kicker on the left, a goal floating on the right, 30 seconds of
// play from the first press. Hold the screen to raise the kick angle, release to kick; every ball
// through the goal's scoring window is a goal worth 5 coins, credited and saved at once.
//
// Build it with createScene() (an engine scene holding an assembled SceneBonus as its content
// layer). Nothing moves and the clock does not run until the first press. The ball's flight is in
// ball_flight.h, the end panel in end_panel.h.
#pragma once

#include <string>
#include <vector>

#include "engine/core/rect.h"
#include "engine/scene/layer.h"
#include "gameplay/object_football.h"
#include "kit/store/secure_data_type.h"

namespace eng {
class Label;
class Scene;
}  // namespace eng

namespace vrk {
class VRKNodeButton;
}

class LayerBackground;
class LayerCoins;
class ObjectBoard;
class ObjectGoal;
class ObjectPlayer;

class SceneBonus : public eng::Layer {
  public:
    // Tag of the front post, which follows the goal.
    static const int kFrontPostTag = 11345;
    static constexpr float kPlayTime = 30.f;

    // One ball on the field. A ball with vx and vy both 0 has not been kicked yet.
    struct Ball {
        ObjectFootball* ball = nullptr;
        float vx = 0.f;  // units per second
        float vy = 0.f;
        float angle = 10.f;  // degrees; grows while the screen is held
    };

    ENG_CREATE_FUNC(SceneBonus)
    // An engine scene holding a fresh, assembled SceneBonus.
    static eng::Scene* createScene();
    void update(float dt) override;

    // Builds the whole screen; once, after creation.
    virtual void assemble();

    LayerBackground* getBackground();
    LayerCoins* getCoins();
    ObjectBoard* getBoard();
    ObjectGoal* getGoal();
    ObjectPlayer* getPlayer();
    vrk::VRKNodeButton* getInput();
    // Creates the hint if there is none; see getTapShown().
    eng::Label* getTap();

    void spawnBall();
    // A goal's coins: the sound, the coins flying to the counter and the floating reward.
    void spawnCoins();
    void assembleEnd();

    // The parts of the per-frame step, in the order it calls them.
    virtual void updateTime(float dt);
    void updateGoal(float dt);
    void updateMovement(float dt);
    virtual void updateFootball(float dt);

    // The rectangle of the goal that a ball must touch to score, in the scene's space.
    eng::Rect getScoringWindow();

    // State, for the owner's tests and tools.
    int getGoals() { return goals.getInt(); }
    int getCoinsWon() { return coins.getInt(); }
    float getTimeLeft() const { return timeLeft; }
    bool getEnded() const { return ended; }
    bool getCanKick() const { return canKick; }
    const std::vector<Ball>& getBalls() const { return balls; }
    ObjectFootball* getCurrentBall() const { return currentBall; }
    // The hint if it is still shown; null once it has been faded out.
    eng::Label* getTapShown() const { return tap; }

  protected:
    SceneBonus() = default;

    // Input callbacks.
    void startAiming();
    void kick();
    // The kicker's skeleton events: "kick", "spawn", "ready".
    void onSkeletonEvent(const std::string& name);
    // Hides and removes the tap hint, if it is still shown.
    void hideTap();

    // What a goal does to the score and the board (the timed game: +1 goal, +5 coins).
    virtual void countGoal();
    // The coins one goal earns.
    virtual int coinsPerGoal() const { return 5; }
    // A ball left the screen without scoring. True keeps it where it is (the attempt is over).
    virtual bool onBallMissed(Ball& entry);
    // The floating reward text over the goal ("+5").
    void showReward(const char* text);
    // Moves the goal to a new random height, shortly after a goal.
    void moveGoal();

    void assembleEndPanel();
    // The scoreboard's two legs, standing on the field behind the turf.
    void assembleBoardLegs();
    void onHome();
    void onReplay();

    vrk::VRKSecureDataType goals;
    vrk::VRKSecureDataType coins;
    float timeLeft = kPlayTime;
    bool ended = false;
    bool canKick = true;
    std::vector<Ball> balls;
    ObjectFootball* currentBall = nullptr;
    vrk::VRKNodeButton* input = nullptr;
    LayerBackground* background = nullptr;
    LayerCoins* coinCounter = nullptr;
    ObjectBoard* board = nullptr;
    ObjectGoal* goal = nullptr;
    ObjectPlayer* player = nullptr;
    eng::Label* tap = nullptr;
};
