// The scene's camera shake (the bomb ball's blast): while it shakes, its object jumps
// round its rest position by a random offset whose size fades out linearly.
//
//   if (CameraShakeEffect* shaker = CameraShakeEffect::instance) shaker->Trigger();
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace game {

class CameraShakeEffect : public eng::Component {
public:
    static inline CameraShakeEffect* instance = nullptr; // the scene's one shaker
    static void resetStatics() { instance = nullptr; } // tests: the value before any scene

    float shake = 0.f;          // world units, the amplitude now
    bool isShaking = false;
    float shakeAmount = 0.7f;   // world units, the amplitude a plain trigger starts at
    float decreaseFactor = 1.f; // world units of amplitude lost per second
    eng::Vec3 originalPos;      // rest position

    CameraShakeEffect() = default;
    CameraShakeEffect(const CameraShakeEffect&) = default;

    void onCreated() override;
    void update() override;
    void onDestroyed() override;

    // Starts, or restarts, the shake at `shakeAmount` or at `amount`.
    void Trigger();
    void Trigger(float amount);
    // Ends the shake at the rest position.
    void Stop();
};

} // namespace game
