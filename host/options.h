// The command line of the desktop host. Parsing is pure (no SDL, no files) so it is tested alone.
// Each option is one row of the table in options.cpp, which drives both the parser and --help.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace host {

struct Options {
    int width = 540;  // the GL view's frame size, which decides the asset quality
    int height = 960;
    bool sizeGiven = false;  // --size was on the command line (else a replay's header may set it)
    std::string dataDir;     // empty: the default under XDG_DATA_HOME or ~/.local/share
    std::optional<uint32_t> seed;
    bool headless = false;
    std::optional<long> frames;  // run this many frames of 1/60 s, then exit
    int fps = 60;                // frames a window draws a second; the game still steps 60 times
    // Not a command-line option: the window's pixels when the host scales the frame down to fit the
    // screen (zero otherwise), so the art quality can follow what is really shown.
    int shownWidth = 0;
    int shownHeight = 0;
    std::string screenshot;    // PNG of the last frame
    long screenshotEvery = 0;  // numbered PNGs every K frames; 0 is off
    std::string replay;
    std::string record;
    std::string start = "bonus-untimed";
    bool startGiven = false;  // --start was on the command line
    bool demo = false;
    bool keepDemo = false;  // the demo's temporary folder outlives the run
    bool help = false;
    bool version = false;
    // --view-skeleton JSON ATLAS [ANIMATION]
    bool viewSkeleton = false;
    std::string skeletonJson;
    std::string skeletonAtlas;
    std::string skeletonAnimation;
    std::string skeletonSkin;  // --skin NAME: the skin the viewer shows
};

struct ParseResult {
    Options options;
    std::string error;  // empty when the command line was understood
    bool ok() const { return error.empty(); }
};

// The scenes --start accepts.
const std::vector<std::string>& startScenes();

// args excludes the program name.
ParseResult parseOptions(const std::vector<std::string>& args);

std::string usageText();

// XDG_DATA_HOME/gridiron-playbook/, else HOME/.local/share/gridiron-playbook/; ends with '/'.
// Empty when neither variable is set.
std::string defaultDataDir(const char* xdgDataHome, const char* home);

// FILE with the frame number before its extension: "shots/a.png", 120 -> "shots/a-000120.png".
std::string numberedScreenshot(const std::string& file, long frame);

}  // namespace host
