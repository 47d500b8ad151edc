/*
 * Drives the shop scene like a player and checks the layout, the cells, the preview player,
 * buying, the social entries, scrolling and the ways out. Most tests first set up the game data,
 * then open the shop, since the cells are built from that data, and then tap cells and compare
 * three places: the data in memory, the file on disk and what the scene shows. Cell pointers tell
 * a rebuilt list from one changed in place. Two parameterised fixtures repeat the social tests for
 * both lists and the leaving tests for button and key.
 */
#include "shop/scene_shop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/scene/label.h"
#include "engine/scene/scene.h"
#include "fieldgoal/scene_bonus.h"
#include "fieldgoal/scene_bonus_no_timer.h"
#include "gameplay/layer_background.h"
#include "gameplay/layer_coins.h"
#include "kit/nodes/node_button.h"
#include "kit/nodes/node_spine.h"
#include "mainmode/layer_gameplay.h"
#include "screenkit/palette.h"
#include "screens/layer_menu.h"
#include "screens/scene_main.h"
#include "shop/layer_scroll_social.h"
#include "shop/shop_stage.h"
#include "ui/sp_collection_view.h"

namespace {

using Key = eng::EventKeyboard::KeyCode;
using Cell = ObjectScrollCellBase;

const float W = 1080.f;
const float H = 1920.f;
const std::string kClick = "sounds/button_click.mp3";
const std::string kBuy = "sounds/buy.mp3";

// Looks through the sounds recorded since the last clear(), so a test that cares about one action
// clears the record just before it.
bool played(Stage& stage, const std::string& sound) {
    for (const std::string& s : stage.audio().played()) {
        if (s == sound) return true;
    }
    return false;
}

// Compares origin and size with a small tolerance, because the expected values are products of
// float fractions.
void expectRect(const eng::Rect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.origin.x, x, 0.01f);
    EXPECT_NEAR(r.origin.y, y, 0.01f);
    EXPECT_NEAR(r.size.width, w, 0.01f);
    EXPECT_NEAR(r.size.height, h, 0.01f);
}

TEST_F(ShopTest, ListsHangFromTheCentreLineUnderTheLinesAndTheGrass) {
    SceneShop* s = openPushed();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getTag(), screenkit::kContentTag);
    // With H = 1920 a list is 384 wide and 1344 high, from y 163.2 to 1507.2. The balls take x 540
    // to 924 and the outfits 156 to 540, so they meet at the centre line.
    expectRect(s->getScrollBalls()->getBoundingBox(), W * 0.5f, H * 0.085f, H * 0.2f, H * 0.7f);
    expectRect(s->getScrollClothes()->getBoundingBox(), W * 0.5f - H * 0.2f, H * 0.085f, H * 0.2f, H * 0.7f);
    // The lines reach a little beyond both lists.
    expectRect(s->getLineTop()->getBoundingBox(), W * 0.5f - H * 0.2375f, H * 0.784f, H * 0.475f, H * 0.002f);
    expectRect(s->getLineBottom()->getBoundingBox(), W * 0.5f - H * 0.2375f, H * 0.084f, H * 0.475f,
               H * 0.002f);
    expectRect(s->getDivider()->getBoundingBox(), W * 0.5f - H * 0.001f, H * 0.085f, H * 0.002f, H * 0.7f);
    for (eng::Sprite* line : {s->getLineTop(), s->getLineBottom(), s->getDivider()}) {
        EXPECT_EQ(line->getColor(), screenkit::kTeal);
    }
    EXPECT_TRUE(showsImage(s->getGrass(), "shop/grass.png"));
    const eng::Rect grass = s->getGrass()->getBoundingBox();
    // The grass is as wide as both lists together and starts at 0.785 H, exactly where they end
    // (0.085 + 0.7).
    EXPECT_NEAR(grass.size.width, H * 0.4f, 0.01f);
    EXPECT_NEAR(grass.getMidX(), W * 0.5f, 0.01f);
    EXPECT_NEAR(grass.getMinY(), H * 0.785f, 0.01f);

    vrk::VRKNodeButton* back = s->getButtonBack();
    EXPECT_TRUE(showsImage(back, "buttons/button_back.png"));
    EXPECT_NEAR(back->getBoundingBox().size.height, H * 0.048f, 0.01f);
    EXPECT_EQ(back->getPosition(), eng::Vec2(H * 0.048f, H * 0.952f));
    // The icon is only about 92 points high, so its touch area is three times as large both ways.
    EXPECT_EQ(back->getButtonTouchScaleX(), 3.f);
    EXPECT_EQ(back->getButtonTouchScaleY(), 3.f);

    EXPECT_EQ(s->getBackground()->getLocalZOrder(), SceneShop::kBackgroundZ);
    EXPECT_EQ(s->getBackground()->getBackgroundSkin(), 0);
    EXPECT_EQ(s->getCoins()->getLocalZOrder(), SceneShop::kCoinsZ);
    EXPECT_EQ(s->getPlayer()->getLocalZOrder(), SceneShop::kPlayerZ);
    EXPECT_EQ(s->getCoins()->getLabelCoins()->getString(), "0");

    // One row a quarter of the view high, the first at the top.
    SPCollectionView* view = s->getScrollBalls()->getView();
    EXPECT_EQ(view->getContentSize(), eng::Size(H * 0.2f, H * 0.7f));
    // All six entries have a cell from the start, though only four rows fit in the view.
    EXPECT_EQ(view->getCells().size(), 6u);
    EXPECT_EQ(s->getScrollClothes()->getView()->getCells().size(), 6u);
    EXPECT_EQ(ball(0)->getContentSize(), eng::Size(H * 0.2f, H * 0.175f));
    const eng::Vec2 top = ball(0)->getParent()->convertToWorldSpace(ball(0)->getPosition());
    // The middle of the first row is half a row under the top of the list: 0.785 H - 0.0875 H, or
    // 1339.2.
    EXPECT_NEAR(top.y, H * (0.785f - 0.0875f), 0.5f);
}

