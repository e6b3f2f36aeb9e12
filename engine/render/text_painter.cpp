/*
 * Turns styled UTF-8 text into cached textures and queues them as quads. A request becomes a key
 * of style fields and text; lookup() finds that key in the index or calls render(), which breaks
 * the text into lines, cuts those into single-face runs, measures the block and composites the
 * glyphs. The list holds entries by recency and the map holds iterators into it, so the two must
 * change together. Lines break at the layout size while glyphs are rasterised at the drawn size,
 * and drawnSize() reconciles the two when drawing. The scratch key and the inkless metrics are
 * shared state, valid only until the next lookup.
 */
#include "engine/render/text_painter.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace eng {

namespace {

// UTF-8 to code points; a broken sequence becomes U+FFFD.
void decode(std::string_view s, std::vector<char32_t>& out) {
    out.clear();
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // The lead byte gives the number of continuation bytes, 0 to 3; -1 marks a byte that
        // cannot start a sequence.
        int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xe ? 2 : (c >> 3) == 0x1e ? 3 : -1;
        // The mask keeps the lead byte's payload: 0x1f, 0x0f or 0x07 for 1, 2 or 3 extra bytes.
        char32_t cp = extra <= 0 ? c : (c & (0x3f >> extra));
        bool ok = extra >= 0 && i + size_t(extra) < s.size();
        for (int k = 1; ok && k <= extra; ++k) {
            unsigned char cc = static_cast<unsigned char>(s[i + size_t(k)]);
            ok = (cc & 0xc0) == 0x80;
            cp = (cp << 6) | (cc & 0x3f);
        }
        if (!ok) {
            out.push_back(0xfffd);
            // Only one byte is skipped, so decoding resumes at the next possible lead byte; a
            // three-byte sequence cut off after two bytes gives two U+FFFD.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += size_t(extra) + 1;
    }
}

// Appends to `out`, the reverse of decode(): U+4E2D becomes E4 B8 AD. A broken input byte
// therefore comes back out as the three bytes of U+FFFD.
void encode(char32_t cp, std::string& out) {
    if (cp < 0x80) {
        out.push_back(char(cp));
    } else if (cp < 0x800) {
        out.push_back(char(0xc0 | (cp >> 6)));
        out.push_back(char(0x80 | (cp & 0x3f)));
    } else if (cp < 0x10000) {
        out.push_back(char(0xe0 | (cp >> 12)));
        out.push_back(char(0x80 | ((cp >> 6) & 0x3f)));
        out.push_back(char(0x80 | (cp & 0x3f)));
    } else {
        out.push_back(char(0xf0 | (cp >> 18)));
        out.push_back(char(0x80 | ((cp >> 12) & 0x3f)));
        out.push_back(char(0x80 | ((cp >> 6) & 0x3f)));
        out.push_back(char(0x80 | (cp & 0x3f)));
    }
}

// Characters that lines() may break beside without a space. Full-width punctuation falls in these
// ranges too, so isClosing() has to be checked as well.
bool isWide(char32_t c) {
    return (c >= 0x2e80 && c <= 0x9fff) || (c >= 0xac00 && c <= 0xd7af) || (c >= 0xf900 && c <= 0xfaff) ||
           (c >= 0xff00 && c <= 0xffef) || (c >= 0x20000 && c <= 0x2fa1f);
}

// Punctuation that must not start a line.
bool isClosing(char32_t c) {
    static constexpr char32_t kClosing[] = {U'，', U'。', U'、', U'！', U'？', U'：', U'；', U'）', U'」', U'』',
                                            U'》', U'】', U'…', U',', U'.', U'!', U'?', U':', U';', U')'};
    return std::find(std::begin(kClosing), std::end(kClosing), c) != std::end(kClosing);
}

// Layout, rendering and the cache key all round through these two helpers, so styles that round
// alike share one texture. The size is at least 1 and the outline at least 0.
int pixelSizeOf(const TextStyle& style) { return std::max(1, int(std::lround(style.size))); }
int outlineOf(const TextStyle& style) { return std::max(0, int(std::lround(style.outlineWidth))); }

// The tolerance absorbs float rounding in the scale, which would otherwise cost a second layout.
bool drawnAtLayoutSize(const TextStyle& style) { return std::fabs(style.layoutScale - 1.f) < 1e-4f; }

// The style the lines are laid out in: the drawn one brought back to layout pixels.
TextStyle layoutStyleOf(const TextStyle& style) {
    if (drawnAtLayoutSize(style)) return style;
    // The floor avoids a division by zero. At scale 2, size 64 and wrap 600 become 32 and 300;
    // lineSpacing is a ratio and stays.
    const float k = 1.f / std::max(style.layoutScale, 1e-4f);
    TextStyle layout = style;
    layout.size = style.size * k;
    layout.outlineWidth = style.outlineWidth * k;
    layout.wrapWidth = style.wrapWidth * k;
    layout.layoutScale = 1.f;
    return layout;
}

// Straight-alpha "over" of `src` onto `dst` at (x, y); both ARGB8888.
void composite(SDL_Surface* src, SDL_Surface* dst, int x, int y) {
    // Rows and columns outside `dst` are skipped one by one, so (x, y) may be negative and `src`
    // may overhang.
    for (int sy = 0; sy < src->h; ++sy) {
        int dy = y + sy;
        if (dy < 0 || dy >= dst->h) continue;
        const uint32_t* s = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(src->pixels) +
                                                              size_t(sy) * size_t(src->pitch));
        uint32_t* d = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(dst->pixels) + size_t(dy) * size_t(dst->pitch));
        for (int sx = 0; sx < src->w; ++sx) {
            int dx = x + sx;
            if (dx < 0 || dx >= dst->w) continue;
            uint32_t sp = s[sx];
            uint32_t sa = sp >> 24;
            if (sa == 0) continue;
            uint32_t dp = d[dx];
            uint32_t da = dp >> 24;
            // An opaque source or an empty destination needs no blending, and this is the common
            // case for glyph pixels.
            if (sa == 255 || da == 0) {
                d[dx] = sp;
                continue;
            }
            // out = s*sa + d*da*(1-sa), divided by outA.
            uint32_t dWeight = da * (255 - sa) / 255;
            // Not zero here, as sa is at least 1, so the division below is defined. Half-opaque
            // white (sa 128) over opaque black gives dWeight 127, oa 255 and a channel of 128.
            uint32_t oa = sa + dWeight;
            auto channel = [&](int shift) {
                uint32_t sc = (sp >> shift) & 0xff, dc = (dp >> shift) & 0xff;
                return ((sc * sa + dc * dWeight) / oa) << shift;
            };
            d[dx] = (oa << 24) | channel(16) | channel(8) | channel(0);
        }
    }
}

