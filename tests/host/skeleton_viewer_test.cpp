/*
 * Runs the skeleton viewer from an exported skeleton and atlas to the picture on the stage, and
 * also through the built program. Most tests fill in host::Options, have createSkeletonScene build
 * a scene or return null with a reason in the error string, then run the scene on a Stage and
 * inspect the skeleton node or caption among its children. Exports come either from the package's
 * animations or from writeExport, whose small rig has dimensions simple enough to work out the
 * expected numbers by hand. The scene has to be running before poses, bounds or screenshots are
 * read, and stepping the stage moves the animation on.
 */
#include "host/skeleton_viewer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/scene/label.h"
#include "engine/scene/scene.h"
#include "skeleton/skeleton_animation.h"
#include "support/stage.h"

namespace fs = std::filesystem;

namespace {

// Ends with a slash because file names are appended to it directly.
const std::string kAnimations = std::string(GP_PACKAGE_DIR) + "/files/animations/";

// Looks only at the scene's direct children and gives the first skeleton found, or null when there
// is none.
skel::SkeletonAnimation* skeletonOf(eng::Scene* scene) {
    for (eng::Node* child : scene->getChildren()) {
        if (auto* s = dynamic_cast<skel::SkeletonAnimation*>(child)) return s;
    }
    return nullptr;
}

// A hand-made 4.x export in `folder`: a 40 x 40 box on the root and a hand beside it, two skins
// (the "away" one with a second box), and three animations: "far" holds one pose 600 to the
// right, "sweep" moves from -300 to 300 in a second, "wave" hides the hand at its last key.
void writeExport(const std::string& folder) {
    // The folder must come with its trailing slash, since the file names are joined to it as plain
    // text. Missing parent folders are created too.
    fs::create_directories(folder);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 16, 8, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 218, 62, 255));
    IMG_SavePNG(s, (folder + "rig.png").c_str());
    SDL_FreeSurface(s);
    // The atlas splits the 16 x 8 page into two 8 x 8 regions side by side. The stream is a
    // temporary, so the file is flushed and closed at the end of the statement, before a reader
    // opens it.
    std::ofstream(folder + "rig.atlas") << "rig.png\nsize:16,8\nbox\nbounds:0,0,8,8\nhand\nbounds:8,0,8,8\n";
    // On the root the box spans -20 to 20; the hand, 10 wide on an arm at x 30, spans 25 to 35. A
    // pose in the default skin is therefore 55 units wide, which the fit test relies on. The badge
    // slot names an attachment that only the "away" skin supplies.
    std::ofstream(folder + "rig.json") << R"({"skeleton": {"spine": "4.2.11"},
      "bones": [{"name": "root"}, {"name": "arm", "parent": "root", "x": 30}],
      "slots": [{"name": "body", "bone": "root", "attachment": "box"},
                {"name": "hand", "bone": "arm", "attachment": "hand"},
                {"name": "badge", "bone": "root", "attachment": "badge"}],
      "skins": [{"name": "default", "attachments": {"body": {"box": {"width": 40, "height": 40}},
                                                    "hand": {"hand": {"width": 10, "height": 10}}}},
                {"name": "away", "attachments": {"badge": {"badge": {"path": "box", "y": 30, "width": 10, "height": 10}}}}],
      "animations": {
        "far": {"bones": {"root": {"translate": [{"x": 600}]}}},
        "sweep": {"bones": {"root": {"translate": [{"x": -300}, {"time": 1, "x": 300}]}}},
        "wave": {"bones": {"arm": {"rotate": [{}, {"time": 1, "value": 90}]}},
                 "slots": {"hand": {"attachment": [{"time": 1, "name": null}]}}}}})";
}

// Expects the files under the names writeExport gives them. Leaving the skin out passes an empty
// name.
host::Options viewerOptions(const std::string& folder, const std::string& animation,
                            const std::string& skin = "") {
    host::Options o;
    o.viewSkeleton = true;
    o.skeletonJson = folder + "rig.json";
    o.skeletonAtlas = folder + "rig.atlas";
    o.skeletonAnimation = animation;
    o.skeletonSkin = skin;
    return o;
}

// Edges count as inside, so a box that exactly touches the border of the w by h area passes.
bool inside(const eng::Rect& box, float w, float h) {
    return box.getMinX() >= 0.f && box.getMaxX() <= w && box.getMinY() >= 0.f && box.getMaxY() <= h;
}

// Takes the first label that is a direct child of the scene, or null when the scene has none.
eng::Label* captionOf(eng::Scene* scene) {
    for (eng::Node* child : scene->getChildren()) {
        if (auto* l = dynamic_cast<eng::Label*>(child)) return l;
    }
    return nullptr;
}