TEST_F(ShopTest, ThePreviewStandsOnTheGrassIdlingWithTheBall) {
    SceneShop* s = openPushed();
    ObjectPlayer* p = s->getPlayer();
    EXPECT_TRUE(p->getPlayerFriendly());
    EXPECT_TRUE(p->getPlayerIdling());
    // rfind from position 0 can only match at the start, so this asks whether the name begins with
    // the prefix, whatever follows it.
    EXPECT_EQ(p->getAnimation().rfind("idle_with_ball_", 0), 0u) << p->getAnimation();
    EXPECT_EQ(attachment(p, "images/torso"), game.data()->getItemName("clothes", 0) + "_torso");
    EXPECT_EQ(attachment(p, "football2"), "ball_0");
    // Feet in the middle of the grass; 1.75 times a player of the field (0.09 H wide) unless the
    // head would leave the screen.
    const eng::Rect box = p->getBoundingBox();
    const eng::Rect grass = s->getGrass()->getBoundingBox();
    EXPECT_NEAR(box.getMidX(), W * 0.5f, 0.01f);
    EXPECT_NEAR(box.getMinY(), grass.getMinY() + grass.size.height * 0.475f, 0.5f);
    // Two limits hold at once: at most 302.4 wide, and the head no higher than 1900.8.
    EXPECT_LE(box.size.width, H * 0.09f * 1.75f + 0.01f);
    EXPECT_LE(box.getMaxY(), H * 0.99f + 0.5f);
    // One of the two limits has to be reached. Without this check a player scaled far too small
    // would pass as well.
    EXPECT_TRUE(std::abs(box.size.width - H * 0.09f * 1.75f) < 0.5f ||
                std::abs(box.getMaxY() - H * 0.99f) < 0.5f);
    EXPECT_GT(box.size.height, H * 0.15f);
}

