/*
 * Keeps an on/off state, shows it by enabling the checkmark graphic, and joins or leaves its group
 * as the toggle is enabled or disabled. Clicks and both setters end in set(), which stores and
 * shows the state, then tells the group, then raises onValueChanged.
 */
#include "engine/ui/toggle.h"

#include "engine/ui/graphic.h"
#include "engine/ui/toggle_group.h"

namespace eng {

Toggle::Toggle(const Toggle& other)
    : Control(other), group_(other.group_), checkmark_(other.checkmark_), isOn_(other.isOn_) {}

void Toggle::setIsOn(bool on) { set(on, true); }

void Toggle::setIsOnWithoutNotify(bool on) { set(on, false); }

void Toggle::set(bool on, bool notify) {
    // The state is stored before the group or listeners run, so a call back with the same state
    // stops here.
    if (on == isOn_) return;
    isOn_ = on;
    showCheckmark();
    // Members of a group are exactly its enabled toggles.
    ToggleGroup* group = group_.get();
    if (on && group && isActiveAndEnabled()) group->switchedOn(*this, notify);
    if (notify) onValueChanged.raise(on);
}

void Toggle::setGroup(ToggleGroup* group) {
    if (group_.get() == group) return;
    // A disabled toggle only stores the new group; onEnabled() joins it later.
    if (ToggleGroup* old = group_.get(); old && isActiveAndEnabled()) old->leave(*this);
    group_ = group;
    if (group && isActiveAndEnabled()) group->join(*this);
}

void Toggle::onPointerClick(const PointerEvent&) {
    if (!isInteractable()) return;
    ToggleGroup* group = group_.get();
    // Only clicks are held back; setIsOn(false) can still switch the last one off.
    if (isOn_ && group && !group->allowSwitchOff) return; // one of them stays on
    setIsOn(!isOn_);
}

void Toggle::onEnabled() {
    if (ToggleGroup* group = group_.get()) group->join(*this);
}

void Toggle::onControlDisabled() {
    if (ToggleGroup* group = group_.get()) group->leave(*this);
}

void Toggle::setCheckmark(Graphic* mark) {
    checkmark_ = mark;
    showCheckmark();
}

void Toggle::showCheckmark() {
    if (Graphic* mark = checkmark_.get()) mark->setEnabled(isOn_);
}

void Toggle::visitRefs(RefRemap& remap) {
    Control::visitRefs(remap);
    remap(checkmark_);
    remap(group_);
}

} // namespace eng