// Gold pixels of a picture inside a box given in world points (origin bottom left).
int goldPixelsIn(const std::string& png, const eng::Rect& box) {
    // An unreadable picture gives -1, which keeps it apart from a picture with no gold in it.
    SDL_Surface* loaded = IMG_Load(png.c_str());
    if (!loaded) return -1;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    int count = 0;
    // World y grows upwards while picture rows grow downwards, so the box is flipped against the
    // picture's height. In a picture 960 high, a box from y 20 to 30 covers rows 930 to 939. One
    // world point is taken as one pixel.
    for (int y = int(rgba->h - box.getMaxY()); y < int(rgba->h - box.getMinY()); ++y) {
        for (int x = int(box.getMinX()); x < int(box.getMaxX()); ++x) {
            // A box may reach past the picture; the parts outside are skipped rather than read out
            // of bounds.
            if (x < 0 || y < 0 || x >= rgba->w || y >= rgba->h) continue;
            // Rows are stepped by pitch, which is in bytes and may include padding. RGBA32 keeps
            // the bytes in the order red, green, blue, alpha on either byte order.
            const uint8_t* p = static_cast<uint8_t*>(rgba->pixels) + y * rgba->pitch + x * 4;
            // Gold is high red and green with low blue. The thresholds leave room for edges
            // blended with what lies behind them.
            if (p[0] > 200 && p[1] > 160 && p[2] < 140) ++count;
        }
    }
    SDL_FreeSurface(rgba);
    return count;
}

}  // namespace

TEST(SkeletonViewer, AnExportFromAnyFolderIsCentredAndFitted) {
    Stage stage{{540.f, 960.f}, "M"};
    // An artist's folder: the skeleton, its atlas and page side by side, nowhere near the package.
    const std::string folder = stage.writablePath() + "export/";
    fs::create_directories(folder);
    // The JSON gets a new name while the atlas and its page keep theirs, so the skeleton need not
    // share a name with its atlas.
    fs::copy_file(kAnimations + "player.json", folder + "kicker.json");
    fs::copy_file(kAnimations + "0.5/player.atlas", folder + "player.atlas");
    fs::copy_file(kAnimations + "0.5/player.png", folder + "player.png");

    // No animation is named, which leaves the choice to the viewer.
    host::Options o;
    o.skeletonJson = folder + "kicker.json";
    o.skeletonAtlas = folder + "player.atlas";
    std::string error;
    eng::Scene* scene = host::createSkeletonScene(o, error);
    ASSERT_NE(scene, nullptr) << error;
    stage.run(scene);
    stage.advance(0.5f);

    skel::SkeletonAnimation* node = skeletonOf(scene);
    ASSERT_NE(node, nullptr);
    ASSERT_NE(node->getCurrent(0), nullptr);  // the first animation plays, looping
    EXPECT_TRUE(node->getCurrent(0)->loop);
    const eng::Rect box = node->getBoundingBox();
    EXPECT_GT(box.size.height, 0.5f * 960.f);  // fitted, not left at its export size
    EXPECT_GE(box.getMinX(), 0.f);
    EXPECT_LE(box.getMaxX(), 540.f);
    EXPECT_GE(box.getMinY(), 0.f);
    EXPECT_LE(box.getMaxY(), 960.f);
    // The middle may stray by 15 % of each side, 81 points across and 144 up, because a single
    // pose need not sit in the middle of the area the whole animation covers.
    EXPECT_NEAR(box.getMidX(), 270.f, 0.15f * 540.f);
    EXPECT_NEAR(box.getMidY(), 480.f, 0.15f * 960.f);
    const eng::Color4B centre = stage.pixelAt(box.getMidX(), box.getMidY());
    // One channel that differs from the background's 2, 50, 52 is enough to show that something
    // was drawn at the middle of the box.
    EXPECT_FALSE(centre.r == 2 && centre.g == 50 && centre.b == 52) << "nothing drawn over the background";
}

