/*
 * Turns atlas text into pages and regions, then gives each kept region its texture coordinates.
 * The text is read line by line: a line without a colon names a page or a region, a line with one
 * sets a field on the open region or, when none is open, on the page, and a blank line makes the
 * next name a page. Unreadable numbers or a page without a size end the parse with one log line
 * and a null result, while a region outside its page is logged and dropped. Coordinates and the
 * name index come last, because they need final page sizes and final positions in the region list.
 */
#include "skeleton/atlas.h"

#include <cerrno>
#include <cstdlib>
#include <sstream>

#include "skeleton/skeleton_log.h"

namespace skel {

namespace {

// Strips carriage returns too, so text with CRLF line ends reads the same as LF text. A string of
// blanks gives an empty one.
std::string trim(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t' || s[b] == '\r')) ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r')) --e;
    return s.substr(b, e - b);
}

// Empty items in the middle are kept, so "1,,2" gives three items and readNumbers rejects the
// empty one. A trailing comma adds no item, since getline then finds nothing more to read.
std::vector<std::string> splitValues(const std::string& value) {
    std::vector<std::string> out;
    std::string item;
    std::istringstream in(value);
    while (std::getline(in, item, ',')) out.push_back(trim(item));
    return out;
}

// Reads exactly `count` numbers; false when a value is missing or not a number.
bool readNumbers(const std::string& value, size_t count, float* out) {
    std::vector<std::string> parts = splitValues(value);
    // Values beyond `count` are ignored: "4,4,9" read with a count of 2 gives 4 and 4.
    if (parts.size() < count) return false;
    for (size_t i = 0; i < count; ++i) {
        const char* s = parts[i].c_str();
        char* end = nullptr;
        // strtod sets errno on a range error but does not clear it on success, so a stale ERANGE
        // would reject a good number.
        errno = 0;
        double v = std::strtod(s, &end);
        // end == s means no number was found, a character left at end means trailing text as in
        // "12px", and v != v catches NaN. The 1e7 limit keeps the int casts in parse within range.
        // On failure, `out` may already hold the earlier values.
        if (end == s || *end != '\0' || errno == ERANGE || v != v || v > 1e7 || v < -1e7) return false;
        out[i] = float(v);
    }
    return true;
}

// Needs a page size above zero, which parse checks first. Example: a 30x40 region at (10,20) with
// degrees 90 on a 100x100 page covers 40x30 there, so u runs 0.1 to 0.5 and v 0.2 to 0.5. The
// shift is 1, so the upright bottom-left corner takes the page's bottom-right one, (0.5, 0.5).
void computeUvs(const AtlasPage& page, AtlasRegion& r) {
    bool sideways = r.degrees == 90 || r.degrees == 270;
    float w = float(sideways ? r.height : r.width);
    float h = float(sideways ? r.width : r.height);
    float u = r.x / float(page.width), v = r.y / float(page.height);
    float u2 = (r.x + w) / float(page.width), v2 = (r.y + h) / float(page.height);
    // Page corners in the order bottom-left, bottom-right, top-right, top-left.
    const float corners[8] = {u, v2, u2, v2, u2, v, u, v};
    // Turning the stored image back by `degrees` moves each upright corner k places round the page.
    int shift = (r.degrees / 90) % 4;
    for (int k = 0; k < 4; ++k) {
        int c = (k + shift) % 4;
        r.uvs[2 * k] = corners[2 * c];
        r.uvs[2 * k + 1] = corners[2 * c + 1];
    }
}

}  // namespace

