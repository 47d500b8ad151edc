/*
 * Checks the shop's social pop-up alone on an empty layer: what it shows for each network, where
 * its parts sit, how it dims the screen and which callback each button fires. The fixture opens a
 * panel and hooks both callbacks to a shared list of calls, so a test taps the buttons and then
 * compares that list, order included.
 */
#include "shop/layer_scroll_social.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/nodes/node_button.h"
#include "screenkit/palette.h"
#include "screens/screens_stage.h"

namespace {

const float W = 1080.f;
const float H = 1920.f;

class SocialPanelTest : public ::testing::Test {
  protected:
    // Each call starts from a new empty layer, so panels do not pile up over one another. The
    // panel is in the tree before assemble, and one frame is stepped before a test looks at it.
    LayerScrollSocial* open(int network) {
        eng::Layer* layer = game.runEmptyLayer();
        LayerScrollSocial* panel = LayerScrollSocial::create();
        layer->addChild(panel);
        panel->assemble(network);
        panel->setOnBack([this] { calls.push_back("back"); });
        panel->setOnLock([this] { calls.push_back("lock"); });
        game.stage.step();
        return panel;
    }
    // The pop-up's sprites that are not buttons, by image.
    static std::vector<std::string> pictures(LayerScrollSocial* panel) {
        std::vector<std::string> found;
        for (eng::Node* child : panel->getPopup()->getChildren()) {
            auto* s = dynamic_cast<eng::Sprite*>(child);
            // A button is a sprite as well, so it has to be sorted out by its own type; sprites
            // without a texture have no path to report.
            if (!s || dynamic_cast<vrk::VRKNodeButton*>(child) || !s->getTexture()) continue;
            const std::string& path = s->getTexture()->getPath();
            // Keeps the path from its last "shop/" on, so the folder the resources lie in does not
            // matter. Each picture must have that part in its path, since substr throws when rfind
            // finds nothing.
            found.push_back(path.substr(path.rfind("shop/")));
        }
        return found;
    }

    GameStage game;
    std::vector<std::string> calls;
};

TEST_F(SocialPanelTest, EachNetworkShowsItsPictureGoToButtonAndCaption) {
    const struct {
        int network;
        std::vector<std::string> pictures;
        const char* goTo;
    } cases[] = {
        {LayerScrollSocial::NETWORK_FACEBOOK,
         {"shop/locked_facebook.png", "shop/social_like.png"},
         "buttons/button_go_to_facebook.png"},
        {LayerScrollSocial::NETWORK_TWITTER,
         {"shop/locked_twitter.png", "shop/social_follow.png"},
         "buttons/button_go_to_twitter.png"},
        {7, {}, nullptr},
    };
    // Network 7 is neither of the two known ones: the panel still opens with its pop-up and close
    // button, but has no pictures and no go-to button.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.network);
        LayerScrollSocial* panel = open(c.network);
        EXPECT_EQ(panel->getContentSize(), eng::Size(W, H));
        EXPECT_EQ(pictures(panel), c.pictures);
        if (c.goTo) {
            ASSERT_NE(panel->getButtonGoTo(), nullptr);
            EXPECT_TRUE(showsImage(panel->getButtonGoTo(), c.goTo));
        } else {
            EXPECT_EQ(panel->getButtonGoTo(), nullptr);
        }
        EXPECT_TRUE(showsImage(panel->getPopup(), "shop/popup.png"));
        // 0.275 of the screen height is 528 points.
        EXPECT_NEAR(panel->getPopup()->getBoundingBox().size.height, H * 0.275f, 0.01f);
        EXPECT_EQ(panel->getPopup()->getPosition(), eng::Vec2(W * 0.5f, H * 0.5f));
        // The close button sits on the pop-up's top-right corner.
        const eng::Size p = panel->getPopup()->getContentSize();
        EXPECT_TRUE(showsImage(panel->getButtonClose(), "buttons/button_close.png"));
        EXPECT_EQ(panel->getButtonClose()->getPosition(),
                  eng::Vec2(p.width - p.height * 0.025f, p.height * 0.975f));
        EXPECT_EQ(panel->getBlocker()->getContentSize(), eng::Size(W, H));
    }
    // The dimmer: teal at three quarters over the empty (black) screen.
    const eng::Color4B c = game.stage.pixelAt(20.f, 20.f);
    // An opacity of 191 out of 255 is about three quarters, and black adds nothing to the mix. The
    // pixel is near a corner, well away from the pop-up.
    EXPECT_NEAR(c.r, screenkit::kTeal.r * 191 / 255, 3);
    EXPECT_NEAR(c.g, screenkit::kTeal.g * 191 / 255, 3);
    EXPECT_NEAR(c.b, screenkit::kTeal.b * 191 / 255, 3);
}

TEST_F(SocialPanelTest, GoToLocksCloseGoesBackAndNeitherMakesASoundOrALogLine) {
    LayerScrollSocial* panel = open(LayerScrollSocial::NETWORK_TWITTER);
    game.stage.audio().clear();
    game.stage.clearLog();
    // The callbacks here only record, so the panel stays up after the first tap and the close
    // button can still be tapped. The third tap, on the pop-up itself, must add no call.
    tapNode(game.stage, panel->getButtonGoTo());
    tapNode(game.stage, panel->getButtonClose());
    tapNode(game.stage, panel->getPopup());
    game.stage.step();
    EXPECT_EQ(calls, (std::vector<std::string>{"lock", "back"}));
    EXPECT_TRUE(game.stage.audio().played().empty());
    EXPECT_TRUE(game.stage.log().empty());
    EXPECT_TRUE(game.stage.http().requests().empty());
}

}  // namespace
