// Measures and draws texts for the world and the interface: laid out into lines,
// rendered run by run with the fonts' fallback, and cached as textures by (text, style),
// least recently drawn evicted first. The colour's alpha applies at drawing time.
//
//   TextStyle style; style.size = 40; style.outlineWidth = 3;
//   TextMetrics m = TextPainter::shared().measure("Türkçe", style);
//   TextPainter::shared().drawInBox(list, "中文测试", style, {0, 0, 300, 60});
#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/assets/font_library.h"
#include "engine/assets/texture.h"
#include "engine/core/math.h"
#include "engine/render/draw_list.h"
#include "engine/render/rect.h"
#include "engine/render/text_style.h"

namespace eng {

struct TextMetrics {
    // Pixels, outline included: the block as laid out at the style's layout scale.
    float width = 0.f;
    float height = 0.f;
    int lineCount = 0;
};

class TextPainter {
public:
    explicit TextPainter(FontLibrary& fonts, size_t capacity = 256);

    // The process-wide painter on FontLibrary::shared().
    static TextPainter& shared();

    TextMetrics measure(std::string_view utf8, const TextStyle& style);
    // The lines a text breaks into: at '\n', and with a wrap width at spaces or between
    // CJK characters (never before closing punctuation), else inside a word; always as
    // they break at the layout size (see TextStyle::layoutScale).
    std::vector<std::string> lines(std::string_view utf8, const TextStyle& style);

    // The rendered text, or null for an empty one. Its pixels are the drawn glyphs, within
    // a pixel or so of the measured box; drawing fits them into it.
    const Texture* texture(std::string_view utf8, const TextStyle& style);

    // Draws the text block aligned inside `box` (screen pixels) by the style's alignments.
    void drawInBox(DrawList& list, std::string_view utf8, const TextStyle& style, Rect box);
    // Draws the text block with its pivot (0..1 of the block, from the bottom-left) at
    // the origin of `placement`, a map from text pixels to screen pixels (rotation, scale).
    void drawPlaced(DrawList& list, std::string_view utf8, const TextStyle& style, const Affine2& placement,
                    Vec2 pivot = {0.5f, 0.5f});

    FontLibrary& fonts() { return fonts_; }
    size_t cachedCount() const { return entries_.size(); }
    size_t capacity() const { return capacity_; }

private:
    struct Entry {
        std::string key;
        std::shared_ptr<Texture> texture;
        TextMetrics metrics;
    };
    using EntryList = std::list<Entry>;

    // Writes the cache key into keyScratch_ (reused, so a hit allocates nothing).
    void makeKey(std::string_view utf8, const TextStyle& style);
    // The cached entry (now the most recent), made on a miss; null for a text with no ink.
    Entry* lookup(std::string_view utf8, const TextStyle& style);
    std::shared_ptr<Texture> render(std::string_view utf8, const TextStyle& style, TextMetrics& metrics);
    // The texture's size on screen: its pixels, squeezed where they spill out of the box.
    static Vec2 drawnSize(const Entry& e);

    FontLibrary& fonts_;
    size_t capacity_;
    EntryList entries_; // most recently used first
    std::unordered_map<std::string, EntryList::iterator> index_;
    std::string keyScratch_;
    TextMetrics inklessMetrics_;
};

} // namespace eng
