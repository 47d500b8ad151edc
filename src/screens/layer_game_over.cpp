/*
 * Books a finished run's score into the bonus progress, then builds the end screen and animates it
 * in. The booked result decides what the bar shows and whether the main button restarts the run or
 * opens the bonus game, so assemble books first, lays everything out next and animates last.
 * Title, score, bar and banner ride on content, while the buttons belong to the layer itself, so
 * the two groups move separately. Presses reach the owner through a delegate, and restart, home
 * and bonus share a guard that lets one of them through.
 */
#include "screens/layer_game_over.h"

#include <string>

#include "data/data_external_user.h"
#include "engine/actions/composite_actions.h"
#include "engine/actions/ease_actions.h"
#include "engine/actions/instant_actions.h"
#include "engine/actions/interval_actions.h"
#include "engine/platform/random.h"
#include "engine/scene/label.h"
#include "engine/scene/sprite.h"
#include "kit/nodes/creator.h"
#include "kit/nodes/node_button.h"
#include "kit/util/actions.h"
#include "kit/util/log.h"
#include "screenkit/screen_kit.h"
#include "screens/fly_in.h"
#include "screens/layer_game_over_delegate.h"

namespace {

const eng::Color3B kWhite{255, 255, 255};
// The icon travels this share of the line; the rest belongs to the end mark.
const float kProgressTravel = 0.815f;

using screenkit::addDisplayText;

eng::Sprite* addRect(eng::Node* parent, const eng::Size& size, const eng::Vec2& position,
                     eng::Color3B color) {
    vrk::vrk_sprite d;
    d.size = size;
    d.position = position;
    d.color = color;
    eng::Sprite* rect = vrk::cs(d, false);
    parent->addChild(rect);
    return rect;
}

// A triangle beside the score that swings outwards (direction -1 left, +1 right) and back.
void swing(eng::Node* node, float distance) {
    // The two relative moves cancel out, so the node returns to where it stood when the action
    // started; place it finally before calling this.
    node->runAction(eng::RepeatForever::create(eng::Sequence::create(
        eng::EaseSineInOut::create(eng::MoveBy::create(0.75f, eng::Vec2(distance, 0.f))),
        eng::EaseSineInOut::create(eng::MoveBy::create(0.75f, eng::Vec2(-distance, 0.f))))));
}

}  // namespace

void LayerGameOver::assemble(int score, bool newBest) {
    const float w = getContentSize().width;
    const float h = getContentSize().height;
    vrk::vrk_sprite overlay;
    overlay.size = eng::Size(w, h);
    overlay.position = eng::Vec2(w * 0.5f, h * 0.5f);
    overlay.color = screenkit::kTeal;
    overlay.opacity = 191;
    // The dimmer is added to the layer and not to content, so it stays put while content slides
    // in.
    addChild(vrk::cs(overlay, false));

    content = eng::Layer::create();
    addChild(content);

    auto data = DataExternalUser::getInstance();
    // Runs before the parts are built because the bar and the buttons read bonus. A second call to
    // assemble would book the same score again.
    bonus = bookBonus(score, data->getInt("score_bonus"), data->getInt("score_bonus_current"),
                      data->getInt("score_bonus_add"), data->getInt("score_bonus_cap"));
    data->setInt("score_bonus", bonus.storedTarget);
    data->setInt("score_bonus_current", bonus.storedProgress);
    // Saved before anything is shown, so leaving the screen during its animations does not lose
    // the booked progress.
    data->save();

    assembleProgress();
    assembleScore(score, newBest);
    assembleButtons();
    assembleAnimations(score);

    VRKInputKeyboard::assemble(this);
    setOnKeyboardPressed([this](KeyCode code) {
        // Exactly as if home had been pressed, also when home is out of sight (the bonus screen).
        vrk::VRKNodeButton* home = buttons[Home];
        if (code == KeyCode::KEY_BACK && home) home->getOnButtonReleased()(home);
    });
}

