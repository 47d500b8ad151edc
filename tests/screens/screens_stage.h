// Helpers for driving the main scene's screens like a player: tap a node where it is drawn, read
// back what reached the save file, and delegates that only record what they were told.
#pragma once

#include <string>
#include <vector>

#include "support/game_stage.h"
#include "kit/store/json.h"
#include "kit/store/json_access.h"
#include "screens/layer_game_over_delegate.h"
#include "screens/layer_menu_delegate.h"
#include "store_locks.h"

// The centre of node's bounding box, in world points.
inline eng::Vec2 worldCentre(eng::Node* node) {
    const eng::Rect box = node->getBoundingBox();
    const eng::Vec2 mid(box.getMidX(), box.getMidY());
    return node->getParent() ? node->getParent()->convertToWorldSpace(mid) : mid;
}

inline void tapNode(Stage& stage, eng::Node* node) {
    stage.tap(worldCentre(node));
}

// The game-data file as it is on disk now, deciphered (the instance in memory is left alone).
class SavedGameData {
  public:
    SavedGameData() {
        json_.setJSONEncrypted(true);
        json_.setJSONEncryptionLock(vrk::settings::kGameDataLock);
        json_.assembleRW("gridiron_playbook_store1.crg");
    }
    bool exists() const { return !json_.getJSONEmpty(); }
    int getInt(const char* key) const { return vrk::json::readInt(json_.getJSONDocument(), key); }
    bool getBool(const char* key) const { return vrk::json::readBool(json_.getJSONDocument(), key); }
    // Members of "items", and the "locked" flag of an entry of one of its lists.
    int getItemsInt(const char* key) const { return vrk::json::readInt(items(), key); }
    bool getItemLocked(const char* list, int index) const {
        const rapidjson::Value* array = vrk::json::member(items(), list);
        const rapidjson::Value* entry = array ? vrk::json::entry(*array, index) : nullptr;
        return entry && vrk::json::readBool(*entry, "locked");
    }

  private:
    const rapidjson::Value& items() const {
        static const rapidjson::Value none;
        const rapidjson::Value* v = vrk::json::member(json_.getJSONDocument(), "items");
        return v ? *v : none;
    }

    vrk::VRKJSON json_;
};

struct RecordingMenuDelegate : LayerMenuDelegate {
    void onMenuButtonPressPlay() override { calls.push_back("play"); }
    void onMenuButtonPressShop() override { calls.push_back("shop"); }
    void onMenuButtonPressLeaderboards() override { calls.push_back("leaderboards"); }
    std::vector<std::string> calls;
};

struct RecordingGameOverDelegate : LayerGameOverDelegate {
    void onGameOverButtonPressBonus() override { calls.push_back("bonus"); }
    void onGameOverButtonPressRestart() override { calls.push_back("restart"); }
    void onGameOverButtonPressHome() override { calls.push_back("home"); }
    void onGameOverButtonPressTwitter() override { calls.push_back("twitter"); }
    void onGameOverButtonPressFacebook() override { calls.push_back("facebook"); }
    void onGameOverButtonPressRate() override { calls.push_back("rate"); }
    void onGameOverButtonPressShare() override { calls.push_back("share"); }
    void onGameOverButtonPressLeaderboards() override { calls.push_back("leaderboards"); }
    void onGameOverButtonPressShop() override { calls.push_back("shop"); }
    std::vector<std::string> calls;
};
