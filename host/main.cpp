// gridiron: the desktop host. Parses the command line and hands over to the desktop runner.
#include <cstdio>
#include <string>
#include <vector>

#include "host/desktop.h"
#include "host/options.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    host::ParseResult parsed = host::parseOptions(args);
    if (!parsed.ok()) {
        std::fprintf(stderr, "gridiron: %s\nTry 'gridiron --help' for the options.\n", parsed.error.c_str());
        return 2;
    }
    if (parsed.options.help) {
        std::fputs(host::usageText().c_str(), stdout);
        return 0;
    }
    if (parsed.options.version) {
        std::printf("gridiron (Gridiron Playbook) %s\n", GP_VERSION);
        return 0;
    }
    return host::runDesktop(parsed.options);
}
