// The skeleton node inside the engine: where its counter-clockwise skeleton meets the engine's
// clockwise node rotation.
#include "skeleton/skeleton_animation.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/render/renderer.h"
#include "support/stage.h"

namespace {

class QuadCapture : public eng::Renderer {
  public:
    void beginFrame(const eng::Size&, const eng::Color4B&) override {}
    void endFrame() override {}
    void drawTexturedQuad(const eng::TexturedQuad& q) override { quads.push_back(q); }
    void drawFilledRect(const eng::FilledRect&) override {}
    void drawText(const eng::TextDraw&) override {}
    void pushScissor(const eng::Rect&) override {}
    void popScissor() override {}
    void pushTarget(eng::Texture2D*, bool, const eng::Color4B&) override {}
    void popTarget() override {}
    std::vector<eng::TexturedQuad> quads;
};

}  // namespace

TEST(SkeletonAnimation, NodeRotationTurnsTheSkeletonClockwiseAsAnyNode) {
    Stage stage;
    auto* player =
        skel::SkeletonAnimation::createWithJsonFile("files/animations/player.json", "player.atlas");
    ASSERT_FALSE(player->isEmpty());
    player->setPosition(100, 200);
    player->setRotation(90.f);  // engine degrees: clockwise on screen
    player->update(0.f);

    // The hand bone's own x axis, counter-clockwise in skeleton space, read back unchanged.
    skel::Bone* hand = player->findBone("football2");
    float handX = hand->getWorldX(), handY = hand->getWorldY();

    QuadCapture capture;
    player->draw(&capture, player->getNodeToParentTransform(), 0);
    ASSERT_FALSE(capture.quads.empty());
    // Turning (x, y) a quarter clockwise gives (y, -x): the first slot's quad lands there.
    const skel::Slot* first = player->getSkeleton().getDrawOrder()[0];
    float v[8];
    ASSERT_TRUE(player->getSkeleton().computeWorldVertices(*first, v));
    for (int k = 0; k < 4; ++k) {
        EXPECT_NEAR(capture.quads[0].pos[k].x, 100 + v[2 * k + 1], 1e-3) << k;
        EXPECT_NEAR(capture.quads[0].pos[k].y, 200 - v[2 * k], 1e-3) << k;
    }
    eng::Vec2 handOnScreen = player->getNodeToParentTransform().apply(eng::Vec2(handX, handY));
    EXPECT_NEAR(handOnScreen.x, 100 + handY, 1e-3);
    EXPECT_NEAR(handOnScreen.y, 200 - handX, 1e-3);

    // The bounding box turns the same way: a figure taller than wide lies on its side.
    eng::Rect upright = player->getSkeletonBounds();
    eng::Rect box = player->getBoundingBox();
    EXPECT_NEAR(box.size.width, upright.size.height, 1e-3);
    EXPECT_NEAR(box.size.height, upright.size.width, 1e-3);
    EXPECT_NEAR(box.origin.x, 100 + upright.origin.y, 1e-3);
    EXPECT_NEAR(box.origin.y, 200 - upright.origin.x - upright.size.width, 1e-3);
}
