// The layer a main-mode run is played on. Numbered platforms stand along the bottom of a map that
// is the camera: team-mates and opponents wait on them, the player holds to raise the pass angle and
// releases to throw, and the first figure whose catch zone the ball reaches catches it. A
// team-mate's catch scores the catcher's platform number, may earn a coin and moves the camera on;
// an opponent's catch or a ball that falls off the bottom ends the run.
//
// Platforms are generated endlessly ahead (seeded by the engine's random generator) and pooled:
// a pair that leaves on the left is re-dressed as the next new one. The owner creates the layer,
// sets its delegate, adds it and calls assemble() once per run. The flight's numbers are in
// pass_flight.h, the platform patterns in platform_patterns.h.
#pragma once

#include <string>
#include <vector>

#include "engine/core/vec2.h"
#include "engine/scene/layer.h"
#include "kit/store/secure_data_type.h"
#include "mainmode/layer_gameplay_delegate.h"
#include "mainmode/pass_flight.h"

namespace vrk {
class VRKNodeButton;
}

class LayerBackground;
class ObjectFootball;
class ObjectPlatform;
class ObjectPlayer;

class LayerGameplay : public eng::Layer {
  public:
    // A platform and the player standing on it; paired for life, also through recycling. The
    // nodes are children of the map.
    struct PLATFORM_CONFIG {
        ObjectPlatform* platform = nullptr;
        ObjectPlayer* player = nullptr;
    };

    // Tag of the help button (top left).
    static const int kHelpTag = 9987;
    // Map z-orders: platforms and players, the ball (and catch effects), coin texts and icons.
    static const int kPlatformZ = 10;
    static const int kFootballZ = 12;
    static const int kCoinZ = 150;

    ENG_CREATE_FUNC(LayerGameplay)
    void update(float dt) override;
    // Players and ball re-apply their skins, so a choice made in the shop shows on return.
    void onEnter() override;

    virtual void setLayerGameplayDelegate(LayerGameplayDelegate* delegate) {
        layerGameplayDelegate = delegate;
    }
    virtual LayerGameplayDelegate* getLayerGameplayDelegate() { return layerGameplayDelegate; }

    // Prepares a run on a freshly added layer. fromMenu: the camera starts zoomed on the first player
    // (zoomout() starts play); false starts play at once.
    void assemble(bool fromMenu);
    // Tops up the platforms until the rightmost one is beyond the right screen edge (with initial,
    // also until there are six). Called by assemble() and at the start of every frame.
    void assembleNewPlatform(bool initial);
    // The full-screen input button and the help button with their callbacks.
    void assembleInput();

    // Lazy getters: the first call creates and attaches the node.
    eng::Layer* getMap();
    LayerBackground* getBackground();
    ObjectFootball* getFootball();
    // The invisible full-screen button that takes the player's touch. The owner disables it while
    // the menu shows and after a loss.
    vrk::VRKNodeButton* getInput();

    // The three stages of the per-frame step, in this order.
    void updateMovement(float dt);
    void updatePlayers(float dt);
    void updateFootball(float dt);

    // One coin award shown at position (map space): tells the delegate, then "+1" and a coin rise.
    void coins(eng::Vec2 position);
    // From the menu view to the play view; input is enabled once the camera has arrived. Asks for
    // the tutorial the first time on a device.
    void zoomout();
    // Ends the run: the update stops and the delegate hears onGameplayLose(score), at once or, with
    // delayed, 0.75 s later (an interception plays out first).
    void lose(bool delayed);

    // State of the run, for the owner, tests and tools.
    int getScore() { return score.getInt(); }
    int getSkin() const { return skin; }
    float getAimAngle() const { return aimAngle; }
    eng::Vec2 getBallVelocity() const { return ballVelocity; }
    float getCheerClock() const { return cheerClock; }
    // The platforms in play, left to right, and the pool waiting for reuse.
    const std::vector<PLATFORM_CONFIG>& getPlatforms() const { return platforms; }
    const std::vector<PLATFORM_CONFIG>& getRecycledPlatforms() const { return recycledPlatforms; }
    // Platform and player holding the ball; both null while it flies.
    ObjectPlatform* getCurrentPlatform() const { return currentPlatform; }
    ObjectPlayer* getThrower() const { return thrower; }
    // True from the loss until the next assemble (the delegate may not have heard yet).
    bool getLost() const { return lost; }

  protected:
    LayerGameplay();

    // Input: finger down (aim), finger up inside or outside (pass), help released.
    void onPress();
    void onRelease();
    void onHelp();
    // Skeleton events of the thrower ("throw") and of the catcher's turn ("turn_start", "turn_end").
    void onThrowEvent(const std::string& name);
    void onTurnEvent(ObjectPlayer* catcher, const std::string& name);

    // Places one platform of the given kind; gap is a fraction of the map width from the previous
    // one (the placement cursor x advances), height a fraction of 0.625 of the map height.
    void placePlatform(bool enemy, float gap, float heightFactor, float& x);
    // Draws the player's figure upwards from its position, so it stands on its platform.
    void standOnFeet(ObjectPlayer* player);
    // Moves the pair at index to the pool when it has left the screen on the left.
    bool retirePlatform(size_t index);
    // catcher, standing on platform, catches the ball with the given catch.
    void catchBall(ObjectPlatform* platform, ObjectPlayer* catcher, pass_flight::Catch kind);
    // The burst where a team-mate caught the ball, catcher's height x 0.4 tall.
    void showCatchEffect(ObjectPlayer* catcher);
    // Where the ball rides while held: the thrower's hand bone, in the ball's parent's space.
    void placeBallInHand();
    // The map's x at which the anchor platform column starts (W x 0.5 - N x 0.35).
    float restingMapX();

    std::vector<PLATFORM_CONFIG> platforms;
    std::vector<PLATFORM_CONFIG> recycledPlatforms;
    ObjectPlatform* currentPlatform = nullptr;
    ObjectPlayer* thrower = nullptr;
    float aimAngle = 0.f;
    eng::Vec2 ballVelocity;
    float cheerClock = 0.f;
    float lastMapX = 0.f;
    int skin = 0;
    eng::Vec2 ballPreviousPosition;
    eng::Vec2 ballPosition;
    eng::Layer* map = nullptr;
    LayerBackground* background = nullptr;
    ObjectFootball* football = nullptr;
    vrk::VRKSecureDataType score;
    LayerGameplayDelegate* layerGameplayDelegate = nullptr;
    vrk::VRKNodeButton* input = nullptr;
    bool lost = false;
};
