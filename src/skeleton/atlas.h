// Texture atlas in the common text format: pages (one image each) holding named regions.
// Both field layouts are read: the older xy/size/orig/offset one and the newer bounds/offsets one.
// Pixel positions are in the page image; a rotated region is stored 90 degrees counter-clockwise.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace skel {

struct AtlasPage {
    std::string name;  // image file, relative to the atlas file
    int width = 0;
    int height = 0;
    bool pma = false;
    bool linearFilter = false;
};

struct AtlasRegion {
    std::string name;
    int page = 0;
    // Packed rectangle on the page (unrotated size: a rotated region covers height x width there).
    int x = 0, y = 0, width = 0, height = 0;
    int degrees = 0;  // 0, 90, 180 or 270
    // Transparent border stripped from the left and bottom, and the size before stripping.
    float offsetX = 0.f, offsetY = 0.f;
    float originalWidth = 0.f, originalHeight = 0.f;
    int index = -1;
    // Texture coordinates (0..1, v down) of the quad corners bottom-left, bottom-right, top-right,
    // top-left of the upright image.
    float uvs[8] = {};
};

class Atlas {
  public:
    // Null with one logged line naming sourceName when the text is not a readable atlas.
    static std::shared_ptr<Atlas> parse(const std::string& text, const std::string& sourceName);

    const std::vector<AtlasPage>& getPages() const { return pages_; }
    const std::vector<AtlasRegion>& getRegions() const { return regions_; }
    const AtlasRegion* findRegion(const std::string& name) const;

  private:
    std::vector<AtlasPage> pages_;
    std::vector<AtlasRegion> regions_;
    std::unordered_map<std::string, size_t> byName_;
};

}  // namespace skel
