// Paging, perspective and intelligent sprites of the collection view, through real touches and
// frames.
#include <gtest/gtest.h>

#include <cmath>

#include "support/stage.h"
#include "ui_fixtures.h"

using eng::Size;
using eng::Vec2;

namespace {

// A horizontal paged view of 400 x 300 centred at (270, 480) (world box x 70..470, y 330..630):
// five 200-point pages with 100 points of room before and after, so every page can stop at the
// centre. Page i is centred when the container's x is -200 i.
class Paging : public ::testing::Test {
  protected:
    void SetUp() override {
        list.items = {5};
        list.cellSize = {200, 300};
        list.before = list.after = 100;
        eng::Scene* scene = eng::Scene::create();
        view = SPCollectionView::createWithSize({400, 300});
        view->setDirection(SPSCROLLVIEW::HORIZONTAL);
        view->setPaging(true);
        view->setPosition(270, 480);
        view->setCollectionViewDelegate(&list);
        scene->addChild(view);
        stage.run(scene);
        view->reloadData();
    }
    float containerX() { return view->getContainer()->getPositionX(); }
    // A stroke of dx points over the given frames, then the finger rests, then lifts.
    void stroke(float dx, int frames, int rest) {
        stage.touchDown(0, {300, 480});
        stage.frames(frames);
        stage.touchMove(0, {300 + dx, 480});
        stage.frames(rest);
        stage.touchUp(0, {300 + dx, 480});
    }

    Stage stage{{540, 960}};
    ListDelegate list;
    SPCollectionView* view = nullptr;
};

}  // namespace

TEST_F(Paging, FreshListRestsOnItsFirstPageInPlace) {
    stage.step();
    EXPECT_EQ(list.callsOf("willstop"), std::vector<std::string>{"willstop 0"});
    EXPECT_EQ(list.callsOf("stop"), std::vector<std::string>{"stop 0"});
    EXPECT_EQ(view->getCurrentPage(), view->getCellAt(0, 0));
    // The content stays in the view (its raw position starts at (0, 0) before any drag).
    EXPECT_EQ(view->getContainer()->getPosition(), Vec2(0, 300));
    stage.advance(0.2f);
    EXPECT_TRUE(view->getCellAt(0, 0)->isVisible());
}

