// crgtool: reads and writes the game's enciphered save files, for support requests and testers.
//
//   crgtool decrypt [--lock LOCK | --store game|kv] FILE       plain text to stdout
//   crgtool encrypt [--lock LOCK | --store game|kv] [FILE|-]   cipher text to stdout
//   crgtool check [--lock LOCK | --store game|kv] FILE         does it decipher and parse? its members
//
// Exit status: 0 on success, 1 when the input is bad (unreadable, not JSON after deciphering, a lock
// that cannot carry the text), 2 on a usage error.
#include <rapidjson/document.h>
#include <rapidjson/error/en.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>

#include "kit/store/encryption.h"
#include "kit/store/json_access.h"
#include "store_locks.h"

namespace {

constexpr int kOk = 0;
constexpr int kBadInput = 1;
constexpr int kUsage = 2;

// Returns kUsage so a caller can print and leave in one statement. An empty reason prints the
// synopsis alone, and the help path ignores the returned status because asking for help is a
// success.
int usage(const std::string& why) {
    if (!why.empty()) std::cerr << "crgtool: " << why << "\n";
    std::cerr << "usage: crgtool decrypt [--lock LOCK | --store game|kv] FILE\n"
                 "       crgtool encrypt [--lock LOCK | --store game|kv] [FILE|-]\n"
                 "       crgtool check [--lock LOCK | --store game|kv] FILE\n"
                 "  --store game  the game-data save (gridiron_playbook_store1.crg, the default)\n"
                 "  --store kv    the key-value save (kv_bucket.crg)\n";
    return kUsage;
}

bool readInput(const std::string& path, std::string* text) {
    if (path == "-") {
        text->assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
        return true;
    }
    // Binary mode, because cipher text is arbitrary bytes and a newline translation would change
    // them.
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    text->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// Empty when text is a JSON document the game can read, otherwise why not.
std::string jsonProblem(const std::string& text, rapidjson::Document* doc) {
    // Depth is checked before parsing, so text that nests too deeply gets its own message. It also
    // bounds compact(), whose Accept call recurses into nested values, while the iterative parse
    // flag keeps the parser itself off the call stack.
    if (vrk::json::nestedTooDeep(text)) return "nested deeper than the game accepts";
    doc->Parse<rapidjson::kParseDefaultFlags | rapidjson::kParseIterativeFlag>(text.data(), text.size());
    if (doc->HasParseError()) {
        return std::string(rapidjson::GetParseError_En(doc->GetParseError())) + " at offset " +
               std::to_string(doc->GetErrorOffset());
    }
    return std::string();
}

// The writer adds no whitespace and escapes line breaks inside strings, so each member listed by
// check stays on one output line.
std::string compact(const rapidjson::Value& value) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    value.Accept(writer);
    return std::string(buffer.GetString(), buffer.GetSize());
}

const char* typeName(const rapidjson::Value& v) {
    if (v.IsBool()) return "boolean";
    // Must come before IsNumber, which is also true for integers. 5 is an "integer", while
    // 3000000000 does not fit an int and 1.5 has a fraction, so both are a "number".
    if (v.IsInt()) return "integer";
    if (v.IsNumber()) return "number";
    if (v.IsString()) return "string";
    if (v.IsArray()) return "array";
    if (v.IsObject()) return "object";
    return "null";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage("");
    const std::string command = argv[1];
    if (command == "-h" || command == "--help") {
        usage("");
        return kOk;
    }
    if (command != "decrypt" && command != "encrypt" && command != "check") {
        return usage("unknown command '" + command + "'");
    }

    std::string lock = vrk::settings::kGameDataLock;
    std::string lockName = "the game lock";
    // Shared by both options, so repeating one is refused just like mixing them, instead of the
    // last one silently winning.
    bool lockGiven = false;
    std::string file;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--lock" || arg == "--store") {
            if (lockGiven) return usage("give one of --lock and --store, once");
            if (i + 1 >= argc) return usage(arg + " needs a value");
            lockGiven = true;
            // Advancing i consumes the value here, so it is not examined as an option or a file:
            // "--lock -x" takes "-x" as the lock.
            const std::string value = argv[++i];
            if (arg == "--lock") {
                if (value.empty()) return usage("the lock must not be empty");
                lock = value;
                lockName = "the given lock";
            } else if (value == "game") {
                lock = vrk::settings::kGameDataLock;
            } else if (value == "kv") {
                lock = vrk::settings::kUserDataLock;
                lockName = "the kv lock";
            } else {
                return usage("--store takes game or kv, not '" + value + "'");
            }
        } else if (!file.empty()) {
            return usage("one file only");
        } else if (arg.size() > 1 && arg[0] == '-') {
            return usage("unknown option '" + arg + "'");
        } else {
            file = arg;
        }
    }
    if (file.empty()) {
        if (command != "encrypt") return usage(command + " needs a FILE");
        file = "-";
    }

    std::string input;
    if (!readInput(file, &input)) {
        std::cerr << "crgtool: cannot read " << file << ": " << std::strerror(errno) << "\n";
        return kBadInput;
    }

    if (command == "encrypt") {
        rapidjson::Document doc;
        // Checked before enciphering, so text the game could not load produces an error and
        // nothing on standard output.
        const std::string problem = jsonProblem(input, &doc);
        if (!problem.empty()) {
            std::cerr << "crgtool: " << file << " is not JSON the game can read (" << problem << ")\n";
            return kBadInput;
        }
        // The input is enciphered byte for byte; the parsed document serves just as a check, so
        // the spacing and member order of the file survive.
        const std::string cipher = vrk::encryption::encrypt(lock, input);
        // Deciphering the result again proves that this lock and text round-trip. Any difference
        // stops the command before cipher text is written.
        if (vrk::encryption::decrypt(lock, cipher) != input) {
            std::cerr << "crgtool: this lock cannot carry a text this long (a byte would be lost)\n";
            return kBadInput;
        }
        // No newline is added, since it would become part of the cipher text.
        std::cout << cipher;
        return kOk;
    }

    // No failure is reported at this point; a wrong lock or a damaged file shows up as a JSON
    // problem in the result.
    const std::string plain = vrk::encryption::decrypt(lock, input);
    rapidjson::Document doc;
    const std::string problem = jsonProblem(plain, &doc);

    if (command == "decrypt") {
        // Written even when the parse failed, so the user can look at what came out. A script must
        // therefore test the exit status, not whether there was output.
        std::cout << plain;
        if (!problem.empty()) {
            std::cerr << "crgtool: " << file << " does not decipher to JSON with " << lockName << " ("
                      << problem << ")\n";
            return kBadInput;
        }
        return kOk;
    }

    // check
    if (!problem.empty()) {
        // The verdict is the output of check, so it goes to standard output, whereas decrypt keeps
        // that stream for the plain text and reports on standard error.
        std::cout << file << ": does not decipher to JSON with " << lockName << " (" << problem << ")\n";
        return kBadInput;
    }
    // Stricter than decrypt: a file holding [1,2] deciphers with status 0 there, but is rejected
    // here as an array.
    if (!doc.IsObject()) {
        std::cout << file << ": deciphers, but holds a " << typeName(doc) << ", not an object\n";
        return kBadInput;
    }
    std::cout << file << ": ok, " << doc.MemberCount() << " members\n";
    // RapidJSON keeps repeated names, so {"a":1,"a":2} counts and lists two members. Names are
    // built with their length because a JSON string may contain a null character.
    for (const auto& m : doc.GetObject()) {
        std::cout << "  " << std::string(m.name.GetString(), m.name.GetStringLength()) << " ("
                  << typeName(m.value) << "): " << compact(m.value) << "\n";
    }
    return kOk;
}
