#include "engine/ui/toggle_group.h"

#include <algorithm>

#include "engine/ui/toggle.h"

namespace eng {

Toggle* ToggleGroup::firstOn() const {
    for (const auto& ref : toggles_) {
        if (Toggle* t = ref.get(); t && t->isOn()) return t;
    }
    return nullptr;
}

void ToggleGroup::setAllOff(bool notify) {
    // Index loop: listeners may take toggles out of the group.
    for (size_t i = 0; i < toggles_.size(); ++i) {
        if (Toggle* t = toggles_[i].get()) t->set(false, notify);
    }
}

void ToggleGroup::onStarted() {
    if (allowSwitchOff || anyOn()) return;
    for (const auto& ref : toggles_) {
        if (Toggle* t = ref.get()) {
            t->setIsOn(true);
            return;
        }
    }
}

void ToggleGroup::join(Toggle& toggle) {
    std::erase_if(toggles_, [](const Ref<Toggle>& r) { return !r; });
    if (std::find(toggles_.begin(), toggles_.end(), &toggle) == toggles_.end()) toggles_.emplace_back(&toggle);
    // One that joins switched on wins; as this happens while screens are built, silently.
    if (toggle.isOn()) switchedOn(toggle, false);
}

void ToggleGroup::leave(Toggle& toggle) {
    std::erase_if(toggles_, [&](const Ref<Toggle>& r) { return !r || r.get() == &toggle; });
}

void ToggleGroup::switchedOn(Toggle& toggle, bool notify) {
    for (size_t i = 0; i < toggles_.size(); ++i) {
        Toggle* t = toggles_[i].get();
        if (t && t != &toggle) t->set(false, notify);
    }
}

} // namespace eng