struct Run {
    int face;
    std::string utf8;
};

// Lines cut into runs of one face, and the block they make at one style, in pixels.
struct Block {
    std::vector<std::vector<Run>> runs;
    std::vector<int> widths;
    int ascent = 0, step = 1, blockWidth = 0, width = 0, height = 0;
};

// `textLines` must already be broken: nothing wraps here. The result depends on the style's size,
// so render() calls it once for the drawn style and, when the scale differs, once more for the
// layout style.
Block blockOf(FontLibrary& fonts, const std::vector<std::string>& textLines, const TextStyle& style) {
    const int size = pixelSizeOf(style);
    const int outline = outlineOf(style);
    Block b;
    b.runs.resize(textLines.size());
    b.widths.assign(textLines.size(), 0);
    std::vector<char32_t> cps;
    int descent = 0, lineSkip = 0;
    // Grows the block's vertical metrics to hold one more face. Descent is negative below the
    // baseline, hence the min.
    auto noteFace = [&](int face) {
        if (TTF_Font* f = fonts.font(size_t(face), size, style.bold, 0)) {
            b.ascent = std::max(b.ascent, TTF_FontAscent(f));
            descent = std::min(descent, TTF_FontDescent(f));
            lineSkip = std::max(lineSkip, TTF_FontLineSkip(f));
        }
    };
    // Face 0 counts even when no character uses it, so an empty line still has a height.
    noteFace(0);
    for (size_t l = 0; l < textLines.size(); ++l) {
        decode(textLines[l], cps);
        for (char32_t c : cps) {
            // A negative answer falls back to face 0, as in lines(), so that wrapping and
            // measuring use the same face.
            int face = std::max(0, fonts.faceFor(c));
            // A new run starts only where the face changes, because each run is measured and
            // rendered with a single font.
            if (b.runs[l].empty() || b.runs[l].back().face != face) {
                b.runs[l].push_back({face, {}});
                noteFace(face);
            }
            encode(c, b.runs[l].back().utf8);
        }
        for (const Run& r : b.runs[l]) {
            int w = 0, h = 0;
            // Measured without the outline, which is added once for the whole block below, not
            // once per run.
            if (TTF_Font* f = fonts.font(size_t(r.face), size, style.bold, 0)) TTF_SizeUTF8(f, r.utf8.c_str(), &w, &h);
            b.widths[l] += w;
        }
    }
    // Mixed faces can need more than any one line skip: ascent 30 and descent -8 raise a skip of
    // 36 to 38.
    lineSkip = std::max(lineSkip, b.ascent - descent);
    b.step = std::max(1, int(std::lround(float(lineSkip) * style.lineSpacing)));
    for (int w : b.widths) b.blockWidth = std::max(b.blockWidth, w);
    b.width = b.blockWidth + 2 * outline;
    // The last line takes its full height and the others one step each: two lines with step and
    // skip 38 and outline 3 make 38 + 38 + 6 = 82.
    b.height = (int(textLines.size()) - 1) * b.step + lineSkip + 2 * outline;
    return b;
}

} // namespace

