// The collection view through the harness: layout passes, keeping reloads, the visibility pass and
// its notices, selection by tap, scrolling to a cell, and what bad delegate answers do.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "support/stage.h"
#include "ui_fixtures.h"

using eng::Size;
using eng::Vec2;

namespace {

// A 400 x 600 view centred at (270, 480) on a 540 x 960 stage: world box x 70..470, y 180..780.
class CollectionView : public ::testing::Test {
  protected:
    void SetUp() override {
        scene = eng::Scene::create();
        view = SPCollectionView::createWithSize({400, 600});
        view->setPosition(270, 480);
        view->setCollectionViewDelegate(&list);
        scene->addChild(view);
        stage.run(scene);
    }
    void reload() {
        view->reloadData();
        view->scrollToTop();
    }
    SPCollectionViewCell* cell(int section, int item) { return view->getCellAt(section, item); }
    // The world box the visibility pass gives a node.
    static eng::Rect worldBox(const eng::Node* n) {
        Vec2 at = n->getParent()->convertToWorldSpace(n->getPosition());
        Size s = n->getBoundingBox().size;
        return eng::Rect(at.x - s.width / 2, at.y - s.height / 2, s.width, s.height);
    }

    Stage stage{{540, 960}};
    ListDelegate list;
    eng::Scene* scene = nullptr;
    SPCollectionView* view = nullptr;
};

}  // namespace

