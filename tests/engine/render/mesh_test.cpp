/*
 * Checks the mesh and its renderer without real drawing: the null backend records draw items, and
 * the tests compare their order, colour, bounds and index counts. The helper below builds the
 * strip both tests start from. One test hands a single shared mesh to two renderers on the same
 * object, so reshaping it must show in both after the next frame. The other skips the engine and
 * reads the mesh's own cut triangles.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "tests/engine/render/render_fixture.h"

namespace eng::test {
namespace {

using RenderMesh = RenderFixture;

// Five columns from x = -1 to 1, half a unit apart, upper point before lower, so the strip is 2
// units wide and 0.5 high. The texture's u runs from 0 to length.
std::shared_ptr<Mesh> strip(float length) {
    std::vector<Vec2> points, uvs;
    for (int i = 0; i <= 4; ++i) {
        float x = -1.f + float(i) * 0.5f;
        points.push_back({x, 0.25f});
        points.push_back({x, -0.25f});
        uvs.push_back({float(i) / 4.f * length, 0.f});
        uvs.push_back({float(i) / 4.f * length, 1.f});
    }
    auto mesh = std::make_shared<Mesh>();
    mesh->setStrip(points, uvs);
    return mesh;
}

TEST_F(RenderMesh, OneMeshDrawnByTheRoadAndItsShadow) {
    auto mesh = strip(1.f);
    auto tex = Texture::blank(16, 16, "road");
    Object* road = engine.createObject("road");
    auto* shadow = road->addComponent<MeshRenderer>(mesh, nullptr, Color{0.f, 0.f, 0.f, 0.4f});
    shadow->offset = {0.2f, -0.1f};
    shadow->sortingOrder = -1;
    auto* surface = road->addComponent<MeshRenderer>(mesh, tex);
    frame();

    auto s = backend.itemsFrom(shadow);
    auto r = backend.itemsFrom(surface);
    ASSERT_EQ(s.size(), 1u);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_LT(backend.indexOf(shadow), backend.indexOf(surface));
    EXPECT_EQ(s[0]->texture, nullptr);
    EXPECT_EQ(s[0]->color, (Color{0.f, 0.f, 0.f, 0.4f}));
    EXPECT_EQ(r[0]->texture, tex.get());
    EXPECT_EQ(s[0]->indexCount, r[0]->indexCount);
    const float ppu = camera->pixelsPerUnit();
    // The offset is in world units and the bounds in pixels, hence the scale by pixels per unit.
    EXPECT_NEAR(s[0]->bounds.x - r[0]->bounds.x, 0.2f * ppu, 1e-3f);
    EXPECT_NEAR(s[0]->bounds.y - r[0]->bounds.y, -0.1f * ppu, 1e-3f);
    EXPECT_NEAR(r[0]->bounds.width, 2.f * ppu, 1e-3f);

    // Reshaping the one mesh moves both.
    std::vector<Vec2> wider{{-2.f, 0.5f}, {-2.f, -0.5f}, {2.f, 0.5f}, {2.f, -0.5f}};
    std::vector<Vec2> uvs{{0.f, 0.f}, {0.f, 1.f}, {1.f, 0.f}, {1.f, 1.f}};
    mesh->setStrip(wider, uvs);
    frame();
    EXPECT_NEAR(backend.itemsFrom(shadow)[0]->bounds.width, 4.f * ppu, 1e-3f);
    EXPECT_NEAR(backend.itemsFrom(surface)[0]->bounds.width, 4.f * ppu, 1e-3f);
}

TEST_F(RenderMesh, RepeatingTextureIsCutIntoUnitSquares) {
    auto mesh = strip(3.f); // the texture repeats three times along it
    float area = 0.f;
    const auto& pts = mesh->drawPoints();
    const auto& idx = mesh->drawIndices();
    ASSERT_FALSE(idx.empty());
    for (const auto& p : pts) {
        EXPECT_GE(p.uv.x, 0.f);
        EXPECT_LE(p.uv.x, 1.f);
    }
    for (size_t i = 0; i < idx.size(); i += 3) {
        // Three indices make a triangle, and half the cross product of two of its sides is its
        // area; the absolute value makes the winding irrelevant.
        Vec2 a = pts[idx[i]].position, b = pts[idx[i + 1]].position, c = pts[idx[i + 2]].position;
        area += std::fabs(cross(b - a, c - a)) * 0.5f;
        // Each piece stays within one repeat, so its corners are within one unit of texture.
        float lo = std::min({pts[idx[i]].uv.x, pts[idx[i + 1]].uv.x, pts[idx[i + 2]].uv.x});
        float hi = std::max({pts[idx[i]].uv.x, pts[idx[i + 1]].uv.x, pts[idx[i + 2]].uv.x});
        EXPECT_LE(hi - lo, 1.f + 1e-5f);
    }
    EXPECT_NEAR(area, 2.f * 0.5f, 1e-4f); // the cut pieces still cover the strip exactly
    // A position keeps its texture coordinate modulo one: x = 0 is 1.5 repeats in.
    bool found = false;
    for (const auto& p : pts) {
        if (std::fabs(p.position.x) < 1e-5f && std::fabs(p.position.y - 0.25f) < 1e-5f) {
            // The middle column has i = 2, so u = 2 / 4 * 3 = 1.5, which leaves 0.5 after the
            // whole repeat is taken off.
            EXPECT_NEAR(p.uv.x, 0.5f, 1e-5f);
            found = true;
        }
    }
    EXPECT_TRUE(found);
}

} // namespace
} // namespace eng::test
