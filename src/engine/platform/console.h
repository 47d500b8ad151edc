// The console log. Lines go to stderr, or to a sink (the test harness captures them).
#pragma once

#include <functional>
#include <string>

namespace eng {

class Console {
  public:
    using Sink = std::function<void(const std::string& line)>;
    // Null restores stderr.
    static void setSink(Sink sink);
    static void write(const std::string& line);
};

// printf-style; one line (no trailing newline needed).
void log(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;

}  // namespace eng
