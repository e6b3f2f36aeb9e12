/*
 * Pointer clicks and scripted ones share click(), so both obey isInteractable().
 */
#include "engine/ui/button.h"

namespace eng {

void Button::click() {
    if (isInteractable()) onClick.raise();
}

void Button::onPointerClick(const PointerEvent&) { click(); }

} // namespace eng
