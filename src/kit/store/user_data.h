// The kit's persistent key-value store: one enciphered flat JSON object in "kv_bucket.crg" in the
// writable directory. Every write saves the whole file; a getter whose key is absent stores (and
// saves) the default it was given. Main thread only.
#pragma once

#include <memory>
#include <string>

#include "kit/store/json.h"

namespace vrk {

class VRKUserData {
  public:
    static std::shared_ptr<VRKUserData> getInstance();
    // Saves and drops the shared instance; the next getInstance() reads the file again. For tests
    // that each get a fresh writable directory.
    static void destroyInstance();

    // Opens (or creates) the file with the configured lock. An unreadable file is kept aside as
    // "kv_bucket.crg.corrupt" before the store starts again as an empty object.
    VRKUserData();
    ~VRKUserData();
    VRKUserData(const VRKUserData&) = delete;
    VRKUserData& operator=(const VRKUserData&) = delete;

    void setVRKUserDataLock(const std::string& lock);

    void setBool(const std::string& key, bool value);
    void setInt(const std::string& key, int value);
    void setDouble(const std::string& key, double value);
    void setString(const std::string& key, const std::string& value);

    // A present member of another type reads as false, 0, 0.0 or "" and is left as it is.
    bool getBool(const std::string& key, bool defaultValue);
    int getInt(const std::string& key, int defaultValue);
    // Any numeric member, whatever its stored width.
    double getDouble(const std::string& key, double defaultValue);
    std::string getString(const std::string& key, const std::string& defaultValue);

    // Saves even when the key was absent.
    void removeValue(const std::string& key);

  private:
    VRKJSON json_;
};

}  // namespace vrk