TEST_F(ShopTest, CellsShowTheStateOfTheDocumentAndPriceTagsOnlyOnBuyableOnes) {
    auto data = game.data();
    // Everything is changed before the shop opens, because the cells take their state from the
    // document when they are built.
    data->setItemLocked("balls", 3, false);
    data->setItemsInt("index_ball", 3);
    // Only a boolean true locks.
    data->getDataUserItems()["balls"][5]["locked"].SetInt(1);
    data->setItemLocked("clothes", 1, false);
    data->setItemsInt("index_clothing", 1);
    openPushed();
    const struct {
        bool balls;
        int index;
        const char* tile;
        int state;
        bool owned;
    } cases[] = {
        {true, 0, "shop/tile_unlocked.png", Cell::CELL_UNLOCKED, true},
        {true, 1, "shop/tile_locked_twitter.png", Cell::CELL_LOCKED_TWITTER, false},
        {true, 2, "shop/tile_locked.png", Cell::CELL_LOCKED, false},
        {true, 3, "shop/tile_selected.png", Cell::CELL_SELECTED, true},
        {true, 5, "shop/tile_unlocked.png", Cell::CELL_UNLOCKED, true},
        {false, 0, "shop/tile_unlocked.png", Cell::CELL_UNLOCKED, true},
        {false, 1, "shop/tile_selected.png", Cell::CELL_SELECTED, true},
        {false, 4, "shop/tile_locked.png", Cell::CELL_LOCKED, false},
    };
    // The selected index wins over plain ownership: ball 3 is unlocked and also chosen, so it is
    // selected, while ball 0, the former choice, is just unlocked. Ball 5 counts as owned because
    // its flag is the number 1, not true.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.balls ? "ball " : "outfit ") + std::to_string(c.index));
        Cell* cell = c.balls ? ball(c.index) : outfit(c.index);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->getCellState(), c.state);
        EXPECT_TRUE(showsTile(cell, c.tile));
        const std::string item =
            std::string(c.balls ? "items/ball_" : "items/clothes_") + std::to_string(c.index) + ".png";
        // The item's own picture shows only on owned entries.
        EXPECT_EQ(showsItem(cell, item), c.owned);
        // Social entries are locked too but cost no coins, so they carry no tag.
        EXPECT_EQ(hasPriceTag(cell), c.state == Cell::CELL_LOCKED);
        // The tile is an invisible button of the cell's size that lets a drag through.
        vrk::VRKNodeButton* tile = cell->getTileButton();
        EXPECT_EQ(tile->getContentSize(), cell->getContentSize());
        EXPECT_EQ(tile->getOpacity(), 0);
        EXPECT_FALSE(tile->getButtonSwallowEnabled());
        // Not swallowing lets the list see the same touch, and cancelling on movement keeps a drag
        // from ending as a press.
        EXPECT_TRUE(tile->getButtonMoveCancelEnabled());
    }
    // The tag's parts are children of the tile button, not of the cell, and are found by their
    // tags.
    auto* price = dynamic_cast<eng::Label*>(ball(2)->getTileButton()->getChildByTag(Cell::kPriceTag));
    auto* times = dynamic_cast<eng::Label*>(ball(2)->getTileButton()->getChildByTag(Cell::kPriceTimesTag));
    ASSERT_NE(price, nullptr);
    ASSERT_NE(times, nullptr);
    EXPECT_EQ(price->getString(), "300");
    EXPECT_EQ(times->getString(), "X");
    // Coin, "X", price: left to right along the tile's lower band.
    const eng::Rect coin = ball(2)->getTileButton()->getChildByTag(Cell::kPriceCoinTag)->getBoundingBox();
    EXPECT_GT(times->getBoundingBox().getMinX(), coin.getMaxX());
    EXPECT_GT(price->getBoundingBox().getMinX(), times->getBoundingBox().getMaxX());
    EXPECT_LT(coin.getMaxY(), ball(2)->getContentSize().height * 0.5f);
}

TEST_F(ShopTest, TappingAnOwnedBallSelectsItRebuildingOnlyTheBallList) {
    game.data()->setItemLocked("balls", 3, false);
    SceneShop* s = openPushed();
    // The reference keeps the old cell alive after the list has dropped it, so its parent can
    // still be asked for below.
    const eng::RefPtr<Cell> oldBall(ball(0));
    // A copy of the cell pointers. If the outfit list were rebuilt, the comparison after the tap
    // would find other cells.
    const std::vector<ObjectScrollCellBase*> outfits = s->getScrollClothes()->getScrollCells();
    tapCell(ball(3));
    EXPECT_EQ(game.data()->getItemsInt("index_ball"), 3);
    EXPECT_EQ(oldBall->getParent(), nullptr);  // rebuilt
    EXPECT_EQ(ball(3)->getCellState(), Cell::CELL_SELECTED);
    EXPECT_TRUE(showsItem(ball(3), "items/ball_3.png"));
    EXPECT_EQ(ball(0)->getCellState(), Cell::CELL_UNLOCKED);
    EXPECT_EQ(s->getScrollBalls()->getScrollCells().size(), 6u);
    EXPECT_EQ(s->getScrollClothes()->getScrollCells(), outfits);
    EXPECT_NE(outfits[0]->getParent(), nullptr);
    // The preview holds the new ball and shows it off with the special outfit animation.
    EXPECT_EQ(attachment(s->getPlayer(), "football2"), "ball_3");
    EXPECT_EQ(s->getPlayer()->getAnimation(), "outfit_2");
    EXPECT_TRUE(played(game.stage, kClick));
    EXPECT_FALSE(played(game.stage, kBuy));
    // Waits for the next save of the game data.
    EXPECT_EQ(SavedGameData().getItemsInt("index_ball"), 0);

    // The selected entry again: nothing happens.
    Cell* selected = ball(3);
    tapCell(selected);
    // A rebuild would have put another cell here, so the same pointer still in the tree shows that
    // the list was left alone.
    EXPECT_EQ(ball(3), selected);
    EXPECT_NE(selected->getParent(), nullptr);
}

