// The harness plus fresh game-data and key-value singletons for each test, so every test starts
// from the packaged default document in its own writable directory, and a content layer helper
// that hangs a node into a running scene the way the screens do.
#pragma once

#include <string>

#include "analytics/analytics.h"
#include "data/data_external_user.h"
#include "engine/render/texture2d.h"
#include "engine/scene/layer.h"
#include "engine/scene/scene.h"
#include "kit/store/user_data.h"
#include "kit/util/log.h"
#include "support/stage.h"

class GameStage {
  public:
    explicit GameStage(eng::Size frame = {1080.f, 1920.f}, const std::string& quality = "H")
        : stage(frame, quality) {
        DataExternalUser::destroyInstance();
        vrk::VRKUserData::destroyInstance();
        analytics::reset();
        vrk::VRKLog::getInstance()->setLogEnabled(false);
    }
    ~GameStage() {
        // Before the stage removes the writable directory: both save on the way out.
        DataExternalUser::destroyInstance();
        vrk::VRKUserData::destroyInstance();
        analytics::reset();
    }

    // A running scene with an empty full-screen layer to add objects to.
    eng::Layer* runEmptyLayer() {
        eng::Scene* scene = eng::Scene::create();
        eng::Layer* layer = eng::Layer::create();
        scene->addChild(layer);
        stage.run(scene);
        return layer;
    }

    std::shared_ptr<DataExternalUser> data() { return DataExternalUser::getInstance(); }

    Stage stage;
};

// True when the texture file of a sprite-like node ends with name ("coin.png").
template <typename S>
bool showsImage(S* sprite, const std::string& name) {
    if (!sprite || !sprite->getTexture()) return false;
    const std::string& path = sprite->getTexture()->getPath();
    return path.size() >= name.size() && path.compare(path.size() - name.size(), name.size(), name) == 0;
}
