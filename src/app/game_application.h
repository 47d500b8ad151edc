// The one application object the platform talks to: launch finished, background, foreground.
//
// The launch sequence, in this order: make sure a GL view exists; choose the asset quality and
// install the two search paths; switch the on-screen log off; send the first analytics event;
// preload the 21 sounds; load (or seed) the game data; start the crowd ambience when "sounds" is
// true; initialise analytics and start its session; run the untimed field-goal scene.
// The order matters: the first event is sent before analytics is initialised (the plug-in keeps it),
// and the game data is read only after every sound is preloaded.
#pragma once

#include <memory>
#include <string>
#include <vector>

class GameApplication {
  public:
    // Called when the platform initialises the native library; a previous instance is destroyed.
    static GameApplication* initialize();
    // The current instance, or null before initialize().
    static GameApplication* getInstance();
    // For hosts and tests that shut the game down before the process ends.
    static void destroyInstance();

    virtual ~GameApplication();

    // Before the GL view is created: 8 bits per colour channel and alpha, depth 24, stencil 8.
    virtual void initGLContextAttrs();
    // The launch sequence; always true.
    virtual bool applicationDidFinishLaunching();
    // Saves the game data, pauses effects and music, stops drawing and scheduling.
    virtual void applicationDidEnterBackground();
    // Resumes effects and music and starts drawing again; nothing is reloaded.
    virtual void applicationWillEnterForeground();

    // Creates the platform GL view when the director has none.
    void configuleGL();
    // Asset quality, search paths, log switch, first analytics event, sounds and ambience.
    void configureGame();

    // The sounds preloaded at launch, in order (names without extension; the first is music).
    static const std::vector<std::string>& preloadedSounds();
    // "H" -> "files/animations/1", "M" -> "files/animations/0.5", "L" -> "files/animations/0.25".
    static std::string animationFolderFor(const std::string& quality);

  protected:
    GameApplication() = default;

  private:
    static std::unique_ptr<GameApplication>& owner();
};