TEST_F(Paging, ReleaseSettlesOnANeighbourOrBack) {
    // The screen's diagonal is 1101 points: a swipe is a stroke of at least 385 points a second.
    struct Row {
        const char* what;
        float dx;
        int frames, rest;
        int page;
    };
    const Row rows[] = {
        {"quick swipe to the left: the next page", -100, 3, 0, 1},
        {"slow drag, short of half a page: back", -90, 30, 4, 0},
        {"slow drag past half a page: the nearest page", -130, 30, 4, 1},
        {"quick swipe to the right from the first page: none there, the nearest", 100, 3, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        view->scrollToCellAt(0, 0, -100, false, nullptr);  // page 0 centred
        stage.advance(0.3f);
        ASSERT_FLOAT_EQ(containerX(), 0);
        list.calls.clear();
        stroke(row.dx, row.frames, row.rest);
        stage.advance(2.f);
        EXPECT_NEAR(containerX(), -200.f * float(row.page), 0.2f);
        const std::string n = std::to_string(row.page);
        EXPECT_EQ(list.callsOf("willstop"), std::vector<std::string>{"willstop " + n});
        EXPECT_EQ(list.callsOf("stop"), std::vector<std::string>{"stop " + n});
        EXPECT_TRUE(view->getPontainerPaged());
        EXPECT_EQ(view->getNextPage(), nullptr);
        EXPECT_EQ(view->getSwipeTime(), 0.f);
    }
}

TEST_F(Paging, AnimatedScrollToACellRunsItsBlockOnceBeforeThePageStops) {
    stage.advance(0.2f);
    list.calls.clear();
    int blocks = 0;
    view->scrollToCellAt(0, 3, 0, true, [&] {
        ++blocks;
        list.calls.push_back("block");
    });
    EXPECT_FALSE(view->getPontainerPagedForDelegate());
    stage.step();
    EXPECT_LT(containerX(), 0);  // on its way
    stage.advance(2.f);
    EXPECT_NEAR(containerX(), -600, 0.2f);
    EXPECT_EQ(blocks, 1);
    std::vector<std::string> paging;
    for (const auto& c : list.calls)
        if (c.find("visible") == std::string::npos) paging.push_back(c);
    EXPECT_EQ(paging, (std::vector<std::string>{"willstop 3", "block", "stop 3"}));
    EXPECT_FALSE(view->getPageDidStopBlock());
    EXPECT_EQ(view->getCurrentPage(), view->getCellAt(0, 3));
}

TEST(PagingVertical, PagesGlideAlongTheListAndASwipeUpwardsBringsTheNextOne) {
    // A vertical paged list of 300-point pages in a 400 x 600 view with 150 points of room at each
    // end: page i is centred when the container's y is 600 + 300 i.
    Stage stage{{540, 960}};
    ListDelegate list;
    list.items = {4};
    list.cellSize = {400, 300};
    list.before = list.after = 150;
    eng::Scene* scene = eng::Scene::create();
    SPCollectionView* view = SPCollectionView::createWithSize({400, 600});
    view->setPaging(true);
    view->setPosition(270, 480);
    view->setCollectionViewDelegate(&list);
    scene->addChild(view);
    stage.run(scene);
    view->reloadData();
    view->scrollToTop();
    stage.advance(0.5f);
    EXPECT_NEAR(view->getContainer()->getPositionY(), 600, 0.2f);

    view->scrollToCellAt(0, 2, 0, true, nullptr);
    stage.advance(2.f);
    EXPECT_NEAR(view->getContainer()->getPositionY(), 1200, 0.2f);
    EXPECT_EQ(view->getContainer()->getPositionX(), 0);

    list.calls.clear();
    stage.touchDown(0, {270, 400});
    stage.frames(3);
    stage.touchMove(0, {270, 500});
    stage.touchUp(0, {270, 500});
    stage.advance(2.f);
    EXPECT_NEAR(view->getContainer()->getPositionY(), 1500, 0.2f);
    EXPECT_EQ(list.callsOf("stop"), std::vector<std::string>{"stop 3"});
}

namespace {

struct Perspective : SPPerspectiveDelegate {
    float minScale = 0.5f, maxScale = 1.2f, band = 0.2f;
    std::vector<float> scaled;
    float getMinScale(SPCollectionView*, int, int) override { return minScale; }
    float getMaxScale(SPCollectionView*, int, int) override { return maxScale; }
    float getCentralBand(SPCollectionView*, int, int) override { return band; }
    void didScaleCell(SPCollectionView*, SPCollectionViewCell*, float scale) override {
        scaled.push_back(scale);
    }
};

}  // namespace

TEST_F(Paging, PerspectiveScalesCellsByTheirDistanceFromTheCentralBand) {
    view->setPaging(false);
    view->setPerspectiveEnabled(true);
    view->getTrackingSprite()->setPosition(-70, 300);
    view->setContainerPosition({-70, 300});
    // Pages 0, 1, 2 sit 130, 330 and 530 points from the view's left edge; the band is 160..240.
    stage.step();
    for (SPCollectionViewCell* c : view->getCells()) EXPECT_FLOAT_EQ(c->getScale(), 1.f);  // no delegate

    Perspective perspective;
    view->setPerspectiveDelegate(&perspective);
    struct Row {
        float minScale, maxScale, band;
        float scales[3];
    };
    const Row rows[] = {
        {0.5f, 1.2f, 0.2f, {0.7f * 130 / 160 + 0.5f, 0.7f * 70 / 160 + 0.5f, 0.5f}},
        {0.5f, 1.2f, 0.9f, {1.f, 1.f, 0.5f}},   // wide band: the maximum is capped at 1 inside it
        {0.8f, 0.8f, 1.f, {0.8f, 0.8f, 0.8f}},  // band of the whole view: outside it, the edge scale
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.band);
        perspective.minScale = row.minScale;
        perspective.maxScale = row.maxScale;
        perspective.band = row.band;
        perspective.scaled.clear();
        view->reloadData();  // all cells shown again
        stage.step();
        for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(view->getCellAt(0, i)->getScale(), row.scales[i]) << i;
        EXPECT_EQ(perspective.scaled.size(), 5u);
    }
}

