// One football player: a team-mate or opponent on a platform, the kicker of the field-goal games,
// the model of the shop. The figure is a skeleton played by the skeleton runtime; the player itself
// is an invisible box of the figure's setup-pose size carrying it, so it is positioned, scaled and
// measured like any sprite. The five flags are read and written by the main mode's turn loop.
#pragma once

#include <functional>
#include <string>

#include "engine/core/vec2.h"
#include "engine/scene/sprite.h"

namespace skel {
class SkeletonAnimation;
}

class ObjectPlayer : public eng::Sprite {
  public:
    using EventCallback = std::function<void(const std::string& name)>;

    ENG_CREATE_FUNC(ObjectPlayer)

    virtual void setPlayerFriendly(bool friendly) { playerFriendly = friendly; }
    virtual bool getPlayerFriendly() { return playerFriendly; }
    virtual void setPlayerCatching(bool catching) { playerCatching = catching; }
    virtual bool getPlayerCatching() { return playerCatching; }
    virtual void setPlayerCatchingAnimated(bool animated) { playerCatchingAnimated = animated; }
    virtual bool getPlayerCatchingAnimated() { return playerCatchingAnimated; }
    virtual void setPlayerIdling(bool idling) { playerIdling = idling; }
    virtual bool getPlayerIdling() { return playerIdling; }
    virtual void setPlayerOutfitting(bool outfitting) { playerOutfitting = outfitting; }
    virtual bool getPlayerOutfitting() { return playerOutfitting; }

    // The figure, created on the first call; a child of the player.
    skel::SkeletonAnimation* getSpine();

    // Loads the skeleton, sets the animation mixes and scales the player to 0.09 of the parent's
    // height in width. Once, after adding the player.
    void assemble();
    // Outfit (or the opponent's "enemy" set) and ball from the game data. After setPlayerFriendly,
    // and again whenever the shop's selection may have changed.
    void assembleSkin();
    // The endless idle loop, with or without the ball; immediately replaces what plays, otherwise
    // it starts when the current animation ends.
    void assembleIdle(bool withBall, bool immediately);
    // A short outfit animation (the special one for a new item); ignored while one is playing.
    void assembleOutfit(bool special);

    // Track 0 of the figure, the only track the game uses.
    void setAnimation(const std::string& name, bool loop);
    void addAnimation(const std::string& name, bool loop, float delay);
    // Name of the animation playing on track 0, or "".
    std::string getAnimation();
    // Replaces the listener for the skeleton's events ("kick", "spawn", "ready", "throw", ...).
    void setEventListener(const EventCallback& listener);
    // Replaces the listener called whenever an animation completes.
    void setCompleteListener(const std::function<void()>& listener);
    // World position of a bone as of the last skeleton update; false when the skeleton lacks it.
    bool getBoneWorldPosition(const std::string& bone, eng::Vec2* world);
    // Sets a bone's local rotation (degrees); shows at the next update.
    void setBoneRotation(const std::string& bone, float degrees);

  protected:
    ObjectPlayer() = default;

    // The idle step, run each time an animation completes.
    void idleStep(bool withBall);

    skel::SkeletonAnimation* spine = nullptr;
    bool playerFriendly = false;
    bool playerCatching = false;
    bool playerCatchingAnimated = false;
    bool playerIdling = false;
    bool playerOutfitting = false;
};
