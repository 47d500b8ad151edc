// Every image the game loads must exist in each quality, decode as a PNG and keep the
// H picture's aspect at half and quarter size.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/package.h"

namespace fs = std::filesystem;
using support::packageDir;
using support::sourceDir;

namespace {

constexpr int kItemCount = 6;  // entries of "balls" and "clothes" in the default document

std::vector<std::string> gameImages() {
    std::vector<std::string> names = {
        "bubble.png",
        "coin.png",
        "crown.png",
        "tutorial.png",
        "bonus/board_best.png",
        "bonus/board_leg.png",
        "bonus/gate_0.png",
        "bonus/gate_pole.png",
        "bonus/gate_1.png",
        "bonus/ground_0.png",
        "bonus/ground_1.png",
        "buttons/button_back.png",
        "buttons/button_close.png",
        "buttons/button_go_to_facebook.png",
        "buttons/button_go_to_twitter.png",
        "buttons/button_got_it.png",
        "buttons/button_help.png",
        "buttons/button_home.png",
        "buttons/button_home_big.png",
        "buttons/button_leaderboard.png",
        "buttons/button_like.png",
        "buttons/button_no.png",
        "buttons/button_play.png",
        "buttons/button_rate.png",
        "buttons/button_restart.png",
        "buttons/button_share.png",
        "buttons/button_shop.png",
        "buttons/button_shop_white.png",
        "buttons/button_sound_off.png",
        "buttons/button_sound_on.png",
        "buttons/button_twitter.png",
        "buttons/button_video.png",
        "buttons/button_yes.png",
        "gameover/crown.png",
        "gameover/progress_end.png",
        "gameover/progress_icon.png",
        "gameover/progress_line.png",
        "gameover/triangle_l.png",
        "gameover/triangle_r.png",
        "menu/gradient.png",
        "menu/logo.png",
        "platforms/platform_grass.png",
        "platforms/platform_pattern.png",
        "platforms/platform_top.png",
        "shop/grass.png",
        "shop/locked_facebook.png",
        "shop/locked_twitter.png",
        "shop/popup.png",
        "shop/social_follow.png",
        "shop/social_like.png",
        "shop/tile_locked.png",
        "shop/tile_locked_facebook.png",
        "shop/tile_locked_twitter.png",
        "shop/tile_selected.png",
        "shop/tile_unlocked.png",
    };
    // Background skins: -1 is the field-goal stadium, 0..3 the main mode's and the shop's.
    for (int skin = -1; skin <= 3; ++skin) {
        for (const char* band : {"sky", "0", "1", "2", "3"}) {
            names.push_back("background/bg_" + std::string(band) + "_" + std::to_string(skin) + ".png");
        }
    }
    for (int i = 0; i < kItemCount; ++i) {
        names.push_back("items/ball_" + std::to_string(i) + ".png");
        names.push_back("items/clothes_" + std::to_string(i) + ".png");
    }
    return names;
}

struct Picture {
    bool ok = false;
    int w = 0, h = 0;
    std::string error;
};

Picture load(const fs::path& path) {
    Picture p;
    SDL_Surface* s = IMG_Load(path.string().c_str());
    if (!s) {
        p.error = IMG_GetError();
        return p;
    }
    p.ok = true;
    p.w = s->w;
    p.h = s->h;
    SDL_FreeSurface(s);
    return p;
}

bool isPng(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    char sig[8] = {};
    in.read(sig, 8);
    return in.gcount() == 8 && std::string(sig, 8) == std::string("\x89PNG\r\n\x1a\n", 8);
}

}  // namespace

// Checks one image in every quality; reports and returns at the first fault of that image so
// one run lists every broken picture.
void checkImage(const fs::path& root, const std::string& name) {
    SCOPED_TRACE(name);
    const Picture hi = load(root / "H" / name);
    ASSERT_TRUE(hi.ok) << hi.error;
    ASSERT_TRUE(isPng(root / "H" / name));
    const struct {
        const char* quality;
        double scale;
    } smaller[] = {{"M", 0.5}, {"L", 0.25}};
    for (const auto& q : smaller) {
        SCOPED_TRACE(q.quality);
        const fs::path path = root / q.quality / name;
        ASSERT_TRUE(isPng(path)) << "missing or not a PNG";
        const Picture p = load(path);
        ASSERT_TRUE(p.ok) << p.error;
        EXPECT_EQ(p.w, static_cast<int>(std::lround(hi.w * q.scale)));
        EXPECT_EQ(p.h, static_cast<int>(std::lround(hi.h * q.scale)));
    }
}

