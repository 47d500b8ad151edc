/*
 * Runs a field-goal round through input, skeleton events and a per-frame step. Holding the
 * invisible button charges the angle of the hidden ball, releasing it plays the kick animation,
 * and that animation's events launch the ball, place the next one and allow the next kick.
 * update() then advances the clock, the front post and the balls, drops balls that are out of play
 * and tests the rest against the scoring window. The getters build their node on first use, while
 * assemble() fixes the order in which the nodes are sized.
 */
#include "fieldgoal/scene_bonus.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/actions/composite_actions.h"
#include "engine/actions/ease_actions.h"
#include "engine/actions/instant_actions.h"
#include "engine/actions/interval_actions.h"
#include "engine/director/director.h"
#include "engine/platform/random.h"
#include "engine/scene/label.h"
#include "engine/scene/scene.h"
#include "fieldgoal/ball_flight.h"
#include "fieldgoal/effects.h"
#include "fieldgoal/end_panel.h"
#include "fieldgoal/object_board.h"
#include "fieldgoal/object_goal.h"
#include "gameplay/layer_background.h"
#include "gameplay/layer_coins.h"
#include "gameplay/object_football.h"
#include "gameplay/object_player.h"
#include "kit/nodes/creator.h"
#include "kit/nodes/node_button.h"
#include "kit/util/actions.h"
#include "kit/util/log.h"
#include "kit/util/saturating.h"
#include "screenkit/screen_kit.h"

namespace {

using screenkit::playGameSound;

}  // namespace

eng::Scene* SceneBonus::createScene() {
    return screenkit::makeContentScene<SceneBonus>();
}

eng::Scene* screenkit::createBonusScene() {
    return SceneBonus::createScene();
}

// ---------------------------------------------------------------------------------------------
// Layout

LayerBackground* SceneBonus::getBackground() {
    if (!background) {
        const float w = getContentSize().width;
        const float h = getContentSize().height;
        background = LayerBackground::create();
        // Children stack by z: background -10, board legs -6, board and goal -5, turf 0, player 5,
        // balls 10, front post and coin counter 20, tap hint on top.
        addChild(background, -10);

        vrk::vrk_sprite d;
        d.file = "bonus/ground_0.png";
        d.size = eng::Size(w, h * 0.245f);
        d.position = eng::Vec2(w * 0.5f, 0.f);
        d.anchor = eng::Vec2(0.5f, 0.f);
        addChild(vrk::cs(d, false), 0);

        d.file = "bonus/ground_1.png";
        d.size = eng::Size(w, h * 0.012f);
        d.position = eng::Vec2(w * 0.5f, h * 0.245f);
        addChild(vrk::cs(d, false), 0);
    }
    return background;
}

LayerCoins* SceneBonus::getCoins() {
    if (!coinCounter) {
        coinCounter = LayerCoins::create();
        addChild(coinCounter, 20);
    }
    return coinCounter;
}

ObjectBoard* SceneBonus::getBoard() {
    if (!board) {
        board = ObjectBoard::create();
        board->setPosition(getContentSize().width * 0.4f, getContentSize().height * 0.572f);
        board->setAnchorPoint(eng::Vec2(0.5f, 0.f));
        addChild(board, -5);
    }
    return board;
}

ObjectGoal* SceneBonus::getGoal() {
    if (!goal) {
        const float w = getContentSize().width;
        const float h = getContentSize().height;
        goal = ObjectGoal::create();
        // Goal and kicker are placed 0.18 h either side of the middle, so the distance of 0.36 h
        // between them does not depend on the screen's width.
        goal->setPosition(w * 0.5f + h * 0.18f, h * 0.5f);
        goal->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        addChild(goal, -5);
    }
    return goal;
}

ObjectPlayer* SceneBonus::getPlayer() {
    if (!player) {
        const float w = getContentSize().width;
        const float h = getContentSize().height;
        player = ObjectPlayer::create();
        player->setPlayerFriendly(true);
        player->setPosition(w * 0.5f - h * 0.18f, h * 0.245f);
        addChild(player, 5);
        player->setAnimation("kick_IDLE", true);
        player->assembleSkin();
    }
    return player;
}

vrk::VRKNodeButton* SceneBonus::getInput() {
    if (!input) {
        const float w = getContentSize().width;
        const float h = getContentSize().height;
        vrk::vrk_button d;
        // Leaves a margin of 0.0375 w on all four sides: with w = 1000 and h = 2000 the button is
        // 925 x 1925.
        d.size = eng::Size(w * 0.925f, h - w * 0.075f);
        d.position = eng::Vec2(w * 0.5f, h * 0.5f);
        d.opacity = 0;
        input = vrk::cb(d, false);
        addChild(input, 0);
    }
    return input;
}

