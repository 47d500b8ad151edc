/*
 * Owns the single application object and takes the game through launch, background and foreground.
 * Launch builds on itself: the view comes first, then the search paths, then the sounds and game
 * data, and the scene runs last. Going to the background saves the data and pauses sound and
 * drawing, and coming back resumes them.
 */
#include "app/game_application.h"

#include "analytics/analytics.h"
#include "data/data_external_user.h"
#include "engine/audio/audio_engine.h"
#include "engine/director/director.h"
#include "engine/director/gl_view.h"
#include "engine/platform/file_utils.h"
#include "engine/scene/scene.h"
#include "kit/util/device.h"
#include "kit/util/log.h"
#include "kit/util/sound.h"
#include "screenkit/scene_flow.h"

std::unique_ptr<GameApplication>& GameApplication::owner() {
    static std::unique_ptr<GameApplication> instance;
    return instance;
}

GameApplication* GameApplication::initialize() {
    // Drop the old one first so two never exist at once.
    owner().reset();
    // The constructor is protected, which rules out std::make_unique here. The pointer returned
    // below is borrowed: the next initialize() or destroyInstance() ends its life.
    owner().reset(new GameApplication());
    return owner().get();
}

GameApplication* GameApplication::getInstance() {
    return owner().get();
}

void GameApplication::destroyInstance() {
    owner().reset();
}

GameApplication::~GameApplication() = default;

// The order matters to configureGame(), which loads the first entry as background music and the
// other 20 as effects.
const std::vector<std::string>& GameApplication::preloadedSounds() {
    static const std::vector<std::string> sounds{
        "sounds/crowd_idle", "sounds/beep",      "sounds/button_click", "sounds/buy",
        "sounds/catch_1",    "sounds/catch_2",   "sounds/catch_3",      "sounds/coin_goal",
        "sounds/coin_plus",  "sounds/crowd_boo", "sounds/crowd_yeah",   "sounds/kick_1",
        "sounds/kick_2",     "sounds/miss",      "sounds/place_ball",   "sounds/pre_kick",
        "sounds/pre_throw",  "sounds/throw_1",   "sounds/throw_2",      "sounds/throw_3",
        "sounds/whistle",
    };
    return sounds;
}

std::string GameApplication::animationFolderFor(const std::string& quality) {
    if (quality == "H") return "files/animations/1";
    if (quality == "M") return "files/animations/0.5";
    // Any other value, the empty string included, gets the smallest set.
    return "files/animations/0.25";
}

void GameApplication::initGLContextAttrs() {
    eng::GLContextAttrs attrs;
    attrs.redBits = 8;
    attrs.greenBits = 8;
    attrs.blueBits = 8;
    attrs.alphaBits = 8;
    attrs.depthBits = 24;
    attrs.stencilBits = 8;
    eng::GLView::setGLContextAttrs(attrs);
}

void GameApplication::configuleGL() {
    auto* director = eng::Director::getInstance();
    // A view that was set earlier is kept, so calling this again changes nothing.
    if (director->getOpenGLView()) return;
    director->setOpenGLView(eng::GLView::create(""));
}

void GameApplication::configureGame() {
    std::vector<std::string> paths = vrk::getSearchPaths();
    // The first search path doubles as the quality name: with "H" in front, "files/animations/1"
    // is added at the end. With no paths at all, "files/animations/0.25" becomes the only one.
    paths.push_back(animationFolderFor(paths.empty() ? std::string() : paths.front()));
    eng::FileUtils::getInstance()->setSearchPaths(paths);

    vrk::VRKLog::getInstance()->setLogEnabled(false);

    // Sent before the plug-in is initialised; it holds the event until then.
    analytics::logEvent("START_GAME", "START", "0", 0);

    const auto& sounds = preloadedSounds();
    vrk::preloadSoundBackground(sounds.front());
    for (size_t i = 1; i < sounds.size(); ++i) vrk::preloadSoundEffect(sounds[i]);

    // The first getInstance() call builds the object, which loads the save or falls back to the
    // defaults.
    auto data = DataExternalUser::getInstance();
    vrk::playSoundBackground("sounds/crowd_idle", data->getBool("sounds"));
}

bool GameApplication::applicationDidFinishLaunching() {
    configuleGL();
    configureGame();

    // Writes out the event logged in configureGame(). On a first launch it carries session 0,
    // since it was logged before startSession().
    analytics::initialize();
    analytics::startSession();

    eng::Director::getInstance()->runWithScene(screenkit::createBonusNoTimerScene());
    return true;
}

void GameApplication::applicationDidEnterBackground() {
    // Saved at once because the system may end a background process without running destructors.
    DataExternalUser::getInstance()->save();
    auto* audio = eng::AudioEngine::getInstance();
    audio->pauseAllEffects();
    audio->pauseBackgroundMusic();
    eng::Director::getInstance()->stopAnimation();
}

// Undoes the pauses of applicationDidEnterBackground() one for one. The save has no counterpart,
// as the data stayed in memory.
void GameApplication::applicationWillEnterForeground() {
    auto* audio = eng::AudioEngine::getInstance();
    audio->resumeAllEffects();
    audio->resumeBackgroundMusic();
    eng::Director::getInstance()->startAnimation();
}
