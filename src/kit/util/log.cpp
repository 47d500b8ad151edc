/*
 * Turns values into text, writes each line to the console and, on request, passes it to a layer in
 * the running scene. The overloads for numbers, points, sizes and rectangles end in the string
 * overload, while the byte and float colour ones print for themselves so that the line can take
 * its own colour. The settings live in one shared object, but the layer belongs to a scene and is
 * looked up again by name for each line.
 */
#include "kit/util/log.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/director/director.h"
#include "engine/platform/console.h"
#include "engine/scene/scene.h"
#include "kit/util/log_layer.h"

namespace vrk {
namespace {

constexpr char kLayerName[] = "vrk_log_layer";
constexpr int kLayerZOrder = 2147483647;

// Built on first use, so it is ready even for a call made during static initialisation.
std::shared_ptr<VRKLog>& instanceSlot() {
    static std::shared_ptr<VRKLog> instance = std::make_shared<VRKLog>();
    return instance;
}

// Null when there is no running scene, no child of that name, or a child of another type.
VRKLogLayer* runningLayer() {
    auto* scene = eng::Director::getInstance()->getRunningScene();
    if (!scene) return nullptr;
    return dynamic_cast<VRKLogLayer*>(scene->getChildByName(kLayerName));
}

// Sized to the text: "%.2f" of a large double runs to hundreds of digits.
template <typename... Args>
std::string format(const char* fmt, Args... args) {
    // This pass only measures: 3.14159 with "%.2f" gives 4, so the buffer gets 5 characters, the
    // last for the terminator that the resize then cuts off.
    const int length = std::snprintf(nullptr, 0, fmt, args...);
    if (length <= 0) return std::string();
    std::string text(static_cast<size_t>(length) + 1, '\0');
    std::snprintf(text.data(), text.size(), fmt, args...);
    text.resize(static_cast<size_t>(length));
    return text;
}

// Clamping comes first because a larger value would wrap in a byte: 1.2 gives 255 instead of 306 -
// 256 = 50.
uint8_t toByte(float channel) {
    return static_cast<uint8_t>(std::lround(std::clamp(channel, 0.f, 1.f) * 255.f));
}

void toConsole(const std::string& text) {
    // The text is an argument and not the format, so a percent sign in it prints as it is.
    eng::log("%s", text.c_str());
}

}  // namespace

std::shared_ptr<VRKLog> VRKLog::getInstance() {
    auto* scene = eng::Director::getInstance()->getRunningScene();
    // The name check keeps repeated calls from stacking layers in one scene, and a new scene gets
    // its own.
    if (scene && !scene->getChildByName(kLayerName)) {
        auto* layer = VRKLogLayer::create();
        scene->addChild(layer, kLayerZOrder, kLayerName);
    }
    return instanceSlot();
}

const VRKLog& VRKLog::settings() {
    return *instanceSlot();
}

void VRKLog::log(const std::string& text) {
    auto* layer = runningLayer();
    if (layer && enabled_) layer->log(text);
}

void VRKLog::log(const std::string& text, const eng::Color4B& color) {
    auto* layer = runningLayer();
    if (!layer || !enabled_) return;
    auto* label = layer->log(text);
    if (!label) return;
    label->setColor(eng::Color3B(color.r, color.g, color.b));
    label->setOpacity(color.a);
}

void vrklog(const std::string& text, bool onScreen) {
    toConsole(text);
    if (onScreen) VRKLog::getInstance()->log(text);
}

void vrklog(const char* text, bool onScreen) {
    // Building a std::string from a null pointer is undefined, so null logs an empty line.
    vrklog(std::string(text ? text : ""), onScreen);
}

void vrklog(int value, bool onScreen) {
    vrklog(format("%d", value), onScreen);
}

void vrklog(double value, bool onScreen) {
    vrklog(format("%.2f", value), onScreen);
}

void vrklog(const eng::Vec2& value, bool onScreen) {
    vrklog(format("%.2f : %.2f", double(value.x), double(value.y)), onScreen);
}

void vrklog(const eng::Size& value, bool onScreen) {
    vrklog(format("%.2f : %.2f", double(value.width), double(value.height)), onScreen);
}

void vrklog(const eng::Rect& value, bool onScreen) {
    vrklog(format("%.2f : %.2f -- %.2f : %.2f", double(value.origin.x), double(value.origin.y),
                  double(value.origin.x + value.size.width), double(value.origin.y + value.size.height)),
           onScreen);
}

void vrklog(const eng::Color4B& value, bool onScreen) {
    const std::string text = format("%d : %d : %d : %d", value.r, value.g, value.b, value.a);
    toConsole(text);
    if (onScreen) VRKLog::getInstance()->log(text, value);
}

void vrklog(const eng::Color3B& value, bool onScreen) {
    vrklog(eng::Color4B(value, 255), onScreen);
}

void vrklog(const Color4F& value, bool onScreen) {
    const std::string text = format("%.2f : %.2f : %.2f : %.2f", double(value.r), double(value.g),
                                    double(value.b), double(value.a));
    // The console shows the channels as given; only the on-screen tint is clamped.
    toConsole(text);
    if (onScreen) {
        VRKLog::getInstance()->log(
            text, eng::Color4B(toByte(value.r), toByte(value.g), toByte(value.b), toByte(value.a)));
    }
}

}  // namespace vrk