void LayerGameOver::assembleProgress() {
    const float w = getContentSize().width;
    const float h = getContentSize().height;
    vrk::vrk_sprite d;
    d.file = "gameover/progress_line.png";
    d.width = h * 0.425f;
    d.position = eng::Vec2(w * 0.5f, h * 0.475f);
    eng::Sprite* line = vrk::cs(d, false);
    content->addChild(line, 0, kProgressLineTag);
    const eng::Rect box = line->getBoundingBox();

    // Starts from a fresh description so that the line's width does not carry over. The end mark
    // below reuses this one and keeps its bottom-centre anchor.
    d = vrk::vrk_sprite();
    d.file = "gameover/progress_icon.png";
    d.height = box.size.height;
    d.anchor = eng::Vec2(0.5f, 0.f);
    d.position = eng::Vec2(box.getMinX() + box.size.width * kProgressTravel *
                                               bonusFraction(bonus.previousProgress, bonus.previousTarget),
                           box.getMidY());
    content->addChild(vrk::cs(d, false), 1, kProgressIconTag);

    d.file = "gameover/progress_end.png";
    d.height = box.size.height * 3.f;
    d.position = eng::Vec2(box.getMaxX(), box.getMinY());
    content->addChild(vrk::cs(d, false), 0, kProgressEndTag);
}

void LayerGameOver::assembleScore(int score, bool newBest) {
    const float w = getContentSize().width;
    const float h = getContentSize().height;
    eng::Label* title = addDisplayText(content, "GAME OVER", h * 0.065f, {w * 0.5f, h * 0.875f});
    eng::Sprite* divider = addRect(content, eng::Size(h * 0.475f, h * 0.002f),
                                   {w * 0.5f, title->getBoundingBox().getMinY()}, kWhite);
    // An anchor above 1 hangs the divider below the title, a quarter of its own height clear of
    // the title's box.
    divider->setAnchorPoint(eng::Vec2(0.5f, 1.25f));

    eng::Label* value = addDisplayText(content, std::to_string(score), h * 0.15f, {w * 0.5f, h * 0.725f});
    const eng::Rect box = value->getBoundingBox();
    eng::Sprite* triangles[2];
    const char* files[2] = {"gameover/triangle_l.png", "gameover/triangle_r.png"};
    for (int i = 0; i < 2; ++i) {
        vrk::vrk_sprite t;
        t.file = files[i];
        t.height = h * 0.025f;
        // Anchors outside 0 to 1 leave a gap of a quarter of the triangle's width on either side
        // of the number.
        t.anchor = i == 0 ? eng::Vec2(1.25f, 0.5f) : eng::Vec2(-0.25f, 0.5f);
        t.position = eng::Vec2(i == 0 ? box.getMinX() : box.getMaxX(), box.getMidY());
        triangles[i] = vrk::cs(t, false);
        content->addChild(triangles[i]);
    }

    if (newBest) {
        vrk::vrk_sprite c;
        c.file = "gameover/crown.png";
        c.height = box.size.height * 0.2f;
        c.anchor = eng::Vec2(0.5f, 0.f);
        c.position = eng::Vec2(box.getMidX(), box.getMaxY());
        eng::Sprite* crown = vrk::cs(c, false);
        content->addChild(crown, 0, kBestTag);
        for (eng::Node* node : {static_cast<eng::Node*>(value), static_cast<eng::Node*>(triangles[0]),
                                static_cast<eng::Node*>(triangles[1])}) {
            node->setColor(screenkit::kGold);
        }
        // The crown was placed against the number's box as measured before this shift, so all four
        // must move down by the same amount to stay together.
        for (eng::Node* node : {static_cast<eng::Node*>(value), static_cast<eng::Node*>(triangles[0]),
                                static_cast<eng::Node*>(triangles[1]), static_cast<eng::Node*>(crown)}) {
            node->setPositionY(node->getPosition().y - h * 0.075f);
        }
    } else {
        // Shown only when the run is no new best, since otherwise the large number is itself the
        // best score. The label carries the same tag as the crown, so kBestTag finds whichever of
        // the two exists.
        const int best = DataExternalUser::getInstance()->getInt("score_best");
        eng::Label* label = addDisplayText(content, "BEST " + std::to_string(best), h * 0.055f,
                                           {box.getMidX(), box.getMinY()}, eng::Color3B(255, 255, 255),
                                           eng::Vec2(0.5f, 0.75f));
        label->setTag(kBestTag);
    }
    // Started after the new-best shift, so the triangles swing about their final places.
    swing(triangles[0], -h * 0.025f);
    swing(triangles[1], h * 0.025f);
}

