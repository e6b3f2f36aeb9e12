// A button: a control that raises onClick when a press on it is released over it,
// while it is interactable.
//
//   auto* play = RectLayout::create(*panel, "Play")->object().addComponent<Button>();
//   play->onClick.subscribe(this, &LevelInfor::clickPlay);
#pragma once

#include "engine/core/notice.h"
#include "engine/ui/control.h"

namespace eng {

class Button final : public Control, public PointerClickHandler {
public:
    Notice<> onClick;

    Button() = default;
    // A copy has no subscribers: they belong to the original's owners.
    Button(const Button& other) : Control(other) {}

    // What a click does (also for scripted players): onClick, if it is interactable.
    void click();

    void onPointerClick(const PointerEvent& event) override;
};

} // namespace eng