eng::Label* SceneBonus::getTap() {
    if (!tap) {
        const float w = getContentSize().width;
        const float h = getContentSize().height;
        vrk::vrk_label d;
        d.font = screenkit::kFontDisplay;
        d.font_size = h * 0.04f;
        d.text = "TAP AND HOLD\nTO AIM";
        d.color = eng::Color3B(22, 50, 51);
        d.position = eng::Vec2(w * 0.5f, h * 0.45f);
        tap = vrk::cl(d, false);
        addChild(tap, INT_MAX);
    }
    return tap;
}

void SceneBonus::assemble() {
    LayerBackground* bg = getBackground();
    // State and skin must be set before the background's assemble(), which picks its bands and
    // images from them.
    bg->setBackgroundState(1);
    bg->setBackgroundSkin(-1);
    bg->assemble();

    getCoins()->assemble();
    getBoard()->assemble();
    // The legs are measured from the board's box, so the board must have its size by now.
    assembleBoardLegs();
    getGoal()->assemble();
    getPlayer()->assemble();

    // In front of the balls, so a scoring ball passes behind the post.
    const eng::Rect goalBox = getGoal()->getBoundingBox();
    vrk::vrk_sprite d;
    d.file = "bonus/gate_1.png";
    d.height = goalBox.size.height;
    d.position = eng::Vec2(goalBox.getMaxX(), goalBox.getMaxY());
    d.anchor = eng::Vec2(0.15f, 1.f);
    addChild(vrk::cs(d, false), 20, kFrontPostTag);

    spawnBall();
    goals.setInt(0);
    coins.setInt(0);

    vrk::VRKNodeButton* in = getInput();
    in->setOnButtonPressed([this](vrk::VRKNodeButton*) { startAiming(); });
    in->setOnButtonReleased([this](vrk::VRKNodeButton*) { kick(); });
    // A finger that slides off the button before lifting ends the charge with a kick too.
    in->setOnButtonReleasedOutside([this](vrk::VRKNodeButton*) { kick(); });

    getTap();
}

void SceneBonus::assembleBoardLegs() {
    // From just inside the board's frame down to the bottom of the screen: the turf, drawn after
    // them, hides their feet.
    const eng::Rect board = getBoard()->getBoundingBox();
    for (float across : {0.3f, 0.7f}) {
        vrk::vrk_sprite leg;
        leg.file = "bonus/board_leg.png";
        leg.width = board.size.width * 0.05f;
        // The legs end 32% up the board, behind it: a board 328 high with its bottom at y = 572
        // gets legs of about 677.
        leg.height = board.getMinY() + board.size.height * 0.32f;
        leg.anchor = eng::Vec2(0.5f, 0.f);
        leg.position = eng::Vec2(board.getMinX() + board.size.width * across, 0.f);
        addChild(vrk::cs(leg, false), -6);
    }
}

// ---------------------------------------------------------------------------------------------
// Kicking

void SceneBonus::spawnBall() {
    if (ended) return;
    ObjectFootball* ball = ObjectFootball::create();
    addChild(ball, 10);
    ball->assemble();
    // Hidden means held: updateMovement() keeps an invisible ball at the kicker's "football" bone
    // and lets it charge, until the "kick" event shows it.
    ball->setVisible(false);
    currentBall = ball;
    balls.push_back(Ball{ball, 0.f, 0.f, ball_flight::kMinAngle});
}

void SceneBonus::hideTap() {
    if (!tap) return;
    tap->runAction(eng::Sequence::create(eng::FadeOut::create(0.25f), eng::RemoveSelf::create()));
    // Cleared at once, while the label is still fading, so a second call does nothing and the
    // pointer does not outlive the label.
    tap = nullptr;
}

void SceneBonus::startAiming() {
    // The first press starts the game and its clock.
    if (!isUpdateScheduled()) scheduleUpdate();
    hideTap();
    // A press while a kick is still playing starts no charge; the "ready" event calls this again
    // if the button is still held.
    if (canKick) {
        getPlayer()->setAnimation("kick_charging", false);
        playGameSound("sounds/pre_kick");
    }
}

// Starts the animation only; the ball leaves on the "kick" event. canKick then stays false until
// the "ready" event, so one hidden ball cannot be kicked twice.
void SceneBonus::kick() {
    if (!canKick) return;
    if (currentBall && !currentBall->isVisible()) {
        ObjectPlayer* kicker = getPlayer();
        kicker->setAnimation("kick", false);
        kicker->addAnimation("kick_IDLE", true, 0.f);
        kicker->setEventListener([this](const std::string& name) { onSkeletonEvent(name); });
    }
    canKick = false;
}

