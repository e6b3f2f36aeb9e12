/*
 * Exercises text rendering with the fonts the shared library really loads, from glyph lookup
 * through line breaking to the finished draw list. Most checks build a painter on that library and
 * compare what it returns with measurements or with another texture. For glyphs, a string is split
 * into code points, each is drawn alone, and its pixels are reduced to an alpha copy that can be
 * compared with the missing-glyph box. The cache checks compare texture pointers, so the order of
 * their lookups matters: each lookup changes which entry is the oldest.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_ttf.h>

#include <string>
#include <vector>

#include "engine/assets/font_library.h"
#include "engine/render/text_painter.h"

namespace eng::test {
namespace {

// Decodes UTF-8 (the test texts are well formed).
std::u32string codepoints(const std::string& s) {
    std::u32string out;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // The lead byte alone tells how many bytes the character takes; i then moves on by that
        // many, so it stands on a lead byte at each turn.
        int n = c < 0x80 ? 1 : c < 0xe0 ? 2 : c < 0xf0 ? 3 : 4;
        // The mask drops the length bits of the lead byte, and each following byte adds six bits.
        // For 中 (E4 B8 AD) n is 3 and the mask 0x0f, so cp goes 0x4, 0x138, 0x4E2D.
        char32_t cp = n == 1 ? c : c & (0xff >> (n + 1));
        for (int k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + size_t(k)]) & 0x3f);
        out.push_back(cp);
        i += size_t(n);
    }
    return out;
}

// Writes at most three bytes, which covers code points below 0x10000; the characters of the test
// texts all lie under that.
std::string utf8Of(char32_t c) {
    if (c < 0x80) return std::string(1, char(c));
    if (c < 0x800) return {char(0xc0 | (c >> 6)), char(0x80 | (c & 0x3f))};
    return {char(0xe0 | (c >> 12)), char(0x80 | ((c >> 6) & 0x3f)), char(0x80 | (c & 0x3f))};
}

// Pixels with any ink, and a signature of where they are.
struct Ink {
    int count = 0;
    // One entry per pixel, row by row. This is a copy, so it stays valid after the painter drops
    // the texture.
    std::vector<uint8_t> alpha;
};

Ink inkOf(const Texture* t) {
    Ink ink;
    // A null texture gives zero ink, which then fails the ink count check instead of crashing
    // here.
    if (!t) return ink;
    for (int y = 0; y < t->height(); ++y) {
        for (int x = 0; x < t->width(); ++x) {
            // Rows are stepped by the pitch, not the width, as a row may be longer in memory than
            // what is visible. Alpha sits in the top byte.
            uint8_t a = uint8_t(t->pixels()[y * t->pitchPixels() + x] >> 24);
            ink.alpha.push_back(a);
            // The comparison adds 0 or 1, so faint edge pixels with alpha of 64 or less do not
            // count as ink.
            ink.count += a > 64;
        }
    }
    return ink;
}

TEST(RenderText, ChineseAndTurkishHaveRealGlyphs) {
    FontLibrary& fonts = FontLibrary::shared();
    ASSERT_GE(fonts.faceCount(), 2u) << "a Latin face and a CJK face are expected";
    EXPECT_EQ(fonts.faceFor(U'A'), 0);
    EXPECT_GT(fonts.faceFor(U'中'), 0) << "Chinese comes from the CJK face";

    TextPainter painter(fonts);
    TextStyle style;
    style.size = 40.f;
    // A code point no face has: what a missing glyph looks like.
    const Ink tofu = inkOf(painter.texture("\U0010FFFD", style));
    for (const std::string text : {"中文测试", "Türkçe ğüşıöç"}) {
        for (char32_t c : codepoints(text)) {
            // A space has a glyph but no ink, so it would fail the count below.
            if (c == U' ') continue;
            EXPECT_GE(fonts.faceFor(c), 0) << "U+" << std::hex << uint32_t(c) << " in " << text;
            // Drawn alone, the glyph has ink and is not the missing-glyph box.
            Ink ink = inkOf(painter.texture(utf8Of(c), style));
            EXPECT_GT(ink.count, 10) << "no ink for U+" << std::hex << uint32_t(c);
            EXPECT_NE(ink.alpha, tofu.alpha) << "U+" << std::hex << uint32_t(c) << " drew the missing-glyph box";
        }
        TextMetrics m = painter.measure(text, style);
        EXPECT_GT(m.width, 100.f) << text;
        EXPECT_EQ(m.lineCount, 1);
    }
}

TEST(RenderText, LinesBreakAtNewlinesSpacesAndBetweenChineseCharacters) {
    TextPainter painter(FontLibrary::shared());
    TextStyle style;
    style.size = 20.f;
    struct Case {
        const char* text;
        float wrap;
        std::vector<std::string> lines; // empty: only checked to fit and to keep every character
    };
    // At size 20 the expected rows put two Chinese characters within 45. In 中文，测试 the comma would
    // be third and open the next line, so 文 moves down with it: 中, then 文， and then 测试.
    const std::vector<Case> cases = {
        {"one\ntwo", 0.f, {"one", "two"}},
        {"a b", 0.f, {"a b"}},
        {"alpha beta gamma", 80.f, {"alpha", "beta", "gamma"}},
        {"中文测试中文测试", 45.f, {"中文", "测试", "中文", "测试"}},
        {"中文，测试", 45.f, {"中", "文，", "测试"}}, // a comma never starts a line
        {"unbreakableword", 40.f, {}},
    };
    for (const Case& c : cases) {
        style.wrapWidth = c.wrap;
        std::vector<std::string> got = painter.lines(c.text, style);
        if (!c.lines.empty()) {
            EXPECT_EQ(got, c.lines) << c.text;
        }
        // Compared with the input just for cases without expected lines: a break at a space drops
        // the space, so "alpha beta gamma" would join to "alphabetagamma".
        std::string joined;
        for (const std::string& line : got) {
            joined += line;
            if (c.wrap > 0.f) {
                // Measured with a new style, not the wrapping one, and with 2 pixels of slack.
                EXPECT_LE(painter.measure(line, {20.f}).width, c.wrap + 2.f) << c.text << ": " << line;
            }
        }
        // A word wider than the wrap width has to be split inside, without losing or repeating a
        // letter.
        if (c.lines.empty()) {
            EXPECT_GT(got.size(), 1u);
            EXPECT_EQ(joined, c.text);
        }
    }
}

TEST(RenderText, TexturesAreCachedByTextAndStyleAndTheOldestGoFirst) {
    TextPainter painter(FontLibrary::shared(), 2);
    TextStyle white;
    TextStyle outlined = white;
    outlined.outlineWidth = 2.f;
    const Texture* a = painter.texture("score", white);
    EXPECT_EQ(painter.texture("score", white), a);
    const Texture* b = painter.texture("score", outlined);
    EXPECT_NE(b, a);
    EXPECT_EQ(b->width(), a->width() + 4); // the outline adds its width on each side
    TextStyle faded = white;
    faded.color.a = 0.3f; // alpha is applied when drawing: same texture
    // This lookup also makes the white texture the most recently used, which leaves the outlined
    // one to be evicted next.
    EXPECT_EQ(painter.texture("score", faded), a);
    painter.texture("other", white); // evicts the least recently used: the outlined one
    EXPECT_EQ(painter.cachedCount(), 2u);
    EXPECT_EQ(painter.texture("score", white), a);
    Texture::releaseRetired();
}

TEST(RenderText, DrawingPlacesTheBlockByAlignment) {
    TextPainter painter(FontLibrary::shared());
    DrawList list;
    TextStyle style;
    style.color = Color{1.f, 0.5f, 0.f, 0.5f};
    Rect box{100.f, 100.f, 400.f, 100.f};
    TextMetrics m = painter.measure("Hello", style);
    style.align = TextAlign::Right;
    style.verticalAlign = TextVerticalAlign::Top;
    painter.drawInBox(list, "Hello", style, box);
    // Stops the test here if nothing was drawn, because the next line takes the first item.
    ASSERT_EQ(list.items().size(), 1u);
    const DrawItem& item = list.items()[0];
    EXPECT_EQ(item.shape, DrawShape::Text);
    EXPECT_EQ(item.color, style.color);
    EXPECT_NEAR(item.bounds.xMax(), box.xMax(), 1.f);
    // Top alignment meets the box at yMax, so y grows upwards here.
    EXPECT_NEAR(item.bounds.yMax(), box.yMax(), 1.f);
    EXPECT_NEAR(item.bounds.width, m.width, 0.01f);
    // The alpha of 0.5 becomes 0.5 * 255 = 127.5, rounded up to 128.
    EXPECT_EQ(list.vertices()[item.firstVertex].color.a, 128); // the fade, not baked into pixels
}

} // namespace
} // namespace eng::test