TEST_F(ShopTest, TappingAnOwnedOutfitDressesThePreview) {
    // Unlocked beforehand, so that the tap is a plain choice and not a purchase.
    game.data()->setItemLocked("clothes", 3, false);
    SceneShop* s = openPushed();
    const std::vector<ObjectScrollCellBase*> balls = s->getScrollBalls()->getScrollCells();
    tapCell(outfit(3));
    EXPECT_EQ(game.data()->getItemsInt("index_clothing"), 3);
    EXPECT_EQ(outfit(3)->getCellState(), Cell::CELL_SELECTED);
    EXPECT_EQ(s->getScrollBalls()->getScrollCells(), balls);
    ObjectPlayer* p = s->getPlayer();
    const std::string name = game.data()->getItemName("clothes", 3);
    // The whole outfit has to change, so a slot of each body part is checked. The underscore ends
    // the name, so a longer name with the same beginning does not match.
    for (const char* slot :
         {"images/helmet", "images/torso", "images/bottom", "images/leg-2", "images/foot"}) {
        const std::string a = attachment(p, slot);
        EXPECT_EQ(a.rfind(name + "_", 0), 0u) << slot << ": " << a;
    }
    const std::string animation = p->getAnimation();
    // Either animation is right for an outfit; a ball gets "outfit_2" instead.
    EXPECT_TRUE(animation == "outfit_0" || animation == "outfit_1") << animation;
}

TEST_F(ShopTest, BuyingWithExactlyThePriceSpendsItAllAndSavesAtOnce) {
    // The smallest balance that can pay: 300 - 300 leaves 0. The next test takes one coin less.
    game.data()->setInt("coins", 300);
    SceneShop* s = openPushed();
    // Held before the tap, to compare the formerly selected cell with what stands in its place
    // afterwards.
    const eng::RefPtr<Cell> before(outfit(0));
    Cell* bought = outfit(2);
    tapCell(bought);
    EXPECT_EQ(game.data()->getInt("coins"), 0);
    EXPECT_EQ(s->getCoins()->getLabelCoins()->getString(), "0");
    EXPECT_TRUE(played(game.stage, kBuy));
    // The coin change saved the whole document: the outfit is owned and selected on disk too.
    SavedGameData saved;
    EXPECT_EQ(saved.getInt("coins"), 0);
    EXPECT_FALSE(saved.getItemLocked("clothes", 2));
    EXPECT_EQ(saved.getItemsInt("index_clothing"), 2);

    // Changed in place, not rebuilt: the new tile selected with its picture and the particles, the
    // old selection turned unlocked and keeping its picture.
    EXPECT_EQ(outfit(2), bought);
    EXPECT_EQ(bought->getCellState(), Cell::CELL_SELECTED);
    EXPECT_TRUE(showsTile(bought, "shop/tile_selected.png"));
    EXPECT_TRUE(showsItem(bought, "items/clothes_2.png"));
    EXPECT_FALSE(hasPriceTag(bought));
    // The coin and the "X" have tags of their own and must go along with the price.
    for (int tag : {Cell::kPriceCoinTag, Cell::kPriceTimesTag}) {
        EXPECT_EQ(bought->getTileButton()->getChildByTag(tag), nullptr);
    }
    auto* particles =
        dynamic_cast<vrk::VRKNodeSpine*>(bought->getTileButton()->getChildByTag(Cell::kParticlesTag));
    ASSERT_NE(particles, nullptr);
    EXPECT_EQ(particles->getLocalZOrder(), 10);
    EXPECT_EQ(particles->getSpineJson(), "files/animations/unlock_particle.json");
    EXPECT_NEAR(particles->getBoundingBox().size.height, bought->getContentSize().height * 0.75f, 0.01f);
    // Track 0 has a current entry, so the particles are really playing and not just attached.
    ASSERT_NE(particles->getSpine()->getCurrent(0), nullptr);
    EXPECT_EQ(outfit(0), before.get());
    EXPECT_EQ(before->getCellState(), Cell::CELL_UNLOCKED);
    EXPECT_TRUE(showsTile(before.get(), "shop/tile_unlocked.png"));
    EXPECT_TRUE(showsItem(before.get(), "items/clothes_0.png"));
    EXPECT_EQ(attachment(s->getPlayer(), "images/torso"), game.data()->getItemName("clothes", 2) + "_torso");
}

