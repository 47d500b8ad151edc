/*
 * Keeps one JSON document in memory and moves it between there and its file. Both assemble methods
 * settle resource_ and then call parse, which reads the bytes, deciphers them if asked, checks the
 * nesting and swaps the new tree in. Saving runs the other way: the tree becomes text, is
 * enciphered when encrypted_ is set, and goes to write, the one method here that replaces the
 * file. The encryption flag and the lock are read at the moment of use, so they must suit the file
 * before assembleRW runs.
 */
#include "kit/store/json.h"

#include <rapidjson/error/en.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "engine/platform/file_utils.h"
#include "engine/platform/write_failures.h"
#include "kit/store/atomic_file.h"
#include "kit/store/encryption.h"
#include "kit/store/json_access.h"
#include "kit/util/device.h"
#include "kit/util/log.h"
#include "store_locks.h"

namespace vrk {
VRKJSON::VRKJSON() : lock_(settings::kDefaultLock) {}

VRKJSON::~VRKJSON() = default;

void VRKJSON::assembleRO(const std::string& name) {
    readOnly_ = true;
    fileName_ = name;
    resource_ = name;
    parse(false);
}

// encrypted_ starts out true, so a plain file needs setJSONEncrypted(false) before this call;
// otherwise its text is run through decrypt.
void VRKJSON::assembleRW(const std::string& name) {
    readOnly_ = false;
    fileName_ = name;
    resource_ = getWritablePath() + name;
    removeStaleTemporaries(resource_);
    parse(encrypted_);
}

void VRKJSON::parse(bool decipher) {
    auto* files = eng::FileUtils::getInstance();
    empty_ = !files->isFileExist(resource_);
    // An error left from an earlier parse would make keepAside hold the writes to a file that has
    // since been read.
    readError_.clear();
    std::string text;
    // An unreadable file ends up empty just like an absent one; only readError_ tells the two
    // apart.
    if (!empty_ && !files->readFile(resource_, text, &readError_)) empty_ = true;
    if (!empty_) {
        if (decipher) text = encryption::decrypt(lock_, text);
        rapidjson::Document parsed;
        // The brackets can only be counted once the text is deciphered. The limit matters although
        // the parser below does not recurse, because getJSONString walks the tree recursively.
        if (json::nestedTooDeep(text)) {
            empty_ = true;
        } else {
            // Iterative parsing accepts exactly what the default parser does without recursing.
            parsed.Parse<rapidjson::kParseDefaultFlags | rapidjson::kParseIterativeFlag>(text.data(),
                                                                                         text.size());
            empty_ = parsed.HasParseError();
        }
        // Swap exchanges the allocators too, so the old tree dies with parsed, and pointers taken
        // into the document before a successful parse dangle. After a failed parse the old tree
        // stays, with empty_ set.
        if (!empty_) document_.Swap(parsed);
    }
    if (empty_) {
        vrklog("VRK JSON :: Parse failed for file " + fileName_ + ".", false);
    } else {
        vrklog("VRK JSON :: Parse successful for file " + fileName_ + "." +
                   (readOnly_ ? " File opened in read only mode." : " File opened in read write mode."),
               false);
    }
}

std::string VRKJSON::getJSONString(bool pretty) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    // Accept returns false at a value it cannot write, and the partial text is dropped. Real
    // output has at least one character, so save can take empty text as failure.
    if (!document_.Accept(writer)) return std::string();
    std::string text(buffer.GetString(), buffer.GetSize());
    if (pretty) prettify(text);
    return text;
}

// Works on characters without parsing and expects compact text: whitespace already outside strings
// is kept on top of what is added. {"a":1} becomes three lines, the middle one being "a": 1 behind
// four spaces.
void VRKJSON::prettify(std::string& text) {
    static const std::string kIndent = "    ";
    std::string out;
    out.reserve(text.size() * 2);
    int depth = 0;
    bool inString = false;
    auto newline = [&] {
        out.push_back('\n');
        for (int d = 0; d < depth; ++d) out += kIndent;
    };
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            out.push_back(c);
            // The character after a backslash is copied along with it, so an escaped quote does
            // not end the string.
            if (c == '\\' && i + 1 < text.size())
                out.push_back(text[++i]);
            else if (c == '"')
                inString = false;
            continue;
        }
        switch (c) {
            case '"':
                inString = true;
                out.push_back(c);
                break;
            case '{':
            case '[':
                ++depth;
                out.push_back(c);
                newline();
                break;
            case '}':
            case ']':
                // The depth drops before the line break so that the closer lines up with the line
                // holding its opener.
                --depth;
                newline();
                out.push_back(c);
                break;
            case ',':
                out.push_back(c);
                newline();
                break;
            case ':':
                out += ": ";
                break;
            default:
                out.push_back(c);
        }
    }
    text.swap(out);
}

bool VRKJSON::write(const std::string& text) {
    // Tested first, so a held store returns false without a log line or a failure report.
    if (writesHeld_) return false;
    if (readOnly_) {
        vrklog("VRK JSON :: File " + fileName_ + " is opened in read only mode. Data write failed.", false);
        return false;
    }
    std::string error;
    if (!writeFileAtomically(resource_, text, flush_, &error)) {
        vrklog("VRK JSON :: Data write failed for file " + fileName_ + " (" + error + ").", false);
        eng::reportWriteFailure(resource_, error);
        return false;
    }
    vrklog("VRK JSON :: Data write successful to file " + fileName_ + ".", false);
    return true;
}

bool VRKJSON::save() {
    // The empty text never reaches the file: write turns a read-only store away first.
    if (readOnly_) return write(std::string());
    const std::string text = getJSONString(!encrypted_);
    // A value the writer cannot express (a NaN, say) gives no text: keep the old file.
    if (text.empty()) {
        vrklog("VRK JSON :: Serialisation failed for file " + fileName_ + ". Data write failed.", false);
        eng::reportWriteFailure(resource_, "serialisation failed");
        return false;
    }
    return save(text);
}

// The text is not checked to be JSON and document_ is not updated from it, so file and tree can
// differ until the next parse.
bool VRKJSON::save(const std::string& text) {
    if (readOnly_) return write(text);
    return write(encrypted_ ? encryption::encrypt(lock_, text) : text);
}

}  // namespace vrk