TEST_F(CollectionView, ReloadLaysOutRowsColumnsAndGridsFromTheTopLeft) {
    struct Row {
        const char* what;
        SPSCROLLVIEW::DIRECTION direction;
        std::vector<int> items;
        Size cell;
        Size container;
        std::vector<Vec2> positions;
    };
    const Row rows[] = {
        {"one per row, centred",
         SPSCROLLVIEW::VERTICAL,
         {6},
         {400, 150},
         {400, 900},
         {{200, 825}, {200, 675}, {200, 525}, {200, 375}, {200, 225}, {200, 75}}},
        {"short list: the container keeps the view's height",
         SPSCROLLVIEW::VERTICAL,
         {2},
         {400, 150},
         {400, 600},
         {{200, 525}, {200, 375}}},
        {"a cell wider than the view still gets a row",
         SPSCROLLVIEW::VERTICAL,
         {2},
         {500, 150},
         {400, 600},
         {{200, 525}, {200, 375}}},
        {"grid of four across",
         SPSCROLLVIEW::VERTICAL,
         {6},
         {100, 100},
         {400, 600},
         {{50, 550}, {150, 550}, {250, 550}, {350, 550}, {50, 450}, {150, 450}}},
        {"two sections: a part row closes the section",
         SPSCROLLVIEW::VERTICAL,
         {3, 2},
         {200, 100},
         {400, 600},
         {{100, 550}, {300, 550}, {100, 450}, {100, 350}, {300, 350}}},
        {"one per column, centred",
         SPSCROLLVIEW::HORIZONTAL,
         {3},
         {200, 600},
         {600, 600},
         {{100, 300}, {300, 300}, {500, 300}}},
        {"two per column",
         SPSCROLLVIEW::HORIZONTAL,
         {3},
         {200, 300},
         {400, 600},
         {{100, 450}, {100, 150}, {300, 450}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        view->setDirection(row.direction);
        list.items = row.items;
        list.cellSize = row.cell;
        view->reloadData();
        EXPECT_EQ(view->getContainer()->getContentSize(), row.container);
        EXPECT_EQ(positionsOf(view), row.positions);
        for (SPCollectionViewCell* c : view->getCells()) {
            EXPECT_EQ(c->getContentSize(), row.cell);
            EXPECT_EQ(c->getParent(), view->getContainer());
            EXPECT_EQ(c->getLocalZOrder(), c->getItemIndex());
            EXPECT_EQ(c->getItemsInSection(), row.items[size_t(c->getSectionIndex())]);
        }
    }
    EXPECT_EQ(list.reloads, 7);
}

TEST_F(CollectionView, SeparatorsAndHeadersTakeRoomAboveEachSection) {
    // Three sections of 2, 0 and 3 rows of 150; 10 before and 20 after each; 40-point headers. The
    // empty section's header reserves nothing in the size pass, yet the layout still steps past it,
    // so the last row hangs 20 points below the container.
    list.items = {2, 0, 3};
    list.before = 10;
    list.after = 20;
    list.headerHeight = 40;
    view->reloadData();
    EXPECT_EQ(view->getContainer()->getContentSize(), Size(400, 370 + 30 + 520));
    EXPECT_EQ(positionsOf(view),
              (std::vector<Vec2>{{200, 795}, {200, 645}, {200, 355}, {200, 205}, {200, 55}}));
    const auto headers = view->getSectionsBefore();
    ASSERT_EQ(headers.size(), 2u);
    EXPECT_EQ(headers[0]->getPosition(), Vec2(200, 890));
    EXPECT_EQ(headers[1]->getPosition(), Vec2(200, 450));
    for (eng::Sprite* h : headers) EXPECT_EQ(h->getParent(), view->getContainer());

    // A second reload replaces the headers and cells, telling the delegate about each cell.
    list.calls.clear();
    view->reloadData();
    EXPECT_EQ(list.callsOf("delete").size(), 5u);
    EXPECT_EQ(view->getSectionsBefore().size(), 2u);
    EXPECT_EQ(view->getContainer()->getChildrenCount(), 5u + 2u);
}

TEST_F(CollectionView, KeepingReloadReportsOnlyTheNewCells) {
    list.items = {3};
    view->reloadData();
    const auto before = view->getCells();

    list.items = {5};
    list.keepCells = true;
    std::vector<SPCollectionViewCell*> made;
    int calls = 0;
    view->reloadData(true, [&](std::vector<SPCollectionViewCell*> cells) {
        made = cells;
        ++calls;
    });
    const auto after = view->getCells();
    ASSERT_EQ(after.size(), 5u);
    EXPECT_EQ(std::vector<SPCollectionViewCell*>(after.begin(), after.begin() + 3), before);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(made, std::vector<SPCollectionViewCell*>(after.begin() + 3, after.end()));
    EXPECT_TRUE(list.callsOf("delete").empty());

    // Nothing new: no callback. Then a plain reload with a callback gets every (new) cell.
    view->reloadData(true, [&](std::vector<SPCollectionViewCell*>) { ++calls; });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(view->getCells(), after);
    list.keepCells = false;
    std::vector<SPCollectionViewCell*> all;
    view->reloadData(false, [&](std::vector<SPCollectionViewCell*> cells) { all = cells; });
    EXPECT_EQ(all.size(), 5u);
    EXPECT_EQ(all, view->getCells());
    EXPECT_EQ(list.callsOf("delete").size(), 5u);
}

TEST_F(CollectionView, VisibilityPassEveryFiftyMillisecondsHidesAndShowsCells) {
    // Six rows of 150: rows 0..4 meet the view (row 4 touches its bottom edge), row 5 is below.
    reload();
    for (SPCollectionViewCell* c : view->getCells()) EXPECT_TRUE(c->isVisible());
    stage.frames(2);
    EXPECT_TRUE(list.calls.empty());
    stage.frames(2);
    EXPECT_EQ(list.calls, std::vector<std::string>{"unvisible 0 5"});
    EXPECT_FALSE(cell(0, 5)->isVisible());

    // 200 points further down: row 0 leaves, row 5 comes in, in list order.
    list.calls.clear();
    view->scrollToHeight(800);
    stage.frames(4);
    EXPECT_EQ(list.calls, (std::vector<std::string>{"unvisible 0 0", "visible 0 5"}));

    // Without the timer every cell is shown and reported at once.
    list.calls.clear();
    view->setCellsAutoVisibility(false);
    view->reloadData();
    EXPECT_EQ(list.callsOf("visible").size(), 6u);
    stage.frames(6);
    EXPECT_EQ(list.callsOf("unvisible").size(), 0u);
}

TEST_F(CollectionView, VisibilityAgreesWithACheckOfEveryCellAsTheListScrollsAndCellsChange) {
    // 300 rows of 40: the pass looks only near the view once nothing has changed; it must still give
    // exactly what testing every cell gives, and notice a cell moved or shown behind its back.
    list.items = {200, 100};
    list.cellSize = {400, 40};
    reload();
    auto check = [&](const char* when) {
        SCOPED_TRACE(when);
        const eng::Rect box = worldBox(view);
        int shown = 0;
        for (SPCollectionViewCell* c : view->getCells()) {
            ASSERT_EQ(c->isVisible(), box.intersectsRect(worldBox(c)))
                << c->getSectionIndex() << " " << c->getItemIndex();
            shown += c->isVisible();
        }
        EXPECT_GT(shown, 0);
    };
    for (float y = 600; y <= 12000; y += 137) {
        view->scrollToHeight(y);
        view->visibilityUpdate(0.05f);
        check("scrolling");
    }
    // A far cell moved into view, and a shown cell hidden by someone else.
    view->scrollToHeight(3000);
    view->visibilityUpdate(0.05f);
    SPCollectionViewCell* far = cell(1, 90);
    ASSERT_FALSE(far->isVisible());
    far->setPosition(cell(0, 60)->getPosition());
    SPCollectionViewCell* near = cell(0, 61);
    ASSERT_TRUE(near->isVisible());
    near->setVisible(false);
    list.calls.clear();
    view->visibilityUpdate(0.05f);
    check("after changes");
    EXPECT_EQ(list.calls, (std::vector<std::string>{"visible 0 61", "visible 1 90"}));
}

TEST_F(CollectionView, TapSelectsACellUnlessTheTouchStraysOrLeavesIt) {
    // Row 1 spans world y 480..630 and x 70..470; 2.5 % of the 540-point screen is 13.5 points.
    struct Row {
        const char* what;
        Vec2 from, to;
        bool selects;
    };
    const Row rows[] = {
        {"tap", {270, 560}, {270, 560}, true},
        {"small drag: the content follows but the finger stays on the cell", {270, 560}, {270, 573.5f}, true},
        {"strays past 2.5 % of the width", {270, 560}, {270, 574}, false},
        {"leaves the cell sideways", {460, 560}, {472, 560}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        reload();
        list.calls.clear();
        stage.touchDown(0, row.from);
        EXPECT_EQ(view->getTouchedCell(), cell(0, 1));
        if (row.to != row.from) stage.touchMove(0, row.to);
        stage.touchUp(0, row.to);
        EXPECT_EQ(list.callsOf("select"),
                  row.selects ? std::vector<std::string>{"select 0 1"} : std::vector<std::string>{});
        EXPECT_EQ(view->getTouchedCell(), nullptr);
    }
}

TEST_F(CollectionView, HeldCellShrinksWhenAskedAndComesBackOnRelease) {
    view->setScaleCellonTouch(true);
    reload();
    stage.touchDown(0, {270, 560});
    EXPECT_FLOAT_EQ(cell(0, 1)->getScale(), 0.95f);
    EXPECT_FLOAT_EQ(cell(0, 0)->getScale(), 1.f);
    stage.touchUp(0, {270, 560});
    EXPECT_FLOAT_EQ(cell(0, 1)->getScale(), 1.f);

    stage.touchDown(0, {270, 560});
    stage.touchMove(0, {270, 600});
    EXPECT_FLOAT_EQ(cell(0, 1)->getScale(), 1.f);
    stage.touchUp(0, {270, 600});
}

TEST_F(CollectionView, ScrollToCellPutsItsTopAtTheViewsTopLessTheOffset) {
    struct Row {
        SPSCROLLVIEW::DIRECTION direction;
        Size cell;
        int item;
        float offset;
        Vec2 container;
    };
    const Row rows[] = {
        {SPSCROLLVIEW::VERTICAL, {400, 150}, 2, 0, {0, 900}},
        {SPSCROLLVIEW::VERTICAL, {400, 150}, 2, 50, {0, 850}},
        {SPSCROLLVIEW::VERTICAL, {400, 150}, 0, 100, {0, 600}},  // raised to the top edge
        {SPSCROLLVIEW::HORIZONTAL, {200, 600}, 2, 0, {-400, 600}},
        {SPSCROLLVIEW::HORIZONTAL, {200, 600}, 2, 30, {-430, 600}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.item);
        view->setDirection(row.direction);
        list.cellSize = row.cell;
        reload();
        int called = 0;
        view->scrollToCellAt(0, row.item, row.offset, false, [&] { ++called; });
        EXPECT_EQ(view->getContainer()->getPosition(), row.container);
        EXPECT_EQ(view->getInertionPoint(), Vec2::ZERO);
        EXPECT_EQ(called, 1);
    }
    // Animated, without paging: nothing moves and the callback never comes.
    view->setDirection(SPSCROLLVIEW::VERTICAL);
    list.cellSize = {400, 150};
    reload();
    int called = 0;
    view->scrollToCellAt(0, 2, 0, true, [&] { ++called; });
    stage.advance(1.f);
    EXPECT_EQ(view->getContainer()->getPositionY(), 600);
    EXPECT_EQ(called, 0);
    EXPECT_EQ(view->getNextPage(), cell(0, 2));
}

TEST_F(CollectionView, BadAnswersAndIndicesLogAndBreakNothing) {
    // No delegate.
    view->setCollectionViewDelegate(nullptr);
    view->reloadData();
    EXPECT_TRUE(
        stage.logContains("Could not load collectionview, delegate [_collectionViewDelegate == NULL] not "
                          "assigned to controller"));
    EXPECT_TRUE(view->getCells().empty());
    EXPECT_EQ(view->getContainerSizeByData(), 600);
    view->setCollectionViewDelegate(&list);

    // A delegate that gives no cell for one item: the rest close up.
    list.noCellFor = [](int, int item) { return item == 2; };
    stage.clearLog();
    view->reloadData();
    EXPECT_TRUE(stage.logContains("SP COLLECTION VIEW :: getCellItem gave no cell for section 0 item 2"));
    EXPECT_EQ(view->getCells().size(), 5u);
    EXPECT_EQ(cell(0, 3)->getPosition(), Vec2(200, 525));
    list.noCellFor = nullptr;

    // No sections, and a zero cell size.
    list.items = {};
    view->reloadData();
    EXPECT_TRUE(view->getCells().empty());
    EXPECT_EQ(view->getContainer()->getContentSize(), Size(400, 600));
    list.items = {3};
    list.cellSize = {0, 150};
    stage.clearLog();
    view->reloadData();
    EXPECT_TRUE(stage.logContains("SP COLLECTION VIEW :: Cell size 0 x 150 cannot be laid out"));
    EXPECT_TRUE(view->getCells().empty());
    EXPECT_EQ(view->getContainerSizeByData(), 600);

    // Indices past the end.
    list.cellSize = {400, 150};
    reload();
    stage.clearLog();
    int called = 0;
    view->scrollToCellAt(0, 3, 0, false, [&] { ++called; });
    view->deleteCellAtIndex(0, 7, true, [&] { ++called; });
    view->deleteCellAtIndex(1, 0, false, [&] { ++called; });
    EXPECT_EQ(called, 0);
    EXPECT_TRUE(stage.logContains("SP COLLECTION VIEW :: scrollToCellAt found no cell at section 0 item 3"));
    EXPECT_TRUE(
        stage.logContains("SP COLLECTION VIEW :: deleteCellAtIndex found no cell at section 0 item 7"));
    EXPECT_TRUE(view->getTouchEnabled());
    EXPECT_EQ(view->getCells().size(), 3u);
    stage.advance(1.f);
}

TEST_F(CollectionView, ReloadFromInsideASelectionLeavesNoStalePointers) {
    struct Reloader : ListDelegate {
        void didSelectCell(SPCollectionView* v, SPCollectionViewCell* c) override {
            ListDelegate::didSelectCell(v, c);
            v->reloadData();
        }
    } reloader;
    view->setCollectionViewDelegate(&reloader);
    view->setScaleCellonTouch(true);
    view->reloadData();
    view->scrollToTop();
    stage.touchDown(0, {270, 560});
    stage.touchUp(0, {270, 560});
    EXPECT_EQ(reloader.callsOf("select"), std::vector<std::string>{"select 0 1"});
    EXPECT_EQ(view->getTouchedCell(), nullptr);
    stage.advance(0.2f);
}

namespace {

// A row that shows a coloured band and counts how often the drawing walks it.
class CountedCell : public SPCollectionViewCell {
  public:
    static int visits;
    static CountedCell* create() {
        auto* c = new CountedCell();
        c->init();
        c->autorelease();
        return c;
    }
    void updateContent() override {
        getSelectBackground();
        SPCollectionViewCell::updateContent();
        getSelectBackground()->setOpacity(255);
        getSelectBackground()->setColor(eng::Color3B(uint8_t(40 + 20 * (getItemIndex() % 8)), 120, 90));
    }
    void visit(eng::Renderer* r, const eng::AffineTransform& t, uint32_t flags) override {
        ++visits;
        SPCollectionViewCell::visit(r, t, flags);
    }

  private:
    CountedCell() = default;
};
int CountedCell::visits = 0;

struct CountedList : ListDelegate {
    SPCollectionViewCell* getCellItem(SPCollectionView* view, int, int) override {
        CountedCell* cell = CountedCell::create();
        view->addCell(cell);
        return cell;
    }
};

std::string fileBytes(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    std::string out;
    if (!f) return out;
    char buf[4096];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) out.append(buf, n);
    std::fclose(f);
    return out;
}

}  // namespace

TEST(CollectionViewDrawing, HiddenRowsAreNotWalkedAndThePictureIsTheSame) {
    // Two sections of 100 rows of 40 with headers, and a backdrop under the cells in the container.
    Stage stage{{540, 960}};
    CountedList list;
    list.items = {100, 100};
    list.cellSize = {400, 40};
    list.headerHeight = 30;
    eng::Scene* scene = eng::Scene::create();
    SPCollectionView* view = SPCollectionView::createWithSize({400, 600});
    view->setPosition(270, 480);
    view->setCollectionViewDelegate(&list);
    scene->addChild(view);
    stage.run(scene);
    view->reloadData();
    eng::Sprite* backdrop = eng::Sprite::create();
    backdrop->setTextureRect(eng::Rect(0, 0, 400, 8000));
    backdrop->setAnchorPoint(eng::Vec2::ZERO);
    backdrop->setColor(eng::Color3B(200, 40, 40));
    view->getContainer()->addChild(backdrop, -1);
    view->scrollToHeight(4300);  // the second section's header at y 435 on screen
    stage.advance(0.2f);
    EXPECT_EQ(stage.pixelAt(270, 435), eng::Color4B::WHITE);

    CountedCell::visits = 0;
    stage.step();
    int shown = 0;
    for (SPCollectionViewCell* c : view->getCells()) shown += c->isVisible();
    EXPECT_EQ(CountedCell::visits, shown);
    EXPECT_LT(shown, 20);
    const std::string fast = fileBytes(stage.screenshot("ui_draw_fast.png"));

    // A cell touched behind the view's back: everything is walked again, the picture is the same.
    view->getCellAt(0, 0)->setPosition(view->getCellAt(0, 0)->getPosition());
    CountedCell::visits = 0;
    stage.step();
    EXPECT_EQ(CountedCell::visits, 200);
    EXPECT_EQ(fileBytes(stage.screenshot("ui_draw_full.png")), fast);
    EXPECT_FALSE(fast.empty());
}
