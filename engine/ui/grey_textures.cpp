/*
 * Keeps grey copies of textures in one shared list, found by source, drawn size and version. Each
 * lookup also sweeps out the entries it passes whose source is gone or whose pixels are out of
 * date. A copy leaving the list goes through Texture::retire().
 */
#include "engine/ui/grey_textures.h"

#include <algorithm>

#include "engine/assets/texture.h"

namespace eng {

GreyTextures& GreyTextures::shared() {
    static GreyTextures textures;
    return textures;
}

const Texture* GreyTextures::greyOf(const std::shared_ptr<Texture>& source, const Texture& raster) {
    if (!source || !raster.pixels()) return nullptr;
    ++clock_;
    // A step in either version changes the sum, and the older copy stops matching.
    const uint64_t version = source->version() + raster.version();
    // Compares ownership rather than addresses, which also works on expired entries without
    // locking them.
    auto sameSource = [&](const Entry& e) { return !e.source.owner_before(source) && !source.owner_before(e.source); };
    for (size_t i = 0; i < entries_.size();) {
        Entry& e = entries_[i];
        if (e.source.expired()) {
            Texture::retire(std::move(e.grey)); // a frame being drawn may still point at it
            // The last entry fills the gap and `i` stays, so the moved entry is examined next.
            entries_[i] = std::move(entries_.back());
            entries_.pop_back();
            continue;
        }
        if (e.width == raster.width() && e.height == raster.height() && sameSource(e)) {
            if (e.version == version) {
                e.lastUse = clock_;
                return e.grey.get();
            }
            Texture::retire(std::move(e.grey));
            entries_[i] = std::move(entries_.back());
            entries_.pop_back();
            continue;
        }
        ++i;
    }

    if (entries_.size() >= kCapacity) {
        auto oldest = std::min_element(entries_.begin(), entries_.end(),
                                       [](const Entry& a, const Entry& b) { return a.lastUse < b.lastUse; });
        Texture::retire(std::move(oldest->grey));
        entries_.erase(oldest);
    }

    const int w = raster.width(), h = raster.height();
    auto grey = Texture::blank(w, h, raster.name() + " (grey)");
    const uint32_t* from = raster.pixels();
    uint32_t* to = grey->pixels();
    for (int y = 0; y < h; ++y) {
        const uint32_t* src = from + size_t(y) * size_t(raster.pitchPixels());
        uint32_t* dst = to + size_t(y) * size_t(grey->pitchPixels());
        for (int x = 0; x < w; ++x) {
            const uint32_t p = src[x];
            const uint32_t r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
            // The weights add up to 256, so the shift keeps white at 255; pure red gives 255 * 77
            // >> 8 = 76.
            const uint32_t l = (r * 77 + g * 150 + b * 29) >> 8; // Rec. 601 weights
            dst[x] = (p & 0xff000000u) | (l << 16) | (l << 8) | l;
        }
    }
    grey->markChanged();
    entries_.push_back({source, w, h, version, clock_, std::move(grey)});
    return entries_.back().grey.get();
}

} // namespace eng
