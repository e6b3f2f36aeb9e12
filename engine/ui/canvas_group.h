// Group opacity for an interface subtree: its alpha multiplies every graphic below it,
// and it can make the controls below ignore touches (interactable) or let touches pass
// through the whole subtree (blocksRaycasts).
#pragma once

#include "engine/core/component.h"

namespace eng {

class CanvasGroup final : public Component {
public:
    float alpha = 1.f;
    bool interactable = true;       // controls below take presses
    bool blocksRaycasts = true;     // graphics below are hit at all
    bool ignoreParentGroups = false; // starts afresh instead of combining with groups above

    CanvasGroup() = default;
    CanvasGroup(const CanvasGroup&) = default;

    void onCreated() override;
};

} // namespace eng
