// crgtool: reads and writes the game's enciphered save files, for support requests and testers.
//
//   crgtool decrypt [--lock LOCK | --store game|kv] FILE                plain text to stdout
//   crgtool encrypt [--lock LOCK | --store game|kv] [--force] [FILE|-]  cipher text to stdout
//   crgtool check [--lock LOCK | --store game|kv] FILE                  does it decipher and parse?
//
// Without --lock or --store the store follows from the file's name (kv_bucket… is the key-value
// save, anything else the game data), and the tool says which it chose. Values the game would read
// as something else (coins "lots", -50, an index past its list) are warned about; encrypt refuses
// them unless --force.
//
// Exit status: 0 on success, 1 when the input is bad (unreadable, not JSON after deciphering, a lock
// that cannot carry the text, values the game would misread for encrypt), 2 on a usage error.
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
#include <vector>

#include "data/save_schema.h"
#include "kit/store/encryption.h"
#include "kit/store/json_access.h"
#include "store_locks.h"

namespace {

constexpr int kOk = 0;
constexpr int kBadInput = 1;
constexpr int kUsage = 2;

int usage(const std::string& why) {
    if (!why.empty()) std::cerr << "crgtool: " << why << "\n";
    std::cerr << "usage: crgtool decrypt [--lock LOCK | --store game|kv] FILE\n"
                 "       crgtool encrypt [--lock LOCK | --store game|kv] [--force] [FILE|-]\n"
                 "       crgtool check [--lock LOCK | --store game|kv] FILE\n"
                 "  --store game  the game-data save (gridiron_playbook_store1.crg)\n"
                 "  --store kv    the key-value save (kv_bucket.crg)\n"
                 "  without either, the store follows from the file's name (kv_bucket... is kv)\n"
                 "  --force       encrypt values the game would read as something else\n";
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

enum class Store { Game, KeyValue, Given };

struct Lock {
    Store store = Store::Game;
    std::string value = vrk::settings::kGameDataLock;
    std::string name = "the game lock";
};

Lock builtIn(Store store) {
    Lock lock;
    lock.store = store;
    if (store == Store::KeyValue) {
        lock.value = vrk::settings::kUserDataLock;
        lock.name = "the kv lock";
    }
    return lock;
}

// The key-value save is "kv_bucket.crg" (and its kept-aside copies); everything else is game data.
Store storeFromName(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    return base.rfind("kv_bucket", 0) == 0 ? Store::KeyValue : Store::Game;
}

std::vector<std::string> problemsFor(Store store, const rapidjson::Value& doc) {
    if (store == Store::Game) return save_schema::gameDataProblems(doc);
    if (store == Store::KeyValue) return save_schema::keyValueProblems(doc);
    return {};
}

// For a file that does not decipher with lock: a hint when the other built-in lock reads it.
std::string otherLockHint(const Lock& lock, const std::string& cipher) {
    if (lock.store == Store::Given) return "";
    const Store other = lock.store == Store::Game ? Store::KeyValue : Store::Game;
    rapidjson::Document doc;
    if (!jsonProblem(vrk::encryption::decrypt(builtIn(other).value, cipher), &doc).empty()) return "";
    return std::string("; it deciphers with ") + builtIn(other).name + ": try --store " +
           (other == Store::Game ? "game" : "kv");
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

    Lock lock;
    bool lockGiven = false;
    bool force = false;
    std::string file;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--lock" || arg == "--store") {
            if (lockGiven) return usage("give one of --lock and --store, once");
            if (i + 1 >= argc) return usage(arg + " needs a value");
            lockGiven = true;
            const std::string value = argv[++i];
            if (arg == "--lock") {
                if (value.empty()) return usage("the lock must not be empty");
                lock = Lock{Store::Given, value, "the given lock"};
            } else if (value == "game" || value == "kv") {
                lock = builtIn(value == "kv" ? Store::KeyValue : Store::Game);
            } else {
                return usage("--store takes game or kv, not '" + value + "'");
            }
        } else if (arg == "--force" && command == "encrypt") {
            force = true;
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
    if (!lockGiven) {
        lock = builtIn(file == "-" ? Store::Game : storeFromName(file));
        std::cerr << "crgtool: "
                  << (lock.store == Store::KeyValue ? "the key-value save" : "the game-data save")
                  << (file == "-" ? " (the default)" : " (from the file's name)")
                  << "; --store game|kv chooses\n";
    }

    std::string input;
    if (!readInput(file, &input)) {
        std::cerr << "crgtool: cannot read " << file << ": " << std::strerror(errno) << "\n";
        return kBadInput;
    }

    if (command == "encrypt") {
        rapidjson::Document doc;
        const std::string problem = jsonProblem(input, &doc);
        if (!problem.empty()) {
            std::cerr << "crgtool: " << file << " is not JSON the game can read (" << problem << ")\n";
            return kBadInput;
        }
        const std::vector<std::string> problems = problemsFor(lock.store, doc);
        for (const std::string& p : problems) std::cerr << "crgtool: warning: " << p << "\n";
        if (!problems.empty() && !force) {
            std::cerr << "crgtool: not encrypted: the game would read these values as something else "
                         "(--force encrypts them anyway)\n";
            return kBadInput;
        }
        const std::string cipher = vrk::encryption::encrypt(lock.value, input);
        if (vrk::encryption::decrypt(lock.value, cipher) != input) {
            std::cerr << "crgtool: this lock cannot carry a text this long (a byte would be lost)\n";
            return kBadInput;
        }
        std::cout << cipher;
        return kOk;
    }

    const std::string plain = vrk::encryption::decrypt(lock.value, input);
    rapidjson::Document doc;
    const std::string problem = jsonProblem(plain, &doc);

    const std::string hint = problem.empty() ? "" : otherLockHint(lock, input);
    if (command == "decrypt") {
        // Printed even when it is not JSON, so a partly damaged save can be mended by hand; but not
        // when the other lock reads it, as this is then only the wrong lock's garbage.
        if (hint.empty()) std::cout << plain;
        if (!problem.empty()) {
            std::cerr << "crgtool: " << file << " does not decipher to JSON with " << lock.name << " ("
                      << problem << ")" << hint << "\n";
            return kBadInput;
        }
        return kOk;
    }

    // check
    if (!problem.empty()) {
        std::cout << file << ": does not decipher to JSON with " << lock.name << " (" << problem << ")"
                  << hint << "\n";
        return kBadInput;
    }
    if (!doc.IsObject()) {
        std::cout << file << ": deciphers, but holds a " << typeName(doc) << ", not an object\n";
        return kBadInput;
    }
    std::cout << file << ": ok, " << doc.MemberCount() << " members\n";
    for (const auto& m : doc.GetObject()) {
        std::cout << "  " << std::string(m.name.GetString(), m.name.GetStringLength()) << " ("
                  << typeName(m.value) << "): " << compact(m.value) << "\n";
    }
    for (const std::string& p : problemsFor(lock.store, doc)) std::cout << "  warning: " << p << "\n";
    return kOk;
}
