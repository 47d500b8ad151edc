// The base cell: its defaults and the first / last rules, the title label and background it makes
// on demand, and its three animations.
#include <gtest/gtest.h>

#include "support/stage.h"
#include "ui_fixtures.h"

using eng::Size;
using eng::Vec2;

// A cell starts with index -1 and zero counts, so the first-in-section rule (index 0) fails while
// the last-in-section rule (index + 1 equals the item count) already holds.
TEST(CollectionViewCell, UnplacedCellIsLastButNotFirstAndOneItemSectionsAreBoth) {
    Stage stage{{540, 960}};
    SPCollectionViewCell* cell = SPCollectionViewCell::create();
    EXPECT_EQ(cell->getItemIndex(), -1);
    EXPECT_EQ(cell->getItemsInSection(), 0);
    EXPECT_EQ(cell->getSectionIndex(), -1);
    EXPECT_EQ(cell->getRowIndex(), -1);
    EXPECT_EQ(cell->getRowsInSection(), 0);
    // The cast picks the const getter, which reports what exists; the non-const one would create
    // the label and defeat the check.
    EXPECT_EQ(static_cast<const SPCollectionViewCell*>(cell)->getTitleLabel(), nullptr);
    EXPECT_EQ(static_cast<const SPCollectionViewCell*>(cell)->getSelectBackground(), nullptr);
    EXPECT_FALSE(cell->isFirstInSection());
    EXPECT_TRUE(cell->isLastInSection());  // 0 items == -1 + 1

    struct Row {
        int item, items;
        bool first, last;
    };
    // Last means item + 1 == items: {0, 3} gives 1 against 3, so no, and {2, 3} gives 3 against 3,
    // so yes. {0, 1} meets both rules.
    const Row rows[] = {{0, 1, true, true}, {0, 3, true, false}, {1, 3, false, false}, {2, 3, false, true}};
    // One cell serves all rows, so both answers must follow the current index and count.
    for (const Row& row : rows) {
        cell->setItemIndex(row.item);
        cell->setItemsInSection(row.items);
        EXPECT_EQ(cell->isFirstInSection(), row.first) << row.item << "/" << row.items;
        EXPECT_EQ(cell->isLastInSection(), row.last) << row.item << "/" << row.items;
    }
}

TEST(CollectionViewCell, LabelAndBackgroundAreMadeOnceAndCentredByUpdateContent) {
    Stage stage{{540, 960}};
    SPCollectionViewCell* cell = SPCollectionViewCell::create();
    // The size is set before the background is first asked for, because the background takes the
    // cell's size and centre when it is made: 300 x 120 gives (150, 60).
    cell->setContentSize({300, 120});
    eng::Label* label = cell->getTitleLabel();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(cell->getTitleLabel(), label);
    EXPECT_EQ(label->getParent(), cell);
    EXPECT_EQ(label->getSystemFontSize(), 100);
    EXPECT_EQ(label->getHorizontalAlignment(), eng::TextHAlignment::CENTER);
    eng::Sprite* background = cell->getSelectBackground();
    EXPECT_EQ(cell->getSelectBackground(), background);
    EXPECT_EQ(background->getOpacity(), 0);
    EXPECT_EQ(background->getContentSize(), Size(300, 120));
    EXPECT_EQ(background->getPosition(), Vec2(150, 60));

    // A cell resized by its view: updateContent follows the new size and hides the cell's own sprite.
    cell->setContentSize({400, 150});
    cell->updateContent();
    EXPECT_EQ(cell->getOpacity(), 0);
    EXPECT_EQ(label->getPosition(), Vec2(200, 75));
    EXPECT_EQ(background->getContentSize(), Size(400, 150));
    EXPECT_EQ(background->getPosition(), Vec2(200, 75));
}

TEST(CollectionViewCell, AnimationsRunTheirCourseThenCallBack) {
    Stage stage{{540, 960}};
    eng::Scene* scene = eng::Scene::create();
    SPCollectionViewCell* cell = SPCollectionViewCell::create();
    cell->setPosition(100, 100);
    scene->addChild(cell);
    // The scene must be running before the animations start, since the stage's frames reach the
    // cell through the director's running scene.
    stage.run(scene);
    int called = 0;
    // The counter is a running total over all three animations, so each later expectation also
    // proves that no earlier callback fired again.
    auto count = [&] { ++called; };

    cell->animationAppearCell(count);
    // Checked with no frame in between: the cell drops to scale 0 within the call itself.
    EXPECT_FLOAT_EQ(cell->getScale(), 0.f);
    // 30 frames without the callback, then 6 more with it, place the end of the animation between
    // 0.5 s and 0.6 s.
    stage.advance(0.5f);
    EXPECT_EQ(called, 0);
    stage.advance(0.1f);
    EXPECT_EQ(called, 1);
    EXPECT_FLOAT_EQ(cell->getScale(), 1.f);

    cell->animateMoveCell({300, 200}, count);
    stage.advance(0.35f);
    EXPECT_NE(cell->getPosition(), Vec2(300, 200));
    stage.advance(0.4f);
    EXPECT_EQ(called, 2);
    EXPECT_EQ(cell->getPosition(), Vec2(300, 200));

    // Deletion shrinks the cell away but leaves it where it is for the caller to remove.
    cell->animateDeleteCell(count);
    stage.advance(0.3f);
    EXPECT_EQ(called, 3);
    EXPECT_FLOAT_EQ(cell->getScale(), 0.f);
    EXPECT_EQ(cell->getParent(), scene);

    // An empty callback is skipped.
    cell->animationAppearCell(nullptr);
    // The scale climbs from the 0 left by the deletion back to 1, which shows the animation ran
    // although there was nothing to call.
    stage.advance(0.6f);
    EXPECT_EQ(called, 3);
    EXPECT_FLOAT_EQ(cell->getScale(), 1.f);
}

TEST(CollectionViewCell, DelegateWithOnlyTheRequiredOperationsGivesAPlainList) {
    // Declared ahead of the stage, so it is destroyed after it and the view's delegate outlives
    // the scene.
    struct Minimal : SPCollectionViewDelegate {
        int getNumberOfSections(SPCollectionView*) override { return 2; }
        int getNumberOfItems(SPCollectionView*, int) override { return 2; }
        Size getCellSize(SPCollectionView*) override { return {400, 100}; }
        SPCollectionViewCell* getCellItem(SPCollectionView* view, int, int) override {
            SPCollectionViewCell* c = SPCollectionViewCell::create();
            view->addCell(c);
            return c;
        }
    } minimal;
    Stage stage{{540, 960}};
    eng::Scene* scene = eng::Scene::create();
    SPCollectionView* view = SPCollectionView::createWithSize({400, 600});
    view->setCollectionViewDelegate(&minimal);
    scene->addChild(view);
    stage.run(scene);
    view->reloadData();
    // Minimal's one-argument getCellSize hides the base's per-item overload, hence the cast; that
    // overload falls back to the common size.
    EXPECT_EQ(static_cast<SPCollectionViewDelegate&>(minimal).getCellSize(view, 1, 1), Size(400, 100));
    // Layout is complete when reloadData returns, with no frame needed. The first centre is 600 -
    // 100 / 2 = 550, and the step stays 100 across the section boundary from 450 to 350, so
    // sections add no gap by default.
    EXPECT_EQ(positionsOf(view), (std::vector<Vec2>{{200, 550}, {200, 450}, {200, 350}, {200, 250}}));
    EXPECT_TRUE(view->getSectionsBefore().empty());
    stage.advance(0.2f);
    stage.tap({270, 480});
}
