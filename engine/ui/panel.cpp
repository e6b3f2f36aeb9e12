/*
 * Draws panels as coloured triangles without textures, back to front: shadow, body with rim, then
 * the optional cross. Each part adds vertices and indices to the draw context and ends in its own
 * flush. Rounded shapes come from outline, which lays down the points, and from fan and ring,
 * which join them by index. One step count is shared by all outlines of a draw, because ring pairs
 * their points one to one.
 */
#include "engine/ui/panel.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

// Corner steps for a radius of `pixels` on screen: chords within about half a pixel.
int stepsPerCorner(float pixels) {
    // Below one pixel a corner is a single chord.
    if (pixels < 1.f) return 1;
    // A chord over an angle of 2 * pi / n strays radius * (1 - cos(pi / n)) from the circle; this
    // solves for n at half a pixel. For 42 pixels that is 20.3, rounded up to 21 chords, so 6
    // steps per corner.
    const float full = std::ceil(kPi / std::acos(std::max(-1.f, 1.f - 0.5f / pixels)));
    // The upper limit of 16 must fit the table in quarterArc, which has room for 16 steps and
    // their 17 points.
    return std::clamp(int(std::ceil(full / 4.f)), 2, 16);
}

// Directions of a corner's arc from -90 to 0 degrees in `steps` steps, made once per count.
const Vec2* quarterArc(int steps) {
    static Vec2 table[17][17];
    static bool made[17] = {};
    if (!made[steps]) {
        for (int i = 0; i <= steps; ++i) {
            const float a = (-90.f + 90.f * float(i) / float(steps)) * kDegToRad;
            table[steps][i] = {std::cos(a), std::sin(a)};
        }
        made[steps] = true;
    }
    return table[steps];
}

// Appends the outline of a rounded rectangle (counter-clockwise from the bottom-right
// corner), 4 * (steps + 1) points, all in one colour.
void outline(UiDrawContext& ctx, Rect r, float radius, int steps, Rgba8 color) {
    // A negative radius becomes zero. Square corners still get steps + 1 coinciding points each,
    // so the point count never depends on the radius.
    radius = std::clamp(radius, 0.f, std::min(r.width, r.height) * 0.5f);
    const Vec2 centres[4] = {{r.xMax() - radius, r.y + radius},
                             {r.xMax() - radius, r.yMax() - radius},
                             {r.x + radius, r.yMax() - radius},
                             {r.x + radius, r.y + radius}};
    const Vec2* arc = quarterArc(steps);
    const size_t base = ctx.vertices.size();
    ctx.vertices.resize(base + size_t(4 * (steps + 1)));
    Vertex* out = ctx.vertices.data() + base;
    for (int corner = 0; corner < 4; ++corner) {
        for (int i = 0; i <= steps; ++i) {
            Vec2 d = arc[i];
            // A quarter turn takes (x, y) to (-y, x), so the second corner starts at (1, 0), the
            // direction where the first one ended.
            for (int k = 0; k < corner; ++k) d = {-d.y, d.x}; // each corner turns a quarter further
            *out++ = {ctx.screen(centres[corner] + d * radius), color, {}};
        }
    }
}

// Joins a centre to a closed outline, one triangle per point; the last triangle wraps round to the
// first point.
void fan(UiDrawContext& ctx, uint32_t centre, uint32_t first, uint32_t count) {
    const size_t base = ctx.indices.size();
    ctx.indices.resize(base + 3 * size_t(count));
    uint32_t* out = ctx.indices.data() + base;
    for (uint32_t i = 0; i < count; ++i) {
        *out++ = centre;
        *out++ = first + i;
        *out++ = first + (i + 1 == count ? 0 : i + 1);
    }
}

