/*
 * Checks a wrapper node that builds its skeleton child on the first getSpine call, from the json
 * and atlas paths set before it. That call also sizes the wrapper to the skeleton's bounds and
 * places the skeleton at its centre, so code that needs the content size has to call getSpine
 * first. The tests cover this set-up, playback as stage time advances, and paths that lead to no
 * file.
 */
#include "kit/nodes/node_spine.h"

#include <gtest/gtest.h>

#include "engine/scene/scene.h"
#include "skeleton/skeleton_animation.h"
#include "support/stage.h"

TEST(NodeSpine, GetSpineCreatesOneCentredSkeletonSizedByItsSetupPose) {
    Stage stage;
    eng::Scene* scene = eng::Scene::create();
    stage.run(scene);
    vrk::VRKNodeSpine* wrapper = vrk::VRKNodeSpine::create();
    wrapper->setSpineJson("files/animations/catch.json");
    wrapper->setSpineAtlas("catch.atlas");
    scene->addChild(wrapper);
    // Setting the paths and joining the scene builds nothing yet.
    EXPECT_EQ(wrapper->getChildrenCount(), 0u);

    skel::SkeletonAnimation* spine = wrapper->getSpine();
    ASSERT_TRUE(spine);
    EXPECT_FALSE(spine->isEmpty());
    // A second call returns the same skeleton, and the child count below stays at one.
    EXPECT_EQ(wrapper->getSpine(), spine);
    EXPECT_EQ(wrapper->getChildrenCount(), 1u);

    eng::Rect bounds = spine->getSkeletonBounds();
    EXPECT_GT(bounds.size.width, 0.f);
    EXPECT_FLOAT_EQ(wrapper->getContentSize().width, bounds.size.width);
    EXPECT_FLOAT_EQ(wrapper->getContentSize().height, bounds.size.height);
    // The wrapper itself is fully transparent, yet the skeleton keeps opacity 255; if the zero
    // were passed down to the child, nothing would be drawn.
    EXPECT_EQ(wrapper->getOpacity(), 0);
    EXPECT_EQ(spine->getOpacity(), 255);
    EXPECT_EQ(spine->getPosition(), eng::Vec2(bounds.size.width / 2, bounds.size.height / 2));
    // The skeleton's drawn box sits inside the wrapper's (its setup pose is centred on its origin).
    eng::Rect inWrapper = spine->getBoundingBox();
    EXPECT_NEAR(inWrapper.origin.x, 0.f, 4.f);
    EXPECT_NEAR(inWrapper.origin.y, 0.f, 4.f);

    // Paths changed afterwards leave the skeleton alone.
    wrapper->setSpineJson("files/animations/player.json");
    EXPECT_EQ(wrapper->getSpine(), spine);
    EXPECT_EQ(wrapper->getSpineJson(), "files/animations/player.json");
    EXPECT_EQ(wrapper->getSpineAtlas(), "catch.atlas");
}

TEST(NodeSpine, PlaysAsTheFramesRunAndAnEffectScaledByItsContentHeightKeepsItsPlace) {
    Stage stage;
    eng::Scene* scene = eng::Scene::create();
    stage.run(scene);
    vrk::VRKNodeSpine* effect = vrk::VRKNodeSpine::create();
    effect->setSpineJson("files/animations/unlock_particle.json");
    effect->setSpineAtlas("unlock_particle.atlas");
    scene->addChild(effect);
    skel::SkeletonAnimation* spine = effect->getSpine();
    spine->setAnimation(0, "unlock_particle", false);
    // Works because getSpine has already set the content height. A height of 600, for example,
    // would give a scale of 0.5 and a drawn height of 300.
    effect->setScale(300.f / effect->getContentSize().height);
    effect->setPosition(540, 960);
    stage.advance(0.25f);
    // The track time follows the stage clock; the tolerance leaves room for time passing in whole
    // frames.
    EXPECT_NEAR(spine->getCurrent(0)->trackTime, 0.25f, 0.02f);
    EXPECT_GT(stage.renderer().lastFrame().quads, 0);
    // The wrapper is anchored at its centre like any sprite: the burst stays centred on (540, 960).
    eng::Rect box = effect->getBoundingBox();
    EXPECT_NEAR(box.origin.x + box.size.width / 2, 540.f, 0.5f);
    EXPECT_NEAR(box.size.height, 300.f, 0.5f);
    stage.advance(1.f);
    EXPECT_EQ(stage.renderer().lastFrame().quads, 0);  // played out: invisible, still there
    EXPECT_EQ(effect->getChildrenCount(), 1u);
}

TEST(NodeSpine, MissingFilesGiveAnEmptySkeletonAndOneLine) {
    Stage stage;
    vrk::VRKNodeSpine* wrapper = vrk::VRKNodeSpine::create();
    wrapper->setSpineJson("files/animations/none.json");
    wrapper->setSpineAtlas("none.atlas");
    skel::SkeletonAnimation* spine = wrapper->getSpine();
    ASSERT_TRUE(spine);
    EXPECT_TRUE(spine->isEmpty());
    EXPECT_EQ(wrapper->getContentSize().width, 0.f);
    // Both files are missing, but the failure is logged once, not once per file.
    EXPECT_EQ(stage.log().size(), 1u);
    // An empty skeleton still accepts the call and answers null, so callers must check the result
    // before using the track entry.
    EXPECT_EQ(spine->setAnimation(0, "hit", false), nullptr);
}
