// The scenery behind the main mode, the field-goal games and the shop: a fixed sky and up to four
// bands of tiles that scroll at different speeds when the camera moves (parallax). Every frame each
// band drops tiles that left on the left and appends new ones on the right, so it stays filled.
// State = how many bands (0: band 0; 1: bands 0-1; 2: bands 0-2; 3: all; other: sky only);
// skin = the artwork set, put into every image name.
// The sky is drawn only above the rows where band 0 paints the whole width fully opaque: on a
// machine without a GPU every pixel costs, and those sky pixels would all be painted over.
#pragma once

#include <vector>

#include "engine/scene/layer.h"

namespace eng {
class Sprite;
}

class LayerBackground : public eng::Layer {
  public:
    static const int kBandCount = 4;
    static const int kSkyTag = 1;

    ENG_CREATE_FUNC(LayerBackground)
    void update(float dt) override;

    virtual void setBackgroundState(int state) { backgroundState = state; }
    virtual int getBackgroundState() { return backgroundState; }
    virtual void setBackgroundSkin(int skin) { backgroundSkin = skin; }
    virtual int getBackgroundSkin() { return backgroundSkin; }

    // Builds the sky and fills the bands in use, then updates itself every frame.
    void assemble();
    // The camera moved right by distance: each band shifts left by distance x its parallax factor.
    void move(float distance);

    // The tiles of band 0..3, left to right.
    const std::vector<eng::Sprite*>& getBandTiles(int band) const;
    bool isBandInUse(int band) const;
    // World y below which band 0 paints every pixel of the screen's width fully opaque, with a
    // margin for the linear filter; 0 when it does not cover the width (mid-shift, hidden, faded).
    float getOpaqueGroundTop() const;
    // Hiding the sky behind the ground (on by default, for every background); off to compare.
    static void setSkyHiddenBehindGround(bool hidden);

  protected:
    LayerBackground() = default;

    std::vector<eng::Sprite*>& tiles(int band);
    // Appends tiles to the band until its last tile reaches the right edge of the screen.
    void fillBand(int band);
    // One tile more at the right end; false when the band already reaches the right edge.
    bool appendTile(int band);

    std::vector<eng::Sprite*> band3Tiles;
    std::vector<eng::Sprite*> band2Tiles;
    std::vector<eng::Sprite*> band1Tiles;
    std::vector<eng::Sprite*> band0Tiles;
    int backgroundState = 0;
    int backgroundSkin = 0;
};
