// What real editor exports rely on beyond the basics: sequence attachments, timelines before
// their first key, durations that count every timeline, binary exports, skin bones and switching
// skins. Small hand-made exports, in both dialects wherever the two write things differently.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "skeleton/animation_state.h"
#include "skeleton/atlas.h"
#include "skeleton/page_texture.h"
#include "skeleton/skeleton.h"
#include "skeleton/skeleton_json.h"
#include "skeleton_fixture.h"

namespace {

// The position in this list sets a region's place on the page: flash01 is at index 4, so its x is
// 32. Ten regions take 80 of the 128 pixels; past sixteen they would run off the page and be left
// out at load.
const char* kRegions[] = {"box",     "head",    "fist_open", "fist_closed", "flash01",
                          "flash02", "flash03", "cape",      "body_red",    "body_blue"};

// Every region 8 x 8 in a row, in the atlas layout of the editor's era.
std::string atlasText(bool newLayout) {
    // The two headers differ as the layouts do: the older one opens with a blank line and has a
    // format line.
    std::string text = newLayout ? "page.png\nsize:128,8\n" : "\npage.png\nsize: 128,8\nformat: RGBA8888\n";
    int x = 0;
    for (const char* name : kRegions) {
        const std::string at = std::to_string(x);
        text += std::string(name) + "\n";
        text += newLayout
                    ? "bounds:" + at + ",0,8,8\n"
                    : "  rotate: false\n  xy: " + at + ", 0\n  size: 8, 8\n  orig: 8, 8\n  offset: 0, 0\n";
        x += 8;
    }
    return text;
}

// Replaces every occurrence of key. The search resumes behind the inserted value, so a value that
// contains the key is not expanded again. The key must not be empty, or the loop would never end.
std::string replaced(std::string s, const std::string& key, const std::string& value) {
    for (size_t at = s.find(key); at != std::string::npos; at = s.find(key, at + value.size()))
        s.replace(at, key.size(), value);
    return s;
}

// `json` with VERSION filled in, against the atlas layout of that version.
std::shared_ptr<skel::SkeletonData> load(const std::string& json, const std::string& version) {
    // The first character of the version picks the atlas layout: "4.2.11" gets bounds lines,
    // "3.8.99" the xy and size lines. JSON without the word VERSION passes through unchanged, so
    // its own version has to agree with the argument.
    return skel::SkeletonJson::parse(replaced(json, "VERSION", version),
                                     skel::Atlas::parse(atlasText(version[0] == '4'), "page.atlas"), 1.f,
                                     "export.json");
}

// A skeleton with its animation state, ready to be stepped. Members are initialised in the order
// they are declared, and d is moved into data first; the others read the member data, so it has to
// stay declared ahead of them.
struct Player {
    explicit Player(std::shared_ptr<skel::SkeletonData> d)
        : data(std::move(d)),
          sk(data),
          stateData(std::make_shared<skel::AnimationStateData>(data)),
          state(stateData) {
        // The listener holds this, so a Player must stay where it was built; a copy would still
        // count into the old object.
        state.setCompleteListener([this](int, int) { ++completions; });
    }
    // One frame: advance the clock, write the pose into the bones and slots, then work out the
    // world transforms from it. Bounds read after a step therefore belong to the new pose.
    void step(float dt) {
        state.update(dt);
        state.apply(sk);
        sk.updateWorldTransform();
    }
    // The result of findSlot is dereferenced unchecked, so the name must be a slot of the export.
    const skel::Slot& slot(const char* name) { return *sk.findSlot(name); }
    // Gives the name of the atlas region on show, not of the attachment. The two can differ: an
    // attachment "body" with the path body_red reads as "body_red". An empty slot gives "(none)".
    std::string shown(const char* slotName) {
        const skel::Slot& s = slot(slotName);
        return s.attachment ? s.getFrame().region->name : "(none)";
    }