// At least one entry must fit, or lookup() would evict the entry it is about to return.
TextPainter::TextPainter(FontLibrary& fonts, size_t capacity) : fonts_(fonts), capacity_(std::max<size_t>(capacity, 1)) {}

TextPainter& TextPainter::shared() {
    static TextPainter painter(FontLibrary::shared());
    return painter;
}

void TextPainter::makeKey(std::string_view utf8, const TextStyle& style) {
    std::string& key = keyScratch_;
    key.clear();
    // Alpha is forced to 1 because it is applied at drawing time; a fading text keeps hitting the
    // same entry. The outline's own alpha is baked into the pixels and so stays in the key.
    Rgba8 fill = toRgba8(style.color.withAlpha(1.f));
    Rgba8 outline = toRgba8(style.outlineColor);
    int outlinePx = outlineOf(style);
    auto put = [&key](uint32_t v) { key.append(reinterpret_cast<const char*>(&v), sizeof v); };
    put(uint32_t(pixelSizeOf(style)));
    put(uint32_t(fill.r) | uint32_t(fill.g) << 8 | uint32_t(fill.b) << 16);
    // Without an outline its colour has no effect, so it is zeroed to let such styles share an
    // entry.
    put(outlinePx > 0 ? (uint32_t(outline.r) | uint32_t(outline.g) << 8 | uint32_t(outline.b) << 16 |
                         uint32_t(outline.a) << 24)
                      : 0u);
    put(uint32_t(outlinePx));
    put(uint32_t(style.bold) | uint32_t(style.align) << 8);
    put(uint32_t(std::lround(style.wrapWidth)));
    put(uint32_t(std::lround(style.lineSpacing * 1000.f)));
    put(uint32_t(std::lround(style.layoutScale * 10000.f)));
    // The style fields take a fixed 32 bytes, so the text can follow without a separator. Any new
    // style field that changes the pixels or metrics must be added above; verticalAlign only moves
    // the block and is left out.
    key.append(utf8);
}

