#include "host/options.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <limits>
#include <optional>
#include <sstream>

namespace host {

namespace {

// Upper bound for either side in --size. It lies far below the largest int, so parseSize can
// narrow its results without loss.
constexpr long kMaxSide = 16384;

// Whole decimal number in [lo, hi]; no sign, no spaces, no trailing text.
bool parseNumber(const std::string& text, long long lo, long long hi, long long& out) {
    // The largest long long has 19 digits, so longer text is refused outright, leading zeros
    // included. A 19-digit number can still be too large, such as 9999999999999999999; the errno
    // test below catches that.
    if (text.empty() || text.size() > 19) return false;
    for (char c : text) {
        // strtoll by itself would accept leading spaces, a sign and trailing text, so the digits
        // are checked first.
        if (c < '0' || c > '9') return false;
    }
    // strtoll sets errno on overflow but does not clear it on success, so an old error would make
    // a good number fail.
    errno = 0;
    long long v = std::strtoll(text.c_str(), nullptr, 10);
    if (errno != 0 || v < lo || v > hi) return false;
    out = v;
    return true;
}

// Splits at the first 'x': "540x960" gives 540 and 960. In "1x2x3" the right part is "2x3", which
// fails the digit check, and "x960" fails on its empty left part. Both outputs are written or
// neither is, so a bad size leaves the caller's values as they were.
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

// Every option, stated once: its spelling, what follows it, how it is read and its help line. The
// parser and --help are both driven from here, so a new option is one more row.
//
// `value` is what follows the option as the help writes it: "" for a flag, one word for a value
// given as "--name VALUE" or "--name=VALUE", several words for separate arguments (words in
// brackets are optional; an optional one is taken unless it looks like an option).
struct OptionRow {
    enum class Shown {
        Line,      // a line of its own: "  --name VALUE   help"
        Together,  // named with the other wordless ones on the last line ("--help, --version")
        Usage,     // a usage line of its own: "gridiron --name VALUE [options]"
    };
    // Reads the option's values (none for a flag) into the options; "" when they are good, else
    // what was expected ("expected a folder"), which the error names after the bad value.
    using Parse = std::function<std::string(Options&, const std::vector<std::string>& values)>;

