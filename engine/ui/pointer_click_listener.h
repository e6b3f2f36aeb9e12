// A click listener for things that are not buttons (a chapter card, a picture): raises
// onClick when a press on its object is released over it. It takes part in the hit test
// through the object's graphic, so a card with an image is tappable as it is.
//
//   card->addComponent<PointerClickListener>()->onClick.subscribe(this, &ChapterControl::click);
#pragma once

#include "engine/core/component.h"
#include "engine/core/notice.h"
#include "engine/ui/pointer_events.h"

namespace eng {

class PointerClickListener final : public Component, public PointerClickHandler {
public:
    Notice<> onClick;

    PointerClickListener() = default;
    // A copy has no subscribers: they belong to the original's owners.
    PointerClickListener(const PointerClickListener& other) : Component(other) {}

    void onPointerClick(const PointerEvent& event) override;
};

} // namespace eng
