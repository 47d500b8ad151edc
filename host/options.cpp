#include "host/options.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace host {

namespace {

constexpr long kMaxSide = 16384;

// Whole decimal number in [lo, hi]; no sign, no spaces, no trailing text.
bool parseNumber(const std::string& text, long long lo, long long hi, long long& out) {
    if (text.empty() || text.size() > 19) return false;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
    }
    errno = 0;
    long long v = std::strtoll(text.c_str(), nullptr, 10);
    if (errno != 0 || v < lo || v > hi) return false;
    out = v;
    return true;
}

bool parseSize(const std::string& text, int& w, int& h) {
    auto x = text.find('x');
    if (x == std::string::npos) return false;
    long long a = 0, b = 0;
    if (!parseNumber(text.substr(0, x), 1, kMaxSide, a) || !parseNumber(text.substr(x + 1), 1, kMaxSide, b)) {
        return false;
    }
    w = static_cast<int>(a);
    h = static_cast<int>(b);
    return true;
}

}  // namespace

const std::vector<std::string>& startScenes() {
    static const std::vector<std::string> scenes{"bonus-untimed", "bonus", "main", "main-play"};
    return scenes;
}

ParseResult parseOptions(const std::vector<std::string>& args) {
    ParseResult result;
    Options& o = result.options;
    auto fail = [&](const std::string& message) {
        result.error = message;
        return result;
    };

    for (size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::string value;
        bool inlineValue = false;
        if (name.rfind("--", 0) == 0) {
            auto eq = name.find('=');
            if (eq != std::string::npos) {
                value = name.substr(eq + 1);
                name = name.substr(0, eq);
                inlineValue = true;
            }
        }
        // The option's value: "--name=value" or the next argument.
        auto take = [&](std::string& out) {
            if (inlineValue) {
                out = value;
                return true;
            }
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        auto missing = [&]() { return fail("option " + name + " needs a value"); };
        auto flag = [&](bool& target) {
            if (inlineValue) return false;
            target = true;
            return true;
        };

        if (name == "--help" || name == "-h") {
            if (!flag(o.help)) return fail("option " + name + " takes no value");
        } else if (name == "--version") {
            if (!flag(o.version)) return fail("option --version takes no value");
        } else if (name == "--headless") {
            if (!flag(o.headless)) return fail("option --headless takes no value");
        } else if (name == "--demo") {
            if (!flag(o.demo)) return fail("option --demo takes no value");
        } else if (name == "--size") {
            std::string v;
            if (!take(v)) return missing();
            if (!parseSize(v, o.width, o.height)) {
                return fail("bad value '" + v +
                            "' for --size: expected WIDTHxHEIGHT in pixels, such as 540x960");
            }
            o.sizeGiven = true;
        } else if (name == "--data-dir") {
            if (!take(o.dataDir)) return missing();
            if (o.dataDir.empty()) return fail("bad value '' for --data-dir: expected a folder");
        } else if (name == "--seed") {
            std::string v;
            long long n = 0;
            if (!take(v)) return missing();
            if (!parseNumber(v, 0, std::numeric_limits<uint32_t>::max(), n)) {
                return fail("bad value '" + v + "' for --seed: expected a whole number from 0 to 4294967295");
            }
            o.seed = static_cast<uint32_t>(n);
        } else if (name == "--frames") {
            std::string v;
            long long n = 0;
            if (!take(v)) return missing();
            if (!parseNumber(v, 1, std::numeric_limits<int>::max(), n)) {
                return fail("bad value '" + v +
                            "' for --frames: expected a whole number of frames, at least 1");
            }
            o.frames = static_cast<long>(n);
        } else if (name == "--screenshot") {
            if (!take(o.screenshot)) return missing();
            if (o.screenshot.empty()) return fail("bad value '' for --screenshot: expected a PNG file name");
        } else if (name == "--screenshot-every") {
            std::string v;
            long long n = 0;
            if (!take(v)) return missing();
            if (!parseNumber(v, 1, std::numeric_limits<int>::max(), n)) {
                return fail("bad value '" + v +
                            "' for --screenshot-every: expected a whole number of frames, at least 1");
            }
            o.screenshotEvery = static_cast<long>(n);
        } else if (name == "--replay") {
            if (!take(o.replay)) return missing();
            if (o.replay.empty()) return fail("bad value '' for --replay: expected a replay file");
        } else if (name == "--record") {
            if (!take(o.record)) return missing();
            if (o.record.empty()) return fail("bad value '' for --record: expected a file to write");
        } else if (name == "--start") {
            std::string v;
            if (!take(v)) return missing();
            bool known = false;
            std::string list;
            for (const auto& s : startScenes()) {
                known = known || s == v;
                list += (list.empty() ? "" : ", ") + s;
            }
            if (!known) return fail("bad value '" + v + "' for --start: expected one of " + list);
            o.start = v;
            o.startGiven = true;
        } else if (name == "--view-skeleton") {
            if (inlineValue)
                return fail("option --view-skeleton takes JSON ATLAS [ANIMATION] as separate arguments");
            if (i + 2 >= args.size())
                return fail("option --view-skeleton needs a JSON file and an atlas file");
            o.viewSkeleton = true;
            o.skeletonJson = args[++i];
            o.skeletonAtlas = args[++i];
            if (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0) o.skeletonAnimation = args[++i];
        } else if (name.rfind("-", 0) == 0) {
            return fail("unknown option " + name);
        } else {
            return fail("unexpected argument '" + name + "'");
        }
    }
    return result;
}

std::string usageText() {
    return "Usage: gridiron [options]\n"
           "       gridiron --view-skeleton JSON ATLAS [ANIMATION] [options]\n"
           "\n"
           "  --size WxH             frame size in pixels (default 540x960); decides the art quality\n"
           "  --data-dir DIR         where saves live (default $XDG_DATA_HOME/gridiron-playbook/)\n"
           "  --seed N               seed of the game's random numbers\n"
           "  --headless             no window; draw off screen\n"
           "  --frames N             run N frames of 1/60 s, then exit\n"
           "  --screenshot FILE      write the last frame as a PNG\n"
           "  --screenshot-every K   write a numbered PNG every K frames\n"
           "  --replay FILE          play the input events of a replay file\n"
           "  --record FILE          write this session's input as a replay file\n"
           "  --start SCENE          bonus-untimed (default), bonus, main (the main mode's menu)\n"
           "                         or main-play (a main-mode run at once)\n"
           "  --demo                 a built-in player kicks for 60 seconds\n"
           "  --help, --version\n"
           "\n"
           "Controls: hold the left mouse button or Space to raise the angle, release to kick.\n"
           "Escape or Backspace is back, F11 toggles fullscreen; a game controller works too\n"
           "(A kicks, B or Back is back).\n"
           "\n"
           "Exit status: 0 after a normal exit, 1 when the game cannot start, 2 for a bad command\n"
           "line, 3 when a window was asked for and there is no display.\n";
}

std::string defaultDataDir(const char* xdgDataHome, const char* home) {
    std::string base;
    // XDG says a relative XDG_DATA_HOME is invalid and must be ignored.
    if (xdgDataHome && xdgDataHome[0] == '/') {
        base = xdgDataHome;
    } else if (home && home[0] != '\0') {
        base = std::string(home) + "/.local/share";
    } else {
        return "";
    }
    if (base.back() != '/') base += '/';
    return base + "gridiron-playbook/";
}

std::string numberedScreenshot(const std::string& file, long frame) {
    char number[32];
    std::snprintf(number, sizeof number, "-%06ld", frame);
    auto slash = file.find_last_of('/');
    auto dot = file.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash) || dot == slash + 1) {
        return file + number + ".png";
    }
    return file.substr(0, dot) + number + file.substr(dot);
}

}  // namespace host
