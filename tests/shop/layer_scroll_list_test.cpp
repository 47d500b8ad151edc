/*
 * Cuts the saved outfits down to two and checks how the shop's outfit list lays them out in a view
 * with room for four rows. The document has to be changed before the list is created and loaded.
 */
#include <gtest/gtest.h>

#include "screens/screens_stage.h"
#include "shop/layer_scroll_balls.h"
#include "shop/layer_scroll_clothes.h"
#include "shop/object_scroll_cell_base.h"
#include "ui/sp_collection_view.h"

namespace {

TEST(ShopList, AListOfFewerThanFourEntriesStillFillsTheViewFromTheTop) {
    GameStage game;
    auto data = game.data();
    // A reference into the live document, so PopBack removes the entries the list will read.
    rapidjson::Value& clothes = data->getDataUserItems()["clothes"];
    while (clothes.Size() > 2) clothes.PopBack();
    eng::Layer* layer = game.runEmptyLayer();
    LayerScrollClothes* list = LayerScrollClothes::create();
    layer->addChild(list);
    list->setContentSize(eng::Size(400.f, 1200.f));
    SPCollectionView* view = list->getView();
    EXPECT_EQ(list->getView(), view);
    // The view follows the list's size and sits at its centre, half of 400 by 1200.
    EXPECT_EQ(view->getPosition(), eng::Vec2(200.f, 600.f));
    view->reloadData();
    game.stage.advance(1.f);

    ASSERT_EQ(list->getScrollCells().size(), 2u);
    EXPECT_EQ(view->getContainer()->getContentSize().height, 1200.f);
    // A row stays a quarter of the view, 1200 / 4 = 300, even with two entries. The row centres
    // below are then 1200 - 150 = 1050 and 1050 - 300 = 750.
    EXPECT_EQ(list->getScrollCells()[0]->getContentSize(), eng::Size(400.f, 300.f));
    // At rest after the slide-in: the first row at the top of the view.
    EXPECT_NEAR(view->getContainer()->getPositionY(), 1200.f, 0.5f);
    EXPECT_EQ(list->getScrollCells()[0]->getPosition(), eng::Vec2(200.f, 1050.f));
    EXPECT_EQ(list->getScrollCells()[1]->getPosition(), eng::Vec2(200.f, 750.f));
    EXPECT_EQ(list->getScrollCells()[1]->getCellState(), ObjectScrollCellBase::CELL_LOCKED_FACEBOOK);
}

}  // namespace
