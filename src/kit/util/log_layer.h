// The on-screen part of the kit log: short-lived text lines over everything else in the running
// scene. A new line takes the configured corner or edge, older lines slide out of its way by their
// own heights, and each line fades after the time-out and is removed.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/label.h"
#include "engine/scene/layer.h"

namespace vrk {

class VRKLogLayer : public eng::Layer {
  public:
    ENG_CREATE_FUNC(VRKLogLayer)

    // Shows text as a new line and returns its label (owned by the layer); null when no label could
    // be built.
    eng::Label* log(const std::string& text);

    // Live lines, oldest first.
    const std::vector<eng::Label*>& getLogLabels() const { return labels_; }

    // Tag of the move that pushes older lines aside.
    static constexpr int kMoveTag = 11;
    // Seconds of the fade and of the push.
    static constexpr float kFadeTime = 0.25f;

  protected:
    VRKLogLayer() = default;

  private:
    int pickTag() const;
    void removeLine(int tag);

    std::vector<eng::Label*> labels_;
};

}  // namespace vrk