std::vector<std::string> TextPainter::lines(std::string_view utf8, const TextStyle& style) {
    // Recurses once at most, since layoutStyleOf() sets the scale to 1.
    if (!drawnAtLayoutSize(style)) return lines(utf8, layoutStyleOf(style));
    std::vector<char32_t> cps;
    decode(utf8, cps);
    std::vector<std::string> result;
    const int size = pixelSizeOf(style);
    // The outline takes its share of the wrap width on both sides. A result of zero or less turns
    // wrapping off.
    const float wrap = style.wrapWidth > 0.f ? style.wrapWidth - 2.f * float(outlineOf(style)) : 0.f;
    // A hundredth of a pixel over: a width brought back from another scale is not cut short
    // by its rounding.
    constexpr float kWrapSlack = 0.01f;

    size_t lineStart = 0;
    // The <= lets an empty text, or one ending in '\n', give a final empty line, so the result has
    // at least one line.
    while (lineStart <= cps.size()) {
        // The hard line: up to the next '\n'.
        size_t hardEnd = lineStart;
        while (hardEnd < cps.size() && cps[hardEnd] != U'\n') ++hardEnd;
        size_t start = lineStart;
        if (wrap <= 0.f) {
            std::string line;
            for (size_t i = start; i < hardEnd; ++i) encode(cps[i], line);
            result.push_back(std::move(line));
        } else {
            while (true) {
                float width = 0.f;
                size_t breakAt = std::string::npos; // index where the next line would start
                size_t i = start;
                for (; i < hardEnd; ++i) {
                    char32_t c = cps[i];
                    int face = std::max(0, fonts_.faceFor(c));
                    int advance = 0;
                    if (TTF_Font* f = fonts_.font(size_t(face), size, style.bold, 0)) {
                        TTF_GlyphMetrics32(f, uint32_t(c), nullptr, nullptr, nullptr, nullptr, &advance);
                    }
                    // A break may come before a wide character or after a space.
                    if (i > start && (isWide(c) || isWide(cps[i - 1])) && !isClosing(c) && c != U' ') breakAt = i;
                    // The i > start test puts at least one character on every line, so a very
                    // narrow width cannot loop forever. Spaces may hang over the edge, as they are
                    // dropped at a break.
                    if (width + float(advance) > wrap + kWrapSlack && i > start && c != U' ') break;
                    width += float(advance);
                    if (c == U' ') breakAt = i + 1;
                }
                if (i >= hardEnd) {
                    std::string line;
                    for (size_t k = start; k < hardEnd; ++k) encode(cps[k], line);
                    result.push_back(std::move(line));
                    break;
                }
                // With wrap 100 and wide characters of 30, a closing mark in fourth place
                // overflows; the last break is before the third character, which moves down with
                // the mark. With no break found, the word is cut at i.
                size_t next = (breakAt != std::string::npos && breakAt > start) ? breakAt : i;
                size_t end = next;
                while (end > start && cps[end - 1] == U' ') --end; // spaces at a break vanish
                std::string line;
                for (size_t k = start; k < end; ++k) encode(cps[k], line);
                result.push_back(std::move(line));
                start = next;
                while (start < hardEnd && cps[start] == U' ') ++start;
                if (start >= hardEnd) break;
            }
        }
        if (hardEnd >= cps.size()) break;
        lineStart = hardEnd + 1;
    }
    return result;
}

TextMetrics TextPainter::measure(std::string_view utf8, const TextStyle& style) {
    if (utf8.empty()) return {};
    if (Entry* e = lookup(utf8, style)) return e->metrics;
    // Set by the render() call inside the lookup just made, so it belongs to this text.
    return inklessMetrics_; // spaces or line breaks only: measured, nothing cached
}

