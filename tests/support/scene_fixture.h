// Fixtures of tests that put nodes on a running scene: a stage (1080 x 1920 unless a test says
// otherwise) with a running empty scene, and the same with a full-screen layer on it to add to.
#pragma once

#include <gtest/gtest.h>

#include "engine/scene/layer.h"
#include "engine/scene/scene.h"
#include "support/stage.h"

class SceneFixture : public ::testing::Test {
  protected:
    explicit SceneFixture(eng::Size frame = {1080.f, 1920.f}) : stage(frame) {}

    void SetUp() override {
        scene = eng::Scene::create();
        stage.run(scene);
    }

    Stage stage;
    eng::Scene* scene = nullptr;
};

class LayerFixture : public SceneFixture {
  protected:
    void SetUp() override {
        SceneFixture::SetUp();
        layer = eng::Layer::create();
        scene->addChild(layer);
    }

    eng::Layer* layer = nullptr;
};
