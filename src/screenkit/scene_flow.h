// How the game's scenes are built and changed. Every scene is an engine scene holding exactly one
// content layer with tag kContentTag; scene changes fade through the teal for 0.4 s.
//
// The flow between scenes is declared here and defined by the scene that is opened, so a screen
// opens another without including it (and a base class never includes its subclass).
#pragma once

#include "engine/scene/scene.h"

namespace screenkit {

// Tag of the content layer inside every scene the game builds.
constexpr int kContentTag = 890;
constexpr float kSceneFadeSeconds = 0.4f;

// An engine scene holding content (tag kContentTag). Assemble the content afterwards: its sizes
// come from the scene.
eng::Scene* wrapContent(eng::Node* content);

// wrapContent(T::create()) followed by content->assemble(args...).
template <typename T, typename... Args>
eng::Scene* makeContentScene(Args&&... args) {
    T* content = T::create();
    eng::Scene* scene = wrapContent(content);
    content->assemble(static_cast<Args&&>(args)...);
    return scene;
}

// The content layer of scene if it is a T; null otherwise (or during a transition).
template <typename T>
T* contentOf(eng::Scene* scene) {
    return scene ? dynamic_cast<T*>(scene->getChildByTag(kContentTag)) : nullptr;
}

// Replaces the running scene with the game's scene change.
void replaceSceneWithFade(eng::Scene* scene);

// The scenes a screen can open, each defined beside the scene it builds.
eng::Scene* createBonusNoTimerScene();  // the untimed field-goal game
eng::Scene* createBonusScene();         // the 30-second field-goal game
eng::Scene* createHomeScene();          // the main scene: its menu over the idle field
eng::Scene* createRestartScene();       // the main scene with a run under way at once
// Pushes the shop over the running scene (no fade); its back button pops it.
void pushShopScene();
// The shop on its own, to replace the running scene; its back button builds the home scene.
eng::Scene* createShopScene();

}  // namespace screenkit
