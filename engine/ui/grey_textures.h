// Grey copies of the images interface graphics draw with the grey look (disabled
// buttons, locked chapters): made once per image and drawn size, kept while the image
// lives (up to a fixed number, the least recently drawn going first).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace eng {

class Texture;

class GreyTextures {
public:
    static constexpr size_t kCapacity = 64;

    static GreyTextures& shared();

    // The grey copy of `raster`, the pixels drawn for `source` (the source itself when it
    // is a raster, or one of its rasters when it is a vector image); null when `raster`
    // has no pixels.
    const Texture* greyOf(const std::shared_ptr<Texture>& source, const Texture& raster);
    size_t size() const { return entries_.size(); }

private:
    struct Entry {
        std::weak_ptr<Texture> source;
        int width = 0, height = 0;
        uint64_t version = 0;
        uint64_t lastUse = 0;
        std::shared_ptr<Texture> grey;
    };

    std::vector<Entry> entries_;
    uint64_t clock_ = 0;
};

} // namespace eng