TextPainter::Entry* TextPainter::lookup(std::string_view utf8, const TextStyle& style) {
    makeKey(utf8, style);
    if (auto it = index_.find(keyScratch_); it != index_.end()) {
        // splice moves the node without invalidating iterators, so index_ needs no update.
        entries_.splice(entries_.begin(), entries_, it->second);
        return &entries_.front();
    }
    TextMetrics metrics;
    auto texture = render(utf8, style, metrics);
    if (!texture) {
        // A text with no ink is not cached and is laid out again on each request.
        inklessMetrics_ = metrics;
        return nullptr;
    }
    // keyScratch_ still holds this text's key, because render() does not touch it; keep it that
    // way.
    entries_.push_front({keyScratch_, std::move(texture), metrics});
    index_[entries_.front().key] = entries_.begin();
    while (entries_.size() > capacity_) {
        // The frame being drawn may still point at it.
        Texture::retire(std::move(entries_.back().texture));
        // The key lives in the list node, so the index entry must go before pop_back destroys it.
        index_.erase(entries_.back().key);
        entries_.pop_back();
    }
    return &entries_.front();
}

// The cache entry owns the texture, and a later lookup may evict it, so the pointer should not be
// kept.
const Texture* TextPainter::texture(std::string_view utf8, const TextStyle& style) {
    if (utf8.empty()) return nullptr;
    Entry* e = lookup(utf8, style);
    return e ? e->texture.get() : nullptr;
}

std::shared_ptr<Texture> TextPainter::render(std::string_view utf8, const TextStyle& style, TextMetrics& metrics) {
    const int size = pixelSizeOf(style);
    const int outline = outlineOf(style);
    const std::vector<std::string> textLines = lines(utf8, style);
    const Block block = blockOf(fonts_, textLines, style);
    const int lineCount = int(textLines.size());
    // Filled in before the early return below, because measure() needs the metrics even when there
    // is no texture.
    metrics = {float(block.width), float(block.height), lineCount};
    if (!drawnAtLayoutSize(style)) {
        // The box is the layout's, scaled: glyphs hinted at another size may come out a
        // little wider or narrower than their share, never the lines or the box.
        const Block layout = blockOf(fonts_, textLines, layoutStyleOf(style));
        metrics.width = float(layout.width) * style.layoutScale;
        metrics.height = float(layout.height) * style.layoutScale;
    }
    if (block.blockWidth == 0) return nullptr;
    const auto& runs = block.runs;
    const auto& widths = block.widths;
    const int blockWidth = block.blockWidth, step = block.step, ascent = block.ascent;
    const int width = block.width, height = block.height;

    auto texture = Texture::blank(width, height, "text");
    SDL_Surface* target = texture->surface();
    const Rgba8 fill = toRgba8(style.color.withAlpha(1.f));
    const Rgba8 edge = toRgba8(style.outlineColor);
    for (size_t l = 0; l < textLines.size(); ++l) {
        int x = 0;
        // In a block 200 wide, a line of 150 starts at 25 when centred and at 50 when aligned
        // right.
        if (style.align == TextAlign::Centre) x = (blockWidth - widths[l]) / 2;
        else if (style.align == TextAlign::Right) x = blockWidth - widths[l];
        const int baseline = outline + int(l) * step + ascent;
        for (const Run& r : runs[l]) {
            TTF_Font* f = fonts_.font(size_t(r.face), size, style.bold, 0);
            if (!f) continue;
            // Subtracting each face's own ascent puts runs of different faces on one baseline.
            const int top = baseline - TTF_FontAscent(f);
            // The outline goes down first so that the run's fill covers its inner part.
            if (outline > 0) {
                if (TTF_Font* o = fonts_.font(size_t(r.face), size, style.bold, outline)) {
                    if (SDL_Surface* s = TTF_RenderUTF8_Blended(o, r.utf8.c_str(), {edge.r, edge.g, edge.b, edge.a})) {
                        composite(s, target, x, top); // the outline glyphs are `outline` larger all round
                        SDL_FreeSurface(s);
                    }
                }
            }
            if (SDL_Surface* s = TTF_RenderUTF8_Blended(f, r.utf8.c_str(), {fill.r, fill.g, fill.b, 255})) {
                composite(s, target, x + outline, top + outline);
                SDL_FreeSurface(s);
            }
            // The same measurement as in blockOf(), so the runs add up to the width used for
            // alignment.
            int w = 0, h = 0;
            TTF_SizeUTF8(f, r.utf8.c_str(), &w, &h);
            x += w;
        }
    }
    texture->markChanged();
    return texture;
}

