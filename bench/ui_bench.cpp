// The interface of a busy screen (200 elements: 20 rows of panel, icon, title, button
// with label, three stars, a progress bar and a badge): laying it out and hit-testing
// it once a frame, laying it out afresh after a screen change, and whole frames drawn
// into the null backend, with the allocations each costs.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/alloc_counter.h"
#include "engine/assets/texture.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/render/null/null_backend.h"
#include "engine/render/render_registry.h"
#include "engine/render/renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/panel.h"
#include "engine/ui/rect_layout.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"

namespace {

using namespace eng;

constexpr int kRows = 20;

std::shared_ptr<Texture> dot(uint32_t argb, const char* name) { return Texture::fromPixels(1, 1, &argb, name); }

struct Screen {
    Engine engine;
    Canvas* canvas = nullptr;
    std::shared_ptr<Texture> icon = dot(0xffe0a020u, "icon");
    std::shared_ptr<Texture> star = dot(0xffffd040u, "star");

    explicit Screen(bool texts) {
        RenderRegistry::of(engine).setScreenSize({750.f, 1334.f});
        canvas = Canvas::create(engine, "Canvas");
        RectLayout* list = RectLayout::create(canvas->object(), "List");
        list->stretch(40.f, 40.f, 40.f, 160.f);
        for (int row = 0; row < kRows; ++row) {
            RectLayout* panel = RectLayout::create(list->object(), "Row" + std::to_string(row));
            panel->place({0.f, 1.f}, {1.f, 1.f}, {0.5f, 1.f}, {0.f, -56.f * float(row)}, {0.f, 52.f});
            panel->object().addComponent<Panel>(Panel::parchment());
            add(panel->object(), "Icon", {0.f, 0.5f}, {40.f, 0.f}, {44.f, 44.f})->addComponent<Image>(Sprite::whole(icon));
            Object* title = add(panel->object(), "Title", {0.f, 0.5f}, {220.f, 0.f}, {260.f, 44.f});
            if (texts) title->addComponent<Text>("Level " + std::to_string(row + 1), 28.f);
            else title->addComponent<Image>();
            Object* button = add(panel->object(), "Play", {1.f, 0.5f}, {-80.f, 0.f}, {120.f, 44.f});
            button->addComponent<Panel>(Panel::primaryButton());
            button->addComponent<Button>();
            Object* label = add(*button, "Label", {0.5f, 0.5f}, {}, {100.f, 36.f});
            if (texts) label->addComponent<Text>("Play", 24.f);
            else label->addComponent<Image>();
            for (int s = 0; s < 3; ++s) {
                add(panel->object(), "Star", {0.5f, 0.5f}, {-60.f + 40.f * float(s), 0.f}, {32.f, 32.f})
                    ->addComponent<Image>(Sprite::whole(star));
            }
            Image* bar = add(panel->object(), "Progress", {0.5f, 0.f}, {80.f, 8.f}, {120.f, 8.f})->addComponent<Image>();
            bar->mode = ImageMode::Filled;
            bar->fillAmount = 0.05f * float(row);
            add(panel->object(), "Badge", {1.f, 1.f}, {-8.f, -8.f}, {20.f, 20.f})
                ->addComponent<Image>(Sprite::whole(star));
        }
    }

    Object* add(Object& parent, const char* name, Vec2 anchor, Vec2 position, Vec2 size) {
        RectLayout* l = RectLayout::create(parent, name);
        l->placeAt(anchor, position, size);
        return &l->object();
    }
};

void report(benchmark::State& state, long allocationsBefore, size_t graphics) {
    state.counters["allocs/frame"] =
        benchmark::Counter(double(bench::allocations.load() - allocationsBefore) / double(state.iterations()));
    state.counters["graphics"] = double(graphics);
}

// What a frame's start costs the interface: lay out (nothing moved) and one hit test.
void BM_LayoutAndHitTest(benchmark::State& state) {
    Screen screen(false);
    UiSystem& ui = UiSystem::of(screen.engine);
    ui.raycast({0.f, 0.f}); // the lists reach their size
    float y = 0.f;
    long before = bench::allocations.load();
    for (auto _ : state) {
        y = y > 1300.f ? 0.f : y + 7.f;
        benchmark::DoNotOptimize(ui.raycast({600.f, y}));
    }
    report(state, before, screen.canvas->graphicCount());
}
BENCHMARK(BM_LayoutAndHitTest);

// The same after every element's rectangle changed (the screen size alternates).
void BM_RelayoutAndHitTest(benchmark::State& state) {
    Screen screen(false);
    UiSystem& ui = UiSystem::of(screen.engine);
    RenderRegistry& registry = RenderRegistry::of(screen.engine);
    ui.raycast({0.f, 0.f});
    bool wide = false;
    long before = bench::allocations.load();
    for (auto _ : state) {
        wide = !wide;
        registry.setScreenSize(wide ? Vec2{800.f, 1334.f} : Vec2{750.f, 1334.f});
        benchmark::DoNotOptimize(ui.raycast({600.f, 700.f}));
    }
    report(state, before, screen.canvas->graphicCount());
}
BENCHMARK(BM_RelayoutAndHitTest);

// Whole frames, drawn into the null backend; arg 1 with texts through the text painter.
void BM_FrameDrawn(benchmark::State& state) {
    Screen screen(state.range(0) != 0);
    NullBackend backend;
    Renderer renderer(screen.engine, backend);
    for (int i = 0; i < 3; ++i) screen.engine.runFrame(1.0 / 60.0);
    long before = bench::allocations.load();
    for (auto _ : state) screen.engine.runFrame(1.0 / 60.0);
    report(state, before, screen.canvas->graphicCount());
    state.counters["drawItems"] = double(backend.items().size());
}
BENCHMARK(BM_FrameDrawn)->Arg(0)->Arg(1);

} // namespace

BENCHMARK_MAIN();
