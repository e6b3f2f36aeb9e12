/*
 * Draws the balls, their shading and the effect pictures pixel by pixel, and wraps them in sprites
 * scaled to a wanted size. Textures are drawn on first request and kept in one static MadeArt, so
 * later calls only make a new sprite over the same pixels. Size is therefore never part of a
 * texture: it enters through pixels per unit. Rolling balls take one strip per colour, with the
 * frames as regions of it, while gloss, shadow, cap and effects are single pictures that fill
 * their cache slot in the same way.
 */
#include "game/scenes/ball_art.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/texture.h"
#include "game/chain/ball_color.h"
#include "game/turret/control_of_pl.h"

namespace game {

namespace {

using eng::Color;

constexpr int kPx = BallArt::kFramePixels;
constexpr int kRollFrames = BallArt::kRollFrames;
// Measured from the band's centre line to its edge, on a sphere of radius 1, so the whole band is
// 0.32 wide.
constexpr float kBandHalfWidth = 0.16f; // of the unit sphere
// Indexed by the same number as ControlOfPl::colorOfBall. A new colour needs its entry in both, at
// the same place; a name left out would be a null pointer here.
constexpr const char* kColourNames[kOrdinaryColorCount] = {"blue", "green", "yellow", "red",
                                                           "orange", "purple", "violet"};

// Packs alpha in the top byte, then red, green and blue. Adding 0.5 rounds to the nearest step:
// 0.5 becomes 127.5 + 0.5 = 128. The colour is not multiplied by alpha.
uint32_t argb(float r, float g, float b, float a) {
    auto c = [](float v) { return uint32_t(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); };
    return c(a) << 24 | c(r) << 16 | c(g) << 8 | c(b);
}

// Rises from 0 at e0 to 1 at e1 with a flat start and end. e0 and e1 must differ, or the division
// is by zero; the callers here pass the smaller first and write "1 -" for a falling edge.
float smoothstep(float e0, float e1, float x) {
    float t = std::clamp((x - e0) / (e1 - e0), 0.f, 1.f);
    return t * t * (3.f - 2.f * t);
}

// Unit-disc coordinates of a pixel centre, y up, and how much of the pixel the disc covers.
struct DiscPixel {
    float x, y, d, coverage;
};

// Coverage falls from 1 to 0 over one pixel centred on the disc's edge, which smooths the outline.
// For size 64, pixel (63, 31): r is 32, x is 0.984, y is 0.016, d is about 0.984, and coverage is
// 0.016 * 32 + 0.5, about 0.996. Pixels in the corners have d above 1 and end at 0.
DiscPixel discPixel(int px, int py, int size, float radiusShare = 1.f) {
    const float r = size * 0.5f;
    float x = (px + 0.5f - r) / (r * radiusShare);
    float y = (r - py - 0.5f) / (r * radiusShare);
    float d = std::sqrt(x * x + y * y);
    return {x, y, d, std::clamp((1.f - d) * r * radiusShare + 0.5f, 0.f, 1.f)};
}

// The result is opaque whatever the alpha of a and b; callers set transparency separately through
// argb.
Color mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1.f};
}

// The art made so far, kept for the whole run: pictures drawn in code cost their
// drawing once, not once a level.
struct MadeArt {
    std::array<std::shared_ptr<eng::Texture>, kOrdinaryColorCount> strips;
    // Holds one table for each diameter asked for; the tables share the strips, so another size
    // adds sprites but no pixels.
    std::vector<std::pair<float, std::shared_ptr<const BallSpritesData>>> tables; // by diameter
    std::shared_ptr<eng::Texture> gloss, shadow, endCap, glow, ring, spark;
};

MadeArt& madeArt() {
    static MadeArt art;
    return art;
}