TEST_F(ShopTest, OneCoinShortBuysNothing) {
    // One below the price of 300. Money, lock, selection, tile and sound must all stay as they
    // were, and the old choice stays selected.
    game.data()->setInt("coins", 299);
    SceneShop* s = openPushed();
    Cell* locked = ball(2);
    tapCell(locked);
    EXPECT_EQ(game.data()->getInt("coins"), 299);
    EXPECT_TRUE(game.data()->getItemLocked("balls", 2));
    EXPECT_EQ(game.data()->getItemsInt("index_ball"), 0);
    EXPECT_EQ(locked->getCellState(), Cell::CELL_LOCKED);
    EXPECT_TRUE(hasPriceTag(locked));
    EXPECT_EQ(locked->getTileButton()->getChildByTag(Cell::kParticlesTag), nullptr);
    EXPECT_EQ(ball(0)->getCellState(), Cell::CELL_SELECTED);
    EXPECT_EQ(s->getCoins()->getLabelCoins()->getString(), "299");
    EXPECT_FALSE(played(game.stage, kBuy));
}

// The social entries: the ball list's follows on Twitter, the outfit list's likes on Facebook.
struct SocialCase {
    // Picks the list under test: true for balls, false for outfits. The two names after it are the
    // images the panel must show for that list.
    bool balls;
    const char* picture;
    const char* goTo;
};

// Runs every test once for each list. The social entry is number 1 in both, and the helpers turn
// the parameter into its cell and its keys in the document, so the tests themselves need no
// branches for the data.
class SocialEntryTest : public ShopTest, public ::testing::WithParamInterface<SocialCase> {
  protected:
    Cell* social() { return GetParam().balls ? ball(1) : outfit(1); }
    const char* list() const { return GetParam().balls ? "balls" : "clothes"; }
    const char* selection() const { return GetParam().balls ? "index_ball" : "index_clothing"; }
    // The pop-up's children may be of other kinds, so each is cast first and those that are not
    // sprites are passed over.
    bool showsPicture(LayerScrollSocial* panel) {
        for (eng::Node* child : panel->getPopup()->getChildren()) {
            auto* s = dynamic_cast<eng::Sprite*>(child);
            if (s && showsImage(s, GetParam().picture)) return true;
        }
        return false;
    }
};

TEST_P(SocialEntryTest, OpensThePanelInsteadOfChargingAndUnlocksForFreeThroughGoTo) {
    // Enough coins to buy anything: still nothing is charged.
    game.data()->setInt("coins", 1000);
    SceneShop* s = openPushed();
    tapCell(social());
    LayerScrollSocial* panel = s->getSocialShown();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getLocalZOrder(), SceneShop::kSocialZ);
    EXPECT_TRUE(showsPicture(panel));
    EXPECT_TRUE(showsImage(panel->getButtonGoTo(), GetParam().goTo));
    EXPECT_EQ(game.data()->getInt("coins"), 1000);
    // Opening the panel alone unlocks nothing; that takes the go-to button.
    EXPECT_TRUE(game.data()->getItemLocked(list(), 1));

    game.stage.audio().clear();
    tapNode(game.stage, panel->getButtonGoTo());
    // The panel is gone one frame after the tap, so its pointer must not be used from here on.
    game.stage.step();
    EXPECT_EQ(s->getSocialShown(), nullptr);
    EXPECT_FALSE(game.data()->getItemLocked(list(), 1));
    EXPECT_EQ(game.data()->getItemsInt(selection()), 1);
    EXPECT_EQ(game.data()->getInt("coins"), 1000);
    EXPECT_EQ(s->getCoins()->getLabelCoins()->getString(), "1000");
    EXPECT_EQ(social()->getCellState(), Cell::CELL_SELECTED);
    // A free unlock is celebrated like a purchase, with the particles and the buying sound.
    EXPECT_NE(social()->getTileButton()->getChildByTag(Cell::kParticlesTag), nullptr);
    EXPECT_TRUE(played(game.stage, kBuy));
    // No page opened, nothing asked of the network; the free unlock waits for the next save.
    EXPECT_TRUE(game.stage.http().requests().empty());
    // No coins changed, so nothing triggered a save and the file still has the lock.
    EXPECT_TRUE(SavedGameData().getItemLocked(list(), 1));
}

