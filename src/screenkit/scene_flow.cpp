/*
 * Attaches content under the tag that contentOf searches by, and hands scene changes to the
 * director wrapped in a teal fade of kSceneFadeSeconds.
 */
#include "screenkit/scene_flow.h"

#include "engine/director/director.h"
#include "engine/scene/transition_fade.h"
#include "screenkit/palette.h"

namespace screenkit {

eng::Scene* wrapContent(eng::Node* content) {
    eng::Scene* scene = eng::Scene::create();
    scene->addChild(content, 0, kContentTag);
    return scene;
}

void replaceSceneWithFade(eng::Scene* scene) {
    eng::Director::getInstance()->replaceScene(eng::TransitionFade::create(kSceneFadeSeconds, scene, kTeal));
}

}  // namespace screenkit
