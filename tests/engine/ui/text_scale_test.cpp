// Interface texts keep their lines on every screen: lines and best fit are worked out in
// reference units and the block is scaled as a whole, so a window of any size shows the
// same lines, each block as large against its rectangle as on the reference screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/render/null/null_backend.h"
#include "engine/render/renderer.h"
#include "engine/render/text_painter.h"
#include "engine/ui/text.h"
#include "tests/engine/ui/ui_fixture.h"

namespace eng {
namespace {

struct Label {
    const char* text;
    float fontSize;
    Vec2 rect; // reference units
    bool wrap;
    bool bestFit;
    bool bold;
    float outline;
};

// Texts of the level's panels and bars, long and short, Latin and CJK.
const Label kLabels[] = {
    {"The chain is pushed back and you keep playing.", 30.f, {500, 110}, true, true, false, 0.f},
    {"Die Kette wird zurückgeschoben und du spielst weiter.", 30.f, {500, 110}, true, true, false, 0.f},
    {"8888", 44.f, {250, 56}, false, false, true, 2.f},
    {"12345", 44.f, {120, 56}, true, false, true, 2.f},
    {"Relancer la partie avec une vidéo gratuite", 34.f, {300, 96}, true, true, true, 2.f},
    {"链条被推回，你可以继续游戏。", 30.f, {260, 110}, true, true, false, 0.f},
};

// Window sizes in drawable pixels: small and large phones, a tall phone, a landscape desktop.
const Vec2 kWindows[] = {{540, 960}, {918, 1632}, {1080, 2340}, {1366, 768}, {601, 1067}};

// One label in a canvas on a window of the given size, drawn by the null backend.
struct LabelScene : test::UiScene {
    NullBackend backend;
    Renderer renderer;
    Text* text = nullptr;
    RectLayout* box = nullptr;

    LabelScene(Vec2 window, const Label& label, float wrapWidth)
        : backend(int(window.x), int(window.y)), renderer(engine, backend) {
        box = RectLayout::create(root(), "Label");
        box->placeAt({0.5f, 0.5f}, {0, 0}, {wrapWidth, label.rect.y});
        text = box->object().addComponent<Text>(label.text, label.fontSize);
        text->wrap = label.wrap;
        text->bestFit = label.bestFit;
        text->bold = label.bold;
        text->outlineWidth = label.outline;
        frame();
    }
    float scale() const { return canvas->scale(); }
    std::vector<std::string> lines() {
        const float size = text->shownFontSize(TextPainter::shared(), box->size());
        return TextPainter::shared().lines(text->text, text->styleAt(scale(), size, text->wrap ? box->size().x : 0.f));
    }
    Rect drawn() const {
        const auto items = backend.itemsFrom(text);
        return items.size() == 1 ? items[0]->bounds : Rect{};
    }
};

TEST(TextScale, EveryWindowShowsTheReferenceLinesScaledAsAWhole) {
    for (const Label& label : kLabels) {
        // Many widths around the label's own, so some line always ends close to its edge.
        for (float width = label.rect.x * 0.6f; width <= label.rect.x * 1.2f; width += 9.f) {
            SCOPED_TRACE(testing::Message() << "'" << label.text << "' in " << width << " x " << label.rect.y);
            LabelScene reference({750, 1334}, label, width);
            ASSERT_NEAR(reference.scale(), 1.f, 1e-3f);
            const std::vector<std::string> lines = reference.lines();
            const Rect refDrawn = reference.drawn();
            ASSERT_GT(refDrawn.width, 0.f);
            const Rect refBox = reference.box->screenRect();
            const bool fitsAtReference = refDrawn.width <= refBox.width + 1.f && refDrawn.height <= refBox.height + 1.f;
            for (const Vec2& window : kWindows) {
                SCOPED_TRACE(testing::Message() << "window " << window.x << "x" << window.y);
                LabelScene scene(window, label, width);
                const float s = scene.scale();
                EXPECT_EQ(scene.lines(), lines);
                // Glyphs hinted at another size come out a little narrower at most, never
                // wider than the reference block scaled.
                const Rect drawn = scene.drawn();
                EXPECT_LE(drawn.width, refDrawn.width * s + 1.f);
                EXPECT_GE(drawn.width, refDrawn.width * s * 0.95f - 1.f);
                EXPECT_LE(drawn.height, refDrawn.height * s + 1.f);
                EXPECT_GE(drawn.height, refDrawn.height * s * 0.95f - 1.f);
                if (!fitsAtReference) continue;
                // What fits on the reference screen fits on every other, give or take a pixel.
                const Rect box = scene.box->screenRect();
                EXPECT_GE(drawn.x, box.x - 1.f);
                EXPECT_LE(drawn.xMax(), box.xMax() + 1.f);
                EXPECT_GE(drawn.y, box.y - 1.f);
                EXPECT_LE(drawn.yMax(), box.yMax() + 1.f);
            }
        }
    }
}

TEST(TextScale, TheLayoutScaleKeepsTheLinesAndScalesTheBox) {
    TextPainter& painter = TextPainter::shared();
    const char* text = "Combo x3 Great shot Keep going";
    for (float wrapPixels : {90.f, 120.f, 160.f}) {
        TextStyle reference;
        reference.size = 30.f;
        reference.wrapWidth = wrapPixels;
        const std::vector<std::string> lines = painter.lines(text, reference);
        for (float scale : {0.72f, 1.2234f, 1.44f, 0.576f}) {
            TextStyle zoomed = reference;
            zoomed.size *= scale;
            zoomed.wrapWidth *= scale;
            zoomed.layoutScale = scale;
            EXPECT_EQ(painter.lines(text, zoomed), lines) << "wrap " << wrapPixels << " at " << scale;
            const TextMetrics m = painter.measure(text, zoomed);
            EXPECT_NEAR(m.width, painter.measure(text, reference).width * scale, 0.5f);
        }
    }
}

} // namespace
} // namespace eng
