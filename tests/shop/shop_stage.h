// Driving the shop like a player: the shop pushed over the home main scene (as the menu opens it)
// or on its own, its cells found by index and tapped where they are drawn, and the names of the
// player's attachments.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/director/director.h"
#include "gameplay/object_player.h"
#include "screenkit/scene_flow.h"
#include "screens/screens_stage.h"
#include "shop/layer_scroll_balls.h"
#include "shop/layer_scroll_clothes.h"
#include "shop/object_scroll_cell_base.h"
#include "shop/scene_shop.h"
#include "skeleton/skeleton_animation.h"

class ShopTest : public ::testing::Test {
  protected:
    explicit ShopTest(eng::Size frame = {1080.f, 1920.f}) : game(frame) {}

    // The home main scene, then the shop pushed over it; its lists at rest.
    SceneShop* openPushed() {
        game.data()->setBool("tutorial_shown", true);
        game.stage.run(screenkit::createHomeScene());
        game.stage.advance(1.f);
        screenkit::pushShopScene();
        game.stage.advance(1.f);
        game.stage.audio().clear();
        return shop();
    }
    // A shop that replaced the running scene.
    SceneShop* openAlone() {
        game.stage.run(screenkit::createShopScene());
        game.stage.advance(1.f);
        game.stage.audio().clear();
        return shop();
    }
    SceneShop* shop() const { return screenkit::contentOf<SceneShop>(game.stage.scene()); }

    ObjectScrollCellBase* ball(int index) { return find(shop()->getScrollBalls(), index); }
    ObjectScrollCellBase* outfit(int index) { return find(shop()->getScrollClothes(), index); }
    static ObjectScrollCellBase* find(LayerScrollBase* list, int index) {
        for (ObjectScrollCellBase* c : list->getScrollCells()) {
            if (c->getCellIndex() == index) return c;
        }
        return nullptr;
    }
    void tapCell(ObjectScrollCellBase* cell) {
        ASSERT_NE(cell, nullptr);
        tapNode(game.stage, cell->getTileButton());
        game.stage.step();
    }

    static std::string attachment(ObjectPlayer* p, const std::string& slot) {
        skel::Slot* s = p->getSpine()->findSlot(slot);
        return s && s->attachment ? s->attachment->name : std::string("<none>");
    }
    // The tile's image, the price tag's presence and the item picture of a cell as drawn.
    static bool showsTile(ObjectScrollCellBase* cell, const std::string& image) {
        auto* tile =
            dynamic_cast<eng::Sprite*>(cell->getTileButton()->getChildByTag(ObjectScrollCellBase::kTileTag));
        return showsImage(tile, image);
    }
    static bool hasPriceTag(ObjectScrollCellBase* cell) {
        return cell->getTileButton()->getChildByTag(ObjectScrollCellBase::kPriceTag) != nullptr;
    }
    static bool showsItem(ObjectScrollCellBase* cell, const std::string& image) {
        for (eng::Node* child : cell->getTileButton()->getChildren()) {
            auto* s = dynamic_cast<eng::Sprite*>(child);
            if (s && showsImage(s, image)) return true;
        }
        return false;
    }

    GameStage game;
};
