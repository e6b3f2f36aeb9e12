// Frame and physics time. Game logic that must not depend on the frame rate runs
// per physics step (0.02 s of scaled time); timeScale scales everything but real time.
#pragma once

#include <cstdint>

namespace eng {

struct Time {
    static constexpr double kPhysicsStep = 0.02;  // seconds of scaled time per physics step
    static constexpr double kMaxFrameTime = 0.25; // a hitch never runs more than 12 steps at once

    double timeScale = 1.0;
    int targetFrameRate = 60;

    // Read-only for components; the frame loop writes them.
    double deltaTime = 0.0;         // scaled seconds of this frame
    double unscaledDeltaTime = 0.0; // real seconds of this frame (capped)
    double time = 0.0;              // scaled seconds since start
    double unscaledTime = 0.0;      // real seconds since start
    double physicsTime = 0.0;       // scaled time of the last physics step
    uint64_t frameCount = 0;
    uint64_t physicsStepCount = 0;
    bool inPhysicsStep = false;

    // The step a component should integrate with: the physics step inside one.
    double delta() const { return inPhysicsStep ? kPhysicsStep : deltaTime; }
};

} // namespace eng