TEST_P(SocialEntryTest, ClosingLeavesTheEntryLockedAndTheNextTapOpensANewPanel) {
    SceneShop* s = openPushed();
    tapCell(social());
    LayerScrollSocial* first = s->getSocialShown();
    ASSERT_NE(first, nullptr);
    game.stage.audio().clear();
    tapNode(game.stage, first->getButtonClose());
    // After this frame the first panel is gone; only the scene may be asked about it.
    game.stage.step();
    EXPECT_EQ(s->getSocialShown(), nullptr);
    EXPECT_TRUE(game.data()->getItemLocked(list(), 1));
    EXPECT_EQ(social()->getCellState(),
              GetParam().balls ? Cell::CELL_LOCKED_TWITTER : Cell::CELL_LOCKED_FACEBOOK);
    // The panel's buttons are silent.
    EXPECT_TRUE(game.stage.audio().played().empty());
    tapCell(social());
    // The scene had no panel a moment ago, so one being there now means that the tap opened a new
    // one.
    EXPECT_NE(s->getSocialShown(), nullptr);
}

TEST_P(SocialEntryTest, ThePanelSwallowsEveryTouchOutsideItsButtons) {
    // An owned ball and enough coins make the touches below count: any that came through would
    // select the ball or buy the outfit.
    game.data()->setItemLocked("balls", 3, false);
    game.data()->setInt("coins", 1000);
    SceneShop* s = openPushed();
    tapCell(social());
    LayerScrollSocial* panel = s->getSocialShown();
    ASSERT_NE(panel, nullptr);
    game.stage.clearLog();
    game.stage.audio().clear();
    // An owned ball, a buyable outfit, the back button, the coin icon and the pop-up itself.
    for (eng::Node* node :
         std::vector<eng::Node*>{ball(3)->getTileButton(), outfit(2)->getTileButton(), s->getButtonBack(),
                                 s->getCoins()->getButtonCoins(), panel->getPopup()}) {
        tapNode(game.stage, node);
        game.stage.step();
    }
    // A key press must not get past the panel either.
    game.stage.key(Key::KEY_SPACE);
    game.stage.advance(0.5f);
    EXPECT_EQ(shop(), s);
    EXPECT_EQ(s->getSocialShown(), panel);
    EXPECT_EQ(game.data()->getItemsInt("index_ball"), 0);
    EXPECT_EQ(game.data()->getInt("coins"), 1000);
    EXPECT_TRUE(game.stage.audio().played().empty());
    // The log was cleared after the panel opened, so a single press handled by any button would
    // show up here.
    EXPECT_FALSE(game.stage.logContains("button press"));
}

INSTANTIATE_TEST_SUITE_P(
    Lists, SocialEntryTest,
    ::testing::Values(SocialCase{true, "shop/locked_twitter.png", "buttons/button_go_to_twitter.png"},
                      SocialCase{false, "shop/locked_facebook.png", "buttons/button_go_to_facebook.png"}),
    [](const auto& info) { return std::string(info.param.balls ? "Balls" : "Clothes"); });

TEST_F(ShopTest, ADragAcrossTheTilesScrollsWithoutSelecting) {
    // The ball is owned, so a plain tap on it would select it; without this an unchanged selection
    // would prove nothing.
    game.data()->setItemLocked("balls", 2, false);
    SceneShop* s = openPushed();
    SPCollectionView* view = s->getScrollBalls()->getView();
    const float restY = view->getContainer()->getPositionY();
    const eng::Vec2 start = worldCentre(ball(2)->getTileButton());
    game.stage.touchDown(0, start);
    // Ten steps of 38.4 points make 384, more than one row of 336, with a frame after each so that
    // the list follows the finger.
    for (int i = 1; i <= 10; ++i) {
        game.stage.touchMove(0, start + eng::Vec2(0.f, H * 0.02f * i));
        game.stage.step();
    }
    game.stage.advance(0.2f);  // rests before lifting: no fling
    game.stage.touchUp(0, start + eng::Vec2(0.f, H * 0.2f));
    game.stage.advance(0.5f);
    // Only half of the finger's way is asked for, so the distance lost before the list starts to
    // move does not matter.
    EXPECT_GT(view->getContainer()->getPositionY(), restY + H * 0.1f);
    EXPECT_EQ(game.data()->getItemsInt("index_ball"), 0);
    EXPECT_EQ(ball(2)->getCellState(), Cell::CELL_UNLOCKED);
}

