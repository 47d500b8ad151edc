/*
 * Turns the text of a JSON skeleton export, with its atlas, into a SkeletonData. parse() checks
 * and parses the text, hands the document to a Loader, and turns any LoadError into one log line
 * and a null result. The Loader reads the sections in a fixed order, because slots, skins and
 * animations name things that must already be in data_. Features it does not apply are collected
 * as it goes and logged together at the end, while malformed input stops the whole load. The
 * file's major version, read first, decides how rotation keys and curves are understood.
 */
#include "skeleton/skeleton_json.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <set>

#include "skeleton/atlas.h"
#include "skeleton/skeleton_data.h"
#include "skeleton/skeleton_log.h"

namespace skel {

namespace {

using Value = rapidjson::Value;

// Thrown only inside this file and caught by parse(): the loader's way out of deep reads.
struct LoadError {
    // The reason only, without a closing full stop: parse() puts the file name before it and the
    // stop after it.
    std::string what;
};

// Being noreturn lets functions such as inheritFromName() and sequenceMode() end in fail() without
// returning a value.
[[noreturn]] void fail(const std::string& what) {
    throw LoadError{what};
}

// Beyond this a value is garbage; keeping it would only feed infinities into the pose.
constexpr double kMaxMagnitude = 1e6;
// More frames than any effect has; beyond it a count is garbage.
constexpr int kMaxSequenceFrames = 10000;

// The one place that looks up fields. An absent field, an explicit null and a parent that is not
// an object all give null, so the typed readers below use their default in each of these cases and
// fail only on a value of the wrong type.
const Value* member(const Value& obj, const char* key) {
    if (!obj.IsObject()) return nullptr;
    auto it = obj.FindMember(key);
    if (it == obj.MemberEnd() || it->value.IsNull()) return nullptr;
    return &it->value;
}

float number(const Value& obj, const char* key, float def) {
    const Value* v = member(obj, key);
    if (!v) return def;
    if (!v->IsNumber()) fail(std::string("bad number in \"") + key + "\"");
    double d = v->GetDouble();
    // The comparison is negated so that a NaN, for which every comparison is false, would fail as
    // well. The limit itself is still accepted.
    if (!(std::fabs(d) <= kMaxMagnitude)) fail(std::string("out-of-range number in \"") + key + "\"");
    return float(d);
}

std::string string(const Value& obj, const char* key, const std::string& def) {
    const Value* v = member(obj, key);
    if (!v) return def;
    if (!v->IsString()) fail(std::string("bad string in \"") + key + "\"");
    // Passing the length keeps a string whole even when it holds an escaped zero character.
    return std::string(v->GetString(), v->GetStringLength());
}

bool boolean(const Value& obj, const char* key, bool def) {
    const Value* v = member(obj, key);
    if (!v) return def;
    if (!v->IsBool()) fail(std::string("bad boolean in \"") + key + "\"");
    return v->GetBool();
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// RRGGBBAA, or RRGGBB with alpha FF.
Color parseColor(const std::string& hex) {
    if (hex.size() != 8 && hex.size() != 6) fail("bad colour \"" + hex + "\"");
    // Alpha starts at 1 and six digits fill only the first three entries: "FF8000" gives 1, 128 /
    // 255 = 0.502, 0 and alpha 1.
    float c[4] = {1.f, 1.f, 1.f, 1.f};
    for (size_t i = 0; i < hex.size() / 2; ++i) {
        int hi = hexDigit(hex[2 * i]), lo = hexDigit(hex[2 * i + 1]);
        if (hi < 0 || lo < 0) fail("bad colour \"" + hex + "\"");
        c[i] = float(hi * 16 + lo) / 255.f;
    }
    return Color{c[0], c[1], c[2], c[3]};
}

Color color(const Value& obj, const char* key) {
    const Value* v = member(obj, key);
    // A missing colour is opaque white, which leaves a multiplied tint unchanged.
    if (!v) return Color{};
    if (!v->IsString()) fail(std::string("bad colour in \"") + key + "\"");
    return parseColor(v->GetString());
}

// Hands its argument back so that a type check can be written inside the call that uses the value.
// rapidjson asserts when an array or object accessor is used on another type, so the check has to
// come first.
const Value& array(const Value& v, const std::string& what) {
    if (!v.IsArray()) fail(what + " is not an array");
    return v;
}

const Value& object(const Value& v, const std::string& what) {
    if (!v.IsObject()) fail(what + " is not an object");
    return v;
}

// Brings an angle into the range from -180 up to but not including 180: 350 becomes 350 - 360 *
// floor(530 / 360) = -10, -190 becomes 170, and 180 itself becomes -180.
float wrap180(float d) {
    return d - 360.f * std::floor((d + 180.f) / 360.f);
}

// Holds the state of a single load. The version and the collected names are not reset by load(),
// so each file needs a new Loader, as parse() makes one.
class Loader {
  public:
    Loader(std::shared_ptr<Atlas> atlas, float scale) : atlas_(std::move(atlas)), scale_(scale) {}

    std::shared_ptr<SkeletonData> load(const Value& root) {
        object(root, "the document");
        data_ = std::make_shared<SkeletonData>();
        readHeader(root);
        // Constraints are not read, only noted for the log. An empty section is left out, since
        // nothing is lost by ignoring it.
        for (const char* section : {"ik", "transform", "path", "physics"}) {
            const Value* v = member(root, section);
            if (v && ((v->IsArray() && !v->Empty()) || (v->IsObject() && v->MemberCount() > 0))) {
                ignored_.insert(std::string(section) + " constraints");
            }
        }
        // Bones come before slots, slots before skins, and all of them before animations, because
        // each name is resolved to an index or pointer as it is met. Sections other than bones may
        // be missing and leave their lists empty.
        if (const Value* bones = member(root, "bones")) readBones(array(*bones, "bones"));
        if (data_->bones.empty()) fail("no bones");
        if (const Value* slots = member(root, "slots")) readSlots(array(*slots, "slots"));
        if (const Value* skins = member(root, "skins")) readSkins(*skins);
        if (const Value* events = member(root, "events")) readEvents(object(*events, "events"));
        if (const Value* anims = member(root, "animations")) readAnimations(object(*anims, "animations"));
        data_->atlas = atlas_;
        return data_;
    }

    const std::set<std::string>& ignored() const { return ignored_; }
    const std::set<std::string>& skipped() const { return skipped_; }

  private:
    void readHeader(const Value& root) {
        const Value* header = member(root, "skeleton");
        // Without a header the defaults of SkeletonData stay and major_ keeps its initial 4.
        if (!header) return;
        object(*header, "skeleton");
        std::string version = string(*header, "spine", "");
        if (!version.empty()) {
            char* end = nullptr;
            // strtol stops at the first character that is not a digit: "3.8.99" gives major 3,
            // then minor 8 from the text after the first dot. A plain "4" has no dot and counts as
            // minor 0.
            long major = std::strtol(version.c_str(), &end, 10);
            long minor = (end && *end == '.') ? std::strtol(end + 1, nullptr, 10) : 0;
            // The versions read are 3.5 to 3.8 and 4.0 to 4.2. This check runs before any bone is
            // read, so a file of another version fails with this message and not with a puzzling
            // one about some field.
            bool known = (major == 3 && minor >= 5 && minor <= 8) || (major == 4 && minor <= 2);
            if (!known) fail("unsupported editor version " + version);
            major_ = int(major);
        }
        data_->x = number(*header, "x", 0.f) * scale_;
        data_->y = number(*header, "y", 0.f) * scale_;
        data_->width = number(*header, "width", 0.f) * scale_;
        data_->height = number(*header, "height", 0.f) * scale_;
        data_->fps = number(*header, "fps", 30.f);
    }

    static Inherit inheritFromName(const std::string& name) {
        if (name == "normal") return Inherit::Normal;
        if (name == "onlyTranslation") return Inherit::OnlyTranslation;
        if (name == "noRotationOrReflection") return Inherit::NoRotationOrReflection;
        if (name == "noScale") return Inherit::NoScale;
        if (name == "noScaleOrReflection") return Inherit::NoScaleOrReflection;
        fail("unknown inherit mode \"" + name + "\"");
    }

    void readBones(const Value& bones) {
        for (const Value& b : bones.GetArray()) {
            object(b, "a bone");
            BoneData bone;
            bone.name = string(b, "name", "");
            if (bone.name.empty()) fail("bone without a name");
            // References are by name and findBone() returns the first match, so a second bone of
            // the same name could never be reached.
            if (data_->findBone(bone.name) >= 0) fail("duplicate bone " + bone.name);
            bone.index = int(data_->bones.size());
            std::string parent = string(b, "parent", "");
            if (!parent.empty()) {
                // Only bones already read can be found, so a parent must stand earlier in the
                // file. Its index is therefore lower than the child's, which rules out cycles and
                // lets a pass in index order meet each parent before its children.
                bone.parent = data_->findBone(parent);
                if (bone.parent < 0) fail("unknown parent bone " + parent + " of bone " + bone.name);
            }
            // Lengths and positions are distances and take the load scale. Rotation and shear are
            // angles and scaleX and scaleY are ratios, so scaling those would distort the pose.
            bone.length = number(b, "length", 0.f) * scale_;
            bone.setup[kX] = number(b, "x", 0.f) * scale_;
            bone.setup[kY] = number(b, "y", 0.f) * scale_;
            bone.setup[kRotate] = number(b, "rotation", 0.f);
            bone.setup[kScaleX] = number(b, "scaleX", 1.f);
            bone.setup[kScaleY] = number(b, "scaleY", 1.f);
            bone.setup[kShearX] = number(b, "shearX", 0.f);
            bone.setup[kShearY] = number(b, "shearY", 0.f);
            // "inherit" wins over "transform" when both are present. The inner call runs first as
            // the default value, so a "transform" that is not a string fails the load even when
            // "inherit" is there.
            std::string mode = string(b, "inherit", string(b, "transform", ""));
            if (!mode.empty()) {
                bone.inherit = inheritFromName(mode);
            } else {
                // With no mode name the two flags choose it, and both default to true, giving
                // Normal. Only inheritScale false gives NoScale, only inheritRotation false gives
                // NoRotationOrReflection, and both false give OnlyTranslation.
                bool rotation = boolean(b, "inheritRotation", true);
                bool scale = boolean(b, "inheritScale", true);
                bone.inherit = rotation
                                   ? (scale ? Inherit::Normal : Inherit::NoScale)
                                   : (scale ? Inherit::NoRotationOrReflection : Inherit::OnlyTranslation);
            }
            bone.skinRequired = boolean(b, "skin", false);
            data_->bones.push_back(std::move(bone));
        }
    }

    int boneIndex(const std::string& name, const std::string& user) {
        int i = data_->findBone(name);
        if (i < 0) fail("unknown bone " + name + " in " + user);
        return i;
    }

    int slotIndex(const std::string& name, const std::string& user) {
        int i = data_->findSlot(name);
        if (i < 0) fail("unknown slot " + name + " in " + user);
        return i;
    }

    void readSlots(const Value& slots) {
        for (const Value& s : slots.GetArray()) {
            object(s, "a slot");
            SlotData slot;
            slot.name = string(s, "name", "");
            if (slot.name.empty()) fail("slot without a name");
            if (data_->findSlot(slot.name) >= 0) fail("duplicate slot " + slot.name);
            slot.index = int(data_->slots.size());
            // A slot has to name a bone that was read above; a missing or unknown name ends the
            // load, so later code can index the bones with it unchecked.
            slot.bone = boneIndex(string(s, "bone", ""), "slot " + slot.name);
            slot.color = color(s, "color");
            if (member(s, "dark")) ignored_.insert("two-colour tint");
            // Kept as a name and not checked here: skins are read later, and the same name can
            // stand for a different attachment in each of them.
            slot.attachment = string(s, "attachment", "");
            std::string blend = string(s, "blend", "normal");
            if (blend == "additive") {
                slot.blend = BlendMode::Additive;
            } else if (blend == "multiply") {
                slot.blend = BlendMode::Multiply;
            } else if (blend == "screen") {
                slot.blend = BlendMode::Screen;
            } else if (blend != "normal") {
                fail("unknown blend mode \"" + blend + "\" of slot " + slot.name);
            }
            data_->slots.push_back(std::move(slot));
        }
    }

    void readSkins(const Value& skins) {
        // Skins come in two shapes: an array of objects with a name and an "attachments" field, or
        // an object that maps each skin name straight to its slots. Only the array shape has room
        // for bone and constraint lists, so the other passes null for the entry.
        if (skins.IsArray()) {
            for (const Value& s : skins.GetArray()) {
                object(s, "a skin");
                std::string name = string(s, "name", "");
                if (name.empty()) fail("skin without a name");
                const Value* atts = member(s, "attachments");
                readSkin(name, atts ? &object(*atts, "attachments of skin " + name) : nullptr, &s);
            }
        } else if (skins.IsObject()) {
            for (auto it = skins.MemberBegin(); it != skins.MemberEnd(); ++it) {
                std::string name = it->name.GetString();
                readSkin(name, &object(it->value, "skin " + name), nullptr);
            }
        } else {
            fail("skins is neither an array nor an object");
        }
    }

    // The names a skin lists under `key` (its bones or constraints).
    std::vector<std::string> names(const Value& skin, const char* key, const std::string& what) {
        // A missing list is the same as an empty one. An entry that is not a string fails the
        // load.
        std::vector<std::string> out;
        const Value* list = member(skin, key);
        if (!list) return out;
        for (const Value& n : array(*list, what).GetArray()) {
            if (!n.IsString()) fail("bad name in " + what);
            out.emplace_back(n.GetString(), n.GetStringLength());
        }
        return out;
    }

    // `entry` is the whole skin object of the array form, which may also list bones and constraints.
    void readSkin(const std::string& name, const Value* slots, const Value* entry) {
        if (data_->findSkin(name)) fail("duplicate skin " + name);
        Skin skin;
        skin.name = name;
        // One map per slot, even for slots this skin does not touch, so the skin can be indexed by
        // slot number. This depends on the slots being complete by now.
        skin.attachments.resize(data_->slots.size());
        if (entry) {
            for (const std::string& bone : names(*entry, "bones", "bones of skin " + name))
                skin.bones.push_back(boneIndex(bone, "skin " + name));
            for (const char* kind : {"ik", "transform", "path", "physics"}) {
                if (!names(*entry, kind, std::string(kind) + " of skin " + name).empty())
                    ignored_.insert(std::string(kind) + " constraints of skin " + name);
            }
        }
        if (slots) {
            for (auto s = slots->MemberBegin(); s != slots->MemberEnd(); ++s) {
                std::string slotName = s->name.GetString();
                int slot = slotIndex(slotName, "skin " + name);
                const Value& entries = object(s->value, "skin " + name + " slot " + slotName);
                for (auto a = entries.MemberBegin(); a != entries.MemberEnd(); ++a) {
                    std::string key = a->name.GetString();
                    const Value& att = object(a->value, "attachment " + key);
                    std::string type = string(att, "type", "region");
                    // Other attachment types are noted and left out, so a slot that names one
                    // finds nothing in this skin.
                    if (type != "region") {
                        ignored_.insert(type + " attachments");
                        continue;
                    }
                    RegionAttachment region = readRegion(key, att);
                    // An empty frame list is how readRegion() reports a missing atlas region.
                    // missingRegion_ must be used before the next call can overwrite it.
                    if (region.frames.empty()) {
                        skipped_.insert(name + "/" + slotName + "/" + key + " (" + missingRegion_ + ")");
                        continue;
                    }
                    // emplace() does not replace, so if a file repeats a key within one slot, the
                    // first attachment read stays.
                    skin.attachments[size_t(slot)].emplace(key, std::move(region));
                }
            }
        }
        data_->skins.push_back(std::move(skin));
    }

    // Without frames when a region it needs is not in the atlas (missingRegion_ names it): the
    // caller skips that attachment and the rest of the skeleton loads.
    RegionAttachment readRegion(const std::string& key, const Value& att) {
        RegionAttachment r;
        r.key = key;
        // The name falls back to the key and the path to the name, so an attachment with neither
        // field looks for an atlas region called like its key. An export that renames the
        // attachment but shares an image gives the path.
        r.name = string(att, "name", key);
        r.path = string(att, "path", r.name);
        r.x = number(att, "x", 0.f) * scale_;
        r.y = number(att, "y", 0.f) * scale_;
        r.rotation = number(att, "rotation", 0.f);
        r.scaleX = number(att, "scaleX", 1.f);
        r.scaleY = number(att, "scaleY", 1.f);
        r.width = number(att, "width", 32.f) * scale_;
        r.height = number(att, "height", 32.f) * scale_;
        r.color = color(att, "color");
        // A plain attachment needs just the region named by its path. A sequence replaces this
        // list with one name per frame.
        std::vector<std::string> regions{r.path};
        if (const Value* seq = member(att, "sequence")) {
            const std::string what = "sequence of attachment " + key;
            object(*seq, what);
            const float count = number(*seq, "count", 0.f), start = number(*seq, "start", 1.f);
            const float digits = number(*seq, "digits", 0.f), setup = number(*seq, "setup", 0.f);
            // The limits are checked on the floats, before the casts to int below. The setup frame
            // counts from 0 and must be less than count: with count 3 it may be 0, 1 or 2.
            if (!(count >= 1.f && count <= float(kMaxSequenceFrames)) || start < 0.f || digits < 0.f ||
                digits > 16.f || setup < 0.f || setup >= count) {
                fail("bad " + what);
            }
            regions.clear();
            // Path "fire_", start 1, count 3 and digits 2 give fire_01, fire_02 and fire_03.
            // digits is a minimum width, so 100 stays "100". The local string hides the number()
            // reader within this loop, so fields must be read before it.
            for (int i = 0; i < int(count); ++i) {
                std::string number = std::to_string(int(start) + i);
                if (number.size() < size_t(digits)) number.insert(0, size_t(digits) - number.size(), '0');
                regions.push_back(r.path + number);
            }
            r.setupFrame = int(setup);
        }
        for (const std::string& name : regions) {
            // A sequence is kept whole or not at all: the first missing region clears the frames
            // gathered so far, so frame indexes never shift to another image. Without an atlas
            // every region counts as missing.
            const AtlasRegion* region = atlas_ ? atlas_->findRegion(name) : nullptr;
            if (!region) {
                missingRegion_ = name;
                r.frames.clear();
                return r;
            }
            r.frames.push_back(AttachmentFrame{region});
        }
        // Has to come last: it uses the size, position, rotation and scale read above and writes
        // into every frame, which until now holds only its region pointer.
        r.updateOffsets();
        return r;
    }

    void readEvents(const Value& events) {
        for (auto it = events.MemberBegin(); it != events.MemberEnd(); ++it) {
            const Value& e = object(it->value, std::string("event ") + it->name.GetString());
            EventData ev;
            ev.name = it->name.GetString();
            // Going through float loses no whole number, as number() rejects magnitudes above 1e6
            // and floats are exact up to 2^24. A fraction is cut off.
            ev.intValue = int(number(e, "int", 0.f));
            ev.floatValue = number(e, "float", 0.f);
            ev.stringValue = string(e, "string", "");
            if (member(e, "audio")) ignored_.insert("event audio");
            data_->events.push_back(std::move(ev));
        }
    }

    // The curve of the segment that starts at key `k`; channel values of keys k and k + 1 are
    // given raw (before scaling) because 4.x curves are in the property's own units.
    void readCurves(const Value& key, size_t channels, float t0, float t1, const float* v0, const float* v1,
                    std::vector<Curve>& out) {
        // Appends one curve per channel to `out`, whatever form the key uses. A missing curve or
        // "linear" leaves the default-constructed curves, and a single set of handles is copied to
        // every channel.
        const Value* c = member(key, "curve");
        std::vector<Curve> curves(channels);
        if (c) {
            if (c->IsString()) {
                std::string s = c->GetString();
                if (s == "stepped") {
                    for (Curve& cv : curves) cv.type = Curve::Type::Stepped;
                } else if (s != "linear") {
                    fail("unknown curve \"" + s + "\"");
                }
            } else if (c->IsNumber()) {
                // In the form with separate fields, "curve", "c2", "c3" and "c4" are the two
                // handles as x, y, x, y, in fractions of the segment's time and change. Missing
                // fields give the end points (0, 0) and (1, 1).
                Curve cv;
                cv.type = Curve::Type::Bezier;
                cv.cx1 = number(key, "curve", 0.f);
                cv.cy1 = number(key, "c2", 0.f);
                cv.cx2 = number(key, "c3", 1.f);
                cv.cy2 = number(key, "c4", 1.f);
                for (Curve& each : curves) each = cv;
            } else if (c->IsArray()) {
                std::vector<float> n;
                for (const Value& x : c->GetArray()) {
                    if (!x.IsNumber() || !(std::fabs(x.GetDouble()) <= kMaxMagnitude)) fail("bad curve");
                    n.push_back(float(x.GetDouble()));
                }
                // Older arrays hold one pair of handles, already in fractions, for all channels.
                // The last field, false, marks the y values as fractions and not as offsets.
                if (major_ < 4) {
                    if (n.size() < 4) fail("bad curve");
                    Curve cv{Curve::Type::Bezier, n[0], n[1], n[2], n[3], false};
                    for (Curve& each : curves) each = cv;
                } else {
                    // Newer arrays hold four numbers per channel, one channel after the other, as
                    // time, value, time, value. Extra numbers are ignored, but too few would read
                    // past the end.
                    if (n.size() < 4 * channels) fail("bad curve");
                    float span = t1 - t0;
                    for (size_t ch = 0; ch < channels; ++ch) {
                        const float* p = &n[4 * ch];
                        float change = v1[ch] - v0[ch];
                        Curve& cv = curves[ch];
                        cv.type = Curve::Type::Bezier;
                        // Absolute handle times become fractions of the segment: with keys at 1
                        // and 3, a handle at 1.5 gives 0.5 / 2 = 0.25. Two keys at the same time
                        // have no span to divide by, so the handles go to the two ends.
                        cv.cx1 = span > 0.f ? (p[0] - t0) / span : 0.f;
                        cv.cx2 = span > 0.f ? (p[2] - t0) / span : 1.f;
                        // Between values 10 and 30, a handle at 15 becomes 5 / 20 = 0.25. When
                        // both keys are equal there is no change to divide by, yet the curve may
                        // still bulge between them, so the offset from the first value is kept:
                        // keys of 10 and a handle at 14 give 4.
                        cv.absoluteY = change == 0.f;
                        cv.cy1 = cv.absoluteY ? p[1] - v0[ch] : (p[1] - v0[ch]) / change;
                        cv.cy2 = cv.absoluteY ? p[3] - v0[ch] : (p[3] - v0[ch]) / change;
                    }
                }
            } else {
                fail("bad curve");
            }
        }
        for (Curve& cv : curves) {
            // Keeping x inside the segment keeps x(s) monotonic, so every time has one value.
            cv.cx1 = std::min(1.f, std::max(0.f, cv.cx1));
            cv.cx2 = std::min(1.f, std::max(0.f, cv.cx2));
        }
        // Curves lie in the same order as the values, so channel ch of key k is at k * channels +
        // ch.
        out.insert(out.end(), curves.begin(), curves.end());
    }

    // Key times of a part we do not apply still count toward the duration. Depth-limited: only
    // nesting an export can have is walked, so a hostile file cannot exhaust the stack.
    void countKeyTimes(const Value& v, int depth = 0) {
        if (depth > 8) return;
        if (v.IsArray()) {
            for (const Value& item : v.GetArray()) countKeyTimes(item, depth + 1);
        } else if (v.IsObject()) {
            for (auto it = v.MemberBegin(); it != v.MemberEnd(); ++it) {
                if (it->name == "time" && it->value.IsNumber()) {
                    double t = it->value.GetDouble();
                    // A negative or huge time is passed over here without an error, unlike in
                    // keyTime(): the part is not applied, so a bad key in it need not cost the
                    // whole skeleton.
                    if (t >= 0.0 && t <= kMaxMagnitude) duration_ = std::max(duration_, float(t));
                } else {
                    countKeyTimes(it->value, depth + 1);
                }
            }
        }
    }

    void skipTimeline(const std::string& kind, const Value& keys) {
        // A set keeps each kind once, however many bones, slots or animations use it, so the log
        // line stays short.
        ignored_.insert(kind);
        countKeyTimes(keys);
    }

    // Callers start with previous at 0 and pass back each returned time. Equal times are allowed.
    // A missing time means 0, so it fails after any key later than 0. Raising duration_ here makes
    // every key that is read count toward the length of the animation.
    float keyTime(const Value& key, float previous, const std::string& what) {
        float t = number(key, "time", 0.f);
        if (t < 0.f) fail("negative key time in " + what);
        if (t < previous) fail("keys out of order in " + what);
        duration_ = std::max(duration_, t);
        return t;
    }

    // Reads a timeline of `channels.size()` values per key. `valueOf` fills one key's raw values.
    template <typename ValueOf>
    CurveTimeline readCurveTimeline(const Value& keys, int target, std::vector<uint8_t> channels,
                                    const std::string& what, ValueOf valueOf) {
        // Works in two passes, since the curve of a key needs the values of the next one. The
        // result holds n values and n curves for each time.
        array(keys, what);
        CurveTimeline tl;
        tl.target = target;
        tl.channels = std::move(channels);
        const size_t n = tl.channels.size();
        float previous = 0.f;
        for (const Value& key : keys.GetArray()) {
            object(key, "a key of " + what);
            previous = keyTime(key, previous, what);
            tl.times.push_back(previous);
            // The new key's values start at this offset. The pointer given to valueOf is good only
            // for that call, because the next resize may move the storage.
            size_t at = tl.values.size();
            tl.values.resize(at + n);
            valueOf(key, &tl.values[at]);
        }
        // Writing k + 1 < size, and not k < size - 1, matters for an empty timeline, where the
        // unsigned subtraction would wrap round. With two channels, key 3 has its values at 6 and
        // 7, and key 4 at 8 and 9.
        for (size_t k = 0; k + 1 < tl.times.size(); ++k) {
            readCurves(keys[rapidjson::SizeType(k)], n, tl.times[k], tl.times[k + 1], &tl.values[k * n],
                       &tl.values[(k + 1) * n], tl.curves);
        }
        if (!tl.times.empty()) tl.curves.resize(tl.times.size() * n);  // the last key's curve is unused
        return tl;
    }

    void readBoneTimelines(Animation& anim, const Value& bones) {
        for (auto b = bones.MemberBegin(); b != bones.MemberEnd(); ++b) {
            std::string boneName = b->name.GetString();
            int bone = boneIndex(boneName, "animation " + anim.name);
            const Value& timelines = object(b->value, "bone timelines of " + boneName);
            for (auto t = timelines.MemberBegin(); t != timelines.MemberEnd(); ++t) {
                std::string type = t->name.GetString();
                std::string what = "animation " + anim.name + " bone " + boneName + " " + type;
                CurveTimeline tl;
                bool scaled = false;
                if (type == "rotate") {
                    tl = readCurveTimeline(t->value, bone, {kRotate}, what, [&](const Value& k, float* v) {
                        // The usual field for the file's version is tried first and the other
                        // serves as the fallback, so a file that mixes the two names still gives
                        // its angles.
                        v[0] = number(k, major_ < 4 ? "angle" : "value",
                                      number(k, major_ < 4 ? "value" : "angle", 0.f));
                    });
                    if (major_ < 4) {
                        // Older files turn the short way between keys: unwrap so plain interpolation does.
                        for (size_t i = 1; i < tl.values.size(); ++i) {
                            // Keys 170 and -170 differ by -340, which wraps to 20, so the second
                            // becomes 190 and the bone turns 20 degrees onward. Each step builds
                            // on the unwrapped value before it: a next key of -150 becomes 210.
                            // The curves read before this stay right, as older ones hold only
                            // fractions.
                            tl.values[i] = tl.values[i - 1] + wrap180(tl.values[i] - tl.values[i - 1]);
                        }
                    }
                } else if (type == "translate" || type == "scale" || type == "shear") {
                    // An axis left out of a key takes the neutral value: 1 for scale, which
                    // multiplies, and 0 for the others.
                    float def = type == "scale" ? 1.f : 0.f;
                    std::vector<uint8_t> ch = type == "translate" ? std::vector<uint8_t>{kX, kY}
                                              : type == "scale"   ? std::vector<uint8_t>{kScaleX, kScaleY}
                                                                  : std::vector<uint8_t>{kShearX, kShearY};
                    tl = readCurveTimeline(t->value, bone, ch, what, [&](const Value& k, float* v) {
                        v[0] = number(k, "x", def);
                        v[1] = number(k, "y", def);
                    });
                    scaled = type == "translate";
                } else if (type == "translatex" || type == "translatey" || type == "scalex" ||
                           type == "scaley" || type == "shearx" || type == "sheary") {
                    bool isX = type.back() == 'x';
                    // The second letter is enough to tell the kinds apart: 'r' in translate, 'c'
                    // in scale and 'h' in shear.
                    uint8_t ch = type[1] == 'r'   ? (isX ? kX : kY)
                                 : type[1] == 'c' ? (isX ? kScaleX : kScaleY)
                                                  : (isX ? kShearX : kShearY);
                    float def = (ch == kScaleX || ch == kScaleY) ? 1.f : 0.f;
                    tl = readCurveTimeline(t->value, bone, {ch}, what,
                                           [&](const Value& k, float* v) { v[0] = number(k, "value", def); });
                    scaled = ch == kX || ch == kY;
                } else {
                    skipTimeline(type + " timelines", t->value);
                    continue;
                }
                if (tl.times.empty()) continue;  // no keys: nothing to apply, nothing to hand back
                // Scaling waits until the curves exist, because their handles were given in
                // unscaled units. Fractions are unaffected by a common factor, but the offsets of
                // absoluteY curves are distances: at scale 0.5 an offset of 4 has to become 2
                // along with the values.
                if (scaled) {
                    for (float& v : tl.values) v *= scale_;
                    for (Curve& cv : tl.curves) {
                        if (cv.absoluteY) cv.cy1 *= scale_, cv.cy2 *= scale_;
                    }
                }
                // Records which properties this animation drives, one bit per BoneProperty: a
                // translate timeline sets the bits of kX and kY, 2 + 4 = 6. Timelines that were
                // skipped or empty never get here, so they claim nothing.
                for (uint8_t ch : tl.channels) anim.boneMask[size_t(bone)] |= uint8_t(1u << ch);
                anim.boneTimelines.push_back(std::move(tl));
            }
        }
    }

    void readSlotTimelines(Animation& anim, const Value& slots) {
        for (auto s = slots.MemberBegin(); s != slots.MemberEnd(); ++s) {
            std::string slotName = s->name.GetString();
            int slot = slotIndex(slotName, "animation " + anim.name);
            const Value& timelines = object(s->value, "slot timelines of " + slotName);
            for (auto t = timelines.MemberBegin(); t != timelines.MemberEnd(); ++t) {
                std::string type = t->name.GetString();
                std::string what = "animation " + anim.name + " slot " + slotName + " " + type;
                // Attachment keys switch at once and have no curve, so they are read here and not
                // through readCurveTimeline().
                if (type == "attachment") {
                    AttachmentTimeline tl;
                    tl.slot = slot;
                    float previous = 0.f;
                    for (const Value& key : array(t->value, what).GetArray()) {
                        object(key, "a key of " + what);
                        previous = keyTime(key, previous, what);
                        tl.times.push_back(previous);
                        // A null or missing name is stored empty, the form SlotData uses for no
                        // attachment.
                        tl.names.push_back(string(key, "name", ""));
                    }
                    if (tl.times.empty()) continue;
                    anim.slotMask[size_t(slot)] |= kSlotAttachment;
                    anim.attachmentTimelines.push_back(std::move(tl));
                    continue;
                }
                // Channels 0 to 3 are red, green, blue and alpha. Keeping rgb and alpha as
                // separate sets lets two timelines drive one slot without either overwriting the
                // other's channels.
                std::vector<uint8_t> ch;
                if (type == "color" || type == "rgba") {
                    ch = {0, 1, 2, 3};
                } else if (type == "rgb") {
                    ch = {0, 1, 2};
                } else if (type == "alpha") {
                    ch = {3};
                } else {
                    skipTimeline(type + " timelines", t->value);
                    continue;
                }
                CurveTimeline tl = readCurveTimeline(t->value, slot, ch, what, [&](const Value& k, float* v) {
                    // Alpha keys carry a plain number, the others a hex colour. The lambda can go
                    // on reading `ch` while the timeline is built, because readCurveTimeline()
                    // takes its own copy of the list.
                    if (type == "alpha") {
                        v[0] = number(k, "value", 1.f);
                        return;
                    }
                    Color c = color(k, "color");
                    float all[4] = {c.r, c.g, c.b, c.a};
                    for (size_t i = 0; i < ch.size(); ++i) v[i] = all[i];
                });
                if (tl.times.empty()) continue;
                for (uint8_t c : tl.channels) anim.slotMask[size_t(slot)] |= uint8_t(1u << c);
                anim.colorTimelines.push_back(std::move(tl));
            }
        }
    }

    static SequenceMode sequenceMode(const std::string& name) {
        // Names are matched exactly, including case. A mode that is not in this table fails the
        // load.
        static const std::pair<const char*, SequenceMode> kModes[] = {
            {"hold", SequenceMode::Hold},
            {"once", SequenceMode::Once},
            {"loop", SequenceMode::Loop},
            {"pingpong", SequenceMode::PingPong},
            {"onceReverse", SequenceMode::OnceReverse},
            {"loopReverse", SequenceMode::LoopReverse},
            {"pingpongReverse", SequenceMode::PingPongReverse}};
        for (const auto& [n, mode] : kModes) {
            if (name == n) return mode;
        }
        fail("unknown sequence mode \"" + name + "\"");
    }

    // 4.x: attachments: { skin: { slot: { attachment: { sequence: [...], deform: [...] } } } }.
    void readAttachmentTimelines(Animation& anim, const Value& skins) {
        for (auto sk = skins.MemberBegin(); sk != skins.MemberEnd(); ++sk) {
            const std::string skinName = sk->name.GetString();
            const Skin* skin = data_->findSkin(skinName);
            // A skin or slot that does not exist is an error in the file, while an attachment
            // missing from the skin is tolerated below.
            if (!skin) fail("unknown skin " + skinName + " in animation " + anim.name);
            const Value& slots = object(sk->value, "attachment timelines of skin " + skinName);
            for (auto sl = slots.MemberBegin(); sl != slots.MemberEnd(); ++sl) {
                const std::string slotName = sl->name.GetString();
                const int slot = slotIndex(slotName, "animation " + anim.name);
                const Value& atts = object(sl->value, "attachment timelines of slot " + slotName);
                for (auto at = atts.MemberBegin(); at != atts.MemberEnd(); ++at) {
                    const std::string attName = at->name.GetString();
                    const Value& timelines = object(at->value, "timelines of attachment " + attName);
                    for (auto t = timelines.MemberBegin(); t != timelines.MemberEnd(); ++t) {
                        const std::string type = t->name.GetString();
                        if (type != "sequence") {
                            skipTimeline(type + " timelines", t->value);
                            continue;
                        }
                        const RegionAttachment* att = skin->find(slot, attName);
                        if (!att) {
                            // An attachment skipped at load (logged there) takes its keys with it.
                            countKeyTimes(t->value);
                            continue;
                        }
                        readSequenceTimeline(anim, slot, att, t->value,
                                             "animation " + anim.name + " sequence of " + attName);
                    }
                }
            }
        }
    }

    void readSequenceTimeline(Animation& anim, int slot, const RegionAttachment* att, const Value& keys,
                              const std::string& what) {
        SequenceTimeline tl;
        tl.slot = slot;
        // Points into the skin's map. That is sound because the skins are finished before
        // animations are read, and their entries stay where they are from then on.
        tl.attachment = att;
        float previous = 0.f;
        for (const Value& key : array(keys, what).GetArray()) {
            object(key, "a key of " + what);
            SequenceKey k;
            previous = keyTime(key, previous, what);
            k.time = previous;
            k.mode = sequenceMode(string(key, "mode", "hold"));
            // A negative index becomes 0 and a fraction is cut off. The upper end is not checked
            // here; RegionAttachment::frame() falls back to the setup frame for an index out of
            // range.
            k.index = int(std::max(0.f, number(key, "index", 0.f)));
            k.delay = std::max(0.f, number(key, "delay", 0.f));
            tl.keys.push_back(k);
        }
        // Returning before the mask is set keeps an empty timeline from claiming the slot's
        // sequence.
        if (tl.keys.empty()) return;
        anim.slotMask[size_t(slot)] |= kSlotSequence;
        anim.sequenceTimelines.push_back(std::move(tl));
    }

    void readEventTimeline(Animation& anim, const Value& events) {
        std::string what = "animation " + anim.name + " events";
        float previous = 0.f;
        for (const Value& key : array(events, what).GetArray()) {
            object(key, "a key of " + what);
            EventKey e;
            previous = keyTime(key, previous, what);
            e.time = previous;
            std::string name = string(key, "name", "");
            // The pointer leads into data_->events, which is complete before animations are read
            // and does not grow afterwards.
            e.data = data_->findEvent(name);
            if (!e.data) fail("unknown event " + name + " in " + what);
            // A key may override any of the event's three values; those it leaves out are copied
            // from the event, so a listener can take them from the key alone.
            e.intValue = int(number(key, "int", float(e.data->intValue)));
            e.floatValue = number(key, "float", e.data->floatValue);
            e.stringValue = string(key, "string", e.data->stringValue);
            anim.events.push_back(std::move(e));
        }
    }

    void readAnimations(const Value& anims) {
        data_->animations.reserve(anims.MemberCount());
        for (auto it = anims.MemberBegin(); it != anims.MemberEnd(); ++it) {
            Animation anim;
            anim.name = it->name.GetString();
            if (data_->findAnimation(anim.name)) fail("duplicate animation " + anim.name);
            // The timeline readers index these masks by bone and slot without a check, so they
            // must have their full size first.
            anim.boneMask.assign(data_->bones.size(), 0);
            anim.slotMask.assign(data_->slots.size(), 0);
            // Starts anew for each animation. keyTime() and countKeyTimes() raise it while the
            // sections below are read, whether or not they are applied, and the result is stored
            // after the loop. An animation without keys lasts 0.
            duration_ = 0.f;
            const Value& a = object(it->value, "animation " + anim.name);
            for (auto part = a.MemberBegin(); part != a.MemberEnd(); ++part) {
                std::string section = part->name.GetString();
                if (part->value.IsNull()) continue;
                if (section == "bones") {
                    readBoneTimelines(anim, object(part->value, "bones of animation " + anim.name));
                } else if (section == "slots") {
                    readSlotTimelines(anim, object(part->value, "slots of animation " + anim.name));
                } else if (section == "events") {
                    readEventTimeline(anim, part->value);
                } else if (section == "attachments") {
                    readAttachmentTimelines(anim,
                                            object(part->value, "attachments of animation " + anim.name));
                } else {
                    // Both spellings of the draw order section become one name, so it is listed
                    // once. Any other section not handled above also ends here and still lends its
                    // key times to the duration.
                    skipTimeline((section == "draworder" ? std::string("drawOrder") : section) + " timelines",
                                 part->value);
                }
            }
            anim.duration = duration_;
            data_->animations.push_back(std::move(anim));
        }
    }

    std::shared_ptr<Atlas> atlas_;
    float scale_;
    int major_ = 4;  // files without a version are read by the newer rules
    // The latest key time so far in the animation being read; it means nothing between animations.
    float duration_ = 0.f;
    std::shared_ptr<SkeletonData> data_;
    std::set<std::string> ignored_;
    std::set<std::string> skipped_;  // skin/slot/attachment (missing region)
    // Set by readRegion() when it returns no frames, and otherwise left with an older name.
    std::string missingRegion_;
};

}  // namespace

// Each failure found here or by the Loader gives one log line and a null result, never a partly
// filled skeleton. The atlas may be null, in which case the region attachments are all skipped and
// the rest still loads.
std::shared_ptr<SkeletonData> SkeletonJson::parse(const std::string& json, std::shared_ptr<Atlas> atlas,
                                                  float scale, const std::string& sourceName) {
    // A JSON export begins with '{' after optional white space (and perhaps a byte-order mark);
    // anything else is most likely the editor's binary export, which is a different format.
    size_t first = json.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    while (first < json.size() && std::isspace(static_cast<unsigned char>(json[first]))) ++first;
    // The first test covers text that is empty or only white space, and has to come before the
    // character is read.
    if (first >= json.size() || json[first] != '{') {
        logLine("SKELETON :: Load failed for file " + sourceName +
                ": not a JSON skeleton (binary .skel exports are not read; export the skeleton as JSON).");
        return nullptr;
    }
    rapidjson::Document doc;
    // Iterative parsing: a deeply nested file must not exhaust the stack.
    doc.Parse<rapidjson::kParseIterativeFlag>(json.data() + first, json.size() - first);
    // The offset in this message counts from the opening brace, not from the start of the file,
    // because parsing began after the skipped bytes.
    if (doc.HasParseError()) {
        logLine("SKELETON :: Parse failed for file " + sourceName + ": " +
                rapidjson::GetParseError_En(doc.GetParseError()) + " at offset " +
                std::to_string(doc.GetErrorOffset()) + ".");
        return nullptr;
    }
    // Zero, negative, NaN and overly large scales are all turned away by the negated range. With
    // numbers limited to 1e6, scaled values stay around 1e10 at most, far inside the range of a
    // float.
    if (!(scale > 0.f && scale < 1e4f)) {
        logLine("SKELETON :: Bad scale for file " + sourceName + ".");
        return nullptr;
    }
    Loader loader(std::move(atlas), scale);
    std::shared_ptr<SkeletonData> data;
    try {
        // Only LoadError is caught, so something like a failed allocation passes on to the caller.
        // After a failure the half-read data is owned by the loader alone and goes away with it.
        data = loader.load(doc);
    } catch (const LoadError& e) {
        logLine("SKELETON :: Load failed for file " + sourceName + ": " + e.what + ".");
        return nullptr;
    }
    data->name = sourceName;
    // One line lists everything that was left out, in alphabetical order because the names come
    // from a set. The load still counts as a success.
    if (!loader.ignored().empty()) {
        std::string list;
        for (const std::string& s : loader.ignored()) list += (list.empty() ? "" : ", ") + s;
        logLine("SKELETON :: Ignored unsupported " + list + " for file " + sourceName + ".");
    }
    // Kept apart from the ignored features because these point to an atlas that does not match the
    // skeleton. Each entry reads skin/slot/attachment with the missing region in brackets.
    if (!loader.skipped().empty()) {
        std::string list;
        for (const std::string& s : loader.skipped()) list += (list.empty() ? "" : ", ") + s;
        logLine("SKELETON :: Skipped attachments without atlas regions for file " + sourceName + ": " + list +
                ".");
    }
    return data;
}

}  // namespace skel
