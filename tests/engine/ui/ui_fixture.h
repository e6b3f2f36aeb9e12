// Test helper: an engine with one canvas on a 750 x 1334 screen (one reference unit per
// pixel unless a test changes the screen), boxes placed by their centre, and touches.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/engine.h"
#include "engine/render/render_registry.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_layout.h"
#include "engine/ui/ui_system.h"

namespace eng::test {

// Plain, so table cases can each make a fresh one.
struct UiScene {
    Engine engine;
    Canvas* canvas = Canvas::create(engine, "Canvas");

    void setScreen(Vec2 size) { RenderRegistry::of(engine).setScreenSize(size); }

    // A child object laid out by its centre relative to the parent's centre.
    RectLayout* box(Object& parent, std::string name, Vec2 centre, Vec2 size) {
        RectLayout* layout = RectLayout::create(parent, std::move(name));
        layout->placeAt({0.5f, 0.5f}, centre, size);
        return layout;
    }
    // The same with a plain white image on it.
    Image* imageBox(Object& parent, std::string name, Vec2 centre, Vec2 size) {
        return box(parent, std::move(name), centre, size)->object().addComponent<Image>();
    }
    Object& root() { return canvas->object(); }

    void frame() { engine.runFrame(1.0 / 60.0); }
    void down(Vec2 p) {
        engine.input().queueTouchDown(0, p);
        frame();
    }
    void moveTo(Vec2 p) {
        engine.input().queueTouchMove(0, p);
        frame();
    }
    void up(Vec2 p) {
        engine.input().queueTouchUp(0, p);
        frame();
    }
    void tap(Vec2 p) {
        down(p);
        up(p);
    }
    // Screen point of a point given relative to the screen's centre (one unit per pixel).
    static Vec2 at(float x, float y) { return {375.f + x, 667.f + y}; }
};

class UiTest : public ::testing::Test, public UiScene {};

} // namespace eng::test
