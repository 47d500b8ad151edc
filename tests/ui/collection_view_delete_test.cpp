// Animated deletion and insertion in a collection view: the countdown over the cells' animations,
// the shrinking container and its elastic move, touch switched off meanwhile, the callback once.
#include <gtest/gtest.h>

#include "support/stage.h"
#include "ui_fixtures.h"

using eng::Size;
using eng::Vec2;

namespace {

// Six rows of 150 in a 400 x 600 view centred at (270, 480): the container is 900 tall.
class CollectionViewEdit : public ::testing::Test {
  protected:
    void SetUp() override {
        eng::Scene* scene = eng::Scene::create();
        view = SPCollectionView::createWithSize({400, 600});
        view->setPosition(270, 480);
        view->setCollectionViewDelegate(&list);
        scene->addChild(view);
        stage.run(scene);
        view->reloadData();
        view->scrollToTop();
        stage.step();
    }
    // The delegate's data loses one item, then the view is told.
    void remove(int item, bool animated) {
        list.items[0] -= 1;
        view->deleteCellAtIndex(0, item, animated, [this] { ++callbacks; });
    }
    std::vector<int> items() {
        std::vector<int> out;
        for (SPCollectionViewCell* c : view->getCells()) out.push_back(c->getItemIndex());
        return out;
    }

    Stage stage{{540, 960}};
    ListDelegate list;
    SPCollectionView* view = nullptr;
    int callbacks = 0;
};

}  // namespace

TEST_F(CollectionViewEdit, DeletingAMiddleCellSlidesTheRestUpAndCallsBackOnce) {
    const std::vector<Vec2> before = positionsOf(view);
    SPCollectionViewCell* gone = view->getCellAt(0, 1);
    gone->retain();
    remove(1, true);
    EXPECT_EQ(list.callsOf("delete"), std::vector<std::string>{"delete 0 1"});
    EXPECT_FALSE(view->getTouchEnabled());
    // The container shrinks to 750 from the bottom; the cells move down in it, staying put on screen.
    EXPECT_EQ(view->getContainer()->getContentSize(), Size(400, 750));
    EXPECT_TRUE(view->getDisableContentUpdate());
    EXPECT_EQ(items(), (std::vector<int>{0, 1, 2, 3, 4}));

    stage.advance(0.3f);  // the deleted cell has shrunk away and left the container
    EXPECT_EQ(gone->getParent(), nullptr);
    EXPECT_FLOAT_EQ(gone->getScale(), 0.f);
    gone->release();
    EXPECT_EQ(callbacks, 0);
    stage.advance(0.45f);  // the others have arrived, each where the one before it was
    EXPECT_EQ(callbacks, 1);
    const std::vector<Vec2> after = positionsOf(view);
    ASSERT_EQ(after.size(), 5u);
    EXPECT_EQ(after[0], before[0] - Vec2(0, 150));
    for (size_t i = 1; i < after.size(); ++i) EXPECT_EQ(after[i], before[i] - Vec2(0, 150)) << i;
    EXPECT_TRUE(view->getTouchEnabled());
    EXPECT_FALSE(view->getDisableContentUpdate());
    EXPECT_EQ(view->getContainer()->getPositionY(), 600);
    stage.advance(1.f);
    EXPECT_EQ(callbacks, 1);
}

TEST_F(CollectionViewEdit, DeletingTheLastRowOfAScrolledListMovesTheContainerWithASpring) {
    view->scrollToHeight(900);  // bottom shown
    stage.step();
    remove(5, true);
    EXPECT_EQ(view->getContainer()->getContentSize(), Size(400, 750));
    EXPECT_TRUE(view->getDisableContentUpdate());
    stage.advance(0.3f);  // the cell is gone; the container starts its 0.7 s move down by 150
    EXPECT_FALSE(view->getTouchEnabled());
    EXPECT_EQ(view->getTrackingSprite()->getPositionY(), 750);
    EXPECT_GT(view->getContainer()->getPositionY(), 750);
    stage.touchDown(0, {270, 480});  // refused while it moves
    EXPECT_FALSE(view->getIsTouching());
    stage.touchUp(0, {270, 480});
    EXPECT_EQ(callbacks, 0);
    stage.advance(0.75f);
    EXPECT_FLOAT_EQ(view->getContainer()->getPositionY(), 750);
    EXPECT_TRUE(view->getTouchEnabled());
    EXPECT_FALSE(view->getDisableContentUpdate());
    EXPECT_EQ(callbacks, 1);
    // The remaining rows end where they were on screen before: row 4 at the view's bottom.
    EXPECT_EQ(view->getCells().back()->convertToWorldSpace(Vec2::ZERO).y, 180);
}

TEST_F(CollectionViewEdit, DeletingWithoutAnimationReloadsAndCallsBack) {
    remove(2, false);
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(view->getCells().size(), 5u);
    EXPECT_EQ(view->getContainer()->getContentSize(), Size(400, 750));
    EXPECT_TRUE(view->getTouchEnabled());
}

TEST_F(CollectionViewEdit, DeletingInAShortListLeavesTheContainerAlone) {
    list.items = {3};
    view->reloadData();
    remove(0, true);
    EXPECT_EQ(view->getContainer()->getContentSize(), Size(400, 600));
    EXPECT_FALSE(view->getDisableContentUpdate());
    stage.advance(0.75f);
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(positionsOf(view), (std::vector<Vec2>{{200, 525}, {200, 375}}));
    EXPECT_TRUE(view->getTouchEnabled());
}

TEST_F(CollectionViewEdit, AnimatedInsertionGrowsTheNewCellAndSlidesTheOthersDown) {
    list.items = {3};
    view->reloadData();
    list.items = {4};
    view->addNewCellAtIndex(0, 1, true, [this] { ++callbacks; });
    ASSERT_EQ(view->getCells().size(), 4u);
    EXPECT_FALSE(view->getTouchEnabled());
    EXPECT_FLOAT_EQ(view->getCellAt(0, 1)->getScale(), 0.f);
    EXPECT_EQ(view->getCellAt(0, 2)->getPosition(), Vec2(200, 375));  // starts where item 1 ends
    EXPECT_EQ(view->getCellAt(0, 3)->getPosition(), Vec2(200, 225));
    stage.advance(0.75f);
    EXPECT_EQ(callbacks, 1);
    EXPECT_TRUE(view->getTouchEnabled());
    EXPECT_FLOAT_EQ(view->getCellAt(0, 1)->getScale(), 1.f);
    EXPECT_EQ(positionsOf(view), (std::vector<Vec2>{{200, 525}, {200, 375}, {200, 225}, {200, 75}}));

    // Without animation it is a reload and the callback.
    list.items = {5};
    view->addNewCellAtIndex(0, 4, false, [this] { ++callbacks; });
    EXPECT_EQ(callbacks, 2);
    EXPECT_EQ(view->getCells().size(), 5u);
}
