// The kit's string table: a read-only JSON asset with one member per language code, each an object
// holding a "font" (string) and "keys" (an object of texts by key). Pick a language, then ask for
// texts; a text that is not there reads as kMissingText, so it shows on screen. Main thread only.
//
// A table that cannot be read (missing, not JSON, not an object) leaves the previous table in use.
// An unknown language falls back to "en" once; without "en" the current language stays.
#pragma once

#include <memory>
#include <string>

#include "kit/store/json.h"

namespace vrk {

class VRKLocalization {
  public:
    static constexpr char kDefaultLanguage[] = "en";
    static constexpr char kMissingText[] = "#####";

    static std::shared_ptr<VRKLocalization> getInstance();
    // Drops the shared instance; the next getInstance() has no table and no language. For tests.
    static void destroyInstance();

    VRKLocalization() = default;
    virtual ~VRKLocalization() = default;
    VRKLocalization(const VRKLocalization&) = delete;
    VRKLocalization& operator=(const VRKLocalization&) = delete;

    // Empty until a language is set.
    virtual std::string getLanguageCode() const { return code_; }
    virtual std::string getLanguageFont() const { return font_; }

    // fileName is an asset path (resolved through the search paths) or an absolute path.
    void assemble(const std::string& fileName);
    void setCurrentLanguage(const std::string& code);
    std::string getLocalizedStringForKey(const std::string& key) const;

  private:
    // Makes code current when the table has it as an object; false otherwise, nothing changed.
    bool loadLanguage(const std::string& code);

    VRKJSON json_;
    std::string code_;
    std::string font_;
};

}  // namespace vrk
