// The string table: the package's own, and small ones written for a case.
#include "kit/util/localization.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "support/stage.h"

namespace {

// These are compared with whole log lines, so every character counts, including the two spaces
// after "::" in kFallback. kLoaded is completed with the language code and a full stop.
const std::string kLoaded = "VRK LOCALIZATION :: Language loaded. Current language: ";
const std::string kFallback = "VRK LOCALIZATION ::  Language load failed. Setting default language.";
const std::string kNoDefault =
    "VRK LOCALIZATION :: Default language load failed. Current language unchanged.";

class Localization : public ::testing::Test {
  protected:
    // The localization is a shared instance, so one left by an earlier test is dropped first;
    // otherwise its table and language would show up here.
    Localization() {
        vrk::VRKLocalization::destroyInstance();
        loc = vrk::VRKLocalization::getInstance();
    }
    ~Localization() override { vrk::VRKLocalization::destroyInstance(); }

    // A table in the writable directory; returns its full path.
    std::string table(const std::string& name, const std::string& text) {
        const std::string path = stage.writablePath() + name;
        // The temporary stream is closed at the end of this statement, so the text is fully
        // written before the path is handed to assemble().
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    // The localization's own lines since the last call.
    std::vector<std::string> lines() {
        std::vector<std::string> out;
        // rfind with position 0 matches only at the start of a line, so the "VRK JSON" lines are
        // left out. clearLog() then empties the whole log, those other lines included.
        for (const std::string& l : stage.log())
            if (l.rfind("VRK LOCALIZATION", 0) == 0) out.push_back(l);
        stage.clearLog();
        return out;
    }

    // Declared before loc, so the Stage exists before the instance is fetched and is destroyed
    // after loc lets go of it.
    Stage stage{{100, 100}};
    std::shared_ptr<vrk::VRKLocalization> loc;
};

// "#####" stands for any text that can't be given: no table yet, no language chosen, a key the
// current language lacks, or an empty key. A key missing in Spanish is not looked up in English.
TEST_F(Localization, PackageTableGivesTextsByKeyAndMarksWhatIsMissing) {
    EXPECT_EQ(loc->getLocalizedStringForKey("play"), "#####");
    loc->assemble("files/localization.json");
    EXPECT_TRUE(stage.logContains("VRK JSON :: Parse successful for file files/localization.json."));
    EXPECT_EQ(loc->getLocalizedStringForKey("play"), "#####");  // no language yet
    EXPECT_EQ(loc->getLanguageCode(), "");
    EXPECT_EQ(loc->getLanguageFont(), "");
    lines();

    loc->setCurrentLanguage("es");
    EXPECT_EQ(lines(), std::vector<std::string>{kLoaded + "es."});
    EXPECT_EQ(loc->getLanguageCode(), "es");
    EXPECT_EQ(loc->getLanguageFont(), "files/font_superstar.ttf");
    EXPECT_EQ(loc->getLocalizedStringForKey("play"), "Jugar");
    EXPECT_EQ(loc->getLocalizedStringForKey("touchdown"), "#####");  // English has it, Spanish not
    EXPECT_EQ(loc->getLocalizedStringForKey("kickoff"), "#####");
    EXPECT_EQ(loc->getLocalizedStringForKey(""), "#####");

    loc->setCurrentLanguage("en");
    EXPECT_EQ(loc->getLocalizedStringForKey("touchdown"), "Touchdown!");
}

TEST_F(Localization, UnknownLanguageFallsBackToEnglish) {
    loc->assemble("files/localization.json");
    loc->setCurrentLanguage("de");
    // Drops the lines of the first switch, so that only those caused by "fr" are compared.
    lines();
    loc->setCurrentLanguage("fr");
    EXPECT_EQ(lines(), (std::vector<std::string>{kFallback, kLoaded + "en."}));
    EXPECT_EQ(loc->getLanguageCode(), "en");
    EXPECT_EQ(loc->getLocalizedStringForKey("play"), "Play");
}

// Asking for "en" itself takes the same path as "fr": one fallback line, one line about the
// missing default, then a stop. The exact two-line comparison would catch a fallback that tried
// again. Code, font and texts all stay German.
TEST_F(Localization, WithoutEnglishTheFallbackHappensOnceAndTheLanguageStays) {
    loc->assemble(table("de_only.json", R"({"de":{"font":"de.ttf","keys":{"play":"Spielen"}}})"));
    loc->setCurrentLanguage("de");
    lines();
    for (const char* code : {"fr", "en"}) {
        loc->setCurrentLanguage(code);
        EXPECT_EQ(lines(), (std::vector<std::string>{kFallback, kNoDefault})) << code;
        EXPECT_EQ(loc->getLanguageCode(), "de") << code;
        EXPECT_EQ(loc->getLanguageFont(), "de.ttf") << code;
        EXPECT_EQ(loc->getLocalizedStringForKey("play"), "Spielen") << code;
    }
}

TEST_F(Localization, UnreadableTableLeavesThePreviousOne) {
    loc->assemble("files/localization.json");
    loc->setCurrentLanguage("en");
    // The array and the number are valid JSON but not objects, and the broken table ends before
    // its closing braces. Where a table has a text for "play" it is "Go", so a table taken by
    // mistake would show up against the expected "Play".
    const std::pair<const char*, std::string> cases[] = {
        {"missing", stage.writablePath() + "absent.json"},
        {"empty", table("empty.json", "")},
        {"not JSON", table("broken.json", R"({"en":{"keys":{"play":"Go")")},
        {"an array", table("array.json", R"([{"en":{"keys":{"play":"Go"}}}])")},
        {"a number", table("number.json", "42")},
    };
    for (const auto& [why, path] : cases) {
        // Clears what the previous round logged when it switched languages, so the next comparison
        // sees the one failure line alone.
        lines();
        loc->assemble(path);
        EXPECT_EQ(lines(), std::vector<std::string>{"VRK LOCALIZATION :: Table load failed for file " + path +
                                                    ". Previous table kept."})
            << why;
        EXPECT_EQ(loc->getLocalizedStringForKey("play"), "Play") << why;
        // Switching to Spanish and back shows that the whole previous table survived, not just the
        // texts of the current language. Ending on "en" sets up the next round.
        loc->setCurrentLanguage("es");
        EXPECT_EQ(loc->getLocalizedStringForKey("play"), "Jugar") << why;
        loc->setCurrentLanguage("en");
    }
}

// A wrong type counts only where it occurs. A numeric font reads as "" and a numeric or null text
// as "#####", while "shop" beside them still works. "yy" is an object, so it is accepted as a
// language although its keys are an array; "xx" is a string, so it falls back to English.
TEST_F(Localization, MembersOfTheWrongTypeReadAsMissing) {
    loc->assemble(table("odd.json", R"({"en":{"font":7,"keys":{"play":1,"shop":"Shop","best":null}},
        "xx":"not a language","yy":{"keys":["play"]}})"));
    loc->setCurrentLanguage("en");
    EXPECT_EQ(loc->getLanguageFont(), "");
    EXPECT_EQ(loc->getLocalizedStringForKey("shop"), "Shop");
    EXPECT_EQ(loc->getLocalizedStringForKey("play"), "#####");
    EXPECT_EQ(loc->getLocalizedStringForKey("best"), "#####");

    loc->setCurrentLanguage("yy");
    EXPECT_EQ(loc->getLanguageCode(), "yy");
    EXPECT_EQ(loc->getLocalizedStringForKey("play"), "#####");

    lines();
    loc->setCurrentLanguage("xx");
    EXPECT_EQ(lines(), (std::vector<std::string>{kFallback, kLoaded + "en."}));
}

}  // namespace
