// A sprite: a region of a texture with a pivot and a scale from pixels to world units.
// Plain data, cheap to copy; the texture is shared.
//
//   Sprite ball = Sprite::whole(TextureCache::shared().get("art/balls/red"), 100.f);
#pragma once

#include <memory>

#include "engine/assets/texture.h"
#include "engine/core/math.h"
#include "engine/render/rect.h"

namespace eng {

struct Sprite {
    std::shared_ptr<Texture> texture;
    // Region in the texture's pixels, origin top-left as images are stored. An empty
    // region means the whole texture.
    Rect region;
    // Pivot inside the region, 0..1 from the bottom-left; the object's position sits on it.
    Vec2 pivot{0.5f, 0.5f};
    // Texture pixels per world unit: a 100-pixel sprite at 100 is one unit wide.
    float pixelsPerUnit = 100.f;

    static Sprite whole(std::shared_ptr<Texture> texture, float pixelsPerUnit = 100.f, Vec2 pivot = {0.5f, 0.5f}) {
        Sprite s;
        s.texture = std::move(texture);
        s.pixelsPerUnit = pixelsPerUnit;
        s.pivot = pivot;
        return s;
    }

    bool valid() const { return texture != nullptr; }
    Rect pixelRegion() const {
        if (region.width > 0.f && region.height > 0.f) return region;
        return texture ? Rect{0.f, 0.f, float(texture->width()), float(texture->height())} : Rect{};
    }
    // Size in world units.
    Vec2 size() const {
        Rect r = pixelRegion();
        return {r.width / pixelsPerUnit, r.height / pixelsPerUnit};
    }
    // Texture coordinates 0..1 (u right, v down) of the region.
    Rect uvRect() const {
        if (!texture || texture->width() == 0 || texture->height() == 0) return {0.f, 0.f, 1.f, 1.f};
        Rect r = pixelRegion();
        float w = float(texture->width()), h = float(texture->height());
        return {r.x / w, r.y / h, r.width / w, r.height / h};
    }
};

} // namespace eng
