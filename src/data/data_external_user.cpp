#include "data/data_external_user.h"

#include "data/save_schema.h"
#include "kit/store/json_access.h"
#include "kit/store/keep_aside.h"
#include "kit/util/log.h"
#include "store_locks.h"

namespace {

constexpr char kFileName[] = "gridiron_playbook_store1.crg";
constexpr char kDefaultDocument[] = "files/config.json";
constexpr char kArea[] = "DATA USER";

// Lets destroyInstance() know whether an instance was ever made. Calling instanceSlot() to find
// out would itself build one and load the file.
bool gCreated = false;

// Built together with the first instance, so what that construction first set up (the console log
// among it) is still there at exit, when the instance saves for the last time.
std::shared_ptr<DataExternalUser>& instanceSlot() {
    // The comma expression sets the flag and then builds the instance, once per process.
    static std::shared_ptr<DataExternalUser> instance =
        (gCreated = true, std::make_shared<DataExternalUser>());
    return instance;
}

}  // namespace

std::shared_ptr<DataExternalUser> DataExternalUser::getInstance() {
    auto& slot = instanceSlot();
    // The static initialiser does not run a second time, so after destroyInstance() the empty slot
    // is refilled here.
    if (!slot) slot = std::make_shared<DataExternalUser>();
    return slot;
}

void DataExternalUser::destroyInstance() {
    // Drops only the shared reference held here. If a caller still holds one, the destructor and
    // its save wait until that is released.
    if (gCreated) instanceSlot().reset();
}

DataExternalUser::DataExternalUser() {
    json_.setJSONEncrypted(true);
    json_.setJSONEncryptionLock(vrk::settings::kGameDataLock);
    json_.assembleRW(kFileName);

    vrk::VRKJSON defaults;
    defaults.assembleRO(kDefaultDocument);
    const bool haveDefaults = !defaults.getJSONEmpty() && defaults.getJSONDocument().IsObject();
    if (!haveDefaults) {
        vrk::vrklog(std::string(kArea) + " :: Load failed for default document " + kDefaultDocument + ".",
                    false);
    } else {
        // The package's own document: what it gets wrong every new player starts with.
        for (const std::string& problem : save_schema::gameDataProblems(defaults.getJSONDocument())) {
            vrk::vrklog(std::string(kArea) + " :: Bad member in default document " + kDefaultDocument + ": " +
                            problem + ".",
                        false);
        }
    }

    auto& doc = json_.getJSONDocument();
    if (!json_.getJSONEmpty() && doc.IsObject()) {
        // A value the game cannot read is replaced at the next save of that member: keep the file
        // as it was found first, so nothing is lost without a trace.
        const auto wrong = save_schema::overwrittenWrongTypes(doc);
        if (!wrong.empty()) {
            std::string list;
            for (const auto& w : wrong) list += (list.empty() ? "" : "; ") + w;
            const bool kept = vrk::keepCopyAside(json_, kFileName, kArea);
            vrk::vrklog(
                std::string(kArea) + " :: Wrong type in file " + kFileName + ": " + list + "." +
                    (kept ? std::string(" The file as found is kept as ") + kFileName + ".corrupt." : ""),
                false);
        }
        // A save from an older or broken run may lack members: the defaults stand in for them.
        if (haveDefaults) vrk::json::addMissingMembers(doc, defaults.getJSONDocument(), doc.GetAllocator());
        return;
    }

    // A save that is there but unreadable is moved aside first: the defaults must not overwrite it.
    // When it cannot be moved, or could not even be opened, it stays untouched (the store holds its
    // writes) and this run plays on with the defaults in memory.
    const bool keptAside = vrk::keepAside(json_, kFileName, kArea);
    if (!haveDefaults) {
        doc.SetObject();
        return;
    }
    if (keptAside) {
        json_.save(defaults.getJSONString(true));
        json_.assembleRW(kFileName);
        if (!json_.getJSONEmpty() && json_.getJSONDocument().IsObject()) return;
    }
    // Left alone, or the file could not be written or read back: the defaults in memory.
    doc.CopyFrom(defaults.getJSONDocument(), doc.GetAllocator());
}

