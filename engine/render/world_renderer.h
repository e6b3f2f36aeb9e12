// Base of every component that draws in the world (sprites, meshes, texts, skeletons,
// particles): registered while enabled, sorted by SortKey each frame, and asked in that
// order, once per camera that sees its object's layer, to append its items.
//
//   class Sparkle : public WorldRenderer {
//       void drawWorld(WorldDrawContext& ctx) override {
//           ctx.addSprite(sprite, object().localToWorldMatrix(), color);
//       }
//   };
#pragma once

#include <cstddef>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/draw_list.h"
#include "engine/render/rect.h"
#include "engine/render/sort_key.h"

namespace eng {

class CachedLayer;
class Camera;
class TextPainter;
struct Sprite;

// What a world renderer draws with: the list, the camera and its world-to-screen map.
struct WorldDrawContext {
    DrawList& list;
    const Camera& camera;
    Affine2 worldToScreen;  // world units to screen pixels (origin bottom-left)
    float pixelsPerUnit;    // screen pixels per world unit
    Rect screen;            // the camera's viewport in screen pixels, for culling
    TextPainter& text;

    // A sprite placed by `objectToWorld` (its pivot at the origin), tinted; skipped
    // when it falls outside the screen. `upright` ignores the rotation in the map:
    // round things whose rotation is not visible draw as plain copies, far cheaper
    // on the software renderer.
    void addSprite(const Sprite& sprite, const Affine2& objectToWorld, Color color, bool flipX = false,
                   bool flipY = false, bool upright = false);
    // Screen box of a world-space quad, and whether it is on screen.
    bool visible(const Vec2 (&screenCorners)[4]) const;
};

class WorldRenderer : public Component {
public:
    int sortingLayer = 0; // SortingLayers::id(name)
    int sortingOrder = 0;

    // Appends this renderer's items for one camera.
    virtual void drawWorld(WorldDrawContext& context) = 0;

    // The key it was last sorted by (set each frame by the registry).
    const SortKey& sortKey() const { return sortKey_; }
    // The cached layer that draws it, if any: the Renderer leaves it to the layer.
    const CachedLayer* cachedIn() const { return cachedIn_; }

    void onEnabled() final;
    void onDisabled() final;

protected:
    WorldRenderer() = default;
    WorldRenderer(const WorldRenderer& other)
        : Component(other), sortingLayer(other.sortingLayer), sortingOrder(other.sortingOrder) {}
    // The same values as the copy: a pooled copy keeps its own registration.
    WorldRenderer& operator=(const WorldRenderer& other) {
        Component::operator=(other);
        sortingLayer = other.sortingLayer;
        sortingOrder = other.sortingOrder;
        return *this;
    }
    // Hooks for subclasses, since onEnabled/onDisabled keep the registration.
    virtual void onRendererEnabled() {}
    virtual void onRendererDisabled() {}

private:
    friend class RenderRegistry;
    friend class CachedLayer;
    static constexpr size_t kNotListed = static_cast<size_t>(-1);
    size_t slot_ = kNotListed;
    SortKey sortKey_;
    CachedLayer* cachedIn_ = nullptr;
};

} // namespace eng
