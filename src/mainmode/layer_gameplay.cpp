#include "mainmode/layer_gameplay.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "data/data_external_user.h"
#include "engine/actions/composite_actions.h"
#include "engine/actions/ease_actions.h"
#include "engine/actions/interval_actions.h"
#include "engine/platform/random.h"
#include "fieldgoal/ball_flight.h"
#include "gameplay/layer_background.h"
#include "gameplay/object_football.h"
#include "gameplay/object_platform.h"
#include "gameplay/object_player.h"
#include "kit/nodes/creator.h"
#include "kit/nodes/node_button.h"
#include "kit/util/actions.h"
#include "kit/util/device.h"
#include "kit/util/log.h"
#include "kit/util/random.h"
#include "mainmode/pass_flight.h"
#include "mainmode/platform_patterns.h"
#include "screenkit/screen_kit.h"
#include "skeleton/skeleton_animation.h"

namespace {

using screenkit::playGameSound;

constexpr int kMinimumPlatforms = 6;
constexpr float kCameraFollow = 0.4f;     // of the device width
constexpr float kReceiverRadius = 0.35f;  // of the map width
constexpr float kCheerInterval = 3.f;
constexpr float kLoseDelay = 0.75f;
constexpr float kTurnSeconds = 0.6f;
constexpr float kZoomSeconds = 0.5f;
constexpr float kMenuZoom = 1.65f;

std::string numbered(const char* pattern, int n) {
    char name[64];
    std::snprintf(name, sizeof name, pattern, n);
    return name;
}

}  // namespace

LayerGameplay::LayerGameplay() : skin(eng::random(0, 3)), score(0) {}

// ---------------------------------------------------------------------------------------------
// Node tree

eng::Layer* LayerGameplay::getMap() {
    if (!map) {
        map = eng::Layer::create();
        addChild(map);
        map->setIgnoreAnchorPointForPosition(false);
        const eng::Size size = getContentSize();
        // The map is a 9:16 column as tall as the screen. Fitting a landscape screen on its long
        // side would make the gaps (fractions of the map width) wider than any pass carries, as
        // every speed follows the screen height.
        map->setContentSize(size.height > size.width ? vrk::normalizeSize(size)
                                                     : eng::Size(size.height * 0.5625f, size.height));
        map->setAnchorPoint(eng::Vec2(0.15f, 0.f));
        map->setPosition(restingMapX(), 0.f);
    }
    return map;
}

float LayerGameplay::restingMapX() {
    return getContentSize().width * 0.5f - getMap()->getContentSize().width * 0.35f;
}

LayerBackground* LayerGameplay::getBackground() {
    if (!background) {
        background = LayerBackground::create();
        addChild(background, -10);
    }
    return background;
}

ObjectFootball* LayerGameplay::getFootball() {
    if (!football) {
        football = ObjectFootball::create();
        getMap()->addChild(football, kFootballZ);
    }
    return football;
}

vrk::VRKNodeButton* LayerGameplay::getInput() {
    if (!input) {
        const float w = getContentSize().width;
        const float h = getContentSize().height;
        vrk::vrk_button d;
        d.position = eng::Vec2(w * 0.5f, h * 0.5f);
        d.size = eng::Size(w * 0.925f, h - w * 0.075f);
        d.opacity = 0;
        input = vrk::cb(d, false);
        addChild(input, 0);
    }
    return input;
}

void LayerGameplay::onEnter() {
    eng::Layer::onEnter();
    // A ball or outfit chosen in the shop shows as soon as the run is back.
    for (const PLATFORM_CONFIG& entry : platforms) entry.player->assembleSkin();
    if (football && football->getTexture()) football->assembleSkin();
}

// ---------------------------------------------------------------------------------------------
// A new run and its platforms

void LayerGameplay::assemble(bool fromMenu) {
    auto data = DataExternalUser::getInstance();
    // Every device's first run looks the same.
    if (!data->getBool("tutorial_shown")) skin = 3;

    LayerBackground* bg = getBackground();
    getMap();  // above the background, below the input and help buttons
    bg->setBackgroundState(2);
    bg->setBackgroundSkin(skin);
    bg->assemble();

    assembleInput();
    assembleNewPlatform(true);
    getFootball()->setVisible(false);

    if (fromMenu) {
        getMap()->setPositionX(getContentSize().width * 0.5f);
        getMap()->setScale(getMap()->getScale() * kMenuZoom);
    }
    // The background follows camera moves from here on; starting from 0 would shift its bands by
    // the map's starting x on the first frame and open a gap at the left edge.
    lastMapX = getMap()->getPositionX();
    aimAngle = pass_flight::kStartAngle;
    score.setInt(0);
    lost = false;
    scheduleUpdate();
}

