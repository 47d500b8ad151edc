// Replaces the running scene through a colour: the old scene fades to the colour over the
// first half, the new one fades in from it over the second. The new scene enters when the
// transition starts; the old one exits when it ends. Touches are not dispatched meanwhile.
#pragma once

#include "engine/scene/scene.h"

namespace eng {

class TransitionScene : public Scene {
  public:
    Scene* getInScene() const { return inScene_; }
    Scene* getOutScene() const { return outScene_; }
    float getDuration() const { return duration_; }
    // Ends the transition at once (the director does this if another change comes first).
    void finish();
    bool isFinished() const { return finished_; }
    // Both scenes while it runs; once finished, only the incoming one it hands over to.
    std::vector<Scene*> getScenesShown() override;

    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    ~TransitionScene() override;

  protected:
    TransitionScene() = default;
    bool initWithDuration(float duration, Scene* scene);

    Scene* inScene_ = nullptr;   // retained
    Scene* outScene_ = nullptr;  // retained
    float duration_ = 0.f;
    float elapsed_ = 0.f;
    bool finished_ = false;
    friend class Director;
};

class TransitionFade : public TransitionScene {
  public:
    static TransitionFade* create(float duration, Scene* scene, const Color3B& color);
    static TransitionFade* create(float duration, Scene* scene);

    const Color3B& getFadeColor() const { return fadeColor_; }
    // Overlay opacity now: 0 -> 255 over the first half, back to 0 over the second.
    uint8_t getOverlayOpacity() const;

    void update(float dt) override;
    void visit(Renderer* renderer, const AffineTransform& parentTransform, uint32_t parentFlags) override;

  protected:
    TransitionFade() = default;
    Color3B fadeColor_ = Color3B::BLACK;
};

}  // namespace eng