// Every colour's strip: all frames of a colour side by side in one texture, each sprite
// one region. What does not depend on the colour (the disc's edge, where the band lies
// in each frame, the dark rim) is worked out once for all seven.
const std::array<std::shared_ptr<eng::Texture>, kOrdinaryColorCount>& rollingStrips() {
    std::array<std::shared_ptr<eng::Texture>, kOrdinaryColorCount>& strips = madeArt().strips;
    // The strips are filled together in one pass, so the first one being there stands for all of
    // them.
    if (strips[0]) return strips;
    struct Shade {
        float coverage, onBand, rim;
    };
    // One entry per pixel of each frame, ordered by frame, row and column. The entries start at
    // zero, so pixels outside the disc can be skipped below.
    std::vector<Shade> shades(size_t(kRollFrames) * kPx * kPx);
    for (int f = 0; f < kRollFrames; ++f) {
        // Rolling forward (local +y) turns the sphere about its local x axis; the band is
        // a great circle through the x poles, so it repeats every half revolution.
        const float angle = eng::kPi * float(f) / float(kRollFrames);
        const float ca = std::cos(angle), sa = std::sin(angle);
        for (int py = 0; py < kPx; ++py) {
            for (int px = 0; px < kPx; ++px) {
                DiscPixel p = discPixel(px, py, kPx);
                Shade& out = shades[(size_t(f) * kPx + size_t(py)) * kPx + size_t(px)];
                out.coverage = p.coverage;
                if (p.coverage <= 0.f) continue;
                // Height of the sphere's surface above the disc. Edge pixels can be partly covered
                // with d slightly over 1, and max keeps the root from going negative there.
                const float z = std::sqrt(std::max(0.f, 1.f - p.d * p.d));
                // At frame 0 the angle is 0 and bodyY equals y, so the band lies across the
                // middle. Halfway through the strip the angle is a quarter turn and bodyY is -z,
                // which is near 0 only at the rim, where the band has faded out. The angle stops
                // one step short of half a turn, since that picture would repeat frame 0.
                const float bodyY = p.y * ca - z * sa; // where the point was before the roll
                // Full strength up to 0.096 from the centre line, then fading out by 0.16.
                const float onBand = 1.f - smoothstep(kBandHalfWidth * 0.6f, kBandHalfWidth, std::fabs(bodyY));
                out.onBand = onBand * z; // the band fades where it turns away
                out.rim = smoothstep(0.55f, 1.f, p.d) * 0.8f;
            }
        }
    }
    for (int k = 0; k < kOrdinaryColorCount; ++k) {
        const Color base = ControlOfPl::colorOfBall[size_t(k)];
        const Color band = mix(base, eng::kWhite, 0.38f);
        const Color deep = mix(base, eng::kBlack, 0.35f);
        auto strip = eng::Texture::blank(kPx * kRollFrames, kPx, std::string("ball ") + kColourNames[k]);
        uint32_t* pixels = strip->pixels();
        const int pitch = strip->pitchPixels();
        for (int f = 0; f < kRollFrames; ++f) {
            for (int py = 0; py < kPx; ++py) {
                for (int px = 0; px < kPx; ++px) {
                    const Shade& shade = shades[(size_t(f) * kPx + size_t(py)) * kPx + size_t(px)];
                    // Rows are stepped by the texture's pitch, which may be larger than its width;
                    // f * kPx moves to the frame's own square within the row.
                    uint32_t& out = pixels[py * pitch + f * kPx + px];
                    if (shade.coverage <= 0.f) {
                        out = 0;
                        continue;
                    }
                    // The band is mixed in first and the rim over it, so the band darkens towards
                    // the edge together with the ball.
                    const Color c = mix(mix(base, band, shade.onBand), deep, shade.rim);
                    out = argb(c.r, c.g, c.b, shade.coverage);
                }
            }
        }
        strip->markChanged();
        strips[size_t(k)] = std::move(strip);
    }
    return strips;
}

} // namespace

// Empties the cache, so the next request for any picture draws it again.
void BallArt::forgetMadeArt() { madeArt() = {}; }

eng::Sprite BallArt::disc(std::shared_ptr<eng::Texture> texture, float diameter) {
    // The width is read before the texture is moved away. A picture 64 pixels wide at diameter 0.5
    // gets 128 pixels per unit and so spans 0.5 units. The diameter must not be 0.
    const float pixelsPerUnit = float(texture ? texture->width() : kPx) / diameter;
    return eng::Sprite::whole(std::move(texture), pixelsPerUnit);
}

BallSprites BallArt::rollingFrames(int colorIndex, float diameter) {
    // An index outside the ordinary colours gives the nearest valid one: -1 becomes the first, a
    // too large one the last.
    const int k = std::clamp(colorIndex, 0, kOrdinaryColorCount - 1);
    const std::shared_ptr<eng::Texture>& strip = rollingStrips()[size_t(k)];
    BallSprites sprites;
    sprites.name = kColourNames[k];
    for (int f = 0; f < kRollFrames; ++f) {
        // Scaled by the width of one frame, not of the strip, because the region set next cuts the
        // sprite down to a single square.
        eng::Sprite s = eng::Sprite::whole(strip, float(kPx) / diameter);
        s.region = {float(f * kPx), 0.f, float(kPx), float(kPx)};
        sprites.imgBall.push_back(s);
    }
    return sprites;
}

