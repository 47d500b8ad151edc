#include "skeleton/skeleton_log.h"

#include <utility>

#include "engine/platform/console.h"

namespace skel {

namespace {
LogHandler& handlerSlot() {
    static LogHandler handler;
    return handler;
}
}  // namespace

LogHandler setLogHandler(LogHandler handler) {
    LogHandler previous = std::move(handlerSlot());
    handlerSlot() = std::move(handler);
    return previous;
}

void logLine(const std::string& line) {
    // Copy first: a handler that swaps itself out must not be destroyed mid-call.
    LogHandler handler = handlerSlot();
    if (handler) {
        handler(line);
    } else {
        eng::Console::write(line);
    }
}

}  // namespace skel
