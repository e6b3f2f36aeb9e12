// What renderers append each frame and backends draw, in order: textured or solid
// triangles in screen pixels (origin bottom-left, y up). Each item records who drew it,
// its colour and screen box (tests read these); same-texture neighbours batch.
//
//   list.setSource(this);                          // the component drawing
//   list.addQuad(&texture, corners, uv, kWhite);   // corners: bottom-left, bottom-right, top-right, top-left
//   list.fillRoundedRect({20, 20, 200, 80}, 28.f, Color::rgb(0x2e7d32));
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/math.h"
#include "engine/render/rect.h"

namespace eng {

class Component;
class Texture;

struct Rgba8 {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr bool operator==(const Rgba8&) const = default;
};

constexpr uint8_t toByte(float v) { return uint8_t(clamp01(v) * 255.f + 0.5f); }
constexpr Rgba8 toRgba8(Color c) { return {toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a)}; }

// Laid out as SDL_Vertex, so a backend can hand runs of them to SDL as they are.
struct Vertex {
    Vec2 position; // screen pixels
    Rgba8 color;
    Vec2 uv;       // 0..1, v down the image
};

// Opaque replaces what is under it: for a picture known to cover its whole area.
enum class BlendMode : uint8_t { Alpha, Additive, Opaque };

// What kind of thing an item is, for tests and debugging; backends treat all alike.
enum class DrawShape : uint8_t { Quad, Triangles, Rect, RoundedRect, Circle, Ring, Line, Text };

struct DrawItem {
    DrawShape shape = DrawShape::Quad;
    BlendMode blend = BlendMode::Alpha;
    int16_t clip = -1;                // index into clips(), -1 for none
    const Texture* texture = nullptr; // a raster texture, or null for solid colour
    uint32_t firstIndex = 0;          // range of indices() (triangles)
    uint32_t indexCount = 0;
    uint32_t firstVertex = 0;         // range of vertices() the indices point into
    uint32_t vertexCount = 0;
    const Component* source = nullptr; // the component that drew it
    Color color;                       // tint or fill
    Rect bounds;                       // screen box of its vertices
};

class DrawList {
public:
    void clear();
    void reserve(size_t items, size_t vertices);

    // --- state applied to what is appended next ---
    void setSource(const Component* source) { source_ = source; }
    const Component* source() const { return source_; }
    void setBlend(BlendMode blend) { blend_ = blend; }
    // Later items are clipped to `rect`, intersected with the clip already in force.
    void pushClip(Rect rect);
    void popClip();

    // --- textured ---
    // The pixels a quad with these corners and texture coordinates draws of `texture`:
    // a vector image's raster at that size, any other texture itself.
    static const Texture* rasterForQuad(const Texture* texture, const Vec2 (&corners)[4], Rect uv);
    // A quad with corners in screen pixels: bottom-left, bottom-right, top-right,
    // top-left; `uv` is the texture region (u right, v down). A vector texture is
    // rasterised at the quad's on-screen size.
    void addQuad(const Texture* texture, const Vec2 (&corners)[4], Rect uv, Color color,
                 DrawShape shape = DrawShape::Quad);
    // An upright quad covering `screen`.
    void addImage(const Texture* texture, Rect screen, Rect uv, Color color, DrawShape shape = DrawShape::Quad);
    // Indexed triangles (indices into `vertices`); `color` is what the item records.
    // Texture coordinates must lie in 0..1: SDL draws no repeating textures (Mesh cuts them).
    // A vector texture is rasterised at `rasterWidth` x `rasterHeight` (0: its own size).
    void addTriangles(const Texture* texture, std::span<const Vertex> vertices, std::span<const uint32_t> indices,
                      Color color, DrawShape shape = DrawShape::Triangles, int rasterWidth = 0, int rasterHeight = 0);

    // --- solid colour ---
    void fillRect(Rect rect, Color color);
    void fillRoundedRect(Rect rect, float radius, Color color);
    void fillCircle(Vec2 centre, float radius, Color color);
    void strokeCircle(Vec2 centre, float radius, float width, Color color);
    void line(Vec2 from, Vec2 to, float width, Color color);

    // --- read by backends and tests ---
    const std::vector<DrawItem>& items() const { return items_; }
    const std::vector<Vertex>& vertices() const { return vertices_; }
    const std::vector<uint32_t>& indices() const { return indices_; }
    const std::vector<Rect>& clips() const { return clips_; }
    bool empty() const { return items_.empty(); }
    // The item appended last, to adjust what it records (a text's colour); null when empty.
    DrawItem* back() { return items_.empty() ? nullptr : &items_.back(); }

private:
    DrawItem& begin(DrawShape shape, const Texture* texture, Color color);
    void finish(DrawItem& item, uint32_t firstVertex);
    void fan(Vec2 centre, int pointCount, Color color, DrawShape shape);

    std::vector<DrawItem> items_;
    std::vector<Vertex> vertices_;
    std::vector<uint32_t> indices_;
    std::vector<Rect> clips_;
    std::vector<int16_t> clipStack_;
    std::vector<Vec2> scratch_;
    const Component* source_ = nullptr;
    BlendMode blend_ = BlendMode::Alpha;
};

} // namespace eng
