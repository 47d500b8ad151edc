// Arbitrary bytes as the game-data and key-value saves: decipher, parse and every reader and writer
// of the game data must neither crash nor trip a sanitizer, whatever the file holds.
//
// The first byte picks the form: even = the bytes are the file as stored (cipher text); odd = the
// bytes are the plain text, enciphered with the game's lock first, so parsing sees fuzzed JSON.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "data/data_external_user.h"
#include "engine/platform/console.h"
#include "engine/platform/file_utils.h"
#include "kit/store/encryption.h"
#include "kit/store/json.h"
#include "kit/store/user_data.h"
#include "store_locks.h"

namespace {

std::string setUp() {
    eng::Console::setSink([](const std::string&) {});
    // tmpfs where there is one: every save flushes to disk.
    const char* base = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    std::string pattern = std::string(base) + "/gp_fuzz_XXXXXX";
    const std::string dir = std::string(::mkdtemp(pattern.data())) + "/";
    auto* files = eng::FileUtils::getInstance();
    files->setWritablePath(dir);
    files->setDefaultResourceRootPath(std::string(GP_PACKAGE_DIR) + "/");
    return dir;
}

void put(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

void readEverything(DataExternalUser& data) {
    for (const char* key : {"sounds", "tutorial_shown"}) data.getBool(key);
    for (const char* key : {"coins", "score_best", "score_bonus", "score_bonus_current", "score_bonus_add",
                            "score_bonus_cap"}) {
        data.getInt(key);
    }
    for (const char* key : {"index_ball", "index_clothing", "price"}) data.getItemsInt(key);
    for (const char* list : {"balls", "clothes"}) {
        const int count = data.getItemCount(list);
        for (int i = -1; i <= count && i < 64; ++i) {
            data.getItemLocked(list, i);
            data.getItemName(list, i);
        }
        data.getItemName(list, data.getItemsInt("index_clothing"));
        data.getItemLocked(list, data.getItemsInt("index_ball"));
    }
    data.getDataUserItems();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    static const std::string dir = setUp();
    if (size == 0) return 0;
    const bool plain = (bytes[0] & 1) != 0;
    const std::string body(reinterpret_cast<const char*>(bytes + 1), size - 1);
    const std::string stored = plain ? vrk::encryption::encrypt(vrk::settings::kGameDataLock, body) : body;

    std::string pretty = body;
    vrk::VRKJSON::prettify(pretty);

    put(dir + "gridiron_playbook_store1.crg", stored);
    {
        DataExternalUser data;
        readEverything(data);
        data.setInt("coins", data.getInt("coins") + 1);
        data.setItemLocked("balls", 1, false);
        data.setItemsInt("index_clothing", 0);
        readEverything(data);
    }

    put(dir + "kv_bucket.crg", plain ? vrk::encryption::encrypt(vrk::settings::kUserDataLock, body) : body);
    {
        vrk::VRKUserData kv;
        kv.getInt("score_bonus_best", 0);
        kv.getBool("score_bonus_best", false);
        kv.getDouble("score_bonus_best", 0.0);
        kv.getString("score_bonus_best", "");
    }
    return 0;
}