void LayerGameOver::assembleButtons() {
    const float w = getContentSize().width;
    const float h = getContentSize().height;
    const float s = h * 0.07f;
    // Takes the description by value and records the button under its index. The caller keeps
    // changing one d, so a field that is not set again, such as the row's height and y, carries
    // over to the next button.
    auto build = [this](Button which, vrk::vrk_button d, bool recentre = false) {
        buttons[which] = vrk::cb(d, recentre);
        addChild(buttons[which]);
        return buttons[which];
    };

    vrk::vrk_button d;
    d.file = "buttons/button_restart.png";
    d.height = h * 0.175f;
    d.position = eng::Vec2(w * 0.5f, h * 0.3f);
    d.rl = [this](vrk::VRKNodeButton* b) {
        leave(b, &LayerGameOverDelegate::onGameOverButtonPressRestart, "button press gameover replay", true);
    };
    const eng::Rect main = build(Main, d)->getBoundingBox();

    // The small row is centred on the share button under the main one.
    d.file = "buttons/button_share.png";
    d.height = s;
    // Each small button is placed from its neighbour's box, which fixes the order of building. A
    // centre 0.75 s from the neighbour's edge leaves a gap of a quarter s between buttons that are
    // s wide.
    d.position = eng::Vec2(main.getMidX(), main.getMinY() - 0.75f * s);
    d.rl = [this](vrk::VRKNodeButton*) {
        press(&LayerGameOverDelegate::onGameOverButtonPressShare, "button press gameover share");
    };
    const eng::Rect share = build(Share, d)->getBoundingBox();

    static const struct {
        SocialKind kind;
        const char* file;
        void (LayerGameOverDelegate::*call)();
    } kSocial[3] = {
        {SocialKind::Twitter, "buttons/button_twitter.png",
         &LayerGameOverDelegate::onGameOverButtonPressTwitter},
        {SocialKind::Like, "buttons/button_like.png", &LayerGameOverDelegate::onGameOverButtonPressFacebook},
        {SocialKind::Rate, "buttons/button_rate.png", &LayerGameOverDelegate::onGameOverButtonPressRate},
    };
    // The bounds must follow the size of kSocial; the pick decides the icon and the call together.
    const auto& pick = kSocial[eng::random(0, 2)];
    social = pick.kind;
    d.file = pick.file;
    d.position.x = share.getMinX() - 0.75f * s;
    // The member pointer is copied into the handler, which runs long after this method has
    // returned.
    d.rl = [this, call = pick.call](vrk::VRKNodeButton*) { press(call, "button press menu social"); };
    const eng::Rect socialBox = build(Social, d)->getBoundingBox();

    d.file = "buttons/button_home.png";
    d.position.x = socialBox.getMinX() - 0.75f * s;
    d.rl = [this](vrk::VRKNodeButton* b) {
        leave(b, &LayerGameOverDelegate::onGameOverButtonPressHome, "button press gameover home", true);
    };
    build(Home, d);

    d.file = "buttons/button_leaderboard.png";
    d.position.x = share.getMaxX() + 0.75f * s;
    d.rl = [this](vrk::VRKNodeButton*) {
        press(&LayerGameOverDelegate::onGameOverButtonPressLeaderboards,
              "button press gameover leaderboards");
    };
    const eng::Rect leaderboard = build(Leaderboard, d)->getBoundingBox();

    d.file = "buttons/button_shop.png";
    d.position.x = leaderboard.getMaxX() + 0.75f * s;
    d.rl = [this](vrk::VRKNodeButton*) {
        press(&LayerGameOverDelegate::onGameOverButtonPressShop, "button press gameover shop");
    };
    const eng::Rect shop = build(Shop, d)->getBoundingBox();

    d.file = "buttons/button_video.png";
    d.height = h * 0.09f;
    d.position = eng::Vec2(shop.getMidX(), main.getMidY());
    d.rl = [](vrk::VRKNodeButton*) {
        screenkit::playGameSound("sounds/button_click");
        vrk::vrklog("button press gameover video", true);
    };
    vrk::VRKNodeButton* video = build(Video, d, true);
    const float vw = video->getContentSize().width;
    const float vh = video->getContentSize().height;
    vrk::vrk_sprite c;
    c.file = "coin.png";
    c.height = vh * 0.4f;
    c.position = eng::Vec2(vw * 0.95f, vw * 0.05f);
    eng::Sprite* coin = vrk::cs(c, false);
    video->addChild(coin);
    // The text is anchored at its bottom right just left of the coin, so a longer amount would
    // grow away from the coin.
    const eng::Rect coinBox = coin->getBoundingBox();
    vrk::vrk_label l;
    l.font = screenkit::kFontDisplay;
    l.font_size = vh * 0.3f;
    l.text = "+20";
    l.color = screenkit::kBannerText;
    l.anchor = eng::Vec2(1.f, 0.f);
    l.position = eng::Vec2(coinBox.getMinX() - vh * 0.01f, coinBox.getMidY() - vh * 0.05f);
    video->addChild(vrk::cl(l, false));

    if (!bonus.earned()) return;

    eng::Sprite* banner =
        addRect(content, eng::Size(w, h * 0.1f), {w * 0.5f, h * 0.355f - 2.f * h}, screenkit::kGold);
    banner->setTag(kBannerTag);
    const float bh = banner->getContentSize().height;
    eng::Label* caption = addDisplayText(banner, "FIELD GOAL TIME", bh * 0.5f, {w * 0.5f, bh * 0.5f});
    caption->setColor(screenkit::kBannerText);
    const eng::Rect text = caption->getBoundingBox();
    // Subtracting the negative offset mirrors the bars to the right: on a banner 100 high they
    // stand 50 and 75 outside the caption on both sides.
    for (float offset : {-0.5f, -0.75f}) {
        addRect(banner, eng::Size(bh * 0.1f, bh), {text.getMinX() + offset * bh, bh * 0.5f}, kWhite);
        addRect(banner, eng::Size(bh * 0.1f, bh), {text.getMaxX() - offset * bh, bh * 0.5f}, kWhite);
    }

    // The restart button becomes the bonus button by taking a new place, picture and handler. This
    // has to happen before assembleAnimations records the buttons' places, and the small row keeps
    // the position it took from the old one.
    vrk::VRKNodeButton* bonusButton = buttons[Main];
    bonusButton->setPositionY(h * 0.175f);
    bonusButton->setTexture("buttons/button_play.png");
    bonusButton->setOnButtonReleased([this](vrk::VRKNodeButton* b) {
        leave(b, &LayerGameOverDelegate::onGameOverButtonPressBonus, "button press gameover bonus", false);
    });
}