namespace {

struct Tracker : SPInteligentSpritesDelegate {
    std::function<bool(SPCollectionViewCell*)> accepts = [](SPCollectionViewCell* c) {
        return c && c->getItemIndex() == 1;
    };
    std::vector<std::string> calls;
    static std::string cellOf(SPCollectionViewCell* c) {
        return c ? std::to_string(c->getItemIndex()) : "none";
    }
    bool shouldTrackSprite(SPCollectionView*, eng::Sprite*, SPCollectionViewCell* c) override {
        return accepts(c);
    }
    void didTrackSprite(SPCollectionView*, eng::Sprite*, SPCollectionViewCell* c) override {
        calls.push_back("track " + cellOf(c));
    }
    void didReleaseSprite(SPCollectionView*, eng::Sprite*, SPCollectionViewCell* c) override {
        calls.push_back("release " + cellOf(c));
    }
    void didTapSprite(SPCollectionView*, eng::Sprite*, SPCollectionViewCell* c) override {
        calls.push_back("tap " + cellOf(c));
    }
};

}  // namespace

TEST(InteligentSprites, TouchesOnASpriteAreReportedWithTheCellUnderIt) {
    // Six rows of 150 in a 400 x 600 view centred at (270, 480); row 1 spans world y 480..630. A
    // 100-point sprite of the scene lies over it at (270, 555).
    Stage stage{{540, 960}};
    ListDelegate list;
    RecordingEvents events;
    Tracker tracker;
    eng::Scene* scene = eng::Scene::create();
    SPCollectionView* view = SPCollectionView::createWithSize({400, 600});
    view->setPosition(270, 480);
    view->setCollectionViewDelegate(&list);
    view->setInteligentSpritesDelegate(&tracker);
    view->setScrollViewEventsDelegate(&events);
    scene->addChild(view);
    eng::Sprite* sprite = eng::Sprite::create();
    sprite->setTextureRect(eng::Rect(0, 0, 100, 100));
    sprite->setPosition(270, 555);
    scene->addChild(sprite, -1);
    stage.run(scene);
    view->reloadData();
    view->scrollToTop();
    view->addInteligentSprite(sprite);
    view->addInteligentSprite(sprite);
    EXPECT_EQ(view->getInteligentSprites().size(), 1u);

    struct Row {
        const char* what;
        std::function<void()> setUp;
        Vec2 to;
        std::vector<std::string> calls;
    };
    const Row rows[] = {
        {"tap", nullptr, {270, 555}, {"track 1", "release 1", "tap 1"}},
        {"small move", nullptr, {275, 560}, {"track 1", "track 1", "release 1", "tap 1"}},
        {"moved too far", nullptr, {270, 575}, {"track 1", "release 1"}},
        {"no cell accepts: the sprite is noted, nothing reported",
         [&] { tracker.accepts = [](SPCollectionViewCell*) { return false; }; },
         {270, 555},
         {}},
        {"tracked without a cell",
         [&] {
             view->setInteligentSpriteOnlyInCells(false);
             tracker.accepts = [](SPCollectionViewCell* c) { return c == nullptr; };
         },
         {270, 555},
         {"track none", "release none", "tap none"}},
        {"hidden sprite", [&] { sprite->setVisible(false); }, {270, 555}, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        if (row.setUp) row.setUp();
        tracker.calls.clear();
        events.calls.clear();
        stage.touchDown(0, {270, 555});
        if (row.calls.empty() && sprite->isVisible()) {
            EXPECT_EQ(view->getInteligentTargetSprite(), sprite);
            EXPECT_EQ(view->getInteligentTargetCell(), nullptr);
        }
        if (row.to != Vec2(270, 555)) stage.touchMove(0, row.to);
        stage.touchUp(0, row.to);
        EXPECT_EQ(tracker.calls, row.calls);
        EXPECT_EQ(view->getInteligentTargetSprite(), nullptr);
        stage.advance(0.5f);
        view->scrollToTop();
    }
    // Looking for an accepting cell takes the touch's tap away.
    EXPECT_EQ(events.calls, (std::vector<std::string>{"began", "ended", "tapped"}));  // hidden sprite
    view->removeInteligentSprite(sprite);
    EXPECT_TRUE(view->getInteligentSprites().empty());
}
