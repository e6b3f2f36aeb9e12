/*
 * Checks what DrawList records for drawing calls: the bounds and index ranges of solid shapes, the
 * clip, blend and source that each item takes from the state current when it is added, and the
 * raster that replaces a vector texture. No backend is involved; the tests read the list's items,
 * indices and clips directly.
 */
#include <gtest/gtest.h>

#include "engine/assets/texture.h"
#include "engine/render/draw_list.h"

namespace eng::test {
namespace {

TEST(RenderDrawList, SolidShapesCoverTheirBoxes) {
    DrawList list;
    struct Case {
        const char* what;
        void (*draw)(DrawList&);
        Rect box;
    };
    // The rounded case asks for a radius of 28 where half the height is 25, and must still fill
    // its box. The line is 4 wide around y = 10, so it covers y 8 to 12.
    const Case cases[] = {
        {"rect", [](DrawList& l) { l.fillRect({10, 20, 30, 40}, kWhite); }, {10, 20, 30, 40}},
        {"rounded", [](DrawList& l) { l.fillRoundedRect({10, 20, 100, 50}, 28.f, kWhite); }, {10, 20, 100, 50}},
        {"circle", [](DrawList& l) { l.fillCircle({50, 50}, 20.f, kWhite); }, {30, 30, 40, 40}},
        {"line", [](DrawList& l) { l.line({0, 10}, {100, 10}, 4.f, kWhite); }, {0, 8, 100, 4}},
    };
    for (const Case& c : cases) {
        list.clear();
        c.draw(list);
        ASSERT_EQ(list.items().size(), 1u) << c.what;
        const DrawItem& item = list.items()[0];
        EXPECT_EQ(item.texture, nullptr) << c.what;
        // Whole triangles only.
        EXPECT_EQ(item.indexCount % 3, 0u) << c.what;
        // Curves are chords, within half a pixel of the true outline.
        EXPECT_NEAR(item.bounds.x, c.box.x, 0.5f) << c.what;
        EXPECT_NEAR(item.bounds.y, c.box.y, 0.5f) << c.what;
        EXPECT_NEAR(item.bounds.width, c.box.width, 0.5f) << c.what;
        EXPECT_NEAR(item.bounds.height, c.box.height, 0.5f) << c.what;
        for (uint32_t i = 0; i < item.indexCount; ++i) {
            // Indices count from the start of the list's vertices, not from the item's first one,
            // so each must fall inside the item's own range.
            uint32_t v = list.indices()[item.firstIndex + i];
            EXPECT_GE(v, item.firstVertex);
            EXPECT_LT(v, item.firstVertex + item.vertexCount);
        }
    }
}

TEST(RenderDrawList, ClipsNestAndStateFollowsItems) {
    DrawList list;
    int source = 0;
    // Only the address matters here: it is stored and compared, and must not be used as a
    // component.
    list.setSource(reinterpret_cast<const Component*>(&source));
    list.pushClip({0, 0, 100, 100});
    // Nested clips intersect: 0..100 with 50..150 leaves 50..100 on both axes, a 50 x 50 box.
    list.pushClip({50, 50, 100, 100});
    list.setBlend(BlendMode::Additive);
    list.fillRect({0, 0, 10, 10}, kWhite);
    list.popClip();
    list.fillRect({0, 0, 10, 10}, kWhite);
    list.popClip();
    list.fillRect({0, 0, 10, 10}, kWhite);
    ASSERT_EQ(list.items().size(), 3u);
    // Read after both clips were popped, so the list has to keep a clip for as long as items refer
    // to it by index.
    EXPECT_EQ(list.clips()[size_t(list.items()[0].clip)], (Rect{50, 50, 50, 50}));
    EXPECT_EQ(list.clips()[size_t(list.items()[1].clip)], (Rect{0, 0, 100, 100}));
    // -1 stands for no clip.
    EXPECT_EQ(list.items()[2].clip, -1);
    EXPECT_EQ(list.items()[0].blend, BlendMode::Additive);
    EXPECT_EQ(list.items()[0].source, reinterpret_cast<const Component*>(&source));
}

TEST(RenderDrawList, VectorTextureIsDrawnFromARasterOfItsScreenSize) {
    auto svg = Texture::fromSvg("<svg xmlns='http://www.w3.org/2000/svg' width='40' height='20'>"
                                "<rect width='40' height='20' fill='#f00'/></svg>",
                                "red.svg");
    DrawList list;
    list.addImage(svg.get(), {0, 0, 80, 40}, {0, 0, 1, 1}, kWhite);
    list.addImage(svg.get(), {0, 0, 80, 40}, {0, 0, 1, 1}, kWhite);
    ASSERT_EQ(list.items().size(), 2u);
    // The SVG is 40 x 20 but is drawn into an 80 x 40 box, so the raster takes the box's size and
    // the picture is not stretched.
    const Texture* raster = list.items()[0].texture;
    ASSERT_NE(raster, nullptr);
    EXPECT_FALSE(raster->isVector());
    EXPECT_EQ(raster->width(), 80);
    EXPECT_EQ(raster->height(), 40);
    EXPECT_EQ(list.items()[1].texture, raster); // the same size reuses the raster
    EXPECT_EQ(raster->pixels()[0], 0xffff0000u);
}

} // namespace
} // namespace eng::test