void TextPainter::drawInBox(DrawList& list, std::string_view utf8, const TextStyle& style, Rect box) {
    if (utf8.empty()) return;
    const Entry* e = lookup(utf8, style);
    if (!e) return;
    const Vec2 size = drawnSize(*e);
    float x = box.x;
    if (style.align == TextAlign::Centre) x = box.x + (box.width - size.x) * 0.5f;
    else if (style.align == TextAlign::Right) x = box.xMax() - size.x;
    // y grows upwards, so the untouched value is the bottom of the box.
    float y = box.y;
    if (style.verticalAlign == TextVerticalAlign::Middle) y = box.y + (box.height - size.y) * 0.5f;
    else if (style.verticalAlign == TextVerticalAlign::Top) y = box.yMax() - size.y;
    // Whole pixels keep glyphs sharp.
    list.addImage(e->texture.get(), {std::round(x), std::round(y), size.x, size.y}, {0, 0, 1, 1},
                  kWhite.withAlpha(style.color.a), DrawShape::Text);
    list.back()->color = style.color;
}

void TextPainter::drawPlaced(DrawList& list, std::string_view utf8, const TextStyle& style, const Affine2& placement,
                             Vec2 pivot) {
    if (utf8.empty()) return;
    const Entry* e = lookup(utf8, style);
    if (!e) return;
    const Vec2 size = drawnSize(*e);
    const float w = size.x, h = size.y;
    float x0 = -pivot.x * w, y0 = -pivot.y * h;
    Vec2 corners[4] = {placement.apply({x0, y0}), placement.apply({x0 + w, y0}), placement.apply({x0 + w, y0 + h}),
                       placement.apply({x0, y0 + h})};
    // True when the map only translates, so texture pixels match screen pixels one to one.
    bool upright = std::fabs(placement.b) < 1e-4f && std::fabs(placement.c) < 1e-4f &&
                   std::fabs(placement.a - 1.f) < 1e-4f && std::fabs(placement.d - 1.f) < 1e-4f;
    if (upright) {
        // All corners move by the same amount, which keeps the size: a corner at (10.4, 20.7)
        // shifts by (-0.4, 0.3). Turned or scaled texts are resampled anyway and stay unsnapped.
        Vec2 shift{std::round(corners[0].x) - corners[0].x, std::round(corners[0].y) - corners[0].y};
        for (Vec2& c : corners) c += shift;
    }
    list.addQuad(e->texture.get(), corners, {0, 0, 1, 1}, kWhite.withAlpha(style.color.a), DrawShape::Text);
    list.back()->color = style.color;
}

Vec2 TextPainter::drawnSize(const Entry& e) {
    // A pixel over its box is left as it is; more is squeezed into the box.
    constexpr float kSlack = 1.f;
    // For a box 202 wide, a texture of 203 is drawn as it is and one of 204 is squeezed to 202. A
    // smaller texture is not stretched.
    auto fit = [](float drawn, float box) { return drawn > box + kSlack ? box : drawn; };
    return {fit(float(e.texture->width()), e.metrics.width), fit(float(e.texture->height()), e.metrics.height)};
}

} // namespace eng