void LayerGameOver::assembleAnimations(int score) {
    const float w = getContentSize().width;
    // The places are recorded before the buttons are hidden, since the fly-in methods later use
    // them as destinations.
    for (int i = 0; i < ButtonCount; ++i) buttonPositions[i] = buttons[i]->getPosition();
    for (int i = 0; i < Video; ++i) buttons[i]->setPosition(screens::belowScreen(buttons[i]));
    vrk::VRKNodeButton* video = buttons[Video];
    // This button waits beyond the right edge and comes in sideways, whereas those before it in
    // the enum rise from below.
    video->setPositionX(w + video->getBoundingBox().size.width);

    const float slide = content->getContentSize().height;
    content->setPositionY(content->getPosition().y + slide);
    content->runAction(
        eng::EaseBackOut::create(eng::MoveBy::create(screens::kFlyInSeconds, eng::Vec2(0.f, -slide))));

    // Waits for content to finish sliding before the bar moves. With target 10, old progress 4 and
    // score 3, the icon then goes from 0.4 to 0.7 of its travel.
    vrk::runDelayedCallback(
        this,
        [this, score] {
            eng::Node* line = content->getChildByTag(kProgressLineTag);
            eng::Node* icon = content->getChildByTag(kProgressIconTag);
            const eng::Rect box = line->getBoundingBox();
            const float x = box.getMinX() + box.size.width * kProgressTravel *
                                                bonusFraction(bonus.shownProgress, bonus.shownTarget);
            icon->runAction(
                eng::EaseSineOut::create(eng::MoveTo::create(0.75f, eng::Vec2(x, icon->getPosition().y))));
            auto next = [this] { bonus.earned() ? flyInBonus() : flyInButtons(); };
            // A score above 0 gives the icon its 0.75 s to travel before the buttons appear; with
            // a score of 0 there is normally nothing to watch, so they come at once.
            if (score > 0) {
                vrk::runDelayedCallback(this, next, 0.75f, 0);
            } else {
                next();
            }
        },
        screens::kFlyInSeconds, 0);
}

