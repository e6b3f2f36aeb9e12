// Orthographic camera: `orthographicSize` is half the visible height in world units.
// The viewport is the letterboxed area of the window the camera draws into.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace eng {

struct Viewport {
    // Pixels, origin bottom-left, inside a window of windowWidth x windowHeight.
    float x = 0.f, y = 0.f, width = 750.f, height = 1334.f;
};

class Camera : public Component {
public:
    float orthographicSize = 7.f;
    Viewport viewport;

    float aspect() const { return viewport.height > 0.f ? viewport.width / viewport.height : 1.f; }
    float halfWidth() const { return orthographicSize * aspect(); }
    // Screen pixels (origin bottom-left) to world units, and back.
    Vec2 screenToWorld(Vec2 screen) const;
    Vec2 worldToScreen(Vec2 world) const;
    float pixelsPerUnit() const { return viewport.height / (2.f * orthographicSize); }
};

} // namespace eng
