/*
 * Builds one draw list per frame and hands it to the backend. The constructor hooks drawFrame into
 * the engine's Draw phase, and each run refits the layout first, so cameras and passes work with
 * the current output size. List order is paint order, back to front. The list is cleared at the
 * start of a frame, not the end, so it stays readable in between.
 */
#include "engine/render/renderer.h"

#include "engine/assets/texture.h"
#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/render/debug_overlay.h"
#include "engine/render/render_registry.h"
#include "engine/render/screen_pass.h"
#include "engine/render/text_painter.h"
#include "engine/render/world_renderer.h"

namespace eng {

Renderer::Renderer(Engine& engine, RenderBackend& backend, TextPainter* text)
    : engine_(engine), backend_(backend), text_(text ? text : &TextPainter::shared()) {
    list_.reserve(2048, 8192);
    fitLayout();
    hook_ = engine_.addHook(Phase::Draw, [this] { drawFrame(); });
}

Renderer::~Renderer() {
    // The hook captures this, so it must go before the members it uses.
    engine_.removeHook(hook_);
    RenderRegistry::of(engine_).setScreenSize(RenderRegistry::kDefaultScreenSize);
}

void Renderer::fitLayout() {
    int w = backend_.outputWidth(), h = backend_.outputHeight();
    layout_ = aspect > 0.f ? ScreenLayout::letterbox(w, h, aspect) : ScreenLayout::fill(w, h);
    RenderRegistry& registry = RenderRegistry::of(engine_);
    // Setting the size refits every camera, so an unchanged size is skipped.
    if (!(registry.screenSize() == layout_.screenSize())) registry.setScreenSize(layout_.screenSize());
}

void Renderer::drawFrame() {
    fitLayout();
    RenderRegistry& registry = RenderRegistry::of(engine_);
    const Vec2 screenSize = layout_.screenSize();
    const Rect wholeScreen{0.f, 0.f, screenSize.x, screenSize.y};
    list_.clear();

    ScreenDrawContext screenContext{list_, screenSize, *text_};
    const auto& passes = registry.screenPasses();
    size_t pass = 0;
    // Passes are sorted with belowWorld first, so this stops at the first one above the world and
    // the later loop resumes there.
    for (; pass < passes.size() && passes[pass]->belowWorld; ++pass) {
        list_.setSource(nullptr);
        passes[pass]->drawScreen(screenContext);
    }

    const auto& cameras = registry.cameras();
    const auto& renderers = registry.sortedRenderers();
    Color background = kBlack;
    for (size_t ci = 0; ci < cameras.size(); ++ci) {
        const Camera& camera = *cameras[ci];
        list_.setSource(&camera);
        // The first camera's background becomes the backend's clear colour; a later one must paint
        // its own viewport, over what earlier cameras drew.
        if (ci == 0) {
            if (camera.clearBackground) background = camera.background;
        } else if (camera.clearBackground) {
            list_.fillRect(camera.viewport, camera.background);
        }
        bool clipped = !(camera.viewport == wholeScreen);
        if (clipped) list_.pushClip(camera.viewport);
        WorldDrawContext context{list_, camera, camera.worldToScreenMatrix(), camera.pixelsPerUnit(), camera.viewport,
                                 *text_};
        for (WorldRenderer* r : renderers) {
            if (r->cachedIn()) continue;
            // The mask keeps the shift below 32: layer 33 tests bit 1.
            if (!(camera.cullingMask & (1u << (r->object().layer & 31)))) continue;
            list_.setSource(r);
            list_.setBlend(BlendMode::Alpha);
            r->drawWorld(context);
        }
        if (clipped) list_.popClip();
    }

    for (; pass < passes.size(); ++pass) {
        list_.setSource(nullptr);
        list_.setBlend(BlendMode::Alpha);
        passes[pass]->drawScreen(screenContext);
    }

    if (debugOverlay) {
        list_.setSource(nullptr);
        DebugOverlay overlay(list_, registry.mainCamera(), *text_, screenSize, &engine_.input());
        engine_.drawDebug(overlay);
    }

    backend_.render(list_, FrameSetup{layout_, barColor, background});
    // List items refer to textures by raw pointer, so this waits until the backend is done.
    Texture::releaseRetired();
}

} // namespace eng
