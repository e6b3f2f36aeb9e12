// Test helper: an engine drawn by the null backend, with a camera at the origin
// looking at a 750x1334 screen (7 units up and down, about 3.94 sideways).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/assets/texture.h"
#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/render/null/null_backend.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_renderer.h"
#include "tests/engine/core/probe.h"

namespace eng::test {

class RenderFixture : public ::testing::Test {
protected:
    Engine engine;
    NullBackend backend{750, 1334};
    Renderer renderer{engine, backend};
    std::shared_ptr<Texture> white = Texture::blank(10, 10, "white");
    Camera* camera = nullptr;

    void SetUp() override {
        Object* o = engine.createObject("Camera");
        o->localPosition = {0.f, 0.f, -10.f};
        camera = o->addComponent<Camera>();
    }

    SpriteRenderer* sprite(const std::string& name, int layer, int order, float z = 0.f, Object* parent = nullptr) {
        Object* o = engine.createObject(name, parent);
        o->localPosition = {0.f, 0.f, z};
        auto* r = o->addComponent<SpriteRenderer>(Sprite::whole(white, 10.f));
        r->sortingLayer = layer;
        r->sortingOrder = order;
        return r;
    }

    // Object names of the world items of the last frame, in draw order.
    std::string drawnNames() {
        std::string names;
        for (const DrawItem& item : backend.items()) {
            if (!item.source || item.source == camera) continue;
            if (!names.empty()) names += ' ';
            names += item.source->object().name;
        }
        return names;
    }

    void frame() { runFrames(engine, 1); }
};

} // namespace eng::test
