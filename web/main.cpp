// gridiron for the web: the page turns its query string (?start=bonus&seed=7) into the usual
// options (--start bonus --seed 7), which are parsed exactly as the desktop host parses them.
#include <cstdio>
#include <string>
#include <vector>

#include "host/options.h"
#include "web/web_runner.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    host::ParseResult parsed = host::parseOptions(args);
    std::string error = parsed.ok() ? web::unsupportedOption(parsed.options) : parsed.error;
    if (!error.empty()) {
        std::fprintf(stderr, "gridiron: %s\n", error.c_str());
        return 2;
    }
    return web::startWebGame(parsed.options);
}
