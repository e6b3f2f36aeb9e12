// Plays an input script: before each frame it hands the steps that are due to eng::Input,
// so a test, a bot or a replay drives the game exactly as fingers would.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/input.h"
#include "engine/core/input_script.h"
#include "engine/core/math.h"

namespace eng {

class InputScriptPlayer {
public:
    // Places world points on the screen at the moment their step is applied.
    using WorldToScreen = std::function<Vec2(Vec2)>;

    // The screen point of the touchable interface element of that name now, if any.
    using LocateElement = std::function<std::optional<Vec2>(std::string_view name)>;
    // Hands an answer of the native SDK to the game.
    using InjectNative = std::function<void(const std::string& method, const std::optional<std::string>& text)>;

    InputScriptPlayer(InputScript script, WorldToScreen worldToScreen);
    void setLocateElement(LocateElement locate) { locateElement_ = std::move(locate); }
    void setInjectNative(InjectNative inject) { injectNative_ = std::move(inject); }

    // Before the frame numbered `frame` (Time::frameCount during it), whose unscaled time
    // at its end is `time`: queue every step due by then, in script order.
    void queueDue(Input& input, uint64_t frame, double time);
    bool finished() const { return next_ >= script_.steps.size(); }

private:
    bool due(const InputScriptStep& step, uint64_t frame, double time) const;
    [[noreturn]] void fail(const InputScriptStep& step, const std::string& message) const;

    InputScript script_;
    WorldToScreen worldToScreen_;
    LocateElement locateElement_;
    InjectNative injectNative_;
    size_t next_ = 0;
    uint64_t lastFrame_ = 0; // when the step before `next_` was applied
    double lastTime_ = 0.0;
    Vec2 fingerAt_;          // screen point of the last touch step
};

} // namespace eng