    std::shared_ptr<skel::SkeletonData> data;
    skel::Skeleton sk;
    std::shared_ptr<skel::AnimationStateData> stateData;
    skel::AnimationState state;
    int completions = 0;
};

// A muzzle flash of three frames (flash01..03), its setup pose on the second.
std::string sequenceExport(const std::string& animations, int count = 3) {
    // Start 1, two digits and count 3 name the regions flash01 to flash03. The setup index counts
    // from zero, so 1 means flash02. A count of 4 also asks for flash04, which the atlas lacks.
    // The animations argument is a comma-separated run of members without outer braces.
    return R"({"skeleton": {"spine": "4.1.24"}, "bones": [{"name": "root"}],
      "slots": [{"name": "muzzle", "bone": "root", "attachment": "flash"},
                {"name": "body", "bone": "root", "attachment": "box"}],
      "skins": [{"name": "default", "attachments": {
        "muzzle": {"flash": {"width": 8, "height": 8,
                             "sequence": {"count": )" +
           std::to_string(count) + R"(, "start": 1, "digits": 2, "setup": 1}}},
        "body": {"box": {"width": 8, "height": 8}}}}],
      "animations": {)" +
           animations + "}}";
}

// One second long (a bone key at 1 s), the sequence keyed as given.
std::string sequenceAnimation(const std::string& name, const std::string& keys) {
    // The bone key sets the length. A lone sequence key at 0 would leave nothing to play through,
    // while the samples below run to 0.65 s and must not meet the loop's wrap at 1 s.
    return "\"" + name + R"(": {"bones": {"root": {"translate": [{"time": 1}]}},
             "attachments": {"default": {"muzzle": {"flash": {"sequence": [)" +
           keys + "]}}}}}";
}

}  // namespace

TEST(SequenceAttachments, SetupShowsItsFrameAndKeysPlayTheFramesInTheirModes) {
    struct Mode {
        const char* mode;
        // These numbers are the ones in the region names and start at 1, whereas the index in a
        // sequence key starts at 0.
        std::vector<int> frames;  // at 0.05 s, then every 0.1 s (one frame each)
    };
    // Seven samples show what follows the last frame. "once" stays on 3, "loop" goes back to 1,
    // and "pingpong" turns round without repeating an end frame, so its pattern comes back after
    // four: 1, 2, 3, 2, then 1 again.
    const Mode modes[] = {
        {"once", {1, 2, 3, 3, 3, 3, 3}},        {"loop", {1, 2, 3, 1, 2, 3, 1}},
        {"pingpong", {1, 2, 3, 2, 1, 2, 3}},    {"onceReverse", {3, 2, 1, 1, 1, 1, 1}},
        {"loopReverse", {3, 2, 1, 3, 2, 1, 3}}, {"pingpongReverse", {3, 2, 1, 2, 3, 2, 1}},
        {"hold", {3, 3, 3, 3, 3, 3, 3}},
    };
    // "still" keys only the body slot, so switching to it leaves nothing that drives the muzzle.
    std::string animations = sequenceAnimation("late", R"({"time": 0.3, "mode": "loop", "delay": 0.1})") +
                             R"(, "still": {"slots": {"body": {"alpha": [{"value": 1}]}}})";
    for (const Mode& m : modes) {
        // "hold" never advances, so it starts on index 2, flash03. That tells it apart both from
        // the setup frame flash02 and from a start at index 0.
        const std::string index = std::string(m.mode) == "hold" ? "2" : "0";
        animations += ", " + sequenceAnimation(m.mode, R"({"mode": ")" + std::string(m.mode) +
                                                           R"(", "index": )" + index + R"(, "delay": 0.1})");
    }
    skeltest::LogCapture log;
    auto data = skel::SkeletonJson::parse(sequenceExport(animations),
                                          skel::Atlas::parse(atlasText(true), "a"), 1.f, "flash.json");
    ASSERT_TRUE(data);
    // The streamed message is evaluated only when the check fails, and then there is a line for
    // front() to return.
    EXPECT_TRUE(log.lines.empty()) << log.lines.front();
    {
        Player p(data);
        EXPECT_EQ(p.shown("muzzle"), "flash02");  // the setup frame
    }
    for (const Mode& m : modes) {
        Player p(data);
        p.state.setAnimation(0, m.mode, true);
        // The half-frame offset puts each sample in the middle of a frame, at 0.05, 0.15, 0.25 s
        // and so on, where float rounding cannot tip it into the next one.
        p.step(0.05f);
        for (size_t i = 0; i < m.frames.size(); ++i) {
            EXPECT_EQ(p.shown("muzzle"), "flash0" + std::to_string(m.frames[i]))
                << m.mode << " at step " << i;
            p.step(0.1f);
        }
    }
    // Before its first key the setup frame shows; an animation that keys nothing of it hands it back.
    Player p(data);
    // The steps bring the clock to 0.1, 0.35, 0.45 and 0.55 s. The key is at 0.3 s, so the first
    // sample still shows the setup frame and the others are 0.05, 0.15 and 0.25 s into the
    // sequence: flash01, flash02, flash03.
    p.state.setAnimation(0, "late", false);
    p.step(0.1f);
    EXPECT_EQ(p.shown("muzzle"), "flash02");
    p.step(0.25f);
    EXPECT_EQ(p.shown("muzzle"), "flash01");
    p.step(0.1f);
    EXPECT_EQ(p.shown("muzzle"), "flash02");
    p.step(0.1f);
    EXPECT_EQ(p.shown("muzzle"), "flash03");
    p.state.setAnimation(0, "still", true);
    // With no mix set for this pair the change is immediate, so a step of zero is enough to hand
    // the muzzle back to its setup frame.
    p.step(0.f);
    EXPECT_EQ(p.shown("muzzle"), "flash02");
}

// One absent region must not cost the whole skeleton. The attachment is dropped with a log line,
// the body next to it still draws, and keys that refer to the dropped attachment do nothing.
TEST(SequenceAttachments, AMissingRegionSkipsOnlyThatAttachmentWithOneLine) {
    struct Case {
        const char* what;
        std::string json;
        const char* version;
        // Skin, slot and attachment, then the absent region in brackets, so the line leads
        // straight to the spot in the export.
        const char* named;  // in the log line
    };
    const Case cases[] = {
        // flash04 is not in the atlas; its keys go with it.
        {"4.x sequence frame",
         sequenceExport(sequenceAnimation("fire", R"({"mode": "loop", "delay": 0.1})"), 4), "4.1.24",
         "default/muzzle/flash (flash04)"},
        {"3.8 region", R"({"skeleton": {"spine": "VERSION"}, "bones": [{"name": "root"}],
           "slots": [{"name": "muzzle", "bone": "root", "attachment": "flash"},
                     {"name": "body", "bone": "root", "attachment": "box"}],
           "skins": [{"name": "default", "attachments": {
             "muzzle": {"flash": {"path": "nowhere", "width": 8, "height": 8}},
             "body": {"box": {"width": 8, "height": 8}}}}],
           "animations": {"fire": {"slots": {"muzzle": {"attachment": [{"time": 0.1, "name": "flash"}]}}}}})",
         "3.8.99", "default/muzzle/flash (nowhere)"},
    };
    for (const Case& c : cases) {
        skeltest::LogCapture log;
        auto data = load(c.json, c.version);
        ASSERT_TRUE(data) << c.what;
        // Exactly one line: neither the frames that were found nor the animation keys for the
        // dropped attachment add another.
        ASSERT_EQ(log.lines.size(), 1u) << c.what;
        EXPECT_NE(log.lines[0].find(c.named), std::string::npos) << log.lines[0];
        EXPECT_NE(log.lines[0].find("export.json"), std::string::npos) << log.lines[0];
        Player p(data);
        EXPECT_EQ(p.slot("muzzle").attachment, nullptr) << c.what;
        EXPECT_EQ(p.shown("body"), "box") << c.what;
        p.state.setAnimation(0, "fire", true);
        // 0.2 s is past the 3.8 attachment key at 0.1 s, so that key has had its chance to put
        // "flash" back.
        p.step(0.2f);
        EXPECT_EQ(p.slot("muzzle").attachment, nullptr) << c.what;
    }
}

namespace {

// The same keys in the spelling of each export version. The fields are bare JSON members without a
// trailing comma, pasted over upper-case placeholders in the test exports.
struct Dialect {
    const char* version;
    const char* rotate;  // a rotate key of 90 degrees at 0.5 s
    const char* fade;    // a colour key at 0.37 s that hides the slot
    const char* aim;     // a rotate key of 60 degrees at 0
};

// 3.8 writes a rotate key as "angle" and hides a slot through the last two digits of a full
// colour; 4.x writes "value" and has a separate alpha timeline.
const Dialect kDialects[] = {
    {"3.8.99", R"("rotate": [{"time": 0.5, "angle": 90}])",
     R"("color": [{"time": 0.37, "color": "ffffff00"}])", R"("rotate": [{"angle": 60}])"},
    {"4.2.11", R"("rotate": [{"time": 0.5, "value": 90}])", R"("alpha": [{"time": 0.37, "value": 0}])",
     R"("rotate": [{"value": 60}])"},
};

}  // namespace

// The first key of a timeline need not be at 0. Until the clock reaches it the property must sit
// at its setup value, neither taking the key's value early nor keeping what the last loop left
// behind.
TEST(FirstKey, BeforeATimelinesFirstKeyThePropertyIsAtItsSetupValue) {
    for (const Dialect& d : kDialects) {
        const std::string json = std::string(R"({"skeleton": {"spine": "VERSION"},
          "bones": [{"name": "gun", "rotation": 10}],
          "slots": [{"name": "muzzle", "bone": "gun", "attachment": "box", "color": "ffffffff"}],
          "skins": [{"name": "default", "attachments": {"muzzle": {"box": {"width": 8, "height": 8}}}}],
          "animations": {
            "shot": {"bones": {"gun": {ROTATE, "translate": [{"time": 1}]}}, "slots": {"muzzle": {FADE}}},
            "aim": {"bones": {"gun": {AIM}}}}})");
        // The search is case-sensitive, so ROTATE and AIM leave the JSON's own "rotation" and
        // "aim" alone. VERSION is filled in afterwards by load().
        auto data = load(replaced(replaced(replaced(json, "ROTATE", d.rotate), "FADE", d.fade), "AIM", d.aim),
                         d.version);
        ASSERT_TRUE(data) << d.version;
        Player p(data);
        p.state.setAnimation(0, "shot", true);
        struct Sample {
            float step, rotation, alpha;
        };
        // The flash shows until its key fades it; the gun turns only from its key at 0.5 s; the
        // second loop starts from the setup pose again.
        const Sample samples[] = {
            {0.2f, 10.f, 1.f}, {0.2f, 10.f, 0.f}, {0.2f, 100.f, 0.f}, {0.6f, 10.f, 1.f}};
        // The clock reads 0.2, 0.4, 0.6 and 1.2 s. At 0.4 the fade key at 0.37 has passed; at 0.6
        // the gun has turned to 10 + 90 = 100 degrees. The translate key makes the loop 1 s long,
        // so 1.2 is 0.2 into the second round, before both keys.
        for (const Sample& s : samples) {
            p.step(s.step);
            EXPECT_NEAR(p.sk.findBone("gun")->getRotation(), s.rotation, 1e-4) << d.version;
            EXPECT_NEAR(p.slot("muzzle").color.a, s.alpha, 1e-4) << d.version;
        }
        // Mixing in before its first key, the gun goes from the old pose toward the setup pose.
        p.stateData->setMix("aim", "shot", 0.2f);
        // The mix was set for "aim" to "shot" only, so this change the other way is immediate and
        // the gun stands at 10 + 60 = 70 degrees.
        p.state.setAnimation(0, "aim", true);
        p.step(0.1f);
        EXPECT_NEAR(p.sk.findBone("gun")->getRotation(), 70.f, 1e-4) << d.version;
        p.state.setAnimation(0, "shot", false);
        // Half of the 0.2 s mix: the gun is midway between 70 and the setup 10, at 40. Heading for
        // the first key's 100 degrees instead would give 85.
        p.step(0.1f);
        EXPECT_NEAR(p.sk.findBone("gun")->getRotation(), 40.f, 1e-3) << d.version;
    }
}

// Attachments cannot be blended, so this checks the moments at which they switch: before the first
// key, after a loop wraps, and when the animation that hid the head is replaced with or without a
// crossfade.
TEST(FirstKey, AttachmentsAreAtTheSetupPoseBeforeTheFirstKeyAndAfterTheAnimationKeyingThemIsGone) {
    for (const Dialect& d : kDialects) {
        const std::string json = std::string(R"({"skeleton": {"spine": "VERSION"},
          "bones": [{"name": "root"}, {"name": "arm", "parent": "root"}],
          "slots": [{"name": "hand", "bone": "arm", "attachment": "fist_open"},
                    {"name": "head", "bone": "root", "attachment": "head"}],
          "skins": [{"name": "default", "attachments": {
            "hand": {"fist_open": {"width": 8, "height": 8}, "fist_closed": {"width": 8, "height": 8}},
            "head": {"head": {"width": 8, "height": 8}}}}],
          "animations": {
            "punch": {"bones": {"arm": {ROTATE}},
                      "slots": {"hand": {"attachment": [{"time": 0.2, "name": "fist_closed"}]}}},
            "duck": {"bones": {"arm": {ROTATE}}, "slots": {"head": {"attachment": [{"name": null}]}}},
            "stand": {"bones": {"arm": {ROTATE}}, "slots": {"head": {"attachment": [{"time": 0.23, "name": "head"}]}}},
            "idle": {"bones": {"arm": {ROTATE}}}}})");
        auto data = load(replaced(json, "ROTATE", d.rotate), d.version);
        ASSERT_TRUE(data) << d.version;
        Player p(data);
        p.state.setAnimation(0, "punch", true);  // 0.5 s long, the fist closes at 0.2 s
        const std::pair<float, const char*> fists[] = {
            {0.1f, "fist_open"}, {0.2f, "fist_closed"}, {0.3f, "fist_open"}, {0.2f, "fist_closed"}};
        // The clock reads 0.1, 0.3, 0.6 and 0.8 s. The animation is 0.5 s long, so the last two
        // are 0.1 and 0.3 s into the second loop, and the fist has to open again before its key.
        for (const auto& [dt, fist] : fists) {
            p.step(dt);
            EXPECT_EQ(p.shown("hand"), fist) << d.version << " at " << p.state.getCurrent(0)->trackTime;
        }
        // The animation to change to, the crossfade in seconds, and how far to step before the
        // head is checked.
        struct Switch {
            const char* to;
            float mix;
            float after;
        };
        // Ducked (head hidden), then another animation: the head is back at once, or when the
        // crossfade ends; the one that keys the head only later shows the setup head until then.
        const Switch switches[] = {{"stand", 0.f, 0.1f}, {"idle", 0.f, 0.f}, {"idle", 0.2f, 0.25f}};
        // "stand" is sampled at 0.1 s, ahead of its own head key at 0.23 s, so the head can only
        // come from the setup pose. The last row steps 0.25 s to get past its 0.2 s crossfade.
        for (const Switch& s : switches) {
            p.state.setAnimation(0, "duck", true);
            p.step(0.3f);
            EXPECT_EQ(p.shown("head"), "(none)") << d.version;
            // Set again in each round because "idle" appears twice: the second time its mix of 0.2
            // replaces the 0 from the round before. No mix is set toward "duck", so ducking takes
            // effect at once.
            p.stateData->setMix("duck", s.to, s.mix);
            p.state.setAnimation(0, s.to, true);
            p.step(s.after);
            EXPECT_EQ(p.shown("head"), "head") << d.version << " " << s.to << " mix " << s.mix;
        }
    }
}

// A loop has to last as long as the editor says, even when the timeline that ends last is of a
// kind the runtime doesn't apply. Otherwise the animation would wrap early and drift from its
// design.
TEST(Durations, CountEveryTimelineIncludingTheKindsThatAreSkipped) {
    struct Case {
        const char* version;
        // Pasted in after the bones part. Its last key has to lie beyond 0.6 s, or the first step
        // below would already complete the loop.
        const char* section;  // one more part of an animation that otherwise ends at 0.5 s
        float duration;
    };
    const Case cases[] = {
        {"3.8.99", R"("drawOrder": [{"time": 1.5, "offsets": [{"slot": "s", "offset": 0}]}])", 1.5f},
        {"3.8.99", R"("deform": {"default": {"s": {"box": [{"time": 2, "vertices": [0, 0]}]}}})", 2.f},
        {"3.8.99", R"("ik": {"leg": [{"time": 1.1, "mix": 0}]})", 1.1f},
        {"3.8.99", R"("events": [{"time": 0.9, "name": "tick"}])", 0.9f},
        {"4.2.11", R"("attachments": {"default": {"s": {"box": {"deform": [{"time": 1.25}]}}}})", 1.25f},
        {"4.2.11", R"("slots": {"s": {"rgba2": [{"time": 1.75, "light": "ffffffff", "dark": "000000"}]}})",
         1.75f},
        {"4.2.11", R"("draworder": [{"time": 0.75}])", 0.75f},
        {"4.2.11", R"("physics": {"": [{"time": 1.4, "mix": 0}]})", 1.4f},
    };
    for (const Case& c : cases) {
        const std::string json = std::string(R"({"skeleton": {"spine": "VERSION"},
          "bones": [{"name": "b"}], "slots": [{"name": "s", "bone": "b", "attachment": "box"}],
          "skins": [{"name": "default", "attachments": {"s": {"box": {"width": 8, "height": 8}}}}],
          "events": {"tick": {}},
          "animations": {"a": {"bones": {"b": {"translate": [{}, {"time": 0.5, "x": 4}]}}, SECTION}}})");
        skeltest::LogCapture log;
        auto data = load(replaced(json, "SECTION", c.section), c.version);
        ASSERT_TRUE(data) << c.section;
        EXPECT_FLOAT_EQ(data->animations[0].duration, c.duration) << c.section;
        // The loop wraps, and completes, at the longest timeline, not at the last applied key.
        Player p(data);
        p.state.setAnimation(0, "a", true);
        // 0.6 s is past the last bone key at 0.5 s but short of each duration in the table. A loop
        // that counted only the bone keys would have completed here; instead x holds its last
        // value, 4.
        p.step(0.6f);
        EXPECT_EQ(p.completions, 0) << c.section;
        EXPECT_NEAR(p.sk.findBone("b")->getX(), 4.f, 1e-4) << c.section;
        // Brings the clock to 0.01 s past the end, so rounding cannot leave it just short. For a
        // duration of 0.75 the step is 0.16 and the clock reaches 0.76, which gives one
        // completion.
        p.step(c.duration - 0.6f + 0.01f);
        EXPECT_EQ(p.completions, 1) << c.section;
    }
}

