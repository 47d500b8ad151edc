// The screen over the field when a run ends: "GAME OVER", the score with a crown (new best) or the
// best score, the bar toward the next field-goal bonus, and buttons that fly in. Assembling it
// books the score into the bonus progress and saves the game data. When the run completes the bar,
// "FIELD GOAL TIME" shows and the main button opens the bonus instead of restarting.
// Every choice goes to the delegate; the back key acts as home.
#pragma once

#include "engine/core/vec2.h"
#include "engine/scene/layer.h"
#include "kit/input/input_keyboard.h"
#include "screens/bonus_progress.h"

namespace eng {
class Label;
class Sprite;
}  // namespace eng
namespace vrk {
class VRKNodeButton;
}

class LayerGameOverDelegate;

class LayerGameOver : public eng::Layer, public vrk::VRKInputKeyboard {
  public:
    // Tags of children of the content node.
    static const int kProgressLineTag = 8890;
    static const int kProgressIconTag = 8891;
    static const int kProgressEndTag = 8892;
    static const int kBestTag = 7676;  // the crown on a new best, else the "BEST %d" label
    static const int kBannerTag = 9650;
    // A balance at which the shop button blinks.
    static const int kShopHintCoins = 200;

    // Index into buttonPositions.
    enum Button { Main, Home, Social, Share, Leaderboard, Shop, Video, ButtonCount };
    // The social button's picture, drawn at random; it decides the delegate call.
    enum class SocialKind { Twitter, Like, Rate };

    ENG_CREATE_FUNC(LayerGameOver)

    virtual void setLayerGameOverDelegate(LayerGameOverDelegate* delegate) {
        layerGameOverDelegate = delegate;
    }
    virtual LayerGameOverDelegate* getLayerGameOverDelegate() { return layerGameOverDelegate; }

    // The whole screen for the run's score; newBest: the score has just become "score_best".
    // Once, when the run is lost.
    void assemble(int score, bool newBest);
    void assembleProgress();
    void assembleScore(int score, bool newBest);
    void assembleButtons();
    void assembleAnimations(int score);

    const BonusProgress& getBonus() const { return bonus; }
    vrk::VRKNodeButton* getButton(Button which) const { return buttons[which]; }
    eng::Vec2 getButtonPosition(Button which) const { return buttonPositions[which]; }
    SocialKind getSocial() const { return social; }
    eng::Layer* getContent() const { return content; }
    // True once restart, home or the bonus has started a scene change; later choices do nothing.
    bool getLeaving() const { return leaving; }

  protected:
    LayerGameOver() = default;

    // Click, the delegate call, the log line.
    void press(void (LayerGameOverDelegate::*call)(), const char* logLine);
    // The same for restart, home and bonus, which leave the scene: only the first of them counts;
    // disable: the button stays disabled afterwards.
    void leave(vrk::VRKNodeButton* button, void (LayerGameOverDelegate::*call)(), const char* logLine,
               bool disable);
    // The buttons rise in one after another; the shop button blinks when coins can buy something.
    void flyInButtons();
    void flyInBonus();
    void startShopBlink();

    BonusProgress bonus;
    vrk::VRKNodeButton* buttons[ButtonCount] = {};
    eng::Vec2 buttonPositions[ButtonCount];
    SocialKind social = SocialKind::Twitter;
    eng::Layer* content = nullptr;
    LayerGameOverDelegate* layerGameOverDelegate = nullptr;
    bool leaving = false;
};
