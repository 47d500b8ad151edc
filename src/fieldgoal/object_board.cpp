/*
 * Shows a scoreboard image and writes numbers into four labels that are made on first request and
 * then reused. assemble() sets the image first, because a label takes its place and font size from
 * the board's content size at the moment it is made. After that the owner pushes values in through
 * the update methods; nothing here runs on its own.
 */
#include "fieldgoal/object_board.h"

#include <cstdio>
#include <string>

#include "data/data_external_user.h"
#include "engine/scene/label.h"
#include "kit/nodes/creator.h"
#include "screenkit/screen_kit.h"

namespace {

const eng::Color3B kDigitColor{255, 190, 111};
const eng::Color3B kWarningColor{255, 90, 70};
const int kWarningSecond = 5;

// The fraction is cut off before the padding: 9.99 gives k = 9 and takes the first branch, for
// "009".
std::string threeDigits(float n) {
    const int k = int(n);
    char text[32];
    if (n < 10.f) {
        std::snprintf(text, sizeof text, "00%d", k);
    } else if (n < 100.f) {
        std::snprintf(text, sizeof text, "0%d", k);
    } else {
        std::snprintf(text, sizeof text, "%d", k);
    }
    return text;
}

}  // namespace

void ObjectBoard::assemble() {
    setTexture("bonus/board_best.png");
    // A missing image leaves a 0 x 0 board at scale 1.
    screenkit::scaleToParentHeight(this, 0.328f);
    getLabelMinutes()->setString("00");
    getLabelSeconds()->setString("30");
    getLabelGoals()->setString("000");
    getLabelCoins()->setString("000");
}

eng::Label* ObjectBoard::makeLabel(float x, float y, float fontSize) {
    const eng::Size& size = getContentSize();
    vrk::vrk_label d;
    d.font = screenkit::kFontDigital;
    d.text = "00";
    d.color = kDigitColor;
    d.font_size = size.height * fontSize;
    d.position = eng::Vec2(size.width * x, size.height * y);
    eng::Label* label = vrk::cl(d, false);
    addChild(label);
    return label;
}

eng::Label* ObjectBoard::getLabelMinutes() {
    if (!labelMinutes) labelMinutes = makeLabel(0.305f, 0.83f, 0.25f);
    return labelMinutes;
}

eng::Label* ObjectBoard::getLabelSeconds() {
    if (!labelSeconds) labelSeconds = makeLabel(0.695f, 0.83f, 0.25f);
    return labelSeconds;
}

eng::Label* ObjectBoard::getLabelGoals() {
    if (!labelGoals) labelGoals = makeLabel(0.305f, 0.515f, 0.125f);
    return labelGoals;
}

eng::Label* ObjectBoard::getLabelCoins() {
    if (!labelCoins) labelCoins = makeLabel(0.695f, 0.515f, 0.125f);
    return labelCoins;
}

void ObjectBoard::updateGoals(float goals) {
    getLabelGoals()->setString(threeDigits(goals));
}

void ObjectBoard::updateCoins(float coins) {
    getLabelCoins()->setString(threeDigits(coins));
}

// lastShownSecond starts at INT_MAX and only falls, so a second can beep on the first frame that
// shows it but not on later ones. From 6.02 to 5.98, s drops from 6 to 5: a beep, "05" and red
// digits. A larger value afterwards would neither beep nor bring the normal colour back.
void ObjectBoard::updateSeconds(float seconds) {
    const int s = int(seconds);
    if (s < lastShownSecond) {
        lastShownSecond = s;
        if (s <= kWarningSecond) {
            screenkit::playGameSound("sounds/beep");
        }
    }
    char text[32];
    std::snprintf(text, sizeof text, seconds < 10.f ? "0%d" : "%d", s);
    getLabelSeconds()->setString(text);
    if (s <= kWarningSecond) {
        getLabelMinutes()->setColor(kWarningColor);
        getLabelSeconds()->setColor(kWarningColor);
    }
}