// Input that doesn't begin as a JSON object gets one message saying what to do, in place of a
// parser error about some odd byte.
TEST(BinaryExports, AreRefusedWithAPlainMessageAndJsonStillLoads) {
    // The lengths are given because a string built from a plain literal would stop at the first
    // zero byte. The first literal is split before "4.1.24" because a hex escape takes in all hex
    // digits that follow, so \x06 would swallow the 4.
    const std::string binary[] = {
        std::string("\x8d\x12\x7f\x2a\x01\x00\x00\x00\x06"
                    "4.1.24\x00\x00\x42\xc8",
                    19),
        std::string("\0\0\0\0", 4),
        "",
        "   skeleton",
    };
    // Binary data, nothing at all and plain words all get the same line, with the file name put
    // in.
    for (const std::string& bytes : binary) {
        skeltest::LogCapture log;
        EXPECT_EQ(
            skel::SkeletonJson::parse(bytes, skel::Atlas::parse(skeltest::kAtlas, "a"), 1.f, "hero.skel"),
            nullptr);
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_EQ(
            log.lines[0],
            "SKELETON :: Load failed for file hero.skel: not a JSON skeleton (binary .skel exports are not "
            "read; export the skeleton as JSON).");
    }
    // White space and a byte-order mark before the '{' are still JSON.
    skeltest::LogCapture log;
    EXPECT_TRUE(skeltest::load("\xEF\xBB\xBF \n\t{\"bones\": [{\"name\": \"root\"}]}"));
    EXPECT_TRUE(log.lines.empty());
}

