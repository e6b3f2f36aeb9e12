// Plays an input script: before each frame it hands the steps that are due to eng::Input,
// so a test, a bot or a replay drives the game exactly as fingers would.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/input.h"
#include "engine/core/input_script.h"
#include "engine/core/math.h"

namespace eng {

class InputScriptPlayer {
public:
    // Places world points on the screen at the moment their step is applied.
    using WorldToScreen = std::function<Vec2(Vec2)>;

    InputScriptPlayer(InputScript script, WorldToScreen worldToScreen);

    // Before the frame numbered `frame` (Time::frameCount during it), whose unscaled time
    // at its end is `time`: queue every step due by then, in script order.
    void queueDue(Input& input, uint64_t frame, double time);
    bool finished() const { return next_ >= script_.steps.size(); }

private:
    bool due(const InputScriptStep& step, uint64_t frame, double time) const;

    InputScript script_;
    WorldToScreen worldToScreen_;
    size_t next_ = 0;
    uint64_t lastFrame_ = 0; // when the step before `next_` was applied
    double lastTime_ = 0.0;
    Vec2 fingerAt_;          // screen point of the last touch step
};

} // namespace eng
