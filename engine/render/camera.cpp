#include "engine/render/camera.h"

#include "engine/core/object.h"

namespace eng {

Vec2 Camera::screenToWorld(Vec2 screen) const {
    Vec2 centre = object().position().xy();
    float ppu = pixelsPerUnit();
    float localX = (screen.x - (viewport.x + viewport.width * 0.5f)) / ppu;
    float localY = (screen.y - (viewport.y + viewport.height * 0.5f)) / ppu;
    return centre + rotateDegrees({localX, localY}, object().rotation());
}

Vec2 Camera::worldToScreen(Vec2 world) const {
    Vec2 local = rotateDegrees(world - object().position().xy(), -object().rotation());
    float ppu = pixelsPerUnit();
    return {viewport.x + viewport.width * 0.5f + local.x * ppu, viewport.y + viewport.height * 0.5f + local.y * ppu};
}

} // namespace eng
