#include "host/skeleton_viewer.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

#include "engine/director/director.h"
#include "engine/director/gl_view.h"
#include "engine/platform/console.h"
#include "engine/scene/label.h"
#include "engine/scene/layer.h"
#include "engine/scene/scene.h"
#include "host/frame_pacer.h"
#include "host/replay.h"
#include "screenkit/palette.h"
#include "skeleton/skeleton_animation.h"
#include "skeleton/skeleton_data.h"

namespace host {

namespace {

namespace fs = std::filesystem;

constexpr float kStep = 1.f / 60.f;
// The share of the frame the skeleton's widest pose fills.
constexpr float kFill = 0.8f;
// Poses measured per second of animation for the fit, and at most this many in all.
constexpr float kBoundsRate = 60.f;
constexpr int kMaxBoundsSamples = 600;
// The package's font: a system font would be looked up through fontconfig, whose caches stay
// allocated at exit.
constexpr const char* kCaptionFont = "files/font_superstar.ttf";

bool isEmpty(const eng::Rect& r) {
    return r.size.width <= 0.f && r.size.height <= 0.f;
}

std::string joined(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
    return out.empty() ? "none" : out;
}

// Union of the skeleton's bounds over one play of the animation in the skin (the setup pose
// when there is no animation). Measured on a twin of the skeleton, so the one on screen starts
// untouched at the first frame of its loop.
eng::Rect animationBounds(const std::string& json, const std::string& atlas, const std::string& skin,
                          const skel::Animation* animation) {
    auto* twin = skel::SkeletonAnimation::createWithJsonFile(json, atlas, 1.f);
    if (!skin.empty()) twin->setSkin(skin);
    if (animation) twin->setAnimation(0, animation->name, false);
    twin->update(0.f);
    eng::Rect bounds = twin->getSkeletonBounds();
    const float duration = animation ? animation->duration : 0.f;
    const int samples =
        duration > 0.f ? std::min(kMaxBoundsSamples, int(std::ceil(duration * kBoundsRate))) : 0;
    for (int i = 0; i < samples; ++i) {
        twin->update(duration / float(samples));
        const eng::Rect b = twin->getSkeletonBounds();
        if (isEmpty(b)) continue;
        bounds = isEmpty(bounds) ? b : bounds.unionWithRect(b);
    }
    return bounds;
}

}  // namespace

eng::Scene* createSkeletonScene(const Options& options, std::string& error) {
    std::error_code ec;
    // Any folder: absolute paths skip the game's search paths; the atlas pages sit beside the atlas.
    const std::string json = fs::absolute(options.skeletonJson, ec).string();
    const std::string atlas = fs::absolute(options.skeletonAtlas, ec).string();
    for (const auto& [path, what] : {std::pair{json, "skeleton"}, std::pair{atlas, "atlas"}}) {
        if (!fs::is_regular_file(path, ec)) {
            error = std::string("cannot read the ") + what + " file " + path;
            return nullptr;
        }
    }
    auto* node = skel::SkeletonAnimation::createWithJsonFile(json, atlas, 1.f);
    if (node->isEmpty()) {
        error = "cannot show " + json + " with " + atlas + " (the log above says why)";
        return nullptr;
    }
    const skel::SkeletonData& data = node->getSkeleton().getData();
    std::vector<std::string> skins, animations;
    for (const skel::Skin& s : data.skins) skins.push_back(s.name);
    for (const skel::Animation& a : data.animations) animations.push_back(a.name);
    eng::log("HOST :: Skins: %s", joined(skins).c_str());
    eng::log("HOST :: Animations: %s", joined(animations).c_str());

    const std::string& skin = options.skeletonSkin;
    if (!skin.empty() && !data.findSkin(skin)) {
        error = "no skin '" + skin + "' in " + json + "; it has " + joined(skins);
        return nullptr;
    }
    std::string animation = options.skeletonAnimation;
    if (animation.empty() && !animations.empty()) animation = animations.front();
    const skel::Animation* found = animation.empty() ? nullptr : data.findAnimation(animation);
    if (!animation.empty() && !found) {
        error = "no animation '" + animation + "' in " + json + "; it has " + joined(animations);
        return nullptr;
    }

    const eng::Size frame = eng::Director::getInstance()->getVisibleSize();
    const eng::Rect bounds = animationBounds(json, atlas, skin, found);
    if (!skin.empty()) node->setSkin(skin);
    if (found) node->setAnimation(0, animation, true);
    node->update(0.f);

    float scale = 1.f;
    if (bounds.size.width > 0.f && bounds.size.height > 0.f) {
        scale = std::min(kFill * frame.width / bounds.size.width, kFill * frame.height / bounds.size.height);
    }
    node->setScale(scale);
    node->setPosition(frame.width / 2.f - bounds.getMidX() * scale,
                      frame.height / 2.f - bounds.getMidY() * scale);

    auto* scene = eng::Scene::create();
    scene->addChild(eng::LayerColor::create(eng::Color4B(2, 50, 52, 255), frame.width, frame.height), 0);
    scene->addChild(node, 1);
    const std::string caption = fs::path(json).filename().string() +
                                (animation.empty() ? "" : "  " + animation) +
                                (skin.empty() ? "" : "  (" + skin + ")");
    // The game's display font: its underscore stays within the font's descent at every size, so
    // names with underscores read exactly as they are typed (a system sans clipped them away).
    auto* label = eng::Label::createWithTTF(caption, kCaptionFont, std::max(12.f, frame.height * 0.025f));
    label->setAnchorPoint({0.5f, 1.f});
    label->setPosition(frame.width / 2.f, frame.height * 0.97f);
    label->setColor(eng::Color3B(255, 218, 62));
    scene->addChild(label, 2);
    eng::log("HOST :: Showing %s with %s, animation '%s', skin '%s', scale %.3f", json.c_str(), atlas.c_str(),
             animation.c_str(), skin.empty() ? "default" : skin.c_str(), scale);
    return scene;
}

int runSkeletonViewer(const Options& options, const std::function<bool()>& pump,
                      const std::function<bool(const std::string&)>& save) {
    auto* director = eng::Director::getInstance();
    if (!director->getOpenGLView()) {
        eng::GLView* view = eng::GLView::create("gridiron");
        view->setFrameSize(float(options.width), float(options.height));
        director->setOpenGLView(view);
    }
    std::string error;
    eng::Scene* scene = createSkeletonScene(options, error);
    if (!scene) {
        std::fprintf(stderr, "gridiron: %s\n", error.c_str());
        return 1;
    }
    director->runWithScene(scene);

    FramePacer pacer(kStep);
    const bool paced = !options.headless;
    // Headless without --frames shows one frame (for its screenshot); a window runs until closed.
    const long frames = options.frames ? *options.frames : (options.headless ? 1 : 0);
    // Counts finished frames, so the first one is number 1. A limit of 0 means no limit.
    long frame = 0;
    while (pump() && !director->isEnding()) {
        director->mainLoop(kStep);
        ++frame;
        const bool last = frames > 0 && frame >= frames;
        // Independent of the final screenshot below: with a limit of 30 and one every 10, frame 30
        // is saved both under its number and under the plain name.
        if (options.screenshotEvery > 0 && frame % options.screenshotEvery == 0) {
            save(numberedScreenshot(options.screenshot.empty() ? "skeleton.png" : options.screenshot, frame));
        }
        // Only the frame limit leads here; closing the window leaves the loop without a final
        // screenshot.
        if (last) {
            if (!options.screenshot.empty() && save(options.screenshot)) {
                eng::log("HOST :: Screenshot written to %s", options.screenshot.c_str());
            }
            break;
        }
        if (paced) pacer.wait();
    }
    return 0;
}

}  // namespace host