// Fills the band between two outlines with two triangles per point. Both must have `count` points
// in the same order, or the band would twist.
void ring(UiDrawContext& ctx, uint32_t inner, uint32_t outer, uint32_t count) {
    const size_t base = ctx.indices.size();
    ctx.indices.resize(base + 6 * size_t(count));
    uint32_t* out = ctx.indices.data() + base;
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t j = i + 1 == count ? 0 : i + 1;
        const uint32_t quad[6] = {inner + i, outer + i, outer + j, inner + i, outer + j, inner + j};
        for (uint32_t q : quad) *out++ = q;
    }
}

// Sizes stop at zero, so a large inset cannot turn the rectangle inside out.
Rect inset(Rect r, float by) { return {r.x + by, r.y + by, std::max(0.f, r.width - 2.f * by), std::max(0.f, r.height - 2.f * by)}; }

} // namespace

// The presets set only what differs from the defaults of PanelLook, so a changed default reaches
// those that leave it alone.
PanelLook Panel::parchment() {
    PanelLook look;
    look.fill = Color::rgb(0xf3e2bf);
    look.rim = Color::rgb(0xfff7e4);
    look.shadow = Color::rgb(0x3a2410, 0.35f);
    return look;
}

PanelLook Panel::glass() {
    PanelLook look;
    look.fill = Color::rgb(0x1b2742, 0.82f);
    look.rim = Color::rgb(0xa9c2ec, 0.6f);
    look.rimWidth = 3.f;
    look.shadow = {0.f, 0.f, 0.f, 0.4f};
    return look;
}

PanelLook Panel::primaryButton() {
    PanelLook look;
    look.fill = Color::rgb(0x3c9f48);
    look.rim = Color::rgb(0x92e49b);
    return look;
}

PanelLook Panel::secondaryButton() {
    PanelLook look;
    look.fill = Color::rgb(0x2d7ad6);
    look.rim = Color::rgb(0x8ec4ff);
    return look;
}

PanelLook Panel::closeButton() {
    PanelLook look;
    look.fill = Color::rgb(0xdc3f36);
    look.rim = Color::rgb(0xff9d92);
    look.radius = 1e4f; // round
    look.shadowOffset = {0.f, -4.f};
    look.shadowSoftness = 8.f;
    look.cross = true;
    return look;
}

// Overwrites the whole look, including fields set one by one before. A new field in PanelLook has
// to be copied here as well.
void Panel::setLook(const PanelLook& look) {
    color = look.fill;
    rimColor = look.rim;
    rimWidth = look.rimWidth;
    radius = look.radius;
    shadowColor = look.shadow;
    shadowOffset = look.shadowOffset;
    shadowSoftness = look.shadowSoftness;
    cross = look.cross;
    crossColor = look.crossColor;
}

Rect Panel::drawExtent(const Rect& rect) const {
    if (shadowColor.a <= 0.f) return rect;
    // The larger offset is applied to all four sides, which covers a shadow thrown in any
    // direction. By default the reach is 14 + 6 = 20, so a 200 by 100 panel reports 240 by 140.
    const float reach = shadowSoftness + std::max(std::fabs(shadowOffset.x), std::fabs(shadowOffset.y));
    return {rect.x - reach, rect.y - reach, rect.width + 2.f * reach, rect.height + 2.f * reach};
}

