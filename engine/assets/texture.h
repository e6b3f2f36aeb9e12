// Images the renderers draw: pixels in memory (a PNG, procedural drawing) or an SVG
// document rasterised when first drawn, at the size it is drawn (kept by size, and on
// disk through RasterCache). Backends upload the pixels on first use and again after
// markChanged().
//
//   auto tex = Texture::load("/path/ball.svg");         // throws AssetError naming the path
//   const Texture& raster = tex->rasterFor(96, 96);      // the pixels to draw at 96x96
//   auto dot = Texture::fromPixels(2, 2, argb);          // 0xAARRGGBB, rows top to bottom
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/raster_cache.h"

struct SDL_Surface;

namespace eng {

class TextureUploader;

class Texture {
public:
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // PNG or SVG by extension (".svg" is vector, anything else goes to SDL_image).
    static std::shared_ptr<Texture> load(const std::filesystem::path& file);
    // An SVG document; `name` appears in errors. Throws AssetError when it is not an
    // image (no closed <svg> element with a size). Nothing is rasterised yet.
    static std::shared_ptr<Texture> fromSvg(std::string document, std::string name);
    // Takes ownership of `surface` (any format; converted to ARGB8888).
    static std::shared_ptr<Texture> fromSurface(SDL_Surface* surface, std::string name);
    // Pixels 0xAARRGGBB (straight alpha), `width * height` of them, rows top to bottom.
    static std::shared_ptr<Texture> fromPixels(int width, int height, const uint32_t* argb, std::string name);
    // Transparent pixels to draw into (procedural art); call markChanged() when done.
    static std::shared_ptr<Texture> blank(int width, int height, std::string name);

    const std::string& name() const { return name_; }
    // Raster: its pixels. Vector: the document's own size (its width/height or viewBox).
    int width() const { return width_; }
    int height() const { return height_; }
    bool isVector() const { return !svg_.empty(); }

    // Raster only: ARGB8888 pixels, editable; rows top to bottom.
    SDL_Surface* surface() const { return surface_; }
    uint32_t* pixels() const;
    int pitchPixels() const;
    void markChanged() { ++version_; }
    uint64_t version() const { return version_; }

    // What to draw at `width` x `height` pixels: a raster is itself; a vector texture
    // rasterises on demand (or reads the raster cache), keeping the few most recent sizes. A size asked for again
    // (or first) gets a raster of exactly that size; while the size keeps changing (a
    // pop-in), the next step at or above it on a ladder of about 12%, so an animation
    // costs a few rasterisations rather than one a frame.
    const Texture& rasterFor(int width, int height) const;
    // Sizes a vector texture holds rasterised now (for tests and the cache's accounting).
    size_t rasterCount() const { return rasters_.size(); }
    static constexpr size_t kMaxRasters = 6;
    // Rasters pushed out of a cache stay alive until this runs (the renderer calls it
    // after each frame), since the frame's draw list may still point at them.
    static void releaseRetired();
    // Keeps `texture` alive until the next releaseRetired() (caches evicting an entry).
    static void retire(std::shared_ptr<Texture> texture);

    // --- backend bookkeeping: one uploader at a time holds a handle per texture ---
    struct Upload {
        TextureUploader* owner = nullptr;
        void* handle = nullptr;
        uint64_t version = 0;
        size_t slot = 0; // the owner's index for this texture
    };
    Upload& upload() const { return upload_; }

private:
    Texture() = default;
    struct Raster {
        int width = 0, height = 0;
        uint64_t lastUse = 0;
        std::shared_ptr<Texture> texture;
    };

    std::string name_;
    int width_ = 0, height_ = 0;
    SDL_Surface* surface_ = nullptr;
    std::string svg_;
    RasterKey rasterKey_;
    mutable std::vector<Raster> rasters_;
    mutable uint64_t rasterClock_ = 0;
    mutable int lastWidth_ = 0, lastHeight_ = 0;
    uint64_t version_ = 1;
    mutable Upload upload_;
};

// A backend that keeps per-texture resources; told when a texture goes away.
class TextureUploader {
public:
    virtual void textureDestroyed(Texture& texture) = 0;

protected:
    ~TextureUploader() = default;
};

} // namespace eng
