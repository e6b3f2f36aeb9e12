// A toggle: a control that flips isOn when clicked and tells onValueChanged; in a
// ToggleGroup only one is on at a time. setIsOnWithoutNotify sets it silently (restoring
// saved settings). The checkmark graphic shows while it is on.
//
//   auto* music = RectLayout::create(*panel, "Music")->object().addComponent<Toggle>();
//   music->setCheckmark(tick);
//   music->setIsOnWithoutNotify(savedMusicOn);
//   music->onValueChanged.subscribe(this, &Setting::clickMusic);
#pragma once

#include "engine/core/notice.h"
#include "engine/core/ref.h"
#include "engine/ui/control.h"

namespace eng {

class ToggleGroup;

class Toggle final : public Control, public PointerClickHandler {
public:
    Notice<bool> onValueChanged;

    Toggle() = default;
    // A copy has no subscribers: they belong to the original's owners.
    Toggle(const Toggle& other);

    bool isOn() const { return isOn_; }
    // Sets it and tells onValueChanged when it changed; in a group, switching one on
    // switches the others off (each telling its own listeners).
    void setIsOn(bool on);
    // The same without telling anyone (the group's others are switched off silently too).
    void setIsOnWithoutNotify(bool on);

    ToggleGroup* group() const { return group_.get(); }
    void setGroup(ToggleGroup* group);
    // The graphic shown while it is on (enabled while on, disabled while off).
    Graphic* checkmark() const { return checkmark_.get(); }
    void setCheckmark(Graphic* mark);

    void onPointerClick(const PointerEvent& event) override;
    void onEnabled() override;
    void visitRefs(RefRemap& remap) override;

private:
    friend class ToggleGroup;
    void set(bool on, bool notify);
    void showCheckmark();
    void onControlCreated() override { showCheckmark(); }
    void onControlDisabled() override;

    Ref<ToggleGroup> group_;
    Ref<Graphic> checkmark_;
    bool isOn_ = false;
};

} // namespace eng
