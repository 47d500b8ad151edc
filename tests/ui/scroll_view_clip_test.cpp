// What the scroll view's clipping does on screen, drawn by the real renderer: contents cut at the
// view's rectangle, nested views cut to both, a scaled view cut where it shows, and no cut at all
// with DontVisit.
#include <gtest/gtest.h>

#include "support/stage.h"
#include "ui_fixtures.h"

using eng::Color3B;
using eng::Color4B;

namespace {

const Color3B kTeal(41, 79, 81), kGold(255, 218, 62), kRed(200, 40, 40);

eng::Sprite* block(float x, float y, float w, float h, const Color3B& colour) {
    eng::Sprite* s = eng::Sprite::create();
    s->setTextureRect(eng::Rect(0, 0, w, h));
    s->setAnchorPoint(eng::Vec2::ZERO);
    s->setPosition(x, y);
    s->setColor(colour);
    return s;
}

// A teal stage with a 400 x 600 view centred at (270, 480): box x 70..470, y 180..780. Its content
// is a gold block far larger than the view in every direction.
class ScrollViewClip : public ::testing::Test {
  protected:
    void SetUp() override {
        scene = eng::Scene::create();
        scene->addChild(eng::LayerColor::create(Color4B(kTeal), 540, 960));
        holder = eng::Node::create();
        scene->addChild(holder);
        view = SPScrollView::createWithSize({400, 600});
        view->setPosition(270, 480);
        view->setContainerSize({400, 3000});
        view->getContainer()->addChild(block(-300, -300, 1000, 3600, kGold));
        holder->addChild(view);
        stage.run(scene);
        view->scrollToTop();
    }
    Stage stage{{540, 960}};
    eng::Scene* scene = nullptr;
    eng::Node* holder = nullptr;
    SPScrollView* view = nullptr;
};

}  // namespace

TEST_F(ScrollViewClip, ContentsStopAtTheViewsRectangle) {
    EXPECT_EQ(stage.pixelAt(75, 480), Color4B(kGold));
    EXPECT_EQ(stage.pixelAt(465, 775), Color4B(kGold));
    EXPECT_EQ(stage.pixelAt(65, 480), Color4B(kTeal));
    EXPECT_EQ(stage.pixelAt(475, 480), Color4B(kTeal));
    EXPECT_EQ(stage.pixelAt(270, 785), Color4B(kTeal));
    EXPECT_EQ(stage.pixelAt(270, 175), Color4B(kTeal));
    // The clip is switched on for the children and off again after them.
    stage.step();
    EXPECT_NE(stage.renderer().trace().find("s"), std::string::npos);
    EXPECT_EQ(stage.renderer().currentScissor(), nullptr);
}

TEST_F(ScrollViewClip, DontVisitDrawsTheContentsUncut) {
    view->setDontVisit(true);
    EXPECT_EQ(stage.pixelAt(65, 480), Color4B(kGold));
    EXPECT_EQ(stage.pixelAt(270, 900), Color4B(kGold));
}

TEST_F(ScrollViewClip, ScaledViewIsCutWhereItShows) {
    // Half size: the view shows as 200 x 300 centred at (270, 480), box x 170..370, y 330..630.
    holder->setScale(0.5f);
    view->setPosition(540, 960);
    EXPECT_EQ(stage.pixelAt(175, 335), Color4B(kGold));
    EXPECT_EQ(stage.pixelAt(365, 625), Color4B(kGold));
    EXPECT_EQ(stage.pixelAt(165, 480), Color4B(kTeal));
    EXPECT_EQ(stage.pixelAt(270, 325), Color4B(kTeal));
    EXPECT_EQ(stage.pixelAt(270, 635), Color4B(kTeal));
}

TEST_F(ScrollViewClip, NestedViewIsCutToBothRectangles) {
    // A 200 x 200 horizontal view inside the first, straddling its top edge (y 780): box x 170..370,
    // y 700..900 on screen, filled with red far beyond its own rectangle.
    SPScrollView* inner = SPScrollView::createWithSize({200, 200});
    inner->setDirection(SPSCROLLVIEW::HORIZONTAL);
    inner->setContainerSize({1000, 200});
    inner->getContainer()->addChild(block(-500, -500, 2000, 1200, kRed));
    // In the outer container (hung from the view's top-left corner, 3000 tall): the view's (200, 620).
    inner->setPosition(200, 3000 - 600 + 620);
    view->getContainer()->addChild(inner);
    stage.step();

    EXPECT_EQ(stage.pixelAt(270, 750), Color4B(kRed));   // inside both
    EXPECT_EQ(stage.pixelAt(270, 790), Color4B(kTeal));  // inside the inner one only
    EXPECT_EQ(stage.pixelAt(160, 750), Color4B(kGold));  // inside the outer one only
    EXPECT_EQ(stage.pixelAt(375, 705), Color4B(kGold));
    EXPECT_EQ(stage.pixelAt(270, 600), Color4B(kGold));
    EXPECT_FALSE(stage.screenshot("ui_nested_clip.png").empty());
}
