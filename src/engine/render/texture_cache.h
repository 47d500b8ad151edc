// Loads each image once (by resolved path) and shares it. A missing or unreadable image logs one
// line and yields null, which sprites show as 0 x 0.
#pragma once

#include <string>
#include <unordered_map>

namespace eng {

class Texture2D;

class TextureCache {
  public:
    static TextureCache* getInstance();

    // Path is looked up through FileUtils. Null when missing.
    Texture2D* addImage(const std::string& path);
    Texture2D* getTextureForKey(const std::string& path) const;
    void removeTextureForKey(const std::string& path);
    void removeAllTextures();
    size_t getTextureCount() const { return textures_.size(); }

  private:
    std::unordered_map<std::string, Texture2D*> textures_;  // key: full path; values retained
};

}  // namespace eng
