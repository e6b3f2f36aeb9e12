// Whether the device's screen may dim and sleep while the game runs. The game asks for
// it to stay awake; a window carries the wish to the desktop (its screen saver), while a
// run without a screen has no device and only keeps the wish.
//
//   ScreenSleep::of(engine).setKeepAwake(true);
#pragma once

#include <functional>

#include "engine/core/engine.h"

namespace eng {

class ScreenSleep final : public EngineService {
public:
    explicit ScreenSleep(Engine& /*engine*/) {}
    static ScreenSleep& of(Engine& engine) { return engine.service<ScreenSleep>(); }

    void setKeepAwake(bool keepAwake);
    bool keepAwake() const { return keepAwake_; }

    // What carries the wish to the screen, told the current wish at once; null for none.
    void setDevice(std::function<void(bool keepAwake)> device);

private:
    bool keepAwake_ = false;
    std::function<void(bool)> device_;
};

} // namespace eng
