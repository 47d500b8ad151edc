// One pillar of the main mode: a plain column in the skin's body colour, dressed with a grass
// band, a pattern strip, a top cap and its number. The platform of the best score wears a crown;
// platforms beyond it have gold numbers. Pooled by the gameplay layer: assemble() re-dresses it.
#pragma once

#include "engine/scene/sprite.h"

class ObjectPlatform : public eng::Sprite {
  public:
    // Child tags, so tests and the gameplay layer can find the dressing.
    static const int kGrassTag = 1;
    static const int kPatternTag = 2;
    static const int kTopTag = 3;
    static const int kLabelTag = 4;
    static const int kCrownTag = 5;

    ENG_CREATE_FUNC(ObjectPlatform)

    virtual void setPlatformIndex(int index) { platformIndex = index; }
    virtual int getPlatformIndex() { return platformIndex; }
    // Colour scheme 0..3; anything else looks like 0.
    virtual void setPlatformSkin(int skin) { platformSkin = skin; }
    virtual int getPlatformSkin() { return platformSkin; }
    // 1 when an opponent stands on it (red grass and cap).
    virtual void setPlatformFriend(int isEnemy) { platformFriend = isEnemy; }
    virtual int getPlatformFriend() { return platformFriend; }

    // (Re)builds the look from the members; call after adding it to the map. heightFactor is the
    // column's height as a fraction of 0.625 of the parent's height. firstPlatform changes nothing.
    void assemble(float heightFactor, bool firstPlatform);

    struct Colors {
        eng::Color3B body;
        eng::Color3B grass;  // grass band and top cap
        eng::Color3B pattern;
    };
    static Colors colorsFor(int skin, int isEnemy);

  protected:
    ObjectPlatform() = default;

    int platformIndex = 0;
    int platformSkin = 0;
    int platformFriend = 0;
};
