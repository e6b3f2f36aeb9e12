// Draws a shared Mesh at its object, textured (or solid when there is no texture) and
// tinted, optionally shifted by a world offset: the road's shadow is a second
// MeshRenderer on the same mesh with a dark translucent colour and an offset.
#pragma once

#include <memory>
#include <vector>

#include "engine/assets/texture.h"
#include "engine/core/color.h"
#include "engine/render/mesh.h"
#include "engine/render/world_renderer.h"

namespace eng {

class MeshRenderer : public WorldRenderer {
public:
    std::shared_ptr<Mesh> mesh;
    std::shared_ptr<Texture> texture; // null: solid colour
    Color color = kWhite;
    Vec2 offset;                      // world units, added after the object's transform
    // Vector textures are rasterised at this many pixels per texture-coordinate unit.
    float texturePixelsPerUv = 256.f;

    MeshRenderer() = default;
    MeshRenderer(std::shared_ptr<Mesh> m, std::shared_ptr<Texture> t, Color c = kWhite)
        : mesh(std::move(m)), texture(std::move(t)), color(c) {}
    MeshRenderer(const MeshRenderer& other)
        : WorldRenderer(other), mesh(other.mesh), texture(other.texture), color(other.color), offset(other.offset),
          texturePixelsPerUv(other.texturePixelsPerUv) {}

    void drawWorld(WorldDrawContext& context) override;

private:
    std::vector<Vertex> scratch_; // reused every frame
};

} // namespace eng
