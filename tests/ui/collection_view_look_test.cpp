// How a clipped list looks mid-scroll, drawn by the game's renderer: a framed collection view of
// twelve labelled rows with a finger dragging it, rows cut at both edges. The picture is kept as
// docs/ui_list.png (src/ui/README.md shows it).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "support/stage.h"
#include "ui_fixtures.h"

using eng::Color3B;
using eng::Color4B;

namespace {

const Color3B kTeal(41, 79, 81), kDarkTeal(2, 50, 52), kGold(255, 218, 62);
const Color3B kRowLight(80, 140, 142), kRowDark(60, 110, 112);

eng::Sprite* rect(float x, float y, float w, float h, const Color3B& c) {
    eng::Sprite* s = eng::Sprite::create();
    s->setTextureRect(eng::Rect(0, 0, w, h));
    s->setPosition(x, y);
    s->setColor(c);
    return s;
}

// A row: a coloured band with a gold edge on the left, a ball, its title and a price in coins.
class PlayCell : public SPCollectionViewCell {
  public:
    static PlayCell* create() {
        auto* c = new PlayCell();
        c->init();
        c->autorelease();
        return c;
    }
    void updateContent() override {
        // Made first, background under the title, so the base sizes and centres both.
        getSelectBackground();
        getTitleLabel();
        SPCollectionViewCell::updateContent();
        const eng::Size size = getContentSize();
        const int item = getItemIndex();
        eng::Sprite* band = getSelectBackground();
        band->setOpacity(255);
        band->setColor(item % 2 ? kRowDark : kRowLight);
        band->setTextureRect(eng::Rect(0, 0, size.width - 8, size.height - 8));
        if (!edge_) {
            edge_ = rect(10, size.height / 2, 12, size.height - 8, kGold);
            addChild(edge_);
            ball_ = eng::Sprite::create("items/ball_" + std::to_string(item % 6) + ".png");
            addChild(ball_);
            coin_ = eng::Sprite::create("coin.png");
            addChild(coin_);
            price_ = eng::Label::createWithSystemFont("", "DejaVu Sans:bold", 34);
            price_->setTextColor(Color4B(kGold));
            addChild(price_);
        }
        ball_->setScale(84.f / std::max(1.f, ball_->getContentSize().height));
        ball_->setPosition(72, size.height / 2);
        coin_->setScale(44.f / std::max(1.f, coin_->getContentSize().height));
        coin_->setPosition(size.width - 120, size.height / 2);
        price_->setString(std::to_string(50 * (item + 1)));
        price_->setAnchorPoint(eng::Vec2(0.f, 0.5f));
        price_->setPosition(size.width - 90, size.height / 2);
        eng::Label* title = getTitleLabel();
        title->setSystemFontName("DejaVu Sans:bold");
        title->setSystemFontSize(42);
        title->setTextColor(Color4B(kGold));
        title->setString("PLAY " + std::to_string(item + 1));
        title->setPositionX(size.width / 2 - 30);
    }

  private:
    PlayCell() = default;
    eng::Sprite* edge_ = nullptr;
    eng::Sprite* ball_ = nullptr;
    eng::Sprite* coin_ = nullptr;
    eng::Label* price_ = nullptr;
};

struct PlayList : ListDelegate {
    SPCollectionViewCell* getCellItem(SPCollectionView* view, int, int) override {
        PlayCell* cell = PlayCell::create();
        view->addCell(cell);
        return cell;
    }
};

}  // namespace

TEST(CollectionViewLook, ClippedListMidScroll) {
    Stage stage{{540, 960}};
    PlayList list;
    list.items = {12};
    list.cellSize = {440, 120};
    eng::Scene* scene = eng::Scene::create();
    scene->addChild(eng::LayerColor::create(Color4B(kTeal), 540, 960));
    eng::Label* heading = eng::Label::createWithSystemFont("PLAYBOOK", "DejaVu Sans:bold", 56);
    heading->setTextColor(Color4B(kGold));
    heading->setPosition(270, 880);
    scene->addChild(heading);
    // The view: 440 x 600 centred at (270, 460), box x 50..490, y 160..760, in a gold frame.
    scene->addChild(rect(270, 460, 456, 616, kGold));
    scene->addChild(rect(270, 460, 440, 600, kDarkTeal));
    SPCollectionView* view = SPCollectionView::createWithSize({440, 600});
    view->setPosition(270, 460);
    view->setCollectionViewDelegate(&list);
    scene->addChild(view);
    stage.run(scene);
    view->reloadData();
    view->scrollToTop();
    stage.advance(0.2f);

    // A finger drags the list 300 points up and holds: rows 3 and 8 are cut in half by the edges.
    stage.touchDown(0, {270, 300});
    for (int i = 1; i <= 6; ++i) {
        stage.touchMove(0, {270, 300.f + 50.f * float(i)});
        stage.step();
    }
    stage.frames(3);  // the finger rests; the visibility pass catches up
    EXPECT_FLOAT_EQ(view->getContainer()->getPositionY(), 900);
    std::string path = stage.screenshot("ui_list.png");
    ASSERT_FALSE(path.empty());

    EXPECT_EQ(stage.pixelAt(270, 764), Color4B(kGold));  // the frame just above the cut row
    EXPECT_EQ(stage.pixelAt(270, 772), Color4B(kTeal));
    EXPECT_EQ(stage.pixelAt(480, 755), Color4B(kRowLight));  // row 3 (item 2), cut at the top
    EXPECT_EQ(stage.pixelAt(480, 165), Color4B(kRowDark));   // row 8 (item 7), cut at the bottom
    EXPECT_EQ(stage.pixelAt(270, 155), Color4B(kGold));
    EXPECT_EQ(stage.pixelAt(58, 650), Color4B(kGold));  // a row's gold edge
    stage.touchUp(0, {270, 600});
}
