// Every sound the game preloads decodes as MP3 (read back with sox) and lasts as long as its
// recipe in assets/sounds/sounds.tsv says; the crowd ambience loops without a jump.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/package.h"

using support::packageDir;
using support::sourceDir;

namespace {

// The launch preloads exactly these (without "sounds/" and ".mp3").
const std::vector<std::string> kGameSounds = {
    "crowd_idle", "beep",      "button_click", "buy",        "catch_1", "catch_2", "catch_3",
    "coin_goal",  "coin_plus", "crowd_boo",    "crowd_yeah", "kick_1",  "kick_2",  "miss",
    "place_ball", "pre_kick",  "pre_throw",    "throw_1",    "throw_2", "throw_3", "whistle"};

struct Recipe {
    double seconds = 0;
    std::string kind;
};

std::map<std::string, Recipe> readTable() {
    std::map<std::string, Recipe> out;
    std::ifstream in(sourceDir() + "/assets/sounds/sounds.tsv");
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream row(line);
        std::string name, seconds, kind;
        std::getline(row, name, '\t');
        std::getline(row, seconds, '\t');
        std::getline(row, kind, '\t');
        out[name] = {std::stod(seconds), kind};
    }
    return out;
}

// Decodes an MP3 through sox into 16-bit mono samples at 44.1 kHz; empty when sox fails.
std::vector<int16_t> decode(const std::string& path) {
    const std::string cmd = "sox -V1 '" + path + "' -t raw -e signed -b 16 -c 1 -r 44100 - 2>/dev/null";
    std::vector<int16_t> samples;
    FILE* pipe = popen(cmd.c_str(), "r");
    if (!pipe) return samples;
    int16_t buf[4096];
    size_t n;
    while ((n = fread(buf, sizeof(int16_t), 4096, pipe)) > 0) samples.insert(samples.end(), buf, buf + n);
    if (pclose(pipe) != 0) samples.clear();
    return samples;
}

double rms(const std::vector<int16_t>& s, size_t from, size_t count) {
    double sum = 0;
    for (size_t i = from; i < from + count; ++i) sum += double(s[i]) * s[i];
    return std::sqrt(sum / count);
}

}  // namespace

TEST(PackageSounds, TableCoversExactlyTheGameSounds) {
    const auto table = readTable();
    EXPECT_EQ(table.size(), kGameSounds.size());
    for (const auto& name : kGameSounds) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(table.count(name));
        if (name == "crowd_idle") {
            EXPECT_EQ(table.at(name).kind, "loop");
        } else {
            EXPECT_LT(table.at(name).seconds, 2.0) << "effects stay short";
        }
    }
}

// MP3 frames are 1152 samples and the encoder adds a little padding, so the decoded length
// may run a few frames past the recipe; it must never fall short of it.
TEST(PackageSounds, EverySoundDecodesWithItsRecipeLength) {
    for (const auto& [name, recipe] : readTable()) {
        SCOPED_TRACE(name);
        const auto samples = decode(packageDir() + "/sounds/" + name + ".mp3");
        ASSERT_FALSE(samples.empty()) << "does not decode";
        const double seconds = samples.size() / 44100.0;
        EXPECT_GE(seconds, recipe.seconds - 0.01);
        EXPECT_LE(seconds, recipe.seconds + 0.08);
        EXPECT_GT(rms(samples, 0, samples.size()), 300.0) << "silent";
    }
}

// The player trims the encoder's delay and padding only when the file says how much there is
// (the Info/LAME header); without it every loop of the ambience would start with a gap.
TEST(PackageSounds, EverySoundCarriesTheGaplessHeader) {
    for (const auto& [name, recipe] : readTable()) {
        SCOPED_TRACE(name);
        std::ifstream in(packageDir() + "/sounds/" + name + ".mp3", std::ios::binary);
        std::string head(1024, '\0');
        in.read(&head[0], head.size());
        head.resize(in.gcount());
        EXPECT_TRUE(head.find("Info") != std::string::npos || head.find("Xing") != std::string::npos);
        EXPECT_NE(head.find("LAME"), std::string::npos);
    }
}

TEST(PackageSounds, AmbienceLoopsWithoutAJump) {
    const auto s = decode(packageDir() + "/sounds/crowd_idle.mp3");
    ASSERT_GT(s.size(), 44100u * 2);
    // Skip the decoder's lead-in and tail padding, then compare the level on both sides of the seam.
    const size_t pad = 2400, window = 44100 / 2;
    const double head = rms(s, pad, window);
    const double tail = rms(s, s.size() - pad - window, window);
    EXPECT_GT(head, 300.0);
    EXPECT_LT(std::abs(20 * std::log10(head / tail)), 3.0) << "the loop's two ends differ in level";
}