void LayerGameOver::flyInButtons() {
    // Indexed by Button, so a new button needs its own delay here. The last one starts at 0.375 s
    // and lands at 0.625 s.
    const float delays[ButtonCount] = {0.f, 0.125f, 0.175f, 0.225f, 0.275f, 0.325f, 0.375f};
    for (int i = 0; i < ButtonCount; ++i) screens::flyTo(buttons[i], buttonPositions[i], delays[i]);
    if (DataExternalUser::getInstance()->getInt("coins") >= kShopHintCoins) {
        vrk::runDelayedCallback(
            this, [this] { startShopBlink(); }, 0.375f, 0);
    }
}

void LayerGameOver::startShopBlink() {
    vrk::VRKNodeButton* shop = buttons[Shop];
    // Only the picture changes, every 0.35 s, so the blink can overlap the button's flight. The
    // sequence runs on shop itself, so the captured pointer is valid whenever the callbacks fire.
    shop->runAction(eng::RepeatForever::create(eng::Sequence::create(
        eng::DelayTime::create(0.35f),
        eng::CallFunc::create([shop] { shop->setTexture("buttons/button_shop_white.png"); }),
        eng::DelayTime::create(0.35f),
        eng::CallFunc::create([shop] { shop->setTexture("buttons/button_shop.png"); }))));
}

void LayerGameOver::flyInBonus() {
    const float h = getContentSize().height;
    eng::Node* icon = content->getChildByTag(kProgressIconTag);
    const eng::Vec2 at = icon->getPosition();
    const float ih = icon->getBoundingBox().size.height;
    // The targets are absolute heights computed once, so the endless hop cannot drift. After the
    // first rise the icon moves between 0.75 and 1.75 of its height above the bar.
    icon->runAction(eng::RepeatForever::create(eng::Sequence::create(
        eng::EaseSineInOut::create(eng::MoveTo::create(0.75f, eng::Vec2(at.x, at.y + 1.75f * ih))),
        eng::EaseSineInOut::create(eng::MoveTo::create(0.75f, eng::Vec2(at.x, at.y + 0.75f * ih))))));

    // The banner exists only when the bonus was earned, which is the condition for calling this
    // method.
    eng::Node* banner = content->getChildByTag(kBannerTag);
    // riseIn takes the current position as the destination, so the banner must first be put at its
    // real place instead of its waiting one.
    banner->setPositionY(h * 0.355f);
    screens::riseIn(banner, 0.f);

    vrk::VRKNodeButton* play = buttons[Main];
    // Only this button flies in; the others stay hidden, though the back key still reaches home's
    // handler.
    screens::flyTo(play, buttonPositions[Main], 0.075f);
    const float scale = play->getScale();
    vrk::runDelayedCallback(
        this,
        [play, scale] {
            // Builds a new pulse on each call, because one action object cannot serve as two steps
            // of a sequence. Two beats of 0.25 s and a pause of 0.45 s repeat every 0.95 s.
            auto beat = [scale] {
                return eng::Sequence::create(eng::ScaleTo::create(0.125f, scale * 1.1f),
                                             eng::ScaleTo::create(0.125f, scale));
            };
            play->runAction(eng::RepeatForever::create(
                eng::Sequence::create(beat(), beat(), eng::DelayTime::create(0.45f))));
        },
        0.075f, 0);
}

void LayerGameOver::press(void (LayerGameOverDelegate::*call)(), const char* logLine) {
    screenkit::playGameSound("sounds/button_click");
    // Without a delegate the press still clicks and is logged.
    if (LayerGameOverDelegate* d = layerGameOverDelegate) (d->*call)();
    vrk::vrklog(logLine, true);
}

void LayerGameOver::leave(vrk::VRKNodeButton* button, void (LayerGameOverDelegate::*call)(),
                          const char* logLine, bool disable) {
    // The fade to the next scene keeps this screen on stage and listening to the back key for 0.4 s:
    // one scene change is enough.
    if (leaving) return;
    // Set before the delegate is called, so a second request made during that call is refused too.
    // A back key pressed after a tap on restart makes no sound and no log line.
    leaving = true;
    press(call, logLine);
    // Restart and home also refuse further taps; the bonus button keeps pulsing into the fade.
    if (disable) button->setButtonEnabled(false);
}