TEST(SkeletonViewer, ANamedAnimationPlaysAndBadRequestsSayWhy) {
    Stage stage{{540.f, 960.f}, "M"};
    host::Options o;
    o.skeletonJson = kAnimations + "player.json";
    o.skeletonAtlas = kAnimations + "0.5/player.atlas";
    o.skeletonAnimation = "kick";
    std::string error;
    eng::Scene* scene = host::createSkeletonScene(o, error);
    ASSERT_NE(scene, nullptr) << error;
    stage.run(scene);
    EXPECT_EQ(skeletonOf(scene)->getCurrent(0)->animation->name, "kick");

    struct Case {
        std::string json, atlas, animation;
        const char* message;
    };
    // The last case hands the atlas over as the skeleton: the file exists and can be read, so the
    // refusal has to come from its contents and not from opening it.
    const Case cases[] = {
        {kAnimations + "player.json", kAnimations + "0.5/player.atlas", "moonwalk",
         "no animation 'moonwalk'"},
        {kAnimations + "missing.json", kAnimations + "0.5/player.atlas", "", "cannot read the skeleton file"},
        {kAnimations + "player.json", kAnimations + "missing.atlas", "", "cannot read the atlas file"},
        {kAnimations + "0.5/player.atlas", kAnimations + "0.5/player.atlas", "", "cannot show"},
    };
    // The options and the error string are reused from the successful run, so each round sets all
    // three fields it varies and the viewer has to put its own reason in the string.
    for (const auto& c : cases) {
        o.skeletonJson = c.json;
        o.skeletonAtlas = c.atlas;
        o.skeletonAnimation = c.animation;
        EXPECT_EQ(host::createSkeletonScene(o, error), nullptr) << c.message;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

// Both animations carry the rig far from its setup pose at the origin, so a fit made from the
// setup pose would leave the box off the screen. "far" tests a constant offset and "sweep" a range
// of positions.
TEST(SkeletonViewer, TheFitCoversEveryPoseOfTheAnimationNotTheSetupPose) {
    Stage stage{{540.f, 960.f}, "M"};
    const std::string folder = stage.writablePath() + "rig/";
    writeExport(folder);
    for (const char* animation : {"far", "sweep"}) {
        std::string error;
        eng::Scene* scene = host::createSkeletonScene(viewerOptions(folder, animation), error);
        ASSERT_NE(scene, nullptr) << error;
        stage.run(scene);
        skel::SkeletonAnimation* node = skeletonOf(scene);
        float widest = 0.f;
        // At 60 steps a second, 70 frames go a little past the one-second sweep, so both ends and
        // the wrap to the start are checked.
        for (int frame = 0; frame < 70; ++frame) {
            stage.step();
            const eng::Rect box = node->getBoundingBox();
            EXPECT_TRUE(inside(box, 540.f, 960.f))
                << animation << " frame " << frame << " x " << box.getMinX() << ".." << box.getMaxX();
            // Keeps the widest single pose, not the width of the whole path travelled.
            widest = std::max(widest, box.getMaxX() - box.getMinX());
        }
        // Fitted to what the animation shows: the held pose fills 80 % of the width.
        if (std::string(animation) == "far") {
            // The held pose is 55 units wide and should come out at 0.8 x 540 = 432 points.
            // "sweep" is left out because its room is shared by all its positions, so one pose is
            // much narrower.
            EXPECT_NEAR(widest, 0.8f * 540.f, 1.f);
        }
    }
}

TEST(SkeletonViewer, TheFirstFrameIsTheStartOfTheLoopInTheNamedSkin) {
    Stage stage{{540.f, 960.f}, "M"};
    const std::string folder = stage.writablePath() + "rig/";
    writeExport(folder);
    std::string error;
    eng::Scene* scene = host::createSkeletonScene(viewerOptions(folder, "wave", "away"), error);
    ASSERT_NE(scene, nullptr) << error;
    // What the file holds is listed as it loads.
    EXPECT_TRUE(stage.logContains("HOST :: Skins: default, away"));
    // The names appear in the order the export lists them.
    EXPECT_TRUE(stage.logContains("HOST :: Animations: far, sweep, wave"));
    stage.run(scene);
    stage.step();
    skel::SkeletonAnimation* node = skeletonOf(scene);
    // Measuring the fit ran through the whole loop, to the key that hides the hand; none of it
    // is left on the skeleton shown.
    EXPECT_NEAR(node->getCurrent(0)->trackTime, 1.f / 60.f, 1e-4);
    // A previous entry still mixing in would mean that the pass made for measuring was blending
    // into the shown animation.
    EXPECT_EQ(node->getCurrent(0)->mixingFrom, nullptr);
    // The hand is removed at the key at time 1, so a null here would be the end of the loop
    // showing through.
    ASSERT_NE(node->findSlot("hand")->attachment, nullptr);
    // The arm turns 90 degrees in one second, so one step of 1/60 second brings it to 90 / 60 =
    // 1.5 degrees.
    EXPECT_NEAR(node->findBone("arm")->getRotation(), 1.5f, 0.01f);
    // The skin's own attachment shows without a setup-pose call.
    ASSERT_NE(node->findSlot("badge")->attachment, nullptr);

    // The files and the animation are good, so the unknown skin alone causes the refusal, and the
    // message must list the skins that can be asked for.
    host::Options bad = viewerOptions(folder, "wave", "home");
    EXPECT_EQ(host::createSkeletonScene(bad, error), nullptr);
    EXPECT_NE(error.find("no skin 'home'"), std::string::npos) << error;
    EXPECT_NE(error.find("it has default, away"), std::string::npos) << error;
}

TEST(SkeletonViewer, TheCommandLineTakesASkinAndTheRunSaysOnlyWhatIsTrue) {
    auto parsed = host::parseOptions({"--view-skeleton", "a.json", "a.atlas", "wave", "--skin", "away"});
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    EXPECT_EQ(parsed.options.skeletonAnimation, "wave");
    EXPECT_EQ(parsed.options.skeletonSkin, "away");
    // A skin without a skeleton to view is an error, not an option silently ignored.
    EXPECT_NE(host::parseOptions({"--skin", "away"}).error.find("--skin needs --view-skeleton"),
              std::string::npos);
    // Here --skin is the last argument, so nothing is left to serve as its value.
    EXPECT_NE(
        host::parseOptions({"--view-skeleton", "a.json", "a.atlas", "--skin"}).error.find("needs a value"),
        std::string::npos);

    // The built viewer, as an artist runs it: no saves, so no line about where they go.
    const std::string folder =
        (fs::temp_directory_path() / ("gp_viewer_" + std::to_string(::getpid()))).string() + "/";
    // The process id in the folder name keeps test processes running at the same time out of each
    // other's files.
    writeExport(folder);
    // The length is given because the bytes contain a zero, at which a plain C string would end: 7
    // bytes and the 6 characters of "4.2.11" make 13. The literal is split so that the hex escape
    // before the 4 does not take it in as another digit.
    std::ofstream(folder + "rig.skel", std::ios::binary) << std::string(
        "\x8d\x12\x7f\x2a\x01\0\x06"
        "4.2.11",
        13);
    // Runs the built host through the shell and returns its output, with the error stream merged
    // in so that messages on either one can be searched. The caller quotes its own paths inside
    // args.
    auto run = [&](const std::string& args, int& status) {
        const std::string command =
            "'" + std::string(GP_BINARY_DIR) + "/host/gridiron' --headless --frames 2 " + args + " 2>&1";
        std::string out;
        FILE* pipe = popen(command.c_str(), "r");
        char buffer[4096];
        size_t n;
        while (pipe && (n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
        // The output has been read to its end before pclose waits for the child and hands over its
        // exit code. If the pipe never opened, the status is -1, which matches neither expected
        // code.
        status = pipe ? WEXITSTATUS(pclose(pipe)) : -1;
        return out;
    };
    int status = -1;
    std::string out = run("--view-skeleton '" + folder + "rig.json' '" + folder +
                              "rig.atlas' wave --skin away "
                              "--screenshot '" +
                              folder + "shot.png'",
                          status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_NE(out.find("HOST :: Skins: default, away"), std::string::npos) << out;
    EXPECT_EQ(out.find("saves in"), std::string::npos) << out;
    EXPECT_TRUE(fs::exists(folder + "shot.png"));
    // The atlas is the good one, so only the skeleton's binary format can make this run fail.
    out = run("--view-skeleton '" + folder + "rig.skel' '" + folder + "rig.atlas'", status);
    EXPECT_EQ(status, 1) << out;
    EXPECT_NE(out.find("binary .skel exports are not read; export the skeleton as JSON"), std::string::npos)
        << out;
    std::error_code ec;
    // The error_code form does not throw, so a failed clean-up cannot fail the test.
    fs::remove_all(folder, ec);
}

TEST(SkeletonViewer, TheCaptionShowsTheNamesExactlyAsTyped) {
    Stage stage{{540.f, 960.f}, "M"};
    host::Options o;
    o.skeletonJson = kAnimations + "player.json";
    o.skeletonAtlas = kAnimations + "0.5/player.atlas";
    o.skeletonAnimation = "idle_with_ball_0";
    std::string error;
    eng::Scene* scene = host::createSkeletonScene(o, error);
    ASSERT_NE(scene, nullptr) << error;
    stage.run(scene);
    eng::Label* caption = captionOf(scene);
    ASSERT_NE(caption, nullptr);
    // The caption is the file name without its folder, two spaces, then the animation name.
    EXPECT_EQ(caption->getString(), "player.json  idle_with_ball_0");

    // The underscores are drawn: the caption's lowest band holds more gold than the same caption
    // with spaces in their place (only the descenders of "player.json" are there then).
    const eng::Rect box = caption->getBoundingBox();
    // The box's origin is its bottom left, so this is the lowest 35 % of the caption. It is
    // measured once and used for both pictures, so the two counts cover the same area.
    const eng::Rect band(box.getMinX(), box.getMinY(), box.size.width, box.size.height * 0.35f);
    const int withUnderscores = goldPixelsIn(stage.screenshot(stage.writablePath() + "a.png"), band);
    caption->setString("player.json  idle with ball 0");
    const int withSpaces = goldPixelsIn(stage.screenshot(stage.writablePath() + "b.png"), band);
    // The margin of 20 pixels keeps small differences in smoothing from passing for the three
    // underscores.
    EXPECT_GT(withUnderscores, withSpaces + 20) << withUnderscores << " against " << withSpaces;
}
