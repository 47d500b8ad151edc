/*
 * Runs the game's launch and its background and foreground steps on a test stage, then checks what
 * they leave in the audio calls, log, files, analytics and director. Each test builds a Launch,
 * which drops the singletons of earlier tests and creates the application; launch() then does the
 * real start. The order of steps inside the launch is checked through an analytics observer, which
 * records the state of the other parts at each analytics call.
 */
#include "app/game_application.h"

#include <gtest/gtest.h>

#include <fstream>

#include "analytics/analytics.h"
#include "data/data_external_user.h"
#include "engine/director/director.h"
#include "engine/director/gl_view.h"
#include "engine/platform/file_utils.h"
#include "engine/scene/scene.h"
#include "fieldgoal/scene_bonus_no_timer.h"
#include "kit/store/user_data.h"
#include "kit/util/log.h"
#include "screenkit/scene_flow.h"
#include "support/stage.h"

namespace {

// The name must match the one the game data store uses, or the checks on the save would look at a
// file nobody writes.
constexpr char kSave[] = "gridiron_playbook_store1.crg";

// A stage with the real package and a launched game; everything the launch touches is reset after.
class Launch {
  public:
    // The stage is built before this body runs, so singletons dropped here are loaded again from
    // this stage's writable folder and carry nothing over from an earlier test.
    explicit Launch(eng::Size size = {1080.f, 1920.f}) : stage(size) {
        analytics::reset();
        DataExternalUser::destroyInstance();
        vrk::VRKUserData::destroyInstance();
        GameApplication::initialize();
    }
    // This body runs before the stage member is destroyed, so the save made by destroying the game
    // data still lands in this stage's folder.
    ~Launch() {
        analytics::reset();
        DataExternalUser::destroyInstance();
        vrk::VRKUserData::destroyInstance();
        GameApplication::destroyInstance();
    }
    GameApplication* app() { return GameApplication::getInstance(); }
    bool launch() { return app()->applicationDidFinishLaunching(); }
    bool fileExists(const std::string& name) const {
        return std::ifstream(stage.writablePath() + name).good();
    }
    std::string fileText(const std::string& name) const {
        std::ifstream in(stage.writablePath() + name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Search paths without the package root in front and the separator after.
    static std::vector<std::string> searchPaths() {
        std::vector<std::string> out;
        const std::string root = eng::FileUtils::getInstance()->getDefaultResourceRootPath();
        for (std::string p : eng::FileUtils::getInstance()->getSearchPaths()) {
            // Searching backwards from position 0 can match only at the very start, so a path that
            // has the root further in is left whole. With the root "pkg/", "pkg/H/" becomes "H/"
            // here and "H" after the loop below.
            if (!root.empty() && p.rfind(root, 0) == 0) p = p.substr(root.size());
            while (!p.empty() && p.back() == '/') p.pop_back();
            out.push_back(p);
        }
        return out;
    }

    Stage stage;
};

// What the other streams showed at the moment of each analytics call.
struct Snapshot {
    // Copied, because the observer is handed only a reference and the checks run after the launch
    // has returned.
    analytics::Call call;
    size_t audioCalls;
    bool onScreenLog;
    size_t searchPaths;
    bool saveFile;  // the game data was loaded (here: seeded into the writable directory)
};

}  // namespace

TEST(GameApplicationLaunch, QualityAndSearchPathsFollowTheShortSide) {
    struct Case {
        eng::Size size;
        const char* quality;
        const char* animations;
    };
    const Case cases[] = {
        {{720, 1280}, "M", "files/animations/0.5"},
        {{1080, 1920}, "H", "files/animations/1"},
        {{320, 480}, "L", "files/animations/0.25"},
        {{1280, 720}, "M", "files/animations/0.5"},  // landscape: judged by its height
    };
    for (const auto& c : cases) {
        // Each size gets its own Launch, destroyed at the end of the pass, so the next one starts
        // with a new stage and application.
        Launch l(c.size);
        ASSERT_TRUE(l.launch());
        // Comparing the whole list also fixes the order, quality folder before animations, and
        // shows that no path of the previous case is left in it.
        EXPECT_EQ(Launch::searchPaths(), (std::vector<std::string>{c.quality, c.animations})) << c.quality;
        EXPECT_TRUE(l.stage.logContains(std::string("VRK PLATFORM :: Asset quality: ") + c.quality));
        // Images now resolve in that quality's folder of the real package.
        const std::string coin = eng::FileUtils::getInstance()->fullPathForFilename("coin.png");
        EXPECT_NE(coin.find(std::string("/") + c.quality + "/coin.png"), std::string::npos) << coin;
    }
}

TEST(GameApplicationLaunch, StepsRunInOrderAndTheFirstSceneIsTheUntimedGame) {
    Launch l;
    std::vector<Snapshot> seen;
    // Called from inside the launch, so each count taken here tells which steps were already done
    // at that analytics call. Reading the same values after launch() would show only the end
    // state.
    analytics::setObserver([&](const analytics::Call& call) {
        seen.push_back({call, l.stage.audio().calls().size(), vrk::VRKLog::settings().getLogEnabled(),
                        eng::FileUtils::getInstance()->getSearchPaths().size(), l.fileExists(kSave)});
    });
    ASSERT_TRUE(l.launch());

    // Analytics: the first event before initialise, then the session; search paths and the log
    // switch came before the event, every preload and the ambience before initialise.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].call.kind, analytics::Call::Kind::Event);
    EXPECT_EQ(seen[0].call.event.category, "START_GAME");
    EXPECT_EQ(seen[0].call.event.action, "START");
    EXPECT_EQ(seen[0].call.event.label, "0");
    EXPECT_EQ(seen[0].call.event.value, 0);
    EXPECT_EQ(seen[0].audioCalls, 0u);
    EXPECT_FALSE(seen[0].onScreenLog);
    EXPECT_EQ(seen[0].searchPaths, 2u);
    EXPECT_FALSE(seen[0].saveFile);
    // No save at the first event and one at the second: the game data is loaded between the two.
    EXPECT_TRUE(seen[1].saveFile);
    EXPECT_EQ(seen[1].call.kind, analytics::Call::Kind::Initialize);
    // 21 preloads and one start of the ambience make 22, so all the sound work falls between the
    // first event and initialize.
    EXPECT_EQ(seen[1].audioCalls, 22u);
    EXPECT_EQ(seen[2].call.kind, analytics::Call::Kind::StartSession);

    // The 21 preloads in order (music first), then the looping ambience.
    const auto& calls = l.stage.audio().calls();
    ASSERT_EQ(calls.size(), 22u);
    const auto& sounds = GameApplication::preloadedSounds();
    ASSERT_EQ(sounds.size(), 21u);
    EXPECT_EQ(calls[0].op, "preloadBackgroundMusic");
    EXPECT_EQ(calls[0].path, "sounds/crowd_idle.mp3");
    const char* effects[] = {"beep",      "button_click", "buy",       "catch_1",    "catch_2",
                             "catch_3",   "coin_goal",    "coin_plus", "crowd_boo",  "crowd_yeah",
                             "kick_1",    "kick_2",       "miss",      "place_ball", "pre_kick",
                             "pre_throw", "throw_1",      "throw_2",   "throw_3",    "whistle"};
    for (size_t i = 0; i < 20; ++i) {
        // Call 0 is the music preload, so effect i sits at i + 1: "beep" is call 1, "whistle" is
        // call 20, and call 21 is left for the ambience.
        EXPECT_EQ(calls[i + 1].op, "preloadEffect") << i;
        EXPECT_EQ(calls[i + 1].path, std::string("sounds/") + effects[i] + ".mp3");
    }
    EXPECT_EQ(calls[21].op, "playBackgroundMusic");
    EXPECT_EQ(calls[21].path, "sounds/crowd_idle.mp3");
    EXPECT_TRUE(calls[21].loop);

    // Nothing lost: the held event reached the disk once the plug-in started.
    const std::string events = l.fileText("analytics.jsonl");
    EXPECT_NE(events.find("\"category\":\"START_GAME\""), std::string::npos) << events;
    EXPECT_EQ(analytics::getPendingCount(), 0u);

    // The first scene: an engine scene holding the untimed game with tag 890, assembled to the screen.
    eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(scene->getChildrenCount(), 1u);
    // The cast gives null both when no child has the tag and when the child is of another type, so
    // the one check below covers both.
    auto* content = dynamic_cast<SceneBonusNoTimer*>(scene->getChildByTag(screenkit::kContentTag));
    ASSERT_NE(content, nullptr);
    EXPECT_FALSE(content->getChildren().empty());
    // A few frames show that nothing scheduled at launch replaces the first scene.
    l.stage.frames(3);
    EXPECT_EQ(eng::Director::getInstance()->getRunningScene(), scene);
}

TEST(GameApplicationLaunch, SilentWhenSoundIsOffButEverySoundIsPreloaded) {
    Launch l;
    // The switch is stored through the game data and the instance dropped, so the launch has to
    // read it back from the save file.
    DataExternalUser::getInstance()->setBool("sounds", false);
    DataExternalUser::destroyInstance();  // saves
    ASSERT_TRUE(l.launch());
    // Preloading does not depend on the switch: all 21 sounds are loaded, and only playing is held
    // back.
    EXPECT_EQ(l.stage.audio().preloaded().size(), 21u);
    EXPECT_TRUE(l.stage.audio().musicPlayed().empty());
    EXPECT_TRUE(l.stage.audio().played().empty());
}

TEST(GameApplicationLifecycle, BackgroundSavesWithNoChangeAndPausesForegroundResumes) {
    Launch l;
    ASSERT_TRUE(l.launch());
    // Saving first gives the reference bytes and leaves no change pending. With the file then
    // removed, it can only come back if entering the background writes even when nothing has
    // changed.
    DataExternalUser::getInstance()->save();
    const std::string saved = l.fileText(kSave);
    ASSERT_FALSE(saved.empty());
    ASSERT_TRUE(eng::FileUtils::getInstance()->removeFile(l.stage.writablePath() + kSave));

    l.app()->applicationDidEnterBackground();
    EXPECT_EQ(l.fileText(kSave), saved);
    EXPECT_TRUE(l.stage.audio().areEffectsPaused());
    EXPECT_TRUE(l.stage.audio().isMusicPaused());
    EXPECT_FALSE(eng::Director::getInstance()->isAnimating());
    const unsigned frames = eng::Director::getInstance()->getTotalFrames();
    // The stage runs five frames while the director is stopped, so the total must not move.
    l.stage.frames(5);
    EXPECT_EQ(eng::Director::getInstance()->getTotalFrames(), frames);

    l.app()->applicationWillEnterForeground();
    EXPECT_FALSE(l.stage.audio().areEffectsPaused());
    EXPECT_FALSE(l.stage.audio().isMusicPaused());
    EXPECT_TRUE(eng::Director::getInstance()->isAnimating());
    l.stage.frames(5);
    // Exactly five more: the frames passed over in the background are not made up after the
    // return.
    EXPECT_EQ(eng::Director::getInstance()->getTotalFrames(), frames + 5);
    EXPECT_TRUE(l.stage.audio().isBackgroundMusicPlaying());
}

TEST(GameApplicationLifecycle, ASecondLaunchKeepsTheViewAndAMissingViewIsCreated) {
    Launch l;
    ASSERT_TRUE(l.launch());
    eng::GLView* view = eng::Director::getInstance()->getOpenGLView();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(l.launch());
    // The same pointer shows that the second launch found the director's view and kept it; a new
    // one would also lose the stage's frame size checked next.
    EXPECT_EQ(eng::Director::getInstance()->getOpenGLView(), view);
    EXPECT_EQ(view->getFrameSize().width, 1080.f);

    // With the view taken away, the set-up step is called directly, without the rest of a launch,
    // and has to create one itself.
    eng::Director::getInstance()->setOpenGLView(nullptr);
    l.app()->configuleGL();
    ASSERT_NE(eng::Director::getInstance()->getOpenGLView(), nullptr);
    EXPECT_EQ(eng::Director::getInstance()->getOpenGLView()->getViewName(), "");
}

TEST(GameApplicationLifecycle, ContextAttributesAndOneInstance) {
    Launch l;
    l.app()->initGLContextAttrs();
    // The attributes are read back through a static getter, so they are there without asking a
    // particular view for them.
    const eng::GLContextAttrs a = eng::GLView::getGLContextAttrs();
    EXPECT_EQ(std::vector<int>({a.redBits, a.greenBits, a.blueBits, a.alphaBits, a.depthBits, a.stencilBits}),
              std::vector<int>({8, 8, 8, 8, 24, 8}));
    // Launch has already created an application, so this is a second initialize. The check holds
    // whether it returns a new object or the old one: getInstance must give what the last call
    // returned.
    GameApplication* second = GameApplication::initialize();
    EXPECT_EQ(GameApplication::getInstance(), second);
}