void SceneBonus::onSkeletonEvent(const std::string& name) {
    if (name == "kick") {
        if (balls.empty()) return;
        Ball& entry = balls.back();
        const float a = entry.angle;
        const eng::Vec2 v = ball_flight::launchVelocity(a, getContentSize().height);
        entry.vx = v.x;
        entry.vy = v.y;
        entry.ball->setVisible(true);
        // The spin that follows takes 6 seconds: an angle of 0 gives 2880 degrees or 8 turns, 32.5
        // gives 12 turns and 65 gives 16.
        entry.ball->setRotation(90.f);
        // The ball spins, slowing down; steeper kicks spin more.
        entry.ball->runAction(
            eng::EaseSineOut::create(eng::RotateBy::create(6.f, (1.f + std::fabs(a) / 65.f) * 2880.f)));
        playGameSound(eng::random(1, 2) == 1 ? "sounds/kick_1" : "sounds/kick_2");
        if (currentBall) {
            // The burst at the kicker's foot, over everything.
            screenkit::showHitEffect(this, currentBall->getPosition(),
                                     getPlayer()->getBoundingBox().size.height * 0.4f, INT_MAX);
        }
    } else if (name == "spawn") {
        spawnBall();
        playGameSound("sounds/place_ball");
    } else if (name == "ready") {
        if (ended) return;
        // Must be set before the callback below, since startAiming() begins a charge only if
        // canKick is true.
        canKick = true;
        // A player who keeps holding goes straight into the next charge.
        vrk::VRKNodeButton* in = getInput();
        if (in->getButtonBeingTouched()) in->getOnButtonPressed()(in);
    }
}

// ---------------------------------------------------------------------------------------------
// The per-frame step

void SceneBonus::update(float dt) {
    updateTime(dt);
    updateGoal(dt);
    // Balls move first and are dropped before the window test, so the loop below sees this frame's
    // positions and no removed ball.
    updateMovement(dt);
    updateFootball(dt);

    const eng::Rect window = getScoringWindow();
    // Indexing, not iterators: a goal may spawn nothing, but keep it safe if it ever does.
    for (size_t i = 0; i < balls.size(); ++i) {
        ObjectFootball* ball = balls[i].ball;
        // The flag makes a ball count once, though it may overlap the window for several frames.
        if (ball->getFootballScored() || !ball->getBoundingBox().intersectsRect(window)) continue;
        spawnCoins();
        playGameSound("sounds/crowd_yeah");
        ball->setFootballScored(true);
        countGoal();
        vrk::runDelayedCallback(
            this, [this] { moveGoal(); }, 0.1f, 0);
    }
}

eng::Rect SceneBonus::getScoringWindow() {
    return ObjectGoal::scoringWindow(getGoal()->getBoundingBox());
}

void SceneBonus::updateTime(float dt) {
    if (ended) return;
    timeLeft -= dt;
    // Entered once, as assembleEnd() sets ended and the next call returns at the top. With 0.01
    // left, a frame of 0.016 gives -0.006, which the board shows as "00".
    if (timeLeft < 0.f) {
        assembleEnd();
        getPlayer()->setAnimation("kick_IDLE", true);
        getInput()->setButtonEnabled(false);
    }
    getBoard()->updateSeconds(timeLeft);
}

// The front post is a child of the scene and not of the goal, because it must draw over the balls
// while the goal draws under them. It therefore has to be put back on the goal's top right corner
// in each step, also while moveGoal() is sliding the goal.
void SceneBonus::updateGoal(float /*dt*/) {
    eng::Node* post = getChildByTag(kFrontPostTag);
    if (!post) return;
    const eng::Rect box = getGoal()->getBoundingBox();
    post->setPosition(box.getMaxX(), box.getMaxY());
}