TEST_F(ShopTest, ATapWhereTheListCutsACellOffIsNoTap) {
    // Owned, so that the second tap below can select it, and the first would too if it got
    // through.
    game.data()->setItemLocked("balls", 4, false);
    SceneShop* s = openPushed();
    // Scroll up by half a row: entry 4 now hangs half out of the list's bottom.
    const eng::Vec2 start(W * 0.5f + H * 0.1f, H * 0.4f);
    game.stage.touchDown(0, start);
    // Five steps of 0.0175 H add up to 0.0875 H, or 168 points, which is half a row.
    for (int i = 1; i <= 5; ++i) {
        game.stage.touchMove(0, start + eng::Vec2(0.f, H * 0.0175f * i));
        game.stage.step();
    }
    game.stage.advance(0.2f);
    game.stage.touchUp(0, start + eng::Vec2(0.f, H * 0.0875f));
    game.stage.advance(0.5f);
    ASSERT_TRUE(ball(4)->isVisible());
    const eng::Rect list = s->getScrollBalls()->getBoundingBox();
    // 57.6 points under the list's lower edge, where the hidden half of entry 4 lies.
    const eng::Vec2 cut(list.getMidX(), list.getMinY() - H * 0.03f);
    // Makes sure that the point is on the cell's lower half. Otherwise the tap could miss the cell
    // altogether and the test would pass for the wrong reason.
    ASSERT_LT(cut.y, ball(4)->getParent()->convertToWorldSpace(ball(4)->getPosition()).y);
    game.stage.tap(cut);
    game.stage.step();
    EXPECT_EQ(game.data()->getItemsInt("index_ball"), 0);
    // Where it shows, it takes the tap; the rebuilt list stays where it was scrolled to.
    const float scrolled = s->getScrollBalls()->getView()->getContainer()->getPositionY();
    // The same distance above the edge, on the half that can be seen.
    game.stage.tap(eng::Vec2(list.getMidX(), list.getMinY() + H * 0.03f));
    game.stage.advance(0.5f);
    EXPECT_EQ(game.data()->getItemsInt("index_ball"), 4);
    EXPECT_NEAR(s->getScrollBalls()->getView()->getContainer()->getPositionY(), scrolled, 0.5f);
}

// ---------------------------------------------------------------------------------------------
// Leaving

enum class Leave { Button, Key };

// Runs every test twice, once leaving by the button on screen and once by the back key, as both
// must end the same way.
class LeaveTest : public ShopTest, public ::testing::WithParamInterface<Leave> {
  protected:
    void leave(SceneShop* s) {
        if (GetParam() == Leave::Button) {
            tapNode(game.stage, s->getButtonBack());
        } else {
            game.stage.key(Key::KEY_BACK);
        }
    }
};

TEST_P(LeaveTest, APushedShopPopsBackToTheSameMainSceneShowingTheNewBalanceAndItems) {
    // The ball bought below costs 300, which leaves the 150 expected in both scenes.
    game.data()->setInt("coins", 450);
    game.data()->setBool("tutorial_shown", true);
    game.stage.run(screenkit::createHomeScene());
    game.stage.advance(1.f);
    SceneMain* main = screenkit::contentOf<SceneMain>(game.stage.scene());
    ASSERT_NE(main, nullptr);
    // As a player gets there: the menu's shop button.
    tapNode(game.stage, main->getMenuShown()->getButtonShop());
    game.stage.advance(1.f);
    SceneShop* s = shop();
    ASSERT_NE(s, nullptr);
    // The shop lies on top of the main scene, which stays alive below it. That is why main can
    // still be used after the return.
    EXPECT_EQ(game.stage.director()->getSceneCount(), 2u);
    tapCell(ball(3));
    EXPECT_EQ(game.data()->getInt("coins"), 150);

    // Cleared after the purchase, so that the click and the log line checked below can only come
    // from leaving.
    game.stage.audio().clear();
    game.stage.clearLog();
    leave(s);
    game.stage.step();
    // The same pointer: the old scene came back rather than a new one being made.
    EXPECT_EQ(screenkit::contentOf<SceneMain>(game.stage.scene()), main);
    EXPECT_EQ(game.stage.director()->getSceneCount(), 1u);
    EXPECT_EQ(game.stage.audio().played(), std::vector<std::string>{kClick});
    EXPECT_TRUE(game.stage.logContains("button press shop back"));
    game.stage.advance(1.f);
    // The main scene was built when there were 450 coins, so the label has to be brought up to
    // date on return.
    EXPECT_EQ(main->getCoins()->getLabelCoins()->getString(), "150");
    ASSERT_NE(main->getMenuShown(), nullptr);
    EXPECT_NE(main->getMenuShown()->getButtonPlay(), nullptr);
    // The menu below was off stage: the back key did not reach its quit dialog.
    EXPECT_EQ(main->getMenuShown()->getChildByTag(LayerMenu::kQuitTag), nullptr);
    // The team-mates carry the new ball.
    for (const auto& entry : main->getGameplay()->getPlatforms()) {
        // Only the friendly players are checked for the ball.
        if (entry.player->getPlayerFriendly()) {
            EXPECT_EQ(attachment(entry.player, "football2"), "ball_3");
        }
    }
}

