// One-line error reporting for the skeleton runtime ("SKELETON :: what failed for what").
// The runtime never throws on bad data; it logs through here and carries on with a safe value.
// Tests and the engine glue may redirect the lines.
#pragma once

#include <functional>
#include <string>

namespace skel {

using LogHandler = std::function<void(const std::string& line)>;

// Replaces the sink; an empty handler restores the default (the engine console). Returns the
// previous one.
LogHandler setLogHandler(LogHandler handler);
void logLine(const std::string& line);

}  // namespace skel
