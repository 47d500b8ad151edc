// Loads each image once (by resolved path) and shares it. A missing or unreadable image logs one
// line and yields null, which sprites show as 0 x 0. Images wider or taller than kMaxImageSide
// pixels are refused (one line, once per image): no picture of the game comes near it, and
// decoding a huge one would take seconds and gigabytes.
#pragma once

#include <string>
#include <unordered_map>
#include <unordered_set>

namespace eng {

class Texture2D;

class TextureCache {
  public:
    static constexpr int kMaxImageSide = 4096;

    static TextureCache* getInstance();

    // Path is looked up through FileUtils. Null when missing.
    Texture2D* addImage(const std::string& path);
    Texture2D* getTextureForKey(const std::string& path) const;
    void removeTextureForKey(const std::string& path);
    void removeAllTextures();
    size_t getTextureCount() const { return textures_.size(); }

  private:
    std::unordered_map<std::string, Texture2D*> textures_;  // key: full path; values retained
    std::unordered_set<std::string> refused_;               // full paths of images too large
};

}  // namespace eng