void LayerGameplay::assembleNewPlatform(bool initial) {
    eng::Layer* board = getMap();
    const float mapWidth = board->getContentSize().width;
    // Iterative rather than recursive: each round places one pattern until enough stand ahead.
    for (;;) {
        float x = mapWidth * 0.15f;
        if (!platforms.empty()) {
            ObjectPlatform* last = platforms.back().platform;
            const eng::Vec2 world = board->convertToWorldSpace(last->getPosition());
            const bool onScreen = world.x < vrk::getDeviceSize().width;
            if (!onScreen && !(initial && platforms.size() < size_t(kMinimumPlatforms))) return;
            x = last->getPositionX();
        }
        const std::vector<platform_patterns::Placement> placements =
            platforms.empty() ? platform_patterns::opening() : platform_patterns::next();
        // A draw that picks no pattern places nothing; the next round draws again.
        for (const platform_patterns::Placement& p : placements)
            placePlatform(p.enemy, p.gap, p.heightFactor, x);
    }
}

void LayerGameplay::placePlatform(bool enemy, float gap, float heightFactor, float& x) {
    eng::Layer* board = getMap();
    PLATFORM_CONFIG pair;
    if (!recycledPlatforms.empty()) {
        pair = recycledPlatforms.front();
        recycledPlatforms.erase(recycledPlatforms.begin());
        vrk::vrklog("create from config", true);
    } else {
        pair.platform = ObjectPlatform::create();
        pair.player = ObjectPlayer::create();
        board->addChild(pair.platform, kPlatformZ);
        board->addChild(pair.player, kPlatformZ);
        vrk::vrklog("create new", true);
    }
    const bool first = platforms.empty();
    ObjectPlatform* platform = pair.platform;
    platform->setPlatformIndex(first ? 1 : platforms.back().platform->getPlatformIndex() + 1);
    platform->setPlatformSkin(skin);
    platform->setPlatformFriend(enemy ? 1 : 0);
    platform->assemble(heightFactor, first);
    platform->setAnchorPoint(eng::Vec2(0.5f, 0.f));
    x += gap * board->getContentSize().width;
    platform->setPosition(x, 0.f);

    ObjectPlayer* player = pair.player;
    player->setPlayerFriendly(!enemy);
    // A player placed while the ball flies can catch it like those who stood there at the throw;
    // a pooled one forgets the flight it last saw.
    player->setPlayerCatching(!first && !thrower);
    player->setPlayerCatchingAnimated(false);
    player->assemble();
    player->assembleSkin();
    standOnFeet(player);
    const eng::Rect box = platform->getBoundingBox();
    player->setPosition(box.getMidX(), box.getMaxY());

    if (first) {
        ObjectFootball* ball = getFootball();
        ball->assemble();
        const eng::Rect body = player->getBoundingBox();
        ball->setPosition(body.getMidX(), body.getMidY());
        currentPlatform = platform;
        thrower = player;
        player->assembleIdle(true, true);
    } else {
        player->assembleIdle(false, true);
    }
    platforms.push_back(pair);
}

void LayerGameplay::standOnFeet(ObjectPlayer* player) {
    // The package's figure is centred on its skeleton's origin; raised by half its box, its feet
    // are at the player's position (the platform's top) and the catch zones run from its knees to
    // the top of its head, as they were laid out for.
    const eng::Size box = player->getContentSize();
    player->getSpine()->setPosition(box.width * 0.5f, box.height);
}