TEST(PackageImages, EveryGameImageExistsInEachQualityWithScaledSizes) {
    for (const std::string& name : gameImages()) checkImage(packageDir(), name);
}

// The game swaps the quality folder and keeps the relative path, so no picture may exist in
// one quality only.
TEST(PackageImages, QualitiesHoldTheSameRelativePaths) {
    auto listing = [](const fs::path& dir) {
        std::set<std::string> out;
        for (const auto& e : fs::recursive_directory_iterator(dir)) {
            if (e.is_regular_file()) out.insert(fs::relative(e.path(), dir).generic_string());
        }
        return out;
    };
    const fs::path root = packageDir();
    const auto hi = listing(root / "H");
    for (const char* q : {"M", "L"}) {
        const auto other = listing(root / q);
        for (const auto& name : hi) EXPECT_TRUE(other.count(name)) << name << " missing in " << q;
        for (const auto& name : other) EXPECT_TRUE(hi.count(name)) << name << " only in " << q;
    }
}

// A ".png" literal added to the game's code without its picture fails here. Format strings
// (with %) and bare suffixes of built names ("items/ball_" + i + ".png") are the patterned
// names, which the table above expands. The engine, skeleton and
// analytics layers know nothing of the game's pictures (a default screenshot name is not one).
TEST(PackageImages, EveryPngNamedInTheSourcesIsInThePackage) {
    const fs::path src = fs::path(sourceDir()) / "src";
    const std::set<std::string> skipped = {"engine", "skeleton", "analytics"};
    const std::regex literal("\"([A-Za-z0-9][^\"%\\\\]*\\.png)\"");
    const std::vector<std::string> table = gameImages();
    const std::set<std::string> known(table.begin(), table.end());
    int scanned = 0;
    for (const auto& e : fs::recursive_directory_iterator(src)) {
        const auto ext = e.path().extension();
        if (!e.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
        if (skipped.count(fs::relative(e.path(), src).begin()->string())) continue;
        std::ifstream in(e.path());
        std::stringstream text;
        text << in.rdbuf();
        const std::string body = text.str();
        ++scanned;
        for (std::sregex_iterator m(body.begin(), body.end(), literal), end; m != end; ++m) {
            const std::string name = (*m)[1];
            SCOPED_TRACE(e.path().string() + ": " + name);
            EXPECT_TRUE(known.count(name)) << "not in the table of game images";
            for (const char* q : {"H", "M", "L"}) {
                EXPECT_TRUE(fs::exists(fs::path(packageDir()) / q / name)) << q;
            }
        }
    }
    EXPECT_GT(scanned, 0);
}

// The game tints these (platform colours, the help button's dark teal, the gold of a new best),
// so they must be drawn in white and light greys: any hue of their own would mix into the tint.
TEST(PackageImages, TintedImagesAreDrawnLight) {
    const char* tinted[] = {"platforms/platform_grass.png", "platforms/platform_pattern.png",
                            "platforms/platform_top.png",   "buttons/button_help.png",
                            "gameover/triangle_l.png",      "gameover/triangle_r.png"};
    for (const char* name : tinted) {
        SCOPED_TRACE(name);
        SDL_Surface* raw = IMG_Load((fs::path(packageDir()) / "H" / name).string().c_str());
        ASSERT_NE(raw, nullptr) << IMG_GetError();
        SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(raw);
        ASSERT_NE(s, nullptr);
        int dark = 0, coloured = 0, opaque = 0;
        for (int y = 0; y < s->h; ++y) {
            const uint8_t* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
            for (int x = 0; x < s->w; ++x) {
                const uint8_t* p = row + 4 * x;
                if (p[3] < 128) continue;
                ++opaque;
                const int lo = std::min({p[0], p[1], p[2]}), hi = std::max({p[0], p[1], p[2]});
                if (lo < 150) ++dark;
                if (hi - lo > 12) ++coloured;
            }
        }
        SDL_FreeSurface(s);
        EXPECT_GT(opaque, 0);
        EXPECT_EQ(dark, 0);
        EXPECT_EQ(coloured, 0);
    }
}