std::shared_ptr<const BallSpritesData> BallArt::spritesData(float diameter) {
    for (const auto& [size, data] : madeArt().tables) {
        // The comparison is exact, so two diameters that differ by a rounding error get a table
        // each. Pass the same computed value every time to share one.
        if (size == diameter) return data;
    }
    auto data = std::make_shared<BallSpritesData>();
    for (int k = 0; k < kOrdinaryColorCount; ++k) data->ballSpritesList.push_back(rollingFrames(k, diameter));
    madeArt().tables.emplace_back(diameter, data);
    return data;
}

float BallArt::convertSpeed(float diameter, float interval) {
    // Half a revolution rolls half the circumference.
    const float samplesPerCycle = eng::kPi * diameter * 0.5f / interval;
    // Frames to advance for each step of length interval. With diameter 1 and interval 0.1, half a
    // turn takes about 15.7 steps, so a strip of 30 frames would advance about 1.9 frames a step.
    // Interval must not be 0.
    return float(kRollFrames) / samplesPerCycle;
}

eng::Sprite BallArt::gloss(float diameter) {
    // A reference to the cache slot, so assigning to it at the end is what stores the picture for
    // the next call.
    std::shared_ptr<eng::Texture>& made = madeArt().gloss;
    if (made) return disc(made, diameter);
    auto tex = eng::Texture::blank(kPx, kPx, "ball gloss");
    uint32_t* pixels = tex->pixels();
    const int pitch = tex->pitchPixels();
    // Light from the upper left, a little towards the viewer.
    const float lx = -0.45f, ly = 0.55f, lz = 0.70f;
    // The light vector is not quite of length 1, so the dot product below is divided by its
    // length.
    const float ll = std::sqrt(lx * lx + ly * ly + lz * lz);
    for (int py = 0; py < kPx; ++py) {
        for (int px = 0; px < kPx; ++px) {
            DiscPixel p = discPixel(px, py, kPx);
            uint32_t& out = pixels[py * pitch + px];
            if (p.coverage <= 0.f) {
                out = 0;
                continue;
            }
            const float z = std::sqrt(std::max(0.f, 1.f - p.d * p.d));
            const float diffuse = std::max(0.f, (p.x * lx + p.y * ly + z * lz) / ll);
            // Darkness grows as the surface turns from the light: 0 where it faces the light, 0.55
            // where none arrives.
            const float shade = std::clamp((1.f - diffuse) * 0.55f, 0.f, 0.6f);
            // Highlight: a soft spot and a smaller bright core.
            const float hx = p.x + 0.36f, hy = p.y - 0.40f;
            const float hd = std::sqrt(hx * hx + hy * hy);
            // Both parts are centred at (-0.36, 0.40), up and to the left. At the centre they add
            // up to 0.55 + 0.45 = 1, pure white; beyond 0.14 only the wide soft spot is left, and
            // beyond 0.42 nothing.
            const float spot = (1.f - smoothstep(0.f, 0.42f, hd)) * 0.55f + (1.f - smoothstep(0.f, 0.14f, hd)) * 0.45f;
            const float white = std::clamp(spot, 0.f, 1.f);
            // Folds a white highlight laid over a black shade into one grey pixel. With white 0.5
            // and shade 0.2, alpha is 0.6 and level 0.833: the pixel adds 0.5 of white and lets
            // 0.4 of the ball through, the same as the two layers drawn in turn. The test on alpha
            // avoids 0 / 0 where there is neither.
            const float alpha = white + shade * (1.f - white);
            const float level = alpha > 0.f ? white / alpha : 0.f;
            out = argb(level, level, level, alpha * p.coverage);
        }
    }
    tex->markChanged();
    made = tex;
    return disc(tex, diameter);
}

eng::Sprite BallArt::shadow(float diameter) {
    std::shared_ptr<eng::Texture>& made = madeArt().shadow;
    // The shadow is a tenth larger than the ball, so its soft edge shows around it. The cached
    // path and the first drawing must use the same factor.
    if (made) return disc(made, diameter * 1.1f);
    auto tex = eng::Texture::blank(kPx, kPx, "ball shadow");
    uint32_t* pixels = tex->pixels();
    const int pitch = tex->pitchPixels();
    for (int py = 0; py < kPx; ++py) {
        for (int px = 0; px < kPx; ++px) {
            DiscPixel p = discPixel(px, py, kPx);
            // Strongest at 0.45 out to 0.55 of the radius, then fading to 0 at the edge. Under the
            // ball's own outline, at 1 / 1.1 of the radius, about 0.05 is left.
            float a = (1.f - smoothstep(0.55f, 1.f, p.d)) * 0.45f;
            pixels[py * pitch + px] = argb(0.05f, 0.04f, 0.02f, a);
        }
    }
    tex->markChanged();
    made = tex;
    return disc(tex, diameter * 1.1f);
}

