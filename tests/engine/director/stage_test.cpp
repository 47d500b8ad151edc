// The headless harness: real frames through the director, a temporary writable directory.
#include "support/stage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/engine.h"

using namespace eng;

// Runs a Stage through real frames and checks the scene size, what was drawn and the temporary
// writable directory it creates and removes.
TEST(Stage, RunsASceneThroughRealFrames) {
    Stage stage{{1080, 1920}};
    Scene* scene = Scene::create();
    Sprite* box = Sprite::create();
    box->setTextureRect(Rect(0, 0, 100, 100));
    scene->addChild(box);
    stage.run(scene);
    EXPECT_EQ(stage.scene(), scene);
    EXPECT_EQ(Director::getInstance()->getVisibleSize(), Size(1080, 1920));
    EXPECT_EQ(scene->getContentSize(), Size(1080, 1920));
    stage.advance(0.5f);
    // 0.5 s at 60 frames a second is 30, with none added by run().
    EXPECT_EQ(stage.renderer().lastFrame().frames, 30);
    EXPECT_EQ(stage.renderer().lastFrame().rects, 1);
    EXPECT_EQ(FileUtils::getInstance()->getWritablePath(), stage.writablePath());
    EXPECT_EQ(stage.writablePath().back(), '/');
}

TEST(Stage, LeavesNoTemporaryDirectoryBehind) {
    std::string dir;
    {
        Stage stage;
        dir = stage.writablePath();
        // A file inside a subdirectory means the clean-up has to remove a whole tree, not just an
        // empty directory.
        std::filesystem::create_directories(dir + "x");
        std::ofstream(dir + "x/y.txt") << "data";
    }
    EXPECT_FALSE(std::filesystem::exists(dir));
}
