#include "kit/util/localization.h"

#include "kit/store/json_access.h"
#include "kit/util/log.h"

namespace vrk {
namespace {

std::shared_ptr<VRKLocalization>& instanceSlot() {
    static std::shared_ptr<VRKLocalization> instance;
    return instance;
}

}  // namespace

std::shared_ptr<VRKLocalization> VRKLocalization::getInstance() {
    auto& slot = instanceSlot();
    if (!slot) slot = std::make_shared<VRKLocalization>();
    return slot;
}

void VRKLocalization::destroyInstance() {
    instanceSlot().reset();
}

void VRKLocalization::assemble(const std::string& fileName) {
    // The store replaces its document with anything that parses, an array or a number included:
    // keep the previous table aside until the new one proves to be an object.
    rapidjson::Document previous;
    previous.Swap(json_.getJSONDocument());
    json_.assembleRO(fileName);
    if (json_.getJSONEmpty() || !json_.getJSONDocument().IsObject()) {
        json_.getJSONDocument().Swap(previous);
        vrklog("VRK LOCALIZATION :: Table load failed for file " + fileName + ". Previous table kept.",
               false);
    }
}

bool VRKLocalization::loadLanguage(const std::string& code) {
    const rapidjson::Value* language = json::member(json_.getJSONDocument(), code.c_str());
    if (!language || !language->IsObject()) return false;
    code_ = code;
    font_ = json::readString(*language, "font");
    vrklog("VRK LOCALIZATION :: Language loaded. Current language: " + code + ".", false);
    return true;
}

void VRKLocalization::setCurrentLanguage(const std::string& code) {
    if (loadLanguage(code)) return;
    vrklog("VRK LOCALIZATION ::  Language load failed. Setting default language.", false);
    // Once only: a table without the default would otherwise fall back to it for ever.
    if (code != kDefaultLanguage && loadLanguage(kDefaultLanguage)) return;
    vrklog("VRK LOCALIZATION :: Default language load failed. Current language unchanged.", false);
}

std::string VRKLocalization::getLocalizedStringForKey(const std::string& key) const {
    if (code_.empty()) return kMissingText;
    const rapidjson::Value* language = json::member(json_.getJSONDocument(), code_.c_str());
    const rapidjson::Value* keys = language ? json::member(*language, "keys") : nullptr;
    const rapidjson::Value* text = keys ? json::member(*keys, key.c_str()) : nullptr;
    if (!text || !text->IsString()) return kMissingText;
    return std::string(text->GetString(), text->GetStringLength());
}

}  // namespace vrk