// Covers the two halves of handling such pages: the pma mark is read for each page on its own, off
// where the line is absent, and unpremultiply turns a stored channel back into a straight one.
TEST(PremultipliedPages, AreMarkedByTheAtlasAndDividedBackToStraightAlpha) {
    auto atlas = skel::Atlas::parse(
        "a.png\nsize:8,8\npma:true\nr\nbounds:0,0,8,8\n\nb.png\nsize:8,8\nr2\n"
        "bounds:0,0,8,8\n",
        "two.atlas");
    ASSERT_TRUE(atlas);
    EXPECT_TRUE(atlas->getPages()[0].pma);
    EXPECT_FALSE(atlas->getPages()[1].pma);
    struct Case {
        int channel, alpha, straight;
    };
    // The result is channel * 255 / alpha, rounded: 64 over 128 is 127.5 and becomes 128, 1 over 3
    // becomes 85. Alpha 0 gives 0 with no division by zero, and a channel above its alpha, such as
    // 200 over 100, stops at 255.
    const Case cases[] = {{128, 128, 255}, {64, 128, 128},  {0, 0, 0},
                          {255, 255, 255}, {200, 100, 255}, {1, 3, 85}};
    for (const Case& c : cases) {
        // The cast to int makes a failure print a number; a uint8_t would be printed as a
        // character.
        EXPECT_EQ(int(skel::unpremultiply(uint8_t(c.channel), uint8_t(c.alpha))), c.straight)
            << c.channel << "/" << c.alpha;
    }
}