    std::string name;
    std::string value;
    Shown shown;
    std::string help;
    Parse parse;
    std::string alias = "";         // another spelling ("-h"), not listed
    std::string needs = "a value";  // for the error when values are missing
};

OptionRow::Parse flag(bool Options::*member) {
    return [member](Options& o, const std::vector<std::string>&) {
        o.*member = true;
        return std::string();
    };
}

// A value that must not be empty.
OptionRow::Parse text(std::string Options::*member, const std::string& expected) {
    return [member, expected](Options& o, const std::vector<std::string>& v) {
        if (v[0].empty()) return "expected " + expected;
        o.*member = v[0];
        return std::string();
    };
}

// A whole number in [lo, hi], handed to store.
OptionRow::Parse number(long long lo, long long hi, const std::string& expected,
                        std::function<void(Options&, long long)> store) {
    return [=](Options& o, const std::vector<std::string>& v) {
        long long n = 0;
        if (!parseNumber(v[0], lo, hi, n)) return "expected " + expected;
        store(o, n);
        return std::string();
    };
}

std::string sceneList() {
    std::string list;
    for (const auto& s : startScenes()) list += (list.empty() ? "" : ", ") + s;
    return list;
}

const std::vector<OptionRow>& optionTable() {
    using Shown = OptionRow::Shown;
    constexpr long long kFramesMax = std::numeric_limits<int>::max();
    static const std::vector<OptionRow> rows{
        {"--size", "WxH", Shown::Line, "frame size in pixels (default 540x960); decides the art quality",
         [](Options& o, const std::vector<std::string>& v) {
             if (!parseSize(v[0], o.width, o.height)) {
                 return std::string("expected WIDTHxHEIGHT in pixels, such as 540x960");
             }
             o.sizeGiven = true;
             return std::string();
         }},
        {"--data-dir", "DIR", Shown::Line, "where saves live (default $XDG_DATA_HOME/gridiron-playbook/)",
         text(&Options::dataDir, "a folder")},
        {"--seed", "N", Shown::Line, "seed of the game's random numbers",
         number(0, std::numeric_limits<uint32_t>::max(), "a whole number from 0 to 4294967295",
                [](Options& o, long long n) { o.seed = static_cast<uint32_t>(n); })},
        {"--headless", "", Shown::Line, "no window; draw off screen", flag(&Options::headless)},
        {"--frames", "N", Shown::Line, "run N frames of 1/60 s, then exit",
         number(1, kFramesMax, "a whole number of frames, at least 1",
                [](Options& o, long long n) { o.frames = static_cast<long>(n); })},
        {"--fps", "N", Shown::Line, "frames a window draws a second, 1 to 60 (default 60); fewer cost less",
         number(1, 60, "a whole number from 1 to 60", [](Options& o, long long n) { o.fps = int(n); })},
        {"--screenshot", "FILE", Shown::Line, "write the last frame as a PNG",
         text(&Options::screenshot, "a PNG file name")},
        {"--screenshot-every", "K", Shown::Line, "write a numbered PNG every K frames",
         number(1, kFramesMax, "a whole number of frames, at least 1",
                [](Options& o, long long n) { o.screenshotEvery = static_cast<long>(n); })},
        {"--replay", "FILE", Shown::Line, "play the input events of a replay file",
         text(&Options::replay, "a replay file")},
        {"--record", "FILE", Shown::Line, "write this session's input as a replay file",
         text(&Options::record, "a file to write")},
        {"--start", "SCENE", Shown::Line,
         "bonus-untimed (default), bonus, main (the main mode's menu), main-play or shop",
         [](Options& o, const std::vector<std::string>& v) {
             const auto& scenes = startScenes();
             if (std::find(scenes.begin(), scenes.end(), v[0]) == scenes.end()) {
                 return "expected one of " + sceneList();
             }
             o.start = v[0];
             o.startGiven = true;
             return std::string();
         }},
        {"--demo", "", Shown::Line, "a built-in player plays for 60 seconds (in the main mode it passes)",
         flag(&Options::demo)},
        {"--skin", "NAME", Shown::Line, "with --view-skeleton: the skin it shows",
         text(&Options::skeletonSkin, "a skin name")},
        {"--keep-demo", "", Shown::Line, "keep the demo's folder (screenshots, saves) after it ends",
         flag(&Options::keepDemo)},
        {"--help", "", Shown::Together, "", flag(&Options::help), "-h"},
        {"--version", "", Shown::Together, "", flag(&Options::version)},
        {"--view-skeleton", "JSON ATLAS [ANIMATION]", Shown::Usage, "",
         [](Options& o, const std::vector<std::string>& v) {
             o.viewSkeleton = true;
             o.skeletonJson = v[0];
             o.skeletonAtlas = v[1];
             if (v.size() > 2) o.skeletonAnimation = v[2];
             return std::string();
         },
         "", "a JSON file and an atlas file"},
    };
    return rows;
}

const OptionRow* findOption(const std::string& name) {
    for (const auto& row : optionTable()) {
        if (row.name == name || (!row.alias.empty() && row.alias == name)) return &row;
    }
    return nullptr;
}

// A word that names an option is never taken as the value before it: "--view-skeleton a.json
// --headless" lacks its atlas rather than reading one called "--headless". A value that does begin
// with "--" is given as "--name=--value" (or as "./--value" for a file).
bool isOption(const std::string& word) {
    return word.rfind("--", 0) == 0 || findOption(word) != nullptr;
}

// The words of a row's value, and how many of them must be given.
std::vector<std::string> valueWords(const OptionRow& row, size_t& required) {
    std::vector<std::string> words;
    std::istringstream in(row.value);
    required = 0;
    for (std::string w; in >> w;) {
        if (w.front() != '[') ++required;
        words.push_back(w);
    }
    return words;
}

}  // namespace

const std::vector<std::string>& startScenes() {
    static const std::vector<std::string> scenes{"bonus-untimed", "bonus", "main", "main-play", "shop"};
    return scenes;
}

ParseResult parseOptions(const std::vector<std::string>& args) {
    ParseResult result;
    auto fail = [&](const std::string& message) {
        result.error = message;
        return result;
    };

    for (size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::optional<std::string> inlineValue;  // "--name=value"
        if (name.rfind("--", 0) == 0) {
            if (auto eq = name.find('='); eq != std::string::npos) {
                inlineValue = name.substr(eq + 1);
                name = name.substr(0, eq);
            }
        }
        const OptionRow* row = findOption(name);
        if (!row) {
            return fail(name.rfind("-", 0) == 0 ? "unknown option " + name
                                                : "unexpected argument '" + name + "'");
        }

        size_t required = 0;
        const std::vector<std::string> words = valueWords(*row, required);
        std::vector<std::string> values;
        if (words.empty()) {
            if (inlineValue) return fail("option " + name + " takes no value");
        } else if (words.size() == 1) {
            if (inlineValue) {
                values.push_back(*inlineValue);
            } else if (i + 1 < args.size() && !isOption(args[i + 1])) {
                values.push_back(args[++i]);
            }
        } else {
            if (inlineValue)
                return fail("option " + name + " takes " + row->value + " as separate arguments");
            for (size_t w = 0; w < words.size() && i + 1 < args.size() && !isOption(args[i + 1]); ++w) {
                values.push_back(args[++i]);
            }
        }
        if (values.size() < required) {
            std::string message = "option " + name + " needs " + row->needs;
            if (words.size() > 1) message += " (" + row->value + "): " + words[values.size()] + " is missing";
            if (i + 1 < args.size()) message += "; '" + args[i + 1] + "' is an option, not a value";
            return fail(message);
        }

        const std::string expected = row->parse(result.options, values);
        if (!expected.empty()) return fail("bad value '" + values[0] + "' for " + name + ": " + expected);
    }
    if (!result.options.skeletonSkin.empty() && !result.options.viewSkeleton) {
        return fail("option --skin needs --view-skeleton");
    }
    return result;
}

std::string usageText() {
    constexpr size_t kNameColumn = 23;
    std::string usage = "Usage: gridiron [options]\n";
    std::string lines, together;
    for (const auto& row : optionTable()) {
        const std::string left = row.value.empty() ? row.name : row.name + " " + row.value;
        switch (row.shown) {
            case OptionRow::Shown::Line:
                lines += "  " + left +
                         std::string(kNameColumn - std::min(kNameColumn - 1, left.size()), ' ') + row.help +
                         "\n";
                break;
            case OptionRow::Shown::Together:
                together += (together.empty() ? "" : ", ") + row.name;
                break;
            case OptionRow::Shown::Usage:
                usage += "       gridiron " + left + " [options]\n";
                break;
        }
    }
    if (!together.empty()) lines += "  " + together + "\n";
    return usage + "\n" + lines +
           "\n"
           "Controls: hold the left mouse button or Space to raise the angle, release to kick.\n"
           "Escape or Backspace is back (in fullscreen Escape leaves it), F11 toggles fullscreen;\n"
           "a game controller works too (A kicks, B or Back is back).\n"
           "\n"
           "Exit status: 0 after a normal exit, 1 when the game cannot start or when a write failed\n"
           "in a headless or --frames run, 2 for a bad command line, 3 when a window was asked for\n"
           "and there is no display.\n";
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
    // base is never empty at this point, so back() is valid. "/data" and "/data/" both lead to
    // "/data/gridiron-playbook/".
    if (base.back() != '/') base += '/';
    return base + "gridiron-playbook/";
}

std::string numberedScreenshot(const std::string& file, long frame) {
    char number[32];
    // Six digits make the names sort in frame order up to 999999; larger numbers simply grow
    // wider. The buffer has room for any 64-bit long.
    std::snprintf(number, sizeof number, "-%06ld", frame);
    auto slash = file.find_last_of('/');
    auto dot = file.find_last_of('.');
    // Three cases have no extension to keep: no dot, a dot in a folder name as in "run.1/shot",
    // and a name that starts with its dot. Without a slash, npos + 1 wraps to 0, so the last test
    // also covers a plain ".a".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash) || dot == slash + 1) {
        return file + number + ".png";
    }
    return file.substr(0, dot) + number + file.substr(dot);
}

}  // namespace host
