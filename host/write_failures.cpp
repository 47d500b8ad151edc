/*
 * Gathers failed writes by two routes and prints each kind once. note() takes a failure directly
 * and prints it, while reported() only raises an atomic flag, which poll() later hands to note().
 * any() reads both the flags and the printed marks, so a failure reported after the last poll()
 * still counts. isCompletePng() stands apart and judges a picture file by its first and last
 * bytes.
 */
#include "host/write_failures.h"

#include <cstdio>
#include <fstream>
#include <iterator>

namespace host {

void WriteFailures::note(Kind kind, const std::string& what) {
    // The enumerator's value is the index, so said_ needs a slot for every Kind: Analytics is 3,
    // the last of the 4.
    bool& said = said_[static_cast<size_t>(kind)];
    if (said) return;
    said = true;
    std::fprintf(stderr, "gridiron: cannot write %s; %s\n", what.c_str(),
                 countsForExit_ ? "the run goes on and will end with status 1" : "the game plays on");
}

namespace {

bool endsWith(const std::string& text, const std::string& end) {
    // The size test comes first because the unsigned subtraction would wrap around for a text
    // shorter than the ending.
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

void WriteFailures::reported(const eng::WriteFailure& failure) {
    // The host's own files (pictures, the record file) are checked where it writes them.
    if (endsWith(failure.path, "analytics.jsonl")) {
        analyticsFailed_ = true;
    } else if (endsWith(failure.path, ".crg")) {
        saveFailed_ = true;
    }
}

WriteFailures::LayerFailures WriteFailures::layerFailures() const {
    return {saveFailed_.load(), analyticsFailed_.load()};
}

void WriteFailures::poll() {
    const LayerFailures layers = layerFailures();
    if (layers.saves) note(Kind::Save, "the saves (the 'Data write failed' lines say which and why)");
    if (layers.analytics) note(Kind::Analytics, "analytics.jsonl (the 'Append failed' line says why)");
}

bool WriteFailures::any() const {
    const LayerFailures layers = layerFailures();
    if (layers.saves || layers.analytics) return true;
    for (bool said : said_) {
        if (said) return true;
    }
    return false;
}

bool isCompletePng(const std::string& path) {
    static const std::string kSignature = "\x89PNG\r\n\x1a\n";
    // The closing chunk: no data, type IEND, and its fixed checksum.
    static const std::string kEnd("\0\0\0\0IEND\xae\x42\x60\x82", 12);
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return false;
    const std::streamoff size = in.tellg();
    // At least 8 + 12 = 20 bytes; this also keeps the seek to the tail from landing before the
    // start.
    if (size < std::streamoff(kSignature.size() + kEnd.size())) return false;
    std::string head(kSignature.size(), '\0'), tail(kEnd.size(), '\0');
    in.seekg(0);
    in.read(&head[0], std::streamsize(head.size()));
    in.seekg(size - std::streamoff(tail.size()));
    in.read(&tail[0], std::streamsize(tail.size()));
    return in && head == kSignature && tail == kEnd;
}

}  // namespace host
