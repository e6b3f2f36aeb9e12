// Plays an engine without a window on a fixed frame time, as fast as it can:
// a test or a bot plays minutes of game in milliseconds, the same way every run.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/engine.h"

namespace eng {

class HeadlessRunner {
public:
    static constexpr double kFrameSeconds = 1.0 / 60.0;

    explicit HeadlessRunner(Engine& engine, uint64_t seed = 1) : engine_(engine) { engine_.random().seed(seed); }

    void runFrames(int frames) {
        for (int i = 0; i < frames; ++i) engine_.runFrame(kFrameSeconds);
    }
    void runSeconds(double seconds) { runFrames(static_cast<int>(seconds / kFrameSeconds + 0.5)); }
    // Runs until `done` holds after a frame or `maxFrames` have run; returns the frames run.
    int runUntil(const std::function<bool()>& done, int maxFrames) {
        int frames = 0;
        while (frames < maxFrames) {
            engine_.runFrame(kFrameSeconds);
            ++frames;
            if (done()) break;
        }
        return frames;
    }

private:
    Engine& engine_;
};

} // namespace eng
