/*
 * Turns font names into file paths, opens the files through SDL_ttf and measures text with them. A
 * path from either resolve method goes to getFont or to measure, which itself opens through
 * getFont. Opened fonts and system font lookups sit in two vectors searched linearly, failures
 * included, until clear() empties both. Nothing here locks, so calls from several threads need
 * outside ordering.
 */
#include "engine/render/font_cache.h"

#include <SDL_ttf.h>
#ifndef __EMSCRIPTEN__
#include <fontconfig/fontconfig.h>
#endif

#include <sys/stat.h>
#include <algorithm>
#include <cmath>

#include "engine/platform/console.h"
#include "engine/platform/file_utils.h"

namespace eng {

namespace {
const char* kFallbackFamily = "DejaVu Sans";
const char* kFallbackFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

bool fileExists(const std::string& p) {
    struct stat st;
    return !p.empty() && ::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

#ifdef __EMSCRIPTEN__
// A page has no system fonts to look up: the package carries the game's fonts.
std::string fontconfigMatch(const std::string&) {
    return "";
}
#else
std::string fontconfigMatch(const std::string& family) {
    if (!FcInit()) return "";
    std::string result;
    FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(family.c_str()));
    if (!pat) return "";
    // Only TrueType-style outlines SDL_ttf can open.
    FcPatternAddBool(pat, FC_SCALABLE, FcTrue);
    // FcFontMatch needs both substitutions done first. It returns the closest font, not
    // necessarily the family asked for, so an unknown name usually still gives a file.
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult res;
    FcPattern* match = FcFontMatch(nullptr, pat, &res);
    if (match) {
        FcChar8* file = nullptr;
        // The string belongs to match, so it is copied into result before the pattern is
        // destroyed.
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file)
            result = reinterpret_cast<const char*>(file);
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pat);
    return result;
}
#endif
}  // namespace

FontCache* FontCache::getInstance() {
    static FontCache* cache = new FontCache();
    return cache;
}

FontCache::~FontCache() {
    clear();
}

std::string FontCache::resolveFontFile(const std::string& fontFile) {
    if (fontFile.empty()) return "";
    return FileUtils::getInstance()->fullPathForFilename(fontFile);
}

std::string FontCache::resolveSystemFont(const std::string& family) {
    for (auto& kv : systemFonts_)
        if (kv.first == family) return kv.second;
    // Each later source is tried only while path is empty or, from the fallback family on, not a
    // regular file. An empty outcome is cached too, so a missing font is logged once until
    // clear().
    std::string path;
    // A path given as a "system font" is used as is (desktop hosts pass files).
    if (family.find('/') != std::string::npos ||
        (family.size() > 4 && family.substr(family.size() - 4) == ".ttf"))
        path = resolveFontFile(family);
    if (path.empty() && !family.empty()) path = fontconfigMatch(family);
    if (path.empty() || !fileExists(path)) path = fontconfigMatch(kFallbackFamily);
    if (path.empty() || !fileExists(path)) path = fileExists(kFallbackFile) ? kFallbackFile : "";
    if (path.empty()) log("ENGINE :: System font not found for %s", family.c_str());
    systemFonts_.emplace_back(family, path);
    return path;
}

// The cache keeps ownership: a returned font must not be closed by the caller, nor used after
// clear().
TTF_Font* FontCache::getFont(const std::string& fullPath, int pixelSize) {
    if (fullPath.empty() || pixelSize <= 0) return nullptr;
    for (auto& e : fonts_)
        if (e.size == pixelSize && e.path == fullPath) return e.font;
    // Unlike a failed open, a failed start is not remembered, so the next call tries again.
    if (!TTF_WasInit() && TTF_Init() != 0) {
        log("ENGINE :: Font engine start failed for %s: %s", fullPath.c_str(), TTF_GetError());
        return nullptr;
    }
    TTF_Font* f = TTF_OpenFont(fullPath.c_str(), pixelSize);
    if (!f) log("ENGINE :: Font open failed for %s: %s", fullPath.c_str(), TTF_GetError());
    // Remember failures too, so a bad file logs once.
    fonts_.push_back({fullPath, pixelSize, f});
    return f;
}

TextMetrics FontCache::measure(const std::string& text, const std::string& fullPath, float fontSize) {
    TextMetrics m;
    if (text.empty()) return m;
    // Empty pieces are kept: "a\n\nb" gives "a", "", "b", and a trailing newline adds an empty
    // last line.
    size_t start = 0;
    while (true) {
        size_t nl = text.find('\n', start);
        m.lines.push_back(text.substr(start, nl == std::string::npos ? std::string::npos : nl - start));
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    // Rounded to whole pixels: 17.5 opens size 18, while 0.4 becomes 0, for which getFont returns
    // null.
    int px = int(std::lround(fontSize));
    TTF_Font* f = getFont(fullPath, px);
    if (!f) {
        // One zero per line keeps lineWidths as long as lines.
        m.lineWidths.assign(m.lines.size(), 0.f);
        return m;
    }
    m.lineHeight = float(TTF_FontLineSkip(f));
    float widest = 0.f;
    for (auto& line : m.lines) {
        int w = 0, h = 0;
        if (!line.empty() && TTF_SizeUTF8(f, line.c_str(), &w, &h) != 0) w = 0;
        m.lineWidths.push_back(float(w));
        widest = std::max(widest, float(w));
    }
    m.size = Size(widest, m.lineHeight * float(m.lines.size()));
    return m;
}

void FontCache::clear() {
    for (auto& e : fonts_)
        if (e.font) TTF_CloseFont(e.font);
    fonts_.clear();
    systemFonts_.clear();
}

}  // namespace eng
