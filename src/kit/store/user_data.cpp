/*
 * Keeps one JSON object in memory and saves it whole after each change. Setters edit the document
 * and save; a getter that finds no member goes through the matching setter, so a read can also
 * write the file. The shared instance sits in a single static slot, and destruction saves once
 * more.
 */
#include "kit/store/user_data.h"

#include "kit/store/json_access.h"
#include "kit/store/keep_aside.h"
#include "store_locks.h"

namespace vrk {
namespace {

constexpr char kFileName[] = "kv_bucket.crg";

// Lets destroyInstance() see whether the slot was ever built, so it does not construct a store,
// and with it a file, only to drop it.
bool gCreated = false;

// Built together with the first instance, so what that construction first set up (the console log
// among it) is still there at exit, when the instance saves for the last time.
std::shared_ptr<VRKUserData>& instanceSlot() {
    static std::shared_ptr<VRKUserData> instance = (gCreated = true, std::make_shared<VRKUserData>());
    return instance;
}

}  // namespace

std::shared_ptr<VRKUserData> VRKUserData::getInstance() {
    auto& slot = instanceSlot();
    // The slot is empty here only after destroyInstance(), since the static's initialiser fills it
    // on first use.
    if (!slot) slot = std::make_shared<VRKUserData>();
    return slot;
}

void VRKUserData::destroyInstance() {
    // This gives up the slot's share only: while a caller still holds the pointer, the destructor
    // and its save wait.
    if (gCreated) instanceSlot().reset();
}

VRKUserData::VRKUserData() {
    // Encryption and lock are set before assembleRW() so that they are in place when the file is
    // read.
    json_.setJSONEncrypted(true);
    json_.setJSONEncryptionLock(settings::kUserDataLock);
    json_.assembleRW(kFileName);
    auto& doc = json_.getJSONDocument();
    if (json_.getJSONEmpty() || !doc.IsObject()) {
        // Has to come before save(), which would otherwise write the empty object over the file to
        // be kept.
        keepAside(json_, kFileName, "VRK USER DATA");  // a file that must stay, these saves leave alone
        doc.SetObject();
        json_.save();
    }
}

VRKUserData::~VRKUserData() {
    json_.save();
}

void VRKUserData::setVRKUserDataLock(const std::string& lock) {
    json_.setJSONEncryptionLock(lock);
}

void VRKUserData::setBool(const std::string& key, bool value) {
    auto& doc = json_.getJSONDocument();
    json::writeBool(doc, key.c_str(), value, doc.GetAllocator());
    json_.save();
}

void VRKUserData::setInt(const std::string& key, int value) {
    auto& doc = json_.getJSONDocument();
    json::writeInt(doc, key.c_str(), value, doc.GetAllocator());
    json_.save();
}

void VRKUserData::setDouble(const std::string& key, double value) {
    auto& doc = json_.getJSONDocument();
    json::writeDouble(doc, key.c_str(), value, doc.GetAllocator());
    json_.save();
}

void VRKUserData::setString(const std::string& key, const std::string& value) {
    auto& doc = json_.getJSONDocument();
    json::writeString(doc, key.c_str(), value, doc.GetAllocator());
    json_.save();
}

bool VRKUserData::getBool(const std::string& key, bool defaultValue) {
    const auto* v = json::member(json_.getJSONDocument(), key.c_str());
    if (!v) {
        // The first default sticks: after getInt("a", 5) on an absent key, getInt("a", 9) returns
        // 5. The other getters work the same way.
        setBool(key, defaultValue);
        return defaultValue;
    }
    return json::readBool(v);
}

int VRKUserData::getInt(const std::string& key, int defaultValue) {
    const auto* v = json::member(json_.getJSONDocument(), key.c_str());
    if (!v) {
        setInt(key, defaultValue);
        return defaultValue;
    }
    return json::readInt(v);
}

double VRKUserData::getDouble(const std::string& key, double defaultValue) {
    const auto* v = json::member(json_.getJSONDocument(), key.c_str());
    if (!v) {
        setDouble(key, defaultValue);
        return defaultValue;
    }
    return v->IsNumber() ? v->GetDouble() : 0.0;
}

std::string VRKUserData::getString(const std::string& key, const std::string& defaultValue) {
    const auto* v = json::member(json_.getJSONDocument(), key.c_str());
    if (!v) {
        setString(key, defaultValue);
        return defaultValue;
    }
    return json::readString(v);
}

void VRKUserData::removeValue(const std::string& key) {
    auto& doc = json_.getJSONDocument();
    // RapidJSON allows RemoveMember() only on an object.
    if (doc.IsObject()) doc.RemoveMember(key.c_str());
    json_.save();
}

}  // namespace vrk
