// The shop drawn through the real renderer at three frame sizes, as a player sees it, into
// <build>/screenshots/ (shop_<screen>_<W>x<H>.png), with the checks that keep its pieces apart.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "gameplay/layer_coins.h"
#include "kit/nodes/node_button.h"
#include "shop/layer_scroll_social.h"
#include "shop/shop_stage.h"

namespace {

// Runs the shop test once per frame size. The size from GetParam() goes to ShopTest in the
// constructor, so the stage already has the right dimensions when the test body starts.
class ShopScreens : public ShopTest, public ::testing::WithParamInterface<eng::Size> {
  protected:
    ShopScreens() : ShopTest(GetParam()) {}
    // The frame size is part of the file name, so the runs don't overwrite each other: "lists" at
    // 540 by 960 gives shop_lists_540x960.png. A failed ASSERT here leaves shoot() only; the
    // calling test goes on.
    void shoot(const std::string& screen) {
        const std::string name = "shop_" + screen + "_" + std::to_string(int(GetParam().width)) + "x" +
                                 std::to_string(int(GetParam().height)) + ".png";
        const std::string path = game.stage.screenshot(name);
        ASSERT_FALSE(path.empty()) << name;
        EXPECT_TRUE(std::filesystem::exists(path)) << path;
    }
    // getBoundingBox() is in the parent's space, so the parent converts the origin and the node
    // must have one. The size is taken over unconverted, which fits only while no ancestor scales
    // or turns the node.
    static eng::Rect worldBox(eng::Node* node) {
        const eng::Rect box = node->getBoundingBox();
        const eng::Vec2 low = node->getParent()->convertToWorldSpace(box.origin);
        return eng::Rect(low.x, low.y, box.size.width, box.size.height);
    }
};

TEST_P(ShopScreens, ShopPurchaseAndSocialPanelKeepTheirPiecesApart) {
    const eng::Rect frame(0.f, 0.f, GetParam().width, GetParam().height);
    game.data()->setInt("coins", 300);
    SceneShop* s = openPushed();
    shoot("lists");
    const eng::Rect preview = worldBox(s->getPlayer());
    const eng::Rect lists = worldBox(s->getScrollBalls()).unionWithRect(worldBox(s->getScrollClothes()));
    for (const eng::Rect& r :
         {preview, lists, worldBox(s->getButtonBack()), worldBox(s->getCoins()->getButtonCoins())}) {
        EXPECT_TRUE(frame.containsPoint(r.origin) &&
                    frame.containsPoint(eng::Vec2(r.getMaxX(), r.getMaxY())));
    }
    // World y grows upward, so this puts the preview above both lists; touching edges still pass.
    EXPECT_GE(preview.getMinY(), lists.getMaxY());
    EXPECT_FALSE(preview.intersectsRect(worldBox(s->getButtonBack())));
    EXPECT_FALSE(preview.intersectsRect(worldBox(s->getCoins()->getButtonCoins())));
    // The top line shows teal beyond the grass.
    const eng::Color4B line =
        game.stage.pixelAt(frame.getMidX() + frame.size.height * 0.22f, frame.size.height * 0.785f);
    // Both sample offsets scale with the frame height: at 1080 by 1920 the pixel is near (962,
    // 1507). A channel may be off by 8, so red passes from 33 to 49.
    EXPECT_NEAR(line.r, 41, 8);
    EXPECT_NEAR(line.g, 79, 8);
    EXPECT_NEAR(line.b, 81, 8);

    tapCell(outfit(2));
    game.stage.advance(0.15f);
    shoot("bought");
    tapCell(ball(1));
    game.stage.advance(0.3f);
    LayerScrollSocial* panel = s->getSocialShown();
    ASSERT_NE(panel, nullptr);
    shoot("social");
    const eng::Rect popup = worldBox(panel->getPopup());
    EXPECT_TRUE(frame.containsPoint(popup.origin) &&
                frame.containsPoint(eng::Vec2(popup.getMaxX(), popup.getMaxY())));
    EXPECT_TRUE(popup.containsPoint(worldCentre(panel->getButtonGoTo())));
}

INSTANTIATE_TEST_SUITE_P(Sizes, ShopScreens,
                         ::testing::Values(eng::Size(540.f, 960.f), eng::Size(1080.f, 1920.f),
                                           eng::Size(1280.f, 720.f)),
                         [](const auto& info) {
                             // gtest takes only letters, digits and underscores in a test name, so
                             // the float sizes are cut to int: "540x960".
                             return std::to_string(int(info.param.width)) + "x" +
                                    std::to_string(int(info.param.height));
                         });

}  // namespace