std::shared_ptr<Atlas> Atlas::parse(const std::string& text, const std::string& sourceName) {
    auto atlas = std::make_shared<Atlas>();
    auto fail = [&](const std::string& what) -> std::shared_ptr<Atlas> {
        logLine("SKELETON :: Atlas " + what + " for file " + sourceName + ".");
        return nullptr;
    };

    std::istringstream in(text);
    std::string raw;
    bool expectPage = true;
    AtlasPage* page = nullptr;
    AtlasRegion* region = nullptr;
    bool regionHasOrig = false;
    int lineNo = 0;

    // Closes the open region, if there is one. It runs at each name line, at each blank line and
    // after the last line, because only then is it known whether an original size was given;
    // without one, the packed size is used.
    auto finishRegion = [&]() -> bool {
        if (!region) return true;
        if (region->width < 0 || region->height < 0) return false;
        if (!regionHasOrig) {
            region->originalWidth = float(region->width);
            region->originalHeight = float(region->height);
        }
        region = nullptr;
        return true;
    };

    while (std::getline(in, raw)) {
        ++lineNo;
        std::string line = trim(raw);
        if (line.empty()) {
            if (!finishRegion()) return fail("region has a negative size");
            expectPage = true;
            continue;
        }
        size_t colon = line.find(':');
        if (colon == std::string::npos) {
            if (!finishRegion()) return fail("region has a negative size");
            if (expectPage) {
                atlas->pages_.push_back(AtlasPage{});
                // push_back may move the vector's elements, so the pointer is taken again after
                // each one. The same holds for `region` below.
                page = &atlas->pages_.back();
                page->name = line;
                expectPage = false;
            } else {
                atlas->regions_.push_back(AtlasRegion{});
                region = &atlas->regions_.back();
                region->name = line;
                // A region can start only after a page name has cleared expectPage, so this index
                // is at least 0.
                region->page = int(atlas->pages_.size()) - 1;
                regionHasOrig = false;
            }
            continue;
        }
        if (!page) return fail("field before the first page (line " + std::to_string(lineNo) + ")");
        std::string key = trim(line.substr(0, colon));
        std::string value = trim(line.substr(colon + 1));
        float n[4] = {};
        std::string bad = "bad " + key + " (line " + std::to_string(lineNo) + ")";
        if (!region) {
            if (key == "size") {
                if (!readNumbers(value, 2, n) || n[0] < 1 || n[1] < 1) return fail(bad);
                page->width = int(n[0]);
                page->height = int(n[1]);
            } else if (key == "pma") {
                page->pma = value == "true";
            } else if (key == "filter") {
                // "Linear" in either half is enough, so "Nearest,Linear" also turns linear
                // filtering on.
                page->linearFilter = value.find("Linear") != std::string::npos;
            }
            // format, repeat and scale do not change how we draw.
            continue;
        }
        if (key == "rotate") {
            if (value == "true") {
                region->degrees = 90;
            } else if (value == "false") {
                region->degrees = 0;
            } else {
                if (!readNumbers(value, 1, n)) return fail(bad);
                // Any fraction is cut off, then the angle is brought into 0 to 359: -90 becomes
                // 270 and 450 becomes 90, while 45 is rejected. computeUvs relies on a multiple of
                // 90.
                int d = int(n[0]) % 360;
                if (d < 0) d += 360;
                if (d % 90 != 0) return fail(bad);
                region->degrees = d;
            }
        } else if (key == "xy") {
            if (!readNumbers(value, 2, n)) return fail(bad);
            region->x = int(n[0]);
            region->y = int(n[1]);
        } else if (key == "size") {
            if (!readNumbers(value, 2, n)) return fail(bad);
            region->width = int(n[0]);
            region->height = int(n[1]);
        } else if (key == "bounds") {
            if (!readNumbers(value, 4, n)) return fail(bad);
            region->x = int(n[0]);
            region->y = int(n[1]);
            region->width = int(n[2]);
            region->height = int(n[3]);
        } else if (key == "orig") {
            if (!readNumbers(value, 2, n)) return fail(bad);
            region->originalWidth = n[0];
            region->originalHeight = n[1];
            regionHasOrig = true;
        } else if (key == "offset") {
            if (!readNumbers(value, 2, n)) return fail(bad);
            region->offsetX = n[0];
            region->offsetY = n[1];
        } else if (key == "offsets") {
            if (!readNumbers(value, 4, n)) return fail(bad);
            region->offsetX = n[0];
            region->offsetY = n[1];
            region->originalWidth = n[2];
            region->originalHeight = n[3];
            regionHasOrig = true;
        } else if (key == "index") {
            if (!readNumbers(value, 1, n)) return fail(bad);
            region->index = int(n[0]);
        }
        // split and pad only matter for nine-patches, which we do not draw.
    }
    if (!finishRegion()) return fail("region has a negative size");
    if (atlas->pages_.empty()) return fail("has no page");
    for (const AtlasPage& p : atlas->pages_) {
        // This also catches a page with no size line at all. A zero here would become a divisor in
        // computeUvs.
        if (p.width <= 0 || p.height <= 0) return fail("page " + p.name + " has no size");
    }
    // A region that reaches past its page would be drawn from pixels that are not there, every
    // frame: say so once here, naming it, and leave it out.
    std::vector<AtlasRegion> inside;
    for (AtlasRegion& r : atlas->regions_) {
        const AtlasPage& p = atlas->pages_[size_t(r.page)];
        // The footprint on the page has its sides swapped for a quarter turn. A 30x40 region with
        // degrees 90 at x = 70 reaches 110, so it is left out of a page 100 wide, though its
        // unrotated width would fit.
        const bool sideways = r.degrees == 90 || r.degrees == 270;
        const long w = sideways ? r.height : r.width, h = sideways ? r.width : r.height;
        if (r.x < 0 || r.y < 0 || long(r.x) + w > p.width || long(r.y) + h > p.height) {
            logLine("SKELETON :: Atlas region " + r.name + " lies outside its page " + p.name + " (" +
                    std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(w) + "x" +
                    std::to_string(h) + " on " + std::to_string(p.width) + "x" + std::to_string(p.height) +
                    ") for file " + sourceName + "; it is left out.");
            continue;
        }
        inside.push_back(std::move(r));
    }
    atlas->regions_ = std::move(inside);
    for (size_t i = 0; i < atlas->regions_.size(); ++i) {
        computeUvs(atlas->pages_[size_t(atlas->regions_[i].page)], atlas->regions_[i]);
        // emplace keeps the first entry for a repeated name, so findRegion returns the earliest
        // one; later duplicates can still be reached through getRegions. The stored indices refer
        // to the filtered list, so they must be made after it is in place.
        atlas->byName_.emplace(atlas->regions_[i].name, i);
    }
    return atlas;
}

// The result points into the atlas's own vector, so the caller must keep the atlas alive while
// using it.
const AtlasRegion* Atlas::findRegion(const std::string& name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : &regions_[it->second];
}

}  // namespace skel
