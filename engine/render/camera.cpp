/*
 * Converts between world units and screen pixels and lists the camera in the engine's
 * RenderRegistry while it is enabled. Both conversions put the object's position at the viewport's
 * centre and scale by pixelsPerUnit, so a change to one must be mirrored in the other. They read
 * viewport, which fitScreen derives from the screen size.
 */
#include "engine/render/camera.h"

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/render/render_registry.h"

namespace eng {

// slot_ is left out, so a copy starts as kNotListed instead of with the original's slot.
Camera::Camera(const Camera& other)
    : Component(other), orthographicSize(other.orthographicSize), depth(other.depth), cullingMask(other.cullingMask),
      clearBackground(other.clearBackground), background(other.background),
      normalizedViewport(other.normalizedViewport), viewport(other.viewport) {}

Camera* Camera::main(Engine& engine) { return RenderRegistry::of(engine).mainCamera(); }

void Camera::onEnabled() { RenderRegistry::of(engine()).add(*this); }

void Camera::onDisabled() { RenderRegistry::of(engine()).remove(*this); }

void Camera::fitScreen(Vec2 screenSize) {
    viewport = {normalizedViewport.x * screenSize.x, normalizedViewport.y * screenSize.y,
                normalizedViewport.width * screenSize.x, normalizedViewport.height * screenSize.y};
}

Vec2 Camera::screenToWorld(Vec2 screen) const {
    Vec2 centre = object().position().xy();
    float ppu = pixelsPerUnit();
    float localX = (screen.x - (viewport.x + viewport.width * 0.5f)) / ppu;
    float localY = (screen.y - (viewport.y + viewport.height * 0.5f)) / ppu;
    return centre + rotateDegrees({localX, localY}, object().rotation());
}

Vec2 Camera::worldToScreen(Vec2 world) const { return worldToScreenMatrix().apply(world); }

// The right-hand matrix applies first: the world is moved and turned into camera space, then
// scaled and shifted to the viewport's centre.
Affine2 Camera::worldToScreenMatrix() const {
    float ppu = pixelsPerUnit();
    Affine2 toCamera = Affine2::fromTRS(object().position().xy(), object().rotation(), {1.f, 1.f}).inverse();
    Affine2 toScreen{ppu, 0.f, 0.f, ppu, viewport.x + viewport.width * 0.5f, viewport.y + viewport.height * 0.5f};
    return toScreen * toCamera;
}

Rect Camera::worldBounds() const {
    Vec2 c = object().position().xy();
    float hw = halfWidth(), hh = orthographicSize;
    return {c.x - hw, c.y - hh, 2.f * hw, 2.f * hh};
}

} // namespace eng
