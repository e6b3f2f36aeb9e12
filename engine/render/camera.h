// Orthographic camera: `orthographicSize` is half the visible height in world units
// (7 on the portrait screen); its viewport (screen pixels, origin bottom-left) follows
// the screen size through normalizedViewport.
//
//   Vec2 world = Camera::main(engine())->screenToWorld(engine().input().touchPosition());
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/rect.h"

namespace eng {

class Camera : public Component {
public:
    float orthographicSize = 7.f;
    int depth = 0;                         // lower draws first
    uint32_t cullingMask = 0xffffffffu;    // object layers it draws
    bool clearBackground = true;
    Color background = Color::rgb(0x1b2838);
    Rect normalizedViewport{0.f, 0.f, 1.f, 1.f};
    Rect viewport{0.f, 0.f, 750.f, 1334.f}; // screen pixels, set from the screen size

    Camera() = default;
    Camera(const Camera& other);

    // The enabled camera with the lowest depth (the first made among equals); null if none.
    static Camera* main(Engine& engine);

    float aspect() const { return viewport.height > 0.f ? viewport.width / viewport.height : 1.f; }
    float halfWidth() const { return orthographicSize * aspect(); }
    float pixelsPerUnit() const { return viewport.height / (2.f * orthographicSize); }
    // Screen pixels (origin bottom-left) to world units, and back.
    Vec2 screenToWorld(Vec2 screen) const;
    Vec2 worldToScreen(Vec2 world) const;
    Affine2 worldToScreenMatrix() const;
    // The world area it shows (ignoring its rotation).
    Rect worldBounds() const;
    // Places the viewport in a screen of `screenSize` pixels by normalizedViewport.
    void fitScreen(Vec2 screenSize);

    void onEnabled() override;
    void onDisabled() override;

private:
    friend class RenderRegistry;
    static constexpr size_t kNotListed = static_cast<size_t>(-1);
    size_t slot_ = kNotListed;
};

} // namespace eng
