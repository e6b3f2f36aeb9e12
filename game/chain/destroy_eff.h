// Removes its effect object `time` seconds after it starts, or at once when the
// component or its object is switched off.
#pragma once

#include "engine/core/component.h"
#include "engine/core/routine.h"

namespace game {

class DestroyEff : public eng::Component {
public:
    using ReusedAs = DestroyEff;

    float time = 1.f; // seconds

    DestroyEff() = default;
    DestroyEff(const DestroyEff&) = default;

    void onStarted() override;
    void onDisabled() override;

private:
    eng::Routine removeLater();
};

} // namespace game