void SceneBonus::updateMovement(float dt) {
    const float h = getContentSize().height;
    vrk::VRKNodeButton* in = getInput();
    for (Ball& entry : balls) {
        ObjectFootball* ball = entry.ball;
        const bool held = !ball->isVisible();
        // The angle grows only while canKick is true, so it is frozen from the release until the
        // launch reads it.
        if (ball == currentBall && held && canKick && in->getButtonBeingTouched()) {
            entry.angle = ball_flight::chargeAngle(entry.angle, dt);
        }
        if (entry.vx != 0.f || entry.vy != 0.f) {
            const ball_flight::State next =
                ball_flight::step({ball->getPosition(), {entry.vx, entry.vy}}, dt, h);
            ball->setPosition(next.position);
            entry.vx = next.velocity.x;
            entry.vy = next.velocity.y;
        }
        if (held) {
            eng::Vec2 world;
            // The bone is given in world space and the ball is placed in its parent's space, hence
            // the conversion. If the bone is not found, the ball stays where it was.
            if (getPlayer()->getBoneWorldPosition("football", &world)) {
                eng::Node* parent = ball->getParent();
                ball->setPosition(parent ? parent->convertToNodeSpace(world) : world);
            }
        }
    }
}

// A scored ball that is out of play is removed without asking; an unscored one is first passed to
// onBallMissed(), and true from it keeps the ball in the list. The index moves on only when
// nothing was erased, because erase() shifts the next ball into slot i.
void SceneBonus::updateFootball(float /*dt*/) {
    const float w = getContentSize().width;
    for (size_t i = 0; i < balls.size();) {
        Ball& entry = balls[i];
        const bool gone = ball_flight::outOfPlay(entry.ball->getBoundingBox(), w);
        if (gone && (entry.ball->getFootballScored() || !onBallMissed(entry))) {
            // Cleared before the node goes, so that kick() and spawnCoins() do not reach for a
            // removed ball.
            if (entry.ball == currentBall) currentBall = nullptr;
            entry.ball->removeFromParentAndCleanup(true);
            balls.erase(balls.begin() + long(i));
            continue;
        }
        ++i;
    }
}

bool SceneBonus::onBallMissed(Ball& /*entry*/) {
    return false;
}

// ---------------------------------------------------------------------------------------------
// Scoring

void SceneBonus::countGoal() {
    goals.setInt(vrk::saturatingAdd(goals.getInt(), 1));
    // The 5 has to agree with coinsPerGoal(): this total feeds the board and the end panel, while
    // coinsPerGoal() feeds the coin counter and the floating text.
    coins.setInt(vrk::saturatingAdd(coins.getInt(), 5));
    getBoard()->updateGoals(float(goals.getInt()));
    getBoard()->updateCoins(float(coins.getInt()));
}

void SceneBonus::moveGoal() {
    const float w = getContentSize().width;
    const float h = getContentSize().height;
    // The start height is the lowest one: r = 0 gives 0.5 h, 0.2 gives 0.6 h and 0.45 gives 0.725
    // h.
    const float r = eng::random(0.f, 0.45f);
    getGoal()->runAction(eng::EaseSineInOut::create(
        eng::MoveTo::create(0.25f, eng::Vec2(w * 0.5f + h * 0.18f, h * 0.5f * (1.f + r)))));
}

void SceneBonus::spawnCoins() {
    playGameSound("sounds/coin_goal");
    LayerCoins* counter = getCoins();
    // The coins fly from the ball that scored to the counter.
    if (currentBall && currentBall->getParent()) {
        counter->setWorldPoint(currentBall->getParent()->convertToWorldSpace(currentBall->getPosition()));
    }
    const int reward = coinsPerGoal();
    counter->updateCoins(reward, false);
    showReward(("+" + std::to_string(reward)).c_str());
}

void SceneBonus::showReward(const char* text) {
    const float w = getContentSize().width;
    const float h = getContentSize().height;
    screenkit::showRewardText(
        this, text, eng::Vec2(w * 0.5f + h * 0.18f, getGoal()->getBoundingBox().getMaxY() + h * 0.025f), h,
        150);
}

// ---------------------------------------------------------------------------------------------
// The end of the timed game

void SceneBonus::assembleEnd() {
    hideTap();
    ended = true;
    playGameSound("sounds/whistle");
    // update() keeps running during this half second, so a ball in the air at the whistle can
    // still score; the panel reads the totals only when it is built.
    vrk::runDelayedCallback(
        this, [this] { assembleEndPanel(); }, 0.5f, 0);
}

void SceneBonus::assembleEndPanel() {
    buildEndPanel(
        this, {goals.getInt(), coins.getInt()}, [this] { onHome(); }, [this] { onReplay(); });
}

void SceneBonus::onHome() {
    playGameSound("sounds/button_click");
    screenkit::replaceSceneWithFade(screenkit::createHomeScene());
    vrk::vrklog("button press bonus home", true);
}

void SceneBonus::onReplay() {
    playGameSound("sounds/button_click");
    screenkit::replaceSceneWithFade(SceneBonus::createScene());
    vrk::vrklog("button press bonus replay", true);
}