DataExternalUser::~DataExternalUser() {
    json_.save();
}

rapidjson::Document& DataExternalUser::getDataUser() {
    return json_.getJSONDocument();
}

rapidjson::Value& DataExternalUser::getDataUserItems() {
    if (auto* items = vrk::json::member(json_.getJSONDocument(), "items")) return *items;
    // A fresh null each time, so a caller that writes to it changes nothing that lasts.
    missing_.SetNull();
    return missing_;
}

bool DataExternalUser::save() {
    return json_.save();
}

bool DataExternalUser::getBool(const char* key) const {
    return vrk::json::readBool(json_.getJSONDocument(), key);
}

int DataExternalUser::getInt(const char* key) const {
    return vrk::json::readInt(json_.getJSONDocument(), key);
}

void DataExternalUser::setBool(const char* key, bool value) {
    auto& doc = json_.getJSONDocument();
    // The document's allocator is passed because an added member must live as long as the
    // document.
    vrk::json::writeBool(doc, key, value, doc.GetAllocator());
}

void DataExternalUser::setInt(const char* key, int value) {
    auto& doc = json_.getJSONDocument();
    vrk::json::writeInt(doc, key, value, doc.GetAllocator());
}

int DataExternalUser::getItemsInt(const char* key) const {
    const auto* items = vrk::json::member(json_.getJSONDocument(), "items");
    return items ? vrk::json::readInt(*items, key) : 0;
}

void DataExternalUser::setItemsInt(const char* key, int value) {
    auto& doc = json_.getJSONDocument();
    auto* items = vrk::json::member(doc, "items");
    // A missing "items" is not created here: the value is dropped and the failure logged, unlike
    // the root setters, which add what is missing.
    if (!items || !vrk::json::writeInt(*items, key, value, doc.GetAllocator())) {
        vrk::vrklog(std::string(kArea) + " :: Write failed for member items." + key + ".", false);
    }
}

// For "balls" and 2 this goes from "items" to "balls" to entry 2, and gives null as soon as a step
// is missing. The pointer leads into the document, so do not keep it across a change to the list.
const rapidjson::Value* DataExternalUser::item(const char* list, int index) const {
    const auto* items = vrk::json::member(json_.getJSONDocument(), "items");
    const auto* entries = items ? vrk::json::member(*items, list) : nullptr;
    return entries ? vrk::json::entry(*entries, index) : nullptr;
}

int DataExternalUser::getItemCount(const char* list) const {
    const auto* items = vrk::json::member(json_.getJSONDocument(), "items");
    return vrk::json::readSize(items ? vrk::json::member(*items, list) : nullptr);
}

bool DataExternalUser::getItemLocked(const char* list, int index) const {
    const auto* entry = item(list, index);
    // An index outside the list reads as not locked, so check it against getItemCount() first
    // where that matters.
    return entry ? vrk::json::readBool(*entry, "locked") : false;
}

void DataExternalUser::setItemLocked(const char* list, int index, bool locked) {
    // Casting const away is valid here: this method is not const and the document it points into
    // is not either.
    auto* entry = const_cast<rapidjson::Value*>(item(list, index));
    auto& doc = json_.getJSONDocument();
    if (!entry || !vrk::json::writeBool(*entry, "locked", locked, doc.GetAllocator())) {
        vrk::vrklog(std::string(kArea) + " :: Write failed for member items." + list + "[" +
                        std::to_string(index) + "].locked.",
                    false);
    }
}

std::string DataExternalUser::getItemName(const char* list, int index) const {
    const auto* entry = item(list, index);
    return entry ? vrk::json::readString(*entry, "name") : std::string();
}