namespace {

// A cape on a bone only the "hero" skin brings, with a tip bone under it; "hero" also lists a
// constraint we do not apply.
const char* kCape = R"({"skeleton": {"spine": "VERSION"},
  "bones": [{"name": "root"}, {"name": "cape", "parent": "root", "x": 20, "skin": true},
            {"name": "tip", "parent": "cape", "x": 10}],
  "slots": [{"name": "body", "bone": "root", "attachment": "box"},
            {"name": "cape", "bone": "cape", "attachment": "cape"},
            {"name": "tip", "bone": "tip", "attachment": "box"}],
  "ik": [{"name": "flutter", "skin": true, "bones": ["cape"], "target": "root"}],
  "skins": [
    {"name": "default", "attachments": {"body": {"box": {"width": 8, "height": 8}},
                                        "cape": {"cape": {"width": 8, "height": 8}},
                                        "tip": {"box": {"width": 8, "height": 8}}}},
    {"name": "hero", "bones": ["cape"], "ik": ["flutter"]},
    {"name": "plain"}]})";

}  // namespace

// A bone marked "skin" takes part only while the current skin lists it, and the bones below it go
// with it. The constraint listed by "hero" is reported by name at load and the skeleton still
// loads.
TEST(SkinBones, BonesMarkedSkinFollowTheCurrentSkinsListAndWhatIsSkippedIsNamed) {
    for (const char* version : {"3.8.99", "4.2.11"}) {
        skeltest::LogCapture log;
        auto data = load(kCape, version);
        ASSERT_TRUE(data) << version;
        ASSERT_EQ(log.lines.size(), 1u) << version;
        EXPECT_NE(log.lines[0].find("ik constraints of skin hero"), std::string::npos) << log.lines[0];
        Player p(data);
        struct Step {
            const char* skin;  // null: as loaded
            bool active;
            float right;  // right edge of the drawn box
        };
        // The boxes are 8 wide and centred on their bones. With the cape off only the body counts,
        // with its right edge at 4. With "hero" the tip sits at 20 + 10 = 30 and its box ends at
        // 34. "plain" lists no bones, so the cape goes off again.
        const Step steps[] = {{nullptr, false, 4.f}, {"hero", true, 34.f}, {"plain", false, 4.f}};
        for (const Step& s : steps) {
            if (s.skin) {
                ASSERT_TRUE(p.sk.setSkin(s.skin));
            }
            // No animation is set; the step is here for its world transform update, so that the
            // bounds below are read from the new skin's bones.
            p.step(0.f);
            EXPECT_EQ(p.sk.findBone("cape")->isActive(), s.active)
                << version << " " << (s.skin ? s.skin : "");
            // The tip has no skin mark and no skin lists it, so its state comes from its parent
            // alone.
            EXPECT_EQ(p.sk.findBone("tip")->isActive(), s.active) << version;  // under the cape bone
            EXPECT_TRUE(p.sk.findBone("root")->isActive());
            const skel::Bounds b = p.sk.getBounds();
            EXPECT_NEAR(b.x + b.width, s.right, 1e-4) << version << " " << (s.skin ? s.skin : "");
        }
    }
}

