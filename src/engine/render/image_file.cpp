/*
 * Encodes a surface as PNG or JPEG into memory, then writes the bytes to a file with POSIX calls.
 * The encoder reaches a local Memory through the stream callbacks, so a failed encode leaves the
 * path untouched. File errors go to both reportWriteFailure and error; encoding errors go to error
 * alone.
 */
#include "engine/render/image_file.h"

#include <SDL.h>
#include <SDL_image.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/platform/write_failures.h"

namespace eng {

namespace {

// An SDL stream that grows a string.
struct Memory {
    std::string bytes;
    size_t at = 0;
};

Memory& memoryOf(SDL_RWops* rw) {
    return *static_cast<Memory*>(rw->hidden.unknown.data1);
}

Sint64 memorySize(SDL_RWops* rw) {
    return Sint64(memoryOf(rw).bytes.size());
}

// Seeking past the end is allowed and does not grow the string; the next write does.
Sint64 memorySeek(SDL_RWops* rw, Sint64 offset, int whence) {
    Memory& m = memoryOf(rw);
    const Sint64 base = whence == RW_SEEK_SET   ? 0
                        : whence == RW_SEEK_CUR ? Sint64(m.at)
                                                : Sint64(m.bytes.size());
    if (base + offset < 0) return -1;
    m.at = size_t(base + offset);
    return Sint64(m.at);
}

size_t memoryRead(SDL_RWops*, void*, size_t, size_t) {
    return 0;
}

size_t memoryWrite(SDL_RWops* rw, const void* data, size_t size, size_t count) {
    Memory& m = memoryOf(rw);
    const size_t n = size * count;
    // Grows only when the write ends past the current size, so going back overwrites in place.
    // With 10 bytes held, writing 4 at position 14 resizes to 18 and leaves bytes 10 to 13 zero.
    if (m.at + n > m.bytes.size()) m.bytes.resize(m.at + n);
    std::memcpy(&m.bytes[m.at], data, n);
    m.at += n;
    return count;
}

int memoryClose(SDL_RWops*) {
    return 0;
}

bool fail(std::string* error, const std::string& why) {
    if (error) *error = why;
    return false;
}

}  // namespace

bool writeImageFile(SDL_Surface* surface, const std::string& path, bool jpg, std::string* error) {
    Memory memory;
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return fail(error, std::string("encode: ") + SDL_GetError());
    rw->size = memorySize;
    rw->seek = memorySeek;
    rw->read = memoryRead;
    rw->write = memoryWrite;
    rw->close = memoryClose;
    rw->hidden.unknown.data1 = &memory;
    // The 0 tells the encoder not to close rw, which is freed just below; 90 is the JPEG quality.
    const int rc = jpg ? IMG_SaveJPG_RW(surface, rw, 0, 90) : IMG_SavePNG_RW(surface, rw, 0);
    SDL_FreeRW(rw);
    if (rc != 0 || memory.bytes.empty()) return fail(error, std::string("encode: ") + IMG_GetError());

    std::string why;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        why = std::string("open: ") + std::strerror(errno);
        reportWriteFailure(path, why);
        return fail(error, why);
    }
    const char* data = memory.bytes.data();
    size_t left = memory.bytes.size();
    // A write may take only part: if 60 of 100 bytes go out, the next pass sends the remaining 40.
    while (left > 0 && why.empty()) {
        const ssize_t n = ::write(fd, data, left);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) why = std::string("write: ") + std::strerror(errno);
        if (n > 0) {
            data += n;
            left -= size_t(n);
        }
    }
    struct stat info {};
    // Asked before close, while fd is still valid.
    const bool regular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    // Closing can reveal a late write error; an earlier reason is kept over it.
    if (::close(fd) != 0 && why.empty()) why = std::string("close: ") + std::strerror(errno);
    if (why.empty()) return true;
    // Half a picture is no picture; a device (a pipe, /dev/stdout) is not ours to remove.
    if (regular) ::unlink(path.c_str());
    reportWriteFailure(path, why);
    return fail(error, why);
}

}  // namespace eng