eng::Sprite BallArt::endCap(float diameter) {
    std::shared_ptr<eng::Texture>& made = madeArt().endCap;
    if (made) return disc(made, diameter);
    auto tex = eng::Texture::blank(kPx, kPx, "end ball");
    uint32_t* pixels = tex->pixels();
    const int pitch = tex->pitchPixels();
    const Color slate = Color::rgb(0x2a2d3a), ring = Color::rgb(0x6c7088);
    for (int py = 0; py < kPx; ++py) {
        for (int px = 0; px < kPx; ++px) {
            DiscPixel p = discPixel(px, py, kPx);
            // A dark cap with a lighter ring round its edge.
            float onRing = smoothstep(0.70f, 0.78f, p.d) * (1.f - smoothstep(0.86f, 0.94f, p.d));
            Color c = mix(slate, ring, onRing);
            pixels[py * pitch + px] = argb(c.r, c.g, c.b, p.coverage);
        }
    }
    tex->markChanged();
    made = tex;
    return disc(tex, diameter);
}

eng::Sprite BallArt::glow(float size) {
    std::shared_ptr<eng::Texture>& made = madeArt().glow;
    if (made) return disc(made, size);
    auto tex = eng::Texture::blank(kPx, kPx, "effect glow");
    uint32_t* pixels = tex->pixels();
    const int pitch = tex->pitchPixels();
    for (int py = 0; py < kPx; ++py) {
        for (int px = 0; px < kPx; ++px) {
            DiscPixel p = discPixel(px, py, kPx);
            // A bright middle that dies away smoothly, with no visible edge.
            const float falloff = 1.f - smoothstep(0.f, 1.f, p.d);
            pixels[py * pitch + px] = argb(1.f, 1.f, 1.f, falloff);
        }
    }
    tex->markChanged();
    made = tex;
    return disc(tex, size);
}

eng::Sprite BallArt::ring(float size) {
    std::shared_ptr<eng::Texture>& made = madeArt().ring;
    if (made) return disc(made, size);
    auto tex = eng::Texture::blank(kPx, kPx, "effect ring");
    uint32_t* pixels = tex->pixels();
    const int pitch = tex->pitchPixels();
    for (int py = 0; py < kPx; ++py) {
        for (int px = 0; px < kPx; ++px) {
            DiscPixel p = discPixel(px, py, kPx);
            // Sharp outside, a soft glow trailing inwards, as a wave front looks.
            const float front = 1.f - smoothstep(0.86f, 0.97f, p.d);
            const float inner = smoothstep(0.55f, 0.86f, p.d);
            pixels[py * pitch + px] = argb(1.f, 1.f, 1.f, front * inner);
        }
    }
    tex->markChanged();
    made = tex;
    return disc(tex, size);
}

eng::Sprite BallArt::spark(float size) {
    std::shared_ptr<eng::Texture>& made = madeArt().spark;
    if (made) return disc(made, size);
    auto tex = eng::Texture::blank(kPx, kPx, "effect spark");
    uint32_t* pixels = tex->pixels();
    const int pitch = tex->pitchPixels();
    for (int py = 0; py < kPx; ++py) {
        for (int px = 0; px < kPx; ++px) {
            DiscPixel p = discPixel(px, py, kPx);
            // Two thin crossed rays over a small bright core.
            const float ax = std::fabs(p.x), ay = std::fabs(p.y);
            // Each ray is thin across and fades along its length. At (0.5, 0) the flat ray gives 1
            // * (1 - 0.5) = 0.5 and the upright one 0. The larger of the two is taken, not the
            // sum, so the crossing does not grow brighter than a ray by itself.
            const float rays = std::max((1.f - smoothstep(0.02f, 0.16f, ay)) * (1.f - ax),
                                        (1.f - smoothstep(0.02f, 0.16f, ax)) * (1.f - ay));
            const float core = 1.f - smoothstep(0.1f, 0.35f, p.d);
            pixels[py * pitch + px] = argb(1.f, 1.f, 1.f, std::clamp(std::max(rays, core), 0.f, 1.f));
        }
    }
    tex->markChanged();
    made = tex;
    return disc(tex, size);
}

} // namespace game
