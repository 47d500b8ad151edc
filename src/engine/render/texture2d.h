// An image held in memory (an SDL surface in RGBA), shared by every sprite that shows it.
// Drawing backends attach their own GPU copy through backendData.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/size.h"

struct SDL_Surface;

namespace eng {

class Texture2D : public Ref {
  public:
    // Takes ownership of the surface (may be null for an empty texture).
    static Texture2D* createWithSurface(SDL_Surface* surface, const std::string& path);
    // A blank, fully transparent RGBA texture (render targets).
    static Texture2D* createBlank(int width, int height);
    ~Texture2D() override;

    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    // Points equal pixels.
    Size getContentSize() const { return Size(float(width_), float(height_)); }
    const std::string& getPath() const { return path_; }
    SDL_Surface* getSurface() const { return surface_; }
    // Bumped whenever the pixels change, so a backend knows to re-upload.
    uint64_t getVersion() const { return version_; }
    void markDirty() { ++version_; }
    // How each row of the image, top row first, covers what lies under it: every texel fully
    // transparent, every one fully opaque, or a mix. Worked out on first use and again after
    // markDirty; drawing skips or un-blends big images by it (the pixels stay the same).
    enum class RowCover : uint8_t { Clear, Opaque, Mixed };
    const std::vector<RowCover>& getRowCover() const;
    // Rows at the bottom of the image in which every texel is fully opaque.
    int getOpaqueRowsAtBottom() const;

    // Unique for the process lifetime; never reused.
    uint64_t getId() const { return id_; }

    std::shared_ptr<void> backendData;

  private:
    Texture2D() = default;
    SDL_Surface* surface_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    std::string path_;
    uint64_t version_ = 1;
    uint64_t id_ = 0;
    mutable std::vector<RowCover> rowCover_;
    mutable uint64_t rowCoverVersion_ = 0;
    mutable int opaqueRowsAtBottom_ = 0;
};

}  // namespace eng
