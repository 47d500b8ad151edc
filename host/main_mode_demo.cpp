/*
 * Picks the demo player's move by checking the main scene in a fixed order, where the first match
 * decides. A running fade comes first, then the tutorial, the game over screen and the menu, and
 * only then the run itself. A screen whose button cannot be tapped yet still ends the search with
 * a wait, so no pass is thrown underneath it.
 */
#include "host/main_mode_demo.h"

#include "engine/director/director.h"
#include "engine/director/gl_view.h"
#include "engine/scene/scene.h"
#include "kit/nodes/node_button.h"
#include "mainmode/layer_gameplay.h"
#include "mainmode/pass_planner.h"
#include "screenkit/scene_flow.h"
#include "screens/layer_game_over.h"
#include "screens/layer_menu.h"
#include "screens/layer_tutorial.h"
#include "screens/scene_main.h"

namespace host {

namespace {

// A tap on the button's centre while it shows on screen; a wait while it flies in from outside.
DemoMove tapOn(const vrk::VRKNodeButton* button) {
    DemoMove wait;
    const eng::GLView* view = eng::Director::getInstance()->getOpenGLView();
    if (!button || !button->getParent() || !view) return wait;
    const eng::Rect box = button->getBoundingBox();
    // The box is in the parent's coordinates, so a button without a parent cannot be placed and
    // waits.
    const eng::Vec2 at = button->getParent()->convertToWorldSpace(eng::Vec2(box.getMidX(), box.getMidY()));
    const eng::Size frame = view->getFrameSize();
    if (at.x < 0.f || at.y < 0.f || at.x > frame.width || at.y > frame.height) return wait;
    DemoMove tap;
    tap.kind = DemoMove::Kind::Tap;
    tap.x = at.x;
    // In a frame 960 high, a centre at world y 200 becomes a tap at 760.
    tap.y = frame.height - at.y;  // replays count from the top
    return tap;
}

}  // namespace

std::optional<DemoMove> mainModeMove() {
    eng::Director* director = eng::Director::getInstance();
    auto* scene = screenkit::contentOf<SceneMain>(director->getRunningScene());
    if (!scene) return std::nullopt;
    if (director->isInTransition()) return DemoMove{};
    // The screens over the run first: they take the touch.
    if (LayerTutorial* tutorial = scene->getTutorialShown()) return tapOn(tutorial->getButtonGotIt());
    if (LayerGameOver* over = scene->getGameOverShown()) return tapOn(over->getButton(LayerGameOver::Main));
    if (LayerMenu* menu = scene->getMenuShown()) return tapOn(menu->getButtonPlay());
    LayerGameplay* run = scene->getGameplay();
    if (!run->getThrower() || !run->getInput()->getButtonEnabled() || run->getLost()) return DemoMove{};
    DemoMove pass;
    pass.kind = DemoMove::Kind::Pass;
    pass.hold = pass_planner::plan(run).holdFrames;
    return pass;
}

}  // namespace host
