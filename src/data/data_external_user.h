// The player's progress: one JSON document, enciphered in "gridiron_playbook_store1.crg" in the
// writable directory, seeded from the package's "files/config.json" on the first run.
//
// Read and write members through the checked accessors below (or vrk::json on getDataUser()): the
// file may hold anything, and a missing or wrong-typed member reads as false / 0 / "".
// An unreadable save is kept aside as "gridiron_playbook_store1.crg.corrupt" before the defaults
// replace it; when it cannot be moved, or cannot be opened at all, it is left untouched and that run
// plays on the defaults without saving. A save that reads is completed from the defaults where it
// lacks members; when it holds a member of the wrong type that the game will overwrite, a copy as
// found is kept aside first. Main thread only.
#pragma once

#include <rapidjson/document.h>

#include <memory>
#include <string>

#include "kit/store/json.h"

class DataExternalUser {
  public:
    static std::shared_ptr<DataExternalUser> getInstance();
    // Saves and drops the shared instance; the next getInstance() loads the file again. For tests
    // that each get a fresh writable directory.
    static void destroyInstance();

    DataExternalUser();
    // Saves the document.
    ~DataExternalUser();
    DataExternalUser(const DataExternalUser&) = delete;
    DataExternalUser& operator=(const DataExternalUser&) = delete;

    // The document root; always an object once constructed.
    rapidjson::Document& getDataUser();
    // The root's "items", or a null value when it is missing.
    rapidjson::Value& getDataUserItems();
    // Compact text, enciphered, replacing the file atomically. False when the file does not hold it
    // now (the store has logged why).
    bool save();

    // Root members ("sounds", "coins", "score_best", ...).
    bool getBool(const char* key) const;
    int getInt(const char* key) const;
    // Sets in place, adding the member when it is missing.
    void setBool(const char* key, bool value);
    void setInt(const char* key, int value);

    // Members of "items" ("index_ball", "index_clothing", "price").
    int getItemsInt(const char* key) const;
    void setItemsInt(const char* key, int value);

    // Entries of the "items" lists ("balls", "clothes"). An index outside the list reads as an
    // entry without members; writing one is refused with a log line.
    int getItemCount(const char* list) const;
    bool getItemLocked(const char* list, int index) const;
    void setItemLocked(const char* list, int index, bool locked);
    std::string getItemName(const char* list, int index) const;

  private:
    const rapidjson::Value* item(const char* list, int index) const;

    vrk::VRKJSON json_;
    rapidjson::Value missing_;
};
