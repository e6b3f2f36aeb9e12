/*
 * While isShaking is set, each update puts its object at a fresh random point on a sphere round
 * originalPos, the radius shrinking with elapsed time.
 */
#include "game/chain/camera_shake_effect.h"

#include "engine/core/engine.h"
#include "engine/core/object.h"

namespace game {

void CameraShakeEffect::onCreated() {
    instance = this;
    originalPos = object().position();
}

void CameraShakeEffect::onDestroyed() {
    // Only the registered shaker clears the pointer, so one that has since taken its place stays
    // reachable.
    if (instance == this) instance = nullptr;
}

void CameraShakeEffect::update() {
    if (!isShaking) return;
    if (shake > 0.f) {
        const eng::RandomVec3 v = engine().random().onUnitSphere();
        object().setPosition(originalPos + eng::Vec3{v.x, v.y, v.z} * shake);
        // Starting at 0.7 with a rate of 1, the shake lasts 0.7 seconds; the update after it
        // reaches 0 calls Stop.
        shake -= static_cast<float>(engine().time().deltaTime) * decreaseFactor;
    } else {
        Stop();
    }
}

void CameraShakeEffect::Trigger() { Trigger(shakeAmount); }

void CameraShakeEffect::Trigger(float amount) {
    shake = amount;
    isShaking = true;
}

void CameraShakeEffect::Stop() {
    shake = 0.f;
    object().setPosition(originalPos);
    isShaking = false;
}

} // namespace game
