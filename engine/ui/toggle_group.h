// Makes the toggles that name it exclusive: switching one on switches the others off.
// With allowSwitchOff false a click on the toggle that is on leaves it on, and at start
// the first toggle is switched on when none is.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace eng {

class Toggle;

class ToggleGroup final : public Component {
public:
    bool allowSwitchOff = false;

    ToggleGroup() = default;
    // A copy starts without members: the copied toggles join it as they are enabled.
    ToggleGroup(const ToggleGroup& other) : Component(other), allowSwitchOff(other.allowSwitchOff) {}

    bool anyOn() const { return firstOn() != nullptr; }
    Toggle* firstOn() const;
    // Switches every member off, telling their listeners unless `notify` is false.
    void setAllOff(bool notify = true);
    // Enabled members, in the order they joined.
    const std::vector<Ref<Toggle>>& toggles() const { return toggles_; }

    void onStarted() override;

private:
    friend class Toggle;
    void join(Toggle& toggle);
    void leave(Toggle& toggle);
    // `toggle` was switched on: the others go off.
    void switchedOn(Toggle& toggle, bool notify);

    std::vector<Ref<Toggle>> toggles_;
};

} // namespace eng
