/*
 * Formats a message into one string and writes it under a mutex, so lines from different threads
 * do not mix.
 */
#include "engine/platform/console.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <vector>

namespace eng {

namespace {
std::mutex& mutex() {
    static std::mutex m;
    return m;
}
Console::Sink& sink() {
    static Console::Sink s;
    return s;
}
}  // namespace

void Console::setSink(Sink s) {
    std::lock_guard<std::mutex> lock(mutex());
    sink() = std::move(s);
}

// The sink runs with the lock held, so it must not call log() or setSink(): the mutex is not
// recursive.
void Console::write(const std::string& line) {
    std::lock_guard<std::mutex> lock(mutex());
    if (sink()) {
        sink()(line);
    } else {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
}

void log(const char* format, ...) {
    if (!format) return;
    va_list args;
    va_start(args, format);
    va_list copy;
    // Measuring uses up an argument list, so the copy serves that pass and args the second.
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string line;
    if (n > 0) {
        std::vector<char> buf(size_t(n) + 1);
        std::vsnprintf(buf.data(), buf.size(), format, args);
        line.assign(buf.data(), size_t(n));
    }
    va_end(args);
    Console::write(line);
}

}  // namespace eng
