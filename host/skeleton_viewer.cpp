#include "host/skeleton_viewer.h"

#include <algorithm>
#include <filesystem>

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
constexpr int kBoundsSamples = 60;

// Union of the skeleton's bounds over one run of the animation (the setup pose alone when none).
eng::Rect animationBounds(skel::SkeletonAnimation* node, const std::string& animation, float duration) {
    eng::Rect bounds = node->getSkeletonBounds();
    if (animation.empty() || duration <= 0.f) return bounds;
    for (int i = 0; i < kBoundsSamples; ++i) {
        node->update(duration / kBoundsSamples);
        const eng::Rect b = node->getSkeletonBounds();
        if (b.size.width <= 0.f && b.size.height <= 0.f) continue;
        if (bounds.size.width <= 0.f && bounds.size.height <= 0.f) {
            bounds = b;
        } else {
            bounds = bounds.unionWithRect(b);
        }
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
    const auto& animations = node->getSkeleton().getData().animations;
    std::string animation = options.skeletonAnimation;
    float duration = 0.f;
    if (animation.empty() && !animations.empty()) animation = animations.front().name;
    if (!animation.empty()) {
        const skel::Animation* found = node->getSkeleton().getData().findAnimation(animation);
        if (!found) {
            std::string names;
            for (const auto& a : animations) names += (names.empty() ? "" : ", ") + a.name;
            error =
                "no animation '" + animation + "' in " + json + (names.empty() ? "" : "; it has " + names);
            return nullptr;
        }
        duration = found->duration;
        node->setAnimation(0, animation, true);
    }

    const eng::Size frame = eng::Director::getInstance()->getVisibleSize();
    const eng::Rect bounds = animationBounds(node, animation, duration);
    // Start again from the first frame of the loop.
    node->setToSetupPose();
    if (!animation.empty()) node->setAnimation(0, animation, true);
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
    const std::string caption =
        fs::path(json).filename().string() + (animation.empty() ? "" : "  " + animation);
    // The game's display font: its underscore stays within the font's descent at every size, so
    // names with underscores read exactly as they are typed (a system sans clipped them away).
    auto* label =
        eng::Label::createWithTTF(caption, screenkit::kFontDisplay, std::max(12.f, frame.height * 0.025f));
    label->setAnchorPoint({0.5f, 1.f});
    label->setPosition(frame.width / 2.f, frame.height * 0.97f);
    label->setColor(eng::Color3B(255, 218, 62));
    scene->addChild(label, 2);
    eng::log("HOST :: Showing %s with %s, animation '%s', scale %.3f", json.c_str(), atlas.c_str(),
             animation.c_str(), scale);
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
    long frame = 0;
    while (pump() && !director->isEnding()) {
        director->mainLoop(kStep);
        ++frame;
        const bool last = frames > 0 && frame >= frames;
        if (options.screenshotEvery > 0 && frame % options.screenshotEvery == 0) {
            save(numberedScreenshot(options.screenshot.empty() ? "skeleton.png" : options.screenshot, frame));
        }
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
