// Font resolution and text metrics through SDL_ttf (works without a window).
#pragma once

#include <string>
#include <vector>

#include "engine/core/size.h"

typedef struct _TTF_Font TTF_Font;

namespace eng {

struct TextMetrics {
    std::vector<std::string> lines;
    std::vector<float> lineWidths;
    float lineHeight = 0.f;  // distance between baselines of consecutive lines
    Size size;               // widest line x (lines x line height)
};

class FontCache {
  public:
    static FontCache* getInstance();

    // A .ttf path through FileUtils; empty when not found.
    std::string resolveFontFile(const std::string& fontFile);
    // A system font family name through fontconfig, falling back to DejaVu Sans.
    std::string resolveSystemFont(const std::string& family);
    // Opened once per (file, pixel size). Null when the file cannot be opened.
    TTF_Font* getFont(const std::string& fullPath, int pixelSize);
    // Splits on '\n' and measures each line. A font that cannot be opened measures as empty.
    TextMetrics measure(const std::string& text, const std::string& fullPath, float fontSize);
    void clear();

    ~FontCache();

  private:
    struct Entry {
        std::string path;
        int size;
        TTF_Font* font;
    };
    std::vector<Entry> fonts_;
    std::vector<std::pair<std::string, std::string>> systemFonts_;
};

}  // namespace eng
