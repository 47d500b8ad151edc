/*
 * Draws log lines as labels that remove themselves. log() reads the current settings, builds a
 * label at the chosen edge, pushes the older ones away and starts a timed sequence that ends in
 * removeLine(). The labels_ list mirrors the live lines, and a tag unique among them links each
 * sequence to its label.
 */
#include "kit/util/log_layer.h"

#include <algorithm>

#include "engine/actions/composite_actions.h"
#include "engine/actions/ease_actions.h"
#include "engine/actions/instant_actions.h"
#include "engine/actions/interval_actions.h"
#include "engine/platform/random.h"
#include "kit/nodes/creator.h"
#include "kit/util/log.h"

namespace vrk {
namespace {

// Line tags sit at the top of the int range, clear of the tags screens give their own children.
constexpr int kFirstTag = 2147450880;
constexpr int kLastTag = 2147483647;

}  // namespace

// Draws again until no live line has the tag. The range holds 32768 tags, so the loop could not
// end if live lines held them all.
int VRKLogLayer::pickTag() const {
    while (true) {
        const int tag = eng::random(kFirstTag, kLastTag);
        const bool taken = std::any_of(labels_.begin(), labels_.end(),
                                       [tag](const eng::Label* l) { return l->getTag() == tag; });
        if (!taken) return tag;
    }
}

void VRKLogLayer::removeLine(int tag) {
    const auto it = std::find_if(labels_.begin(), labels_.end(),
                                 [tag](const eng::Label* l) { return l->getTag() == tag; });
    if (it == labels_.end()) return;
    eng::Label* label = *it;
    // The list holds plain pointers, so the entry goes first; removal from the parent may free the
    // label.
    labels_.erase(it);
    label->removeFromParentAndCleanup(true);
}

eng::Label* VRKLogLayer::log(const std::string& text) {
    const VRKLog& settings = VRKLog::settings();
    const eng::Size size = getContentSize();
    // Margin and font follow the short side: a 1080x1920 layer gives a margin of 54 and, at the
    // default fraction 0.025, a font size of 27.
    const float b = std::min(size.width, size.height);
    const float m = 0.05f * b;
    const int position = settings.getLogPosition();

    // Anchor, position, and the direction older lines move (+1 up, -1 down, 0 not at all).
    eng::Vec2 anchor(0.5f, 0.5f);
    eng::Vec2 at(0.f, 0.f);
    float push = 0.f;
    switch (position) {
        case 0:
            anchor = {0.f, 0.f}, at = {m, m}, push = 1.f;
            break;
        case 1:
            anchor = {0.5f, 0.f}, at = {0.5f * size.width, m}, push = 1.f;
            break;
        case 2:
            anchor = {1.f, 0.f}, at = {size.width - m, m}, push = 1.f;
            break;
        case 3:
            anchor = {0.f, 1.f}, at = {m, size.height - m}, push = -1.f;
            break;
        case 4:
            anchor = {0.5f, 1.f}, at = {0.5f * size.width, size.height - m}, push = -1.f;
            break;
        case 5:
            anchor = {1.f, 1.f}, at = {size.width - m, size.height - m}, push = -1.f;
            break;
        // Any other position keeps the starting values: the label is centred on the layer's origin
        // and older lines do not move.
        default:
            break;
    }

    vrk_label descriptor;
    descriptor.text = text;
    descriptor.font = "courier";
    descriptor.font_size = settings.getLogSizePercentage() * b;
    descriptor.color = settings.getLogColor();
    descriptor.anchor = anchor;
    descriptor.position = at;
    auto* label = cl(descriptor, true);
    // Returning before the push leaves the older lines where they are when there is no new one.
    if (!label) return nullptr;

    const int tag = pickTag();
    // With the default time-out a line goes after 2.5 + 0.25 = 2.75 seconds. The callback carries
    // the tag, not the pointer, so it does nothing if the line is already gone.
    label->runAction(eng::Sequence::create(eng::DelayTime::create(settings.getLogTimeOut()),
                                           eng::FadeOut::create(kFadeTime),
                                           eng::CallFunc::create([this, tag] { removeLine(tag); })));

    if (push != 0.f) {
        // The new label joins labels_ only after this loop, so it does not push itself.
        for (auto* older : labels_) {
            const float height = older->getBoundingBox().size.height;
            auto* move =
                eng::EaseSineInOut::create(eng::MoveBy::create(kFadeTime, eng::Vec2(0.f, push * height)));
            move->setTag(kMoveTag);
            older->runAction(move);
        }
    }

    // The tag given here is the one removeLine() and pickTag() compare against.
    addChild(label, 0, tag);
    labels_.push_back(label);
    return label;
}

}  // namespace vrk