void Panel::drawUi(UiDrawContext& ctx) {
    const Rect r = ctx.rect;
    if (r.width <= 0.f || r.height <= 0.f) return;
    auto look = [&](Color c) { return ctx.tint(drawsGrey() ? greyOf(lookOf(c)) : lookOf(c)); };
    const Color fill = look(color), rim = look(rimColor), shadow = look(shadowColor);
    // The determinant is the area scale, so its root is the pixels per unit: a plain scale of 2
    // gives 4, then 2. Rotation does not change it, and fabs covers mirroring.
    const float pixels = std::sqrt(std::fabs(ctx.toScreen.a * ctx.toScreen.d - ctx.toScreen.b * ctx.toScreen.c));
    const float corner = std::min(radius, std::min(r.width, r.height) * 0.5f);
    // Sized for the largest curve, the outer edge of the shadow, and then used for the smaller
    // ones too.
    const int steps = stepsPerCorner((corner + shadowSoftness) * pixels);
    const uint32_t count = uint32_t(4 * (steps + 1));

    // Shadow: a solid core under the panel fading to nothing `shadowSoftness` past its edge.
    if (shadow.a > 0.f) {
        const Rect core{r.x + shadowOffset.x, r.y + shadowOffset.y, r.width, r.height};
        ctx.vertices.push_back({ctx.screen(core.centre()), toRgba8(shadow), {}});
        outline(ctx, core, corner, steps, toRgba8(shadow));
        const float s = shadowSoftness;
        // Growing the rectangle and the radius by the same amount keeps the corner centres in
        // place, so the fade is equally wide all round.
        outline(ctx, {core.x - s, core.y - s, core.width + 2.f * s, core.height + 2.f * s}, corner + s, steps,
                toRgba8(shadow.withAlpha(0.f)));
        // These indices count from an empty vertex buffer: 0 is the centre, the core starts at 1
        // and the outer edge at 1 + count. With 6 steps count is 28, so the outer edge starts at
        // 29.
        fan(ctx, 0, 1, count);
        ring(ctx, 1, 1 + count, count);
        ctx.flush(nullptr, shadow, DrawShape::RoundedRect);
    }

    // Body: the fill inside the rim, and the rim as a ring, so a see-through fill stays clean.
    if (fill.a > 0.f || rim.a > 0.f) {
        const float w = std::clamp(rimWidth, 0.f, std::min(r.width, r.height) * 0.5f);
        const Rect inner = inset(r, w);
        ctx.vertices.push_back({ctx.screen(r.centre()), toRgba8(fill), {}});
        // The inner corner shares its centre with the outer one: radius 28 and rim 4 give 24. A
        // rim wider than the corner goes negative, which outline turns into square corners.
        outline(ctx, inner, corner - w, steps, toRgba8(fill));
        fan(ctx, 0, 1, count);
        if (w > 0.f && rim.a > 0.f) {
            const uint32_t rimInner = uint32_t(ctx.vertices.size());
            // The inner outline is laid down a second time because colour belongs to the vertex;
            // shared points would blend the fill into the rim.
            outline(ctx, inner, corner - w, steps, toRgba8(rim));
            outline(ctx, r, corner, steps, toRgba8(rim));
            ring(ctx, rimInner, rimInner + count, count);
        }
        ctx.flush(nullptr, fill, DrawShape::RoundedRect);
    }

    if (cross) {
        const Color c = look(crossColor);
        const float side = std::min(r.width, r.height);
        // Half the length and half the thickness of a bar. On a 60 unit button they are 13.2 and
        // 3.9, so each bar is 26.4 by 7.8.
        const float half = side * 0.22f, thick = side * 0.065f;
        const Vec2 centre = r.centre();
        const Rgba8 rgba = toRgba8(c);
        for (int bar = 0; bar < 2; ++bar) {
            // 0.7071 is about 1 / sqrt(2), which makes the diagonals unit length, so half and
            // thick keep their size.
            const Vec2 along = bar == 0 ? Vec2{0.7071f, 0.7071f} : Vec2{0.7071f, -0.7071f};
            const Vec2 across{-along.y, along.x};
            // Read before the bar's corners are added, so the second bar's indices point at its
            // own four vertices.
            const uint32_t base = uint32_t(ctx.vertices.size());
            const Vec2 corners[4] = {centre - along * half - across * thick, centre + along * half - across * thick,
                                     centre + along * half + across * thick, centre - along * half + across * thick};
            for (const Vec2& p : corners) ctx.vertices.push_back({ctx.screen(p), rgba, {}});
            const uint32_t quad[6] = {base, base + 1, base + 2, base, base + 2, base + 3};
            ctx.indices.insert(ctx.indices.end(), std::begin(quad), std::end(quad));
        }
        ctx.flush(nullptr, c, DrawShape::Triangles);
    }
}

} // namespace eng