bool LayerGameplay::retirePlatform(size_t index) {
    const PLATFORM_CONFIG pair = platforms[index];
    const eng::Rect box = pair.platform->getBoundingBox();
    const eng::Vec2 world = getMap()->convertToWorldSpace(eng::Vec2(box.getMaxX(), box.getMidY()));
    if (world.x >= 0.f) return false;
    pair.player->setBoneRotation("controller", 0.f);
    platforms.erase(platforms.begin() + long(index));
    recycledPlatforms.push_back(pair);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Input

void LayerGameplay::assembleInput() {
    vrk::VRKNodeButton* in = getInput();
    in->setOnButtonPressed([this](vrk::VRKNodeButton*) { onPress(); });
    in->setOnButtonReleased([this](vrk::VRKNodeButton*) { onRelease(); });
    in->setOnButtonReleasedOutside([this](vrk::VRKNodeButton*) { onRelease(); });

    if (getChildByTag(kHelpTag)) return;
    const float h = getContentSize().height;
    vrk::vrk_button d;
    d.file = "buttons/button_help.png";
    d.position = eng::Vec2(h * 0.048f, h * 0.952f);
    d.height = h * 0.048f;
    d.color = screenkit::kDarkText;
    d.rl = [this](vrk::VRKNodeButton*) { onHelp(); };
    vrk::VRKNodeButton* help = vrk::cb(d, false);
    help->setButtonTouchScaleX(3.f);
    help->setButtonTouchScaleY(3.f);
    addChild(help, 10, kHelpTag);
}

void LayerGameplay::onHelp() {
    playGameSound("sounds/button_click");
    if (layerGameplayDelegate) layerGameplayDelegate->onGameplayTutorial();
    vrk::vrklog("button press gameplay tutorial", true);
}

void LayerGameplay::onPress() {
    if (!thrower) return;
    thrower->setPlayerIdling(false);
    thrower->setCompleteListener([] {});
    thrower->setAnimation("pass_ready", false);
    playGameSound("sounds/pre_throw");
}

void LayerGameplay::onRelease() {
    if (!getFootball()->isVisible() && thrower) {
        thrower->setAnimation(aimAngle > pass_flight::kHighPassAbove ? "pass_high" : "pass_low", false);
        thrower->setEventListener([this](const std::string& name) { onThrowEvent(name); });
    }
    // Until the next catch has turned.
    getInput()->setButtonEnabled(false);
}

void LayerGameplay::onThrowEvent(const std::string& name) {
    if (name != "throw" || !thrower) return;
    placeBallInHand();
    for (const PLATFORM_CONFIG& entry : platforms) entry.player->setPlayerCatching(entry.player != thrower);
    // The passer goes back to idling once the pass has played out, instead of freezing in it.
    thrower->assembleIdle(false, false);
    currentPlatform = nullptr;
    thrower = nullptr;
    ballVelocity = pass_flight::launchVelocity(aimAngle, getContentSize().height);
    aimAngle = pass_flight::kStartAngle;
    getFootball()->setVisible(true);
    playGameSound(numbered("sounds/throw_%d", eng::random(1, 3)));
}

void LayerGameplay::placeBallInHand() {
    eng::Vec2 world;
    if (!thrower || !thrower->getBoneWorldPosition("football2", &world)) return;
    ObjectFootball* ball = getFootball();
    ball->setPosition(ball->getParent()->convertToNodeSpace(world));
}

// ---------------------------------------------------------------------------------------------
// The per-frame step

void LayerGameplay::update(float dt) {
    assembleNewPlatform(false);
    updateMovement(dt);
    updatePlayers(dt);
    updateFootball(dt);
    cheerClock += dt;
}

void LayerGameplay::updateMovement(float dt) {
    ObjectFootball* ball = getFootball();
    const float h = getContentSize().height;
    if (!ball->isVisible() && getInput()->getButtonBeingTouched()) {
        aimAngle = pass_flight::aim(aimAngle, dt);
        if (thrower) thrower->setBoneRotation("controller", pass_flight::aimBoneRotation(aimAngle));
    } else if (ballVelocity.x != 0.f || ballVelocity.y != 0.f) {
        const ball_flight::State next = ball_flight::step({ball->getPosition(), ballVelocity}, dt, h);
        ball->setPosition(next.position);
        ballVelocity = next.velocity;
    }

    eng::Layer* board = getMap();
    if (ball->isVisible()) {
        // The camera follows the ball past 40% of the screen and never moves back.
        const eng::Vec2 world = board->convertToWorldSpace(ball->getPosition());
        if (world.x >= vrk::getDeviceSize().width * kCameraFollow) {
            board->setPositionX(board->getPositionX() - dt * ballVelocity.x);
        }
    } else if (thrower) {
        placeBallInHand();
    }

    getBackground()->move(lastMapX - board->getPositionX());
    lastMapX = board->getPositionX();
}

void LayerGameplay::updatePlayers(float /*dt*/) {
    ObjectFootball* ball = getFootball();
    const float reach = getMap()->getContentSize().width * kReceiverRadius;
    for (size_t i = 0; i < platforms.size();) {
        if (retirePlatform(i)) continue;
        const PLATFORM_CONFIG entry = platforms[i++];
        ObjectPlayer* q = entry.player;
        if (thrower || !q->getPlayerCatching()) continue;

        const eng::Vec2 at = q->getPosition();
        const eng::Vec2 b = ball->getPosition();
        // The ball is still coming, from above: turn to meet it.
        if (!q->getPlayerCatchingAnimated() && at.distance(b) < reach && at.x > b.x && at.y < b.y) {
            q->setPlayerCatchingAnimated(true);
            q->setPlayerIdling(false);
            q->setCompleteListener([] {});
            q->setAnimation("catching_idle", false);
        }
        const pass_flight::Catch kind = pass_flight::catchOf(ball->getBoundingBox(), q->getBoundingBox());
        if (kind == pass_flight::Catch::None) continue;
        catchBall(entry.platform, q, kind);
    }
}

void LayerGameplay::catchBall(ObjectPlatform* platform, ObjectPlayer* catcher, pass_flight::Catch kind) {
    getInput()->setButtonEnabled(false);
    const bool enemy = !catcher->getPlayerFriendly();
    if (enemy) {
        playGameSound("sounds/crowd_boo");
        catcher->setAnimation(vrk::chance(0.5) ? "enemy_catch2" : "enemy_catch4", false);
    } else {
        if (cheerClock > kCheerInterval) {
            cheerClock = 0.f;
            playGameSound("sounds/crowd_yeah");
        }
        playGameSound(numbered("sounds/catch_%d", eng::random(1, 3)));
        // Each row of catches has a main animation (three in four) and a variant.
        const bool main = vrk::chance(0.75);
        std::string animation = numbered(main ? "catch_%d" : "catch_%da", int(kind));
        catcher->setAnimation(animation, false);
        if (animation == "catch_2" || animation == "catch_0a") showCatchEffect(catcher);
    }

    for (const PLATFORM_CONFIG& entry : platforms) {
        ObjectPlayer* r = entry.player;
        r->setCompleteListener([] {});
        r->setPlayerCatching(false);
        r->setPlayerCatchingAnimated(false);
        if (r != catcher && r->getPositionX() > catcher->getPositionX()) r->assembleIdle(false, true);
    }
    getFootball()->setVisible(false);
    ballVelocity = eng::Vec2(0.f, 0.f);
    currentPlatform = platform;
    thrower = catcher;

    if (enemy) {
        lose(true);
        return;
    }
    const int n = platform->getPlatformIndex();
    const int before = score.getInt();
    // Skipping a platform earns a coin, but not on the first pass of a run.
    if (n - before >= 2 && before != 0) {
        const eng::Rect box = platform->getBoundingBox();
        coins(eng::Vec2(box.getMidX(), box.getMaxY() + getContentSize().height * 0.1f));
    }
    score.setInt(n);
    catcher->addAnimation("turn2", false, 0.f);
    catcher->setEventListener([this, catcher](const std::string& name) { onTurnEvent(catcher, name); });
}

void LayerGameplay::showCatchEffect(ObjectPlayer* catcher) {
    screenkit::showHitEffect(getMap(), getFootball()->getPosition(),
                             catcher->getBoundingBox().size.height * 0.4f, kFootballZ);
}

void LayerGameplay::onTurnEvent(ObjectPlayer* catcher, const std::string& name) {
    if (name == "turn_start") {
        // The catcher (ball in hand) ends where the first platform of the run stood.
        eng::Layer* board = getMap();
        const float x = restingMapX() + board->getContentSize().width * 0.15f - getFootball()->getPositionX();
        board->runAction(eng::EaseSineInOut::create(
            eng::MoveTo::create(kTurnSeconds, eng::Vec2(x, board->getPositionY()))));
    } else if (name == "turn_end") {
        getInput()->setButtonEnabled(true);
        catcher->assembleIdle(true, false);
    }
}

void LayerGameplay::updateFootball(float /*dt*/) {
    ObjectFootball* ball = getFootball();
    if (ball->getBoundingBox().getMaxY() < 0.f) {
        lose(false);
        return;
    }
    ballPosition = ball->getPosition();
    ball->setRotation(pass_flight::ballRotation(ballPreviousPosition, ballPosition));
    ballPreviousPosition = ballPosition;
}

// ---------------------------------------------------------------------------------------------
// Coins, the start of play and the end of the run

void LayerGameplay::coins(eng::Vec2 position) {
    if (layerGameplayDelegate) layerGameplayDelegate->onGameplayCoins();
    screenkit::showRewardText(getMap(), "+1", position, getContentSize().height, kCoinZ);
}

void LayerGameplay::zoomout() {
    eng::Layer* board = getMap();
    board->runAction(eng::Spawn::create(eng::EaseSineOut::create(eng::MoveTo::create(
                                            kZoomSeconds, eng::Vec2(restingMapX(), board->getPositionY()))),
                                        eng::EaseSineOut::create(eng::ScaleTo::create(kZoomSeconds, 1.f))));
    board->runAction(vrk::delayedCallback(kZoomSeconds, [this] { getInput()->setButtonEnabled(true); }));
    auto data = DataExternalUser::getInstance();
    if (!data->getBool("tutorial_shown")) {
        data->setBool("tutorial_shown", true);
        if (layerGameplayDelegate) layerGameplayDelegate->onGameplayTutorial();
    }
}

void LayerGameplay::lose(bool delayed) {
    // A run ends once: a ball that falls in the frame of an interception is not a second loss.
    if (lost) return;
    lost = true;
    playGameSound("sounds/miss");
    unscheduleUpdate();
    auto report = [this] {
        if (layerGameplayDelegate) layerGameplayDelegate->onGameplayLose(score.getInt());
        removeChildByTag(kHelpTag, true);
    };
    if (delayed) {
        vrk::runDelayedCallback(this, report, kLoseDelay, 0);
    } else {
        report();
    }
}