TEST_P(LeaveTest, AShopOnItsOwnGivesWayToANewMainSceneWithItsMenu) {
    SceneShop* s = openAlone();
    // Kept only to compare addresses. The scene may be gone after leaving, so it must not be used.
    eng::Scene* scene = game.stage.scene();
    leave(s);
    EXPECT_EQ(game.stage.audio().played(), std::vector<std::string>{kClick});
    EXPECT_TRUE(game.stage.logContains("button press shop back"));
    game.stage.advance(1.f);
    EXPECT_NE(game.stage.scene(), scene);
    SceneMain* main = screenkit::contentOf<SceneMain>(game.stage.scene());
    ASSERT_NE(main, nullptr);
    EXPECT_NE(main->getMenuShown(), nullptr);
    // With nothing below to pop back to, the shop is replaced, and the count stays at one.
    EXPECT_EQ(game.stage.director()->getSceneCount(), 1u);
}

INSTANTIATE_TEST_SUITE_P(BackButtonAndKey, LeaveTest, ::testing::Values(Leave::Button, Leave::Key),
                         [](const auto& info) {
                             // Turns the parameter into a readable ending for the test's name,
                             // Button or Key.
                             return std::string(info.param == Leave::Button ? "Button" : "Key");
                         });

TEST_F(ShopTest, TheBackButtonAndKeyInOneFrameLeaveOnce) {
    SceneShop* s = openPushed();
    SceneMain* main = nullptr;
    ASSERT_EQ(game.stage.director()->getSceneCount(), 2u);
    tapNode(game.stage, s->getButtonBack());
    // No frame is stepped between the tap and the key, so both arrive while the shop is still
    // leaving. The second must do nothing, or the main scene could be left as well.
    game.stage.key(Key::KEY_BACK);
    game.stage.step();
    main = screenkit::contentOf<SceneMain>(game.stage.scene());
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(game.stage.director()->getSceneCount(), 1u);
    // One click for two requests: the ignored one makes no sound either.
    EXPECT_EQ(game.stage.audio().played(), std::vector<std::string>{kClick});
}

TEST_F(ShopTest, TheKickersOfBothFieldGoalGamesWearWhatWasChosen) {
    // Exactly enough for the two purchases below, at 300 each.
    game.data()->setInt("coins", 600);
    openPushed();
    tapCell(outfit(3));
    tapCell(ball(2));
    const std::string torso = game.data()->getItemName("clothes", 3) + "_torso";
    // The shop is left first, so the choices have to outlive it and reach the kickers through the
    // game data.
    game.stage.key(Key::KEY_BACK);
    game.stage.advance(1.f);
    for (bool timed : {true, false}) {
        SCOPED_TRACE(timed ? "timed" : "untimed");
        game.stage.run(timed ? screenkit::createBonusScene() : screenkit::createBonusNoTimerScene());
        game.stage.advance(1.f);
        SceneBonus* bonus = screenkit::contentOf<SceneBonus>(game.stage.scene());
        ASSERT_NE(bonus, nullptr);
        // The untimed scene is a kind of SceneBonus, so contentOf finds both. The cast fails just
        // for the timed one, which shows that the right scene was made.
        EXPECT_EQ(dynamic_cast<SceneBonusNoTimer*>(bonus) == nullptr, timed);
        EXPECT_EQ(attachment(bonus->getPlayer(), "images/torso"), torso);
        // The kicker's ball is in the slot "football", while the shop's preview has it in
        // "football2".
        EXPECT_EQ(attachment(bonus->getPlayer(), "football"), "ball_2");
    }
}

}  // namespace