// Changing clothes while a character is on screen: setSkin by itself has to refresh the slots,
// without a call that would also undo what an animation or the game has put in them.
TEST(SetSkin, AttachesTheNewSkinsAttachmentsWithoutASetupPoseCall) {
    const char* json = R"({"skeleton": {"spine": "VERSION"}, "bones": [{"name": "root"}],
      "slots": [{"name": "body", "bone": "root", "attachment": "body"},
                {"name": "head", "bone": "root", "attachment": "head"},
                {"name": "hat", "bone": "root", "attachment": "hat"}],
      "skins": [
        {"name": "default", "attachments": {"head": {"head": {"width": 8, "height": 8}}}},
        {"name": "red", "attachments": {"body": {"body": {"path": "body_red", "width": 8, "height": 8}},
                                        "hat": {"hat": {"path": "cape", "width": 8, "height": 8}}}},
        {"name": "blue", "attachments": {"body": {"body": {"path": "body_blue", "width": 8, "height": 8}}}}]})";
    for (const char* version : {"3.8.99", "4.2.11"}) {
        auto data = load(json, version);
        ASSERT_TRUE(data) << version;
        Player p(data);
        // The setup pose names "body", but with no skin set only the default skin is searched, and
        // that one has just the head.
        EXPECT_EQ(p.shown("body"), "(none)");  // only the skins have a body
        struct Step {
            const char* skin;
            // The regions expected on show in the three slots after the change.
            const char *body, *head, *hat;
        };
        // First skin: every slot whose setup pose names an attachment takes the skin's. Then each
        // shown attachment the old skin supplied is swapped where the new skin has one of the name.
        const Step steps[] = {{"red", "body_red", "head", "cape"},
                              {"blue", "body_blue", "head", "cape"},
                              {"red", "body_red", "head", "cape"},
                              {"red", "body_red", "head", "cape"}};
        // "blue" has no hat, so the one from "red" stays on; the head comes from the default skin
        // and is never touched. Going back to "red" swaps the body again, and setting "red" twice
        // changes nothing.
        for (const Step& s : steps) {
            ASSERT_TRUE(p.sk.setSkin(s.skin));
            EXPECT_EQ(p.shown("body"), s.body) << version << " " << s.skin;
            EXPECT_EQ(p.shown("head"), s.head) << version << " " << s.skin;
            EXPECT_EQ(p.shown("hat"), s.hat) << version << " " << s.skin;
        }
        // A hidden attachment stays hidden; an unknown skin changes nothing.
        ASSERT_TRUE(p.sk.setAttachment("body", ""));
        // The call succeeds and the skin does change, but the body slot is empty, so it holds
        // nothing to swap for the blue one.
        ASSERT_TRUE(p.sk.setSkin("blue"));
        EXPECT_EQ(p.shown("body"), "(none)");
        skeltest::LogCapture log;
        // An unknown name returns false with one log line, and the skin set before stays current.
        EXPECT_FALSE(p.sk.setSkin("green"));
        EXPECT_EQ(log.lines.size(), 1u);
        EXPECT_EQ(p.sk.getSkin()->name, "blue");
        // The setup pose now comes from the current skin.
        p.sk.setSlotsToSetupPose();
        // The reset fills the slot that was hidden above and looks "body" up in "blue", the skin
        // now worn.
        EXPECT_EQ(p.shown("body"), "body_blue");
    }
}
