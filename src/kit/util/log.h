// The kit log. vrklog() always writes its line to the console; with the on-screen flag it also shows
// the line over the running scene (a "vrk_log_layer" child) while the log is enabled. The game
// disables the on-screen part at launch, so players only ever see console lines.
//
// Never pass secrets (locks, keys) to it: console lines end up in support logs.
#pragma once

#include <memory>
#include <string>

#include "engine/core/color.h"
#include "engine/core/rect.h"
#include "engine/core/size.h"
#include "engine/core/vec2.h"

namespace vrk {

// Colour with float channels 0..1 (the engine's colours are bytes).
struct Color4F {
    float r = 1.f;
    float g = 1.f;
    float b = 1.f;
    float a = 1.f;
};

class VRKLog {
  public:
    // Also attaches a log layer to the running scene when it has none.
    static std::shared_ptr<VRKLog> getInstance();
    virtual ~VRKLog() = default;

    // 0..2 bottom left / centre / right, 3..5 top left / centre / right.
    virtual void setLogPosition(int position) { position_ = position; }
    virtual int getLogPosition() const { return position_; }
    virtual void setLogEnabled(bool enabled) { enabled_ = enabled; }
    virtual bool getLogEnabled() const { return enabled_; }
    // Seconds a line stays before it fades.
    virtual void setLogTimeOut(float seconds) { timeOut_ = seconds; }
    virtual float getLogTimeOut() const { return timeOut_; }
    // Font size as a fraction of the screen's short side.
    virtual void setLogSizePercentage(float fraction) { sizePercentage_ = fraction; }
    virtual float getLogSizePercentage() const { return sizePercentage_; }
    virtual void setLogColor(const eng::Color3B& color) { color_ = color; }
    virtual eng::Color3B getLogColor() const { return color_; }

    // On screen only (when enabled and the running scene has a log layer).
    void log(const std::string& text);
    // The same, with the line tinted by the colour and its opacity set to the alpha.
    void log(const std::string& text, const eng::Color4B& color);

    // The settings without attaching a layer (the layer reads them while drawing a line).
    static const VRKLog& settings();

  private:
    int position_ = 0;
    bool enabled_ = true;
    float timeOut_ = 2.5f;
    float sizePercentage_ = 0.025f;
    eng::Color3B color_{240, 240, 240};
};

void vrklog(const std::string& text, bool onScreen);
void vrklog(const char* text, bool onScreen);
// "%d"
void vrklog(int value, bool onScreen);
// "%.2f"
void vrklog(double value, bool onScreen);
// "%.2f : %.2f"
void vrklog(const eng::Vec2& value, bool onScreen);
void vrklog(const eng::Size& value, bool onScreen);
// "%.2f : %.2f -- %.2f : %.2f": the lower-left and upper-right corners.
void vrklog(const eng::Rect& value, bool onScreen);
// "%d : %d : %d : %d"; on screen in that colour.
void vrklog(const eng::Color4B& value, bool onScreen);
void vrklog(const eng::Color3B& value, bool onScreen);
// "%.2f : %.2f : %.2f : %.2f"; on screen in that colour.
void vrklog(const Color4F& value, bool onScreen);

}  // namespace vrk
